/*
 * Builds draw nodes that show a radius or an area; the shorter overloads supply red and defer to
 * the ones taking a colour.
 */
#include "game/ai/BTDebug.h"

#include "engine/scene/DrawNode.h"

#include <cmath>

const engine::Color4F BTDebug::RED{1, 0, 0, 1};
const engine::Color4F BTDebug::GREEN{0, 1, 0, 1};
const engine::Color4F BTDebug::BLUE{0, 0, 1, 1};
const engine::Color4F BTDebug::ORANGE{1, 0.5f, 0, 1};

engine::DrawNode* BTDebug::createCircle(float radius)
{
    return createCircle(radius, RED);
}

engine::DrawNode* BTDebug::createCircle(float radius, const engine::Color4F& color)
{
    engine::DrawNode* node = engine::DrawNode::create();
    double angle = 0.0;
    // The dots run from 0 to 6.28 rad, just short of a full turn (about 6.283), so the ring closes
    // without a doubled dot. At radius 100 they sit about 1 unit apart.
    for (int counter = 630; --counter > 0;) // 629 dots, 0.01 rad apart
    {
        const auto x = static_cast<float>(radius * std::cos(angle));
        const auto y = static_cast<float>(radius * std::sin(angle));
        node->drawDot(engine::Vec2(x, y), 2.0f, color);
        angle += 0.01;
    }
    return node;
}

engine::DrawNode* BTDebug::createRect(float width, float height)
{
    return createRect(width, height, RED);
}

engine::DrawNode* BTDebug::createRect(float width, float height, const engine::Color4F& color)
{
    engine::DrawNode* node = engine::DrawNode::create();
    const engine::Vec2 corners[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    // The fill has zero alpha, so only the border is seen, in `color`.
    node->drawPolygon(corners, 4, engine::Color4F(0, 0, 0, 0), 1.0f, color);
    return node;
}
