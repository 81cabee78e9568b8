#pragma once

#include "engine/base/Types.h"

#include <cstddef>
#include <vector>

namespace engine
{
class DrawNode;
}

// The drawn slash path in the tutorial's bold dashed style: two steps of every three as
// a thick light stroke on a dark edge (readable on any floor), its last stretch warm
// where the stamina is nearly spent. While the finger is still down it also shows where
// the stamina will run out: a ring ahead on the line, or, once it has, a red stop at the
// path's end and a thin line to the finger beyond it.
class SlashPathPainter
{
public:
    static constexpr float kStroke = 7;       // radius of the light stroke
    static constexpr float kEdge = 11;        // radius of the dark edge under it
    static constexpr float kWarnShare = 0.8f; // of the stamina, where the stroke turns warm
    static constexpr float kLimitRing = 22;

    SlashPathPainter() = delete;

    // `capacity` is the most points the path can hold (0: no warning colours).
    static void DrawPath(engine::DrawNode* canvas, const std::vector<engine::Vec2>& path, size_t start,
                         size_t capacity);
    // While drawing: the stamina's limit on the line from the path's end on, `step`
    // points apart, and the finger past a path that can grow no more.
    static void DrawLimit(engine::DrawNode* canvas, const std::vector<engine::Vec2>& path, size_t capacity,
                          float step, const engine::Vec2& finger);
};
