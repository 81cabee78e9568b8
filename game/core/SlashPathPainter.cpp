/*
 * Draws a path of points as dashes and marks where its capacity, counted in points, runs out.
 * DrawPath() colours the strokes near the limit, and DrawLimit() draws either a stop mark at the
 * end or a ring ahead of it. Both only add shapes to the canvas and keep no state.
 */
#include "game/core/SlashPathPainter.h"

#include "engine/scene/DrawNode.h"

namespace
{
const engine::Color4F kEdgeColour{0.09f, 0.03f, 0.16f, 0.6f};
const engine::Color4F kStrokeColour{0.78f, 0.96f, 1, 1};
const engine::Color4F kWarnColour{1, 0.7f, 0.25f, 1};
const engine::Color4F kStopColour{1, 0.22f, 0.2f, 1};
constexpr float kFingerLine = 2.5f;
constexpr float kMinFingerGap = 24; // a finger this close to the end says nothing more
} // namespace

void SlashPathPainter::DrawPath(engine::DrawNode* canvas, const std::vector<engine::Vec2>& path, size_t start,
                                size_t capacity)
{
    if (!canvas || path.size() < 2) return;
    // A capacity of 0 means no limit here: the threshold lies past the last index, so the warning
    // colour is not used.
    const size_t warnFrom =
        capacity > 0 ? static_cast<size_t>(static_cast<float>(capacity) * kWarnShare) : path.size() + 1;
    // Edges first, so strokes join over them.
    for (size_t i = std::max<size_t>(start, 1); i < path.size(); ++i)
        if (i % 3 != 0) canvas->drawSegment(path[i - 1], path[i], kEdge, kEdgeColour);
    for (size_t i = std::max<size_t>(start, 1); i < path.size(); ++i)
        if (i % 3 != 0)
            canvas->drawSegment(path[i - 1], path[i], kStroke, i >= warnFrom ? kWarnColour : kStrokeColour);
}

void SlashPathPainter::DrawLimit(engine::DrawNode* canvas, const std::vector<engine::Vec2>& path,
                                 size_t capacity, float step, const engine::Vec2& finger)
{
    if (!canvas || path.empty() || step <= 0) return;
    const engine::Vec2 end = path.back();
    // Returning here also keeps the unsigned capacity - path.size() below from wrapping.
    if (path.size() >= capacity)
    {
        // Out of stamina: the dash stops here, however far the finger goes.
        if (end.distance(finger) > kMinFingerGap) canvas->drawSegment(end, finger, kFingerLine, kStopColour);
        canvas->drawDot(end, kEdge + 3, kEdgeColour);
        canvas->drawDot(end, kEdge, kStopColour);
        return;
    }
    // Where the stamina left would end the path if the finger went straight on.
    if (path.size() < 2) return;
    engine::Vec2 direction = end - path[path.size() - 2];
    const float length = direction.length();
    // Two equal last points give no direction and would divide by zero.
    if (length <= 0) return;
    direction = direction / length;
    // Each remaining point is worth one step: 30 points of 40 with a step of 10 put the ring 100
    // units past the end.
    const engine::Vec2 limit = end + direction * (step * static_cast<float>(capacity - path.size()));
    canvas->drawCircle(limit, kLimitRing + 3, 24, kEdgeColour);
    canvas->drawCircle(limit, kLimitRing, 24,
                       static_cast<float>(path.size()) >= static_cast<float>(capacity) * kWarnShare
                           ? kStopColour
                           : kWarnColour);
}
