#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine
{

class SpriteFrame;
class Texture;

// A nine-slice picture: the corners keep their size, the edges stretch along one
// axis and the middle along both, so panels and bars can take any content size.
// Cap insets are given as the rectangle of the middle slice in picture pixels
// (origin top-left); Rect::ZERO means the middle third each way. When the content
// is smaller than the two caps together, the caps shrink in proportion.
// Anchor (0.5, 0.5). A missing picture gives an empty node that draws nothing.
class Scale9Sprite : public Node
{
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // Keeps the content size when the node already had one.
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return mContentSize; }
    // Size of the picture itself.
    const Size& getOriginalSize() const { return mOriginalSize; }

    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const;
    void setInsetLeft(float inset) { mInsetLeft = clampInset(inset, mOriginalSize.width); }
    void setInsetRight(float inset) { mInsetRight = clampInset(inset, mOriginalSize.width); }
    void setInsetTop(float inset) { mInsetTop = clampInset(inset, mOriginalSize.height); }
    void setInsetBottom(float inset) { mInsetBottom = clampInset(inset, mOriginalSize.height); }
    float getInsetLeft() const { return mInsetLeft; }
    float getInsetRight() const { return mInsetRight; }
    float getInsetTop() const { return mInsetTop; }
    float getInsetBottom() const { return mInsetBottom; }

    Texture* getTexture() const { return mTexture.get(); }

    // Nine quads in one submission: bottom row first, left to right.
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    const Vertex* getQuads() const { return mQuads; }

protected:
    Scale9Sprite() = default;
    static float clampInset(float inset, float extent)
    {
        return inset < 0 ? 0 : (inset > extent ? extent : inset);
    }

    RefPtr<Texture> mTexture;
    Rect mFrameRect;
    bool mRotated = false;
    Size mOriginalSize;
    float mInsetLeft = 0, mInsetRight = 0, mInsetTop = 0, mInsetBottom = 0;
    Vertex mQuads[9 * 4];
};

} // namespace engine
