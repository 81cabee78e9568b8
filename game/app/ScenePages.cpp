/*
 * Holds a table from scene name to texture page files, filled from JSON, and looks it up by name
 * or by scene object. A scene is named after the runtime class of its first child, so the keys in
 * the file must match the demangled class name, namespaces included. Load has to run first, as a
 * name without an entry gives an empty list.
 */
#include "game/app/ScenePages.h"

#include "game/core/Helper.h"
#include "game/core/JsonData.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

void ScenePages::Load(const std::string& file)
{
    // Cleared before reading, so a failed reload leaves no pages from the earlier file.
    mPages.clear();
    rapidjson::Document document;
    if (!Helper::parseJSON(document, file)) return; // logged by the reader
    if (!document.IsObject())
    {
        engine::log("%s: not an object of scene names; no scene holds pages", file.c_str());
        return;
    }
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it)
    {
        // A scene name that occurs twice in the file gathers the pages of both lists.
        std::vector<std::string>& pages = mPages[it->name.GetString()];
        const rapidjson::Value& list = JsonData::asArray(it->value);
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
            if (list[i].IsString()) pages.emplace_back(list[i].GetString());
    }
}

std::vector<std::string> ScenePages::For(const engine::Scene* scene) const
{
    return For(SceneName(scene));
}

std::vector<std::string> ScenePages::For(const std::string& sceneName) const
{
    auto it = mPages.find(sceneName);
    return it != mPages.end() ? it->second : std::vector<std::string>{};
}

std::string ScenePages::SceneName(const engine::Scene* scene)
{
    if (!scene) return "";
    const engine::Node* main = scene->getChildren().empty() ? scene : scene->getChildren().front();
    // Dereferencing gives the class of the actual object and not engine::Node.
    const char* mangled = typeid(*main).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after the copy into
    // name; freeing null is harmless.
    std::free(readable);
    return name;
}
