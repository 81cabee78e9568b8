#pragma once

#include "engine/base/Types.h"

namespace engine
{
class DrawNode;
}

// Drawing helpers that show an AI's radii and areas in the AI test arena.
class BTDebug
{
public:
    static const engine::Color4F RED;
    static const engine::Color4F GREEN;
    static const engine::Color4F BLUE;
    static const engine::Color4F ORANGE;

    // A dotted circle centred on the node's origin.
    static engine::DrawNode* createCircle(float radius);
    static engine::DrawNode* createCircle(float radius, const engine::Color4F& color);
    // The outline of (0, 0)-(width, height).
    static engine::DrawNode* createRect(float width, float height);
    static engine::DrawNode* createRect(float width, float height, const engine::Color4F& color);

    bool init() { return true; }
};
