#pragma once

#include "engine/base/Value.h"

#include <string>
#include <vector>

namespace engine
{
class Node;
class Scene;
} // namespace engine

class OnScreenLayer;

// Reads the interface the way the player sees it: the OnScreenLayer nodes of a scene
// that are visible, in drawing order.
class UIState
{
public:
    struct Entry
    {
        engine::Node* node = nullptr;
        const OnScreenLayer* layer = nullptr;
    };

    UIState() = delete;

    // Appends to `out` (which keeps its capacity, so a caller stepping every frame
    // allocates nothing); a fading scene is read through the scene it leads to.
    static void collect(const engine::Scene* scene, std::vector<Entry>& out);
    // {"layers": [class names, bottom first], "hud": the HUD's values or null, ...}.
    static engine::ValueMap dump(const engine::Scene* scene);
    // [x, y]: where the middle of `node` is on screen, for tools that tap it.
    static engine::Value screenCentre(const engine::Node* node);
    // The class name of a layer (made once per class).
    static const std::string& className(const OnScreenLayer& layer);
};
