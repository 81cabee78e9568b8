#include "game/ui/UIState.h"

#include "game/ui/OnScreenLayer.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <typeindex>
#include <typeinfo>

namespace
{
// Children below z 0 draw before their parent, the rest after it.
void walk(engine::Node* node, std::vector<UIState::Entry>& out)
{
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        walk(children[i], out);
    if (auto* layer = dynamic_cast<const OnScreenLayer*>(node); layer && layer->isOnScreen())
        out.push_back({node, layer});
    for (; i < children.size(); ++i)
        walk(children[i], out);
}
} // namespace

void UIState::collect(const engine::Scene* scene, std::vector<Entry>& out)
{
    if (auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene) return;
    walk(const_cast<engine::Scene*>(scene), out);
}

engine::ValueMap UIState::dump(const engine::Scene* scene)
{
    std::vector<Entry> entries;
    collect(scene, entries);
    engine::ValueMap ui{{"hud", engine::Value()}};
    engine::ValueVector layers;
    for (const Entry& entry : entries)
    {
        layers.emplace_back(className(*entry.layer));
        entry.layer->describeState(ui);
    }
    ui["layers"] = std::move(layers);
    return ui;
}

engine::Value UIState::screenCentre(const engine::Node* node)
{
    if (!node) return engine::Value();
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    return engine::ValueVector{engine::Value(static_cast<double>(at.x)), engine::Value(static_cast<double>(at.y))};
}

const std::string& UIState::className(const OnScreenLayer& layer)
{
    static std::map<std::type_index, std::string> names;
    const std::type_info& type = typeid(layer);
    auto it = names.find(type);
    if (it != names.end()) return it->second;
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string readable = status == 0 && name ? name : type.name();
    std::free(name);
    return names.emplace(type, std::move(readable)).first->second;
}
