#include "game/ui/UIState.h"

#include "game/ui/OnScreenLayer.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <iterator>
#include <map>
#include <typeindex>
#include <typeinfo>

namespace
{
std::vector<OnScreenLayer*>& liveLayers()
{
    // Never destroyed: a layer may still go after static objects at exit.
    static auto* layers = new std::vector<OnScreenLayer*>();
    return *layers;
}

// Where a node comes in the scene's drawing order, as a path of slots from the root:
// children below z 0 draw before their parent, the rest after it, so a parent with n
// such children takes slot n among its own and a child at index i slot i, or i + 1 past
// them. Empty when the node is not shown in `scene` (hidden itself or by a parent, or
// elsewhere).
struct DrawingPlace
{
    static constexpr size_t kDepth = 64;
    uint32_t slots[kDepth];
    size_t depth = 0;

    bool operator<(const DrawingPlace& other) const
    {
        return std::lexicographical_compare(slots, slots + depth, other.slots, other.slots + other.depth);
    }
};

size_t childrenBelowZero(const engine::Node* node)
{
    const auto& children = node->getChildren();
    size_t n = 0;
    while (n < children.size() && children[n]->getLocalZOrder() < 0)
        ++n;
    return n;
}

bool placeOf(const engine::Node* node, const engine::Scene* scene, DrawingPlace& place)
{
    const engine::Node* chain[DrawingPlace::kDepth];
    size_t length = 0;
    for (const engine::Node* at = node; at; at = at->getParent())
    {
        if (!at->isVisible() || length == DrawingPlace::kDepth - 1) return false;
        chain[length++] = at;
    }
    if (chain[length - 1] != scene) return false;
    place.depth = 0;
    for (size_t k = length - 1; k > 0; --k)
    {
        const auto& siblings = chain[k]->getChildren();
        const size_t i =
            static_cast<size_t>(std::find(siblings.begin(), siblings.end(), chain[k - 1]) - siblings.begin());
        place.slots[place.depth++] = static_cast<uint32_t>(i < childrenBelowZero(chain[k]) ? i : i + 1);
    }
    place.slots[place.depth++] = static_cast<uint32_t>(childrenBelowZero(node));
    return true;
}
} // namespace

OnScreenLayer::OnScreenLayer()
{
    liveLayers().push_back(this);
}

OnScreenLayer::OnScreenLayer(const OnScreenLayer&) : OnScreenLayer() {} // a copy finds its own node

OnScreenLayer::~OnScreenLayer()
{
    auto& layers = liveLayers();
    layers.erase(std::find(layers.begin(), layers.end(), this));
}

void UIState::collect(const engine::Scene* scene, std::vector<Entry>& out)
{
    if (auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene) return;
    // A handful of layers live at a time; each is placed and the few shown are sorted.
    struct Shown
    {
        DrawingPlace place;
        Entry entry;
    };
    static std::vector<Shown> shown; // keeps its capacity from frame to frame
    shown.clear();
    for (OnScreenLayer* layer : liveLayers())
    {
        if (!layer->isOnScreen()) continue;
        if (!layer->mNodeLooked)
        {
            layer->mNode = dynamic_cast<engine::Node*>(layer);
            layer->mNodeLooked = true;
        }
        engine::Node* node = layer->mNode;
        Shown next;
        if (!node || !placeOf(node, scene, next.place)) continue;
        next.entry = {node, layer};
        shown.push_back(next);
    }
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.place < b.place; });
    for (const Shown& s : shown)
        out.push_back(s.entry);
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
    return engine::ValueVector{engine::Value(static_cast<double>(at.x)),
                               engine::Value(static_cast<double>(at.y))};
}

const std::string& UIState::className(const OnScreenLayer& layer)
{
    if (layer.mClassName) return *layer.mClassName;
    static std::map<std::type_index, std::string> names;
    const std::type_info& type = typeid(layer);
    auto it = names.find(type);
    if (it != names.end()) return *(layer.mClassName = &it->second);
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string readable = status == 0 && name ? name : type.name();
    std::free(name);
    return *(layer.mClassName = &names.emplace(type, std::move(readable)).first->second);
}
