/*
 * Draws a picture as a three by three grid of quads whose corners hold their size while the rest
 * stretches to the content size. The factories lead to setSpriteFrame, which takes the texture,
 * region and picture size from the frame and then derives four insets from the cap rectangle. A
 * draw uses those insets twice, once to cut the picture into source slices and once to split the
 * content box, and fills mQuads afresh. Insets are in picture pixels, so the picture size has to
 * be known before they are set.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace engine
{

Scale9Sprite* Scale9Sprite::create()
{
    return createWithSpriteFrame(nullptr);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets)
{
    // The texture cache logs a missing file.
    Texture* texture = file.empty() ? nullptr : Director::get().getTextureCache().addImage(file);
    SpriteFrame* frame =
        texture ? SpriteFrame::create(texture, Rect(Vec2::ZERO, texture->getContentSize())) : nullptr;
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    return createWithSpriteFrame(Sprite::findSpriteFrame(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    auto* sprite = new Scale9Sprite();
    sprite->initWithSpriteFrame(frame, capInsets);
    sprite->autorelease();
    return sprite;
}

bool Scale9Sprite::init()
{
    return initWithSpriteFrame(nullptr, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // A zero size makes setSpriteFrame treat the node as unsized, so it takes the new picture's
    // size even when the node is initialised again.
    setContentSize(Size::ZERO);
    setSpriteFrame(frame, capInsets);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    // Read before anything changes, as it decides whether the content size follows the new
    // picture.
    const bool hadSize = mContentSize != Size::ZERO;
    mTexture = frame ? frame->getTexture() : nullptr;
    mFrameRect = frame ? frame->getRect() : Rect::ZERO;
    mRotated = frame && frame->isRotated();
    mOriginalSize = mFrameRect.size;
    // Needs mOriginalSize from the line above, because the insets are clamped to it. A caller that
    // omits capInsets resets earlier insets to thirds.
    setCapInsets(capInsets);
    if (!hadSize) setContentSize(mOriginalSize);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    const float w = mOriginalSize.width, h = mOriginalSize.height;
    if (capInsets == Rect::ZERO)
    {
        mInsetLeft = mInsetRight = w / 3;
        mInsetTop = mInsetBottom = h / 3;
        return;
    }
    // For a 30 by 30 picture, Rect(10, 8, 12, 14) gives left 10, top 8, right 30 - 22 = 8 and
    // bottom 30 - 22 = 8.
    mInsetLeft = clampInset(capInsets.getMinX(), w);
    mInsetTop = clampInset(capInsets.getMinY(), h);
    mInsetRight = clampInset(w - capInsets.getMaxX(), w);
    mInsetBottom = clampInset(h - capInsets.getMaxY(), h);
}

Rect Scale9Sprite::getCapInsets() const
{
    return Rect(mInsetLeft, mInsetTop, mOriginalSize.width - mInsetLeft - mInsetRight,
                mOriginalSize.height - mInsetTop - mInsetBottom);
}

namespace
{

// Splits `extent` into three spans for caps `a` and `b`; the caps shrink together
// when there is no room for both.
void splitSpans(float extent, float a, float b, float out[4])
{
    // With extent 100 and caps 10 and 20 the cuts are 0, 10, 80, 100. With extent 15 the scale is
    // 0.5 and they are 0, 5, 5, 15, so the middle is empty. Testing a + b > 0 keeps the division
    // away from zero.
    float scale = (a + b > extent && a + b > 0) ? extent / (a + b) : 1.f;
    out[0] = 0;
    out[1] = a * scale;
    out[2] = extent - b * scale;
    out[3] = extent;
}

} // namespace

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (!mTexture || mOriginalSize.width <= 0 || mOriginalSize.height <= 0) return;

    const float w = mOriginalSize.width, h = mOriginalSize.height;
    // Source columns left to right and rows bottom to top, picture pixels, y down.
    // Insets that overlap leave an empty middle rather than a mirrored one.
    const float srcX[4] = {0, mInsetLeft, std::max(mInsetLeft, w - mInsetRight), w};
    const float srcY[4] = {h, h - mInsetBottom, std::min(h - mInsetBottom, mInsetTop), 0};
    float dstX[4], dstY[4];
    splitSpans(mContentSize.width, mInsetLeft, mInsetRight, dstX);
    splitSpans(mContentSize.height, mInsetBottom, mInsetTop, dstY);

    const Color4B color(mDisplayedColor, mDisplayedOpacity);
    Vertex* v = mQuads;
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col, v += 4)
        {
            // Rows climb while picture y runs down, so srcY[row + 1] is the top edge of the slice
            // and the height stays non-negative.
            Rect sub(srcX[col], srcY[row + 1], srcX[col + 1] - srcX[col], srcY[row] - srcY[row + 1]);
            Vec2 uv[4];
            Sprite::mapTexCoords(*mTexture, mFrameRect, mRotated, sub, uv);
            const float x0 = dstX[col], x1 = dstX[col + 1], y0 = dstY[row], y1 = dstY[row + 1];
            v[0].position = transform.apply({x0, y0});
            v[1].position = transform.apply({x1, y0});
            v[2].position = transform.apply({x0, y1});
            v[3].position = transform.apply({x1, y1});
            for (int i = 0; i < 4; ++i)
            {
                v[i].texCoord = uv[i];
                v[i].color = color;
            }
        }
    }
    renderer.drawQuads(mTexture.get(), mQuads, 9, mBlendFunc);
}

} // namespace engine
