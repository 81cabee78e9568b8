/*
 * Paints a layer's content size with one flat colour. The fill is kept as the node's own colour
 * and opacity, and draw() reads their displayed values afresh each time, so a later change of
 * colour, opacity or size needs no other update.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"

namespace engine
{

LayerColor* LayerColor::create()
{
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    // On failure the layer has not been autoreleased yet, so a plain delete is the right way to
    // drop it.
    if (layer->initWithColor(color, width, height))
    {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    const Size visible = Director::get().getVisibleSize();
    // Each side falls back separately: with a visible size of 960 by 640, asking for 0 by 100
    // gives 960 by 100. A negative side is treated like 0.
    setContentSize({width > 0 ? width : visible.width, height > 0 ? height : visible.height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::changeWidth(float width)
{
    setContentSize({width, mContentSize.height});
}

void LayerColor::changeHeight(float height)
{
    setContentSize({mContentSize.width, height});
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize({width, height});
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform)
{
    // A clear layer draws nothing, so it costs no draw call.
    if (mDisplayedOpacity == 0) return;
    const Color4B color(mDisplayedColor, mDisplayedOpacity);
    const float w = mContentSize.width, h = mContentSize.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i)
        mQuad[i] = {transform.apply(corners[i]), color, {0, 0}};
    renderer.drawQuads(nullptr, mQuad, 1, mBlendFunc);
}

} // namespace engine
