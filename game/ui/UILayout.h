#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <string>
#include <vector>

namespace engine
{
class Node;
class Scene;
} // namespace engine

// Every text and button a player can see, with where it is on screen (design points,
// y up), for the state dump and the layout checks. Things under a backdrop that
// darkens the whole screen are left out: the player does not read them.
class UILayout
{
public:
    struct Item
    {
        enum class Kind
        {
            Text,
            Button
        };
        Kind kind = Kind::Text;
        const engine::Node* node = nullptr;
        std::string text;  // a text's string
        engine::Rect rect; // a text's laid-out lines, a button's touch area
        engine::Rect box;  // a text's place: its own fixed box, or the picture it sits on (empty: none)
        std::string layer; // the interface screen it belongs to, or "world"
    };

    UILayout() = delete;

    // In drawing order, bottom first; a fading scene is read through the scene it leads to.
    static std::vector<Item> collect(const engine::Scene* scene);
    // {"texts": [{"text", "layer", "rect": [x, y, w, h], "box": [...] or null}], "buttons": [{"layer",
    // "rect"}]}
    static void describe(const std::vector<Item>& items, engine::ValueMap& ui);
    // The part of the design space the window shows.
    static engine::Rect visibleRect();
    // Where `local` (in `node`'s own points) is on screen: the box round it when turned.
    static engine::Rect screenRect(const engine::Node* node, const engine::Rect& local);
    // True when `node` is `ancestor` or lies under it.
    static bool isWithin(const engine::Node* node, const engine::Node* ancestor);
};
