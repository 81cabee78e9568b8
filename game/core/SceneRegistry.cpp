/*
 * Maps scene names to factories and builds scenes on request. create() splits the start text,
 * looks up the bare name and hands the rest to the factory; an unknown name or a null result leads
 * to the placeholder. Names must be added before they are requested.
 */
#include "game/core/SceneRegistry.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <cstdlib>

SceneRegistry& SceneRegistry::get()
{
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::add(const std::string& name, Factory factory, std::string mainLayer)
{
    // Adding a name again replaces both entries, so leaving out mainLayer the second time blanks
    // the earlier one.
    mFactories[name] = std::move(factory);
    mMainLayers[name] = std::move(mainLayer);
}

std::string SceneRegistry::mainLayerOf(const std::string& startName) const
{
    std::string name, argument;
    split(startName, name, argument);
    auto it = mMainLayers.find(name);
    return it != mMainLayers.end() ? it->second : std::string();
}

bool SceneRegistry::has(const std::string& name) const
{
    // Expects the bare name, without an argument: the text is compared whole.
    return mFactories.count(name) != 0;
}

void SceneRegistry::split(const std::string& startName, std::string& name, std::string& argument)
{
    const size_t colon = startName.find(':');
    // With no colon, substr takes the whole text. "room:a:b" gives "room" and "a:b". name is
    // written before startName is read again, so the two must not be the same string.
    name = startName.substr(0, colon);
    argument = colon == std::string::npos ? std::string() : startName.substr(colon + 1);
}

engine::Scene* SceneRegistry::create(const std::string& startName) const
{
    std::string name, argument;
    split(startName, name, argument);
    auto it = mFactories.find(name);
    if (it == mFactories.end())
    {
        engine::log("scenes: no scene called '%s'; showing the placeholder", name.c_str());
        return createPlaceholder(startName);
    }
    if (engine::Scene* scene = it->second(argument)) return scene;
    engine::log("scenes: scene '%s' could not be built; showing the placeholder", startName.c_str());
    return createPlaceholder(startName);
}

engine::Scene* SceneRegistry::createOrStart(const std::string& name) const
{
    return create(has(name) ? name : mStartName);
}

engine::Scene* SceneRegistry::createPlaceholder(const std::string& startName)
{
    engine::Scene* scene = engine::Scene::create();
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    // The origin is added because the visible area need not begin at (0, 0).
    const engine::Vec2 centre = origin + engine::Vec2(visible.width / 2, visible.height / 2);

    auto* backdrop = engine::LayerColor::create(engine::Color4B{38, 20, 58, 255});
    scene->addChild(backdrop);

    // A label that cannot be created is skipped, and the scene still comes back with its backdrop.
    if (auto* title = engine::Label::createWithTTF("Tarvolin", "ChelaOne-Regular.ttf", 160))
    {
        title->setColor(engine::Color3B{255, 140, 26});
        title->setPosition(centre + engine::Vec2(0, 60));
        backdrop->addChild(title);
    }
    if (auto* note = engine::Label::createWithTTF("(" + startName + ")", "ChelaOne-Regular.ttf", 48))
    {
        note->setColor(engine::Color3B{236, 228, 210});
        note->setPosition(centre - engine::Vec2(0, 90));
        backdrop->addChild(note);
    }
    return scene;
}
