#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine
{

// A layer filled with one colour (an untextured quad of its content size). Unlike
// other layers it does not cascade: its colour and alpha are its fill, and a dialog
// placed on a dimming backdrop must not turn dark or translucent with it.
class LayerColor : public Layer
{
public:
    static LayerColor* create(); // transparent black
    // A width or height of 0 means the visible size's.
    static LayerColor* create(const Color4B& color, float width = 0, float height = 0);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;

private:
    Vertex mQuad[4] = {};
};

} // namespace engine
