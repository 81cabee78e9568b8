/*
 * Shows one rectangle of a texture as a quad, placed inside a content box that may be larger than
 * the rectangle. The init functions first empty the sprite, then the setters fill in texture,
 * rectangle, rotation, offset and content size, which draw turns into corners and texture
 * coordinates. The sprite frame is kept beside these values: setting one copies its values out,
 * while changing the texture or rectangle directly drops it until getSpriteFrame builds a new one.
 * Draw keeps its mapped texture coordinates between calls and compares their inputs, so setters
 * need not invalidate them.
 */
#include "engine/scene/Sprite.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include <set>
#include <utility>

namespace engine
{

// The init functions never fail (a missing picture leaves an empty sprite), so
// every factory returns a sprite.
Sprite* Sprite::create()
{
    auto* sprite = new Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file)
{
    auto* sprite = new Sprite();
    sprite->initWithFile(file);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    Rect whole = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return createWithTexture(texture, whole, false);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated)
{
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rect, rotated);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrameName(name);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

bool Sprite::init()
{
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    clearPicture();
    return true;
}

bool Sprite::initWithFile(const std::string& file)
{
    // The texture cache logs a missing file once per name.
    Texture* texture = file.empty() ? nullptr : Director::get().getTextureCache().addImage(file);
    if (!texture) return init();
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated)
{
    // Clears any earlier picture first. The call is virtual, so a subclass's init override runs
    // here too and must not itself call one of the initWith functions, or the two would recurse.
    init();
    mTexture = texture;
    if (texture) setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    init();
    setSpriteFrame(name);
    return true;
}

SpriteFrame* Sprite::findSpriteFrame(const std::string& name)
{
    SpriteFrame* frame = Director::get().getSpriteFrameCache().getSpriteFrameByName(name);
    if (!frame)
    {
        // One set shared by all callers, Scale9Sprite included. insert reports true just the first
        // time a name goes in, which limits the log to one line per name.
        static std::set<std::string> reported;
        if (reported.insert(name).second) log("Sprite: no sprite frame named \"%s\"", name.c_str());
    }
    return frame;
}

// Flip flags are left alone, so a picture set later still appears mirrored if the sprite was
// flipped.
void Sprite::clearPicture()
{
    mTexture = nullptr;
    mSpriteFrame = nullptr;
    mRect = Rect::ZERO;
    mRectRotated = false;
    mFrameOffset = Vec2::ZERO;
    setContentSize(Size::ZERO);
}

void Sprite::setSpriteFrame(const std::string& name)
{
    setSpriteFrame(findSpriteFrame(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
    {
        clearPicture();
        return;
    }
    RefPtr<SpriteFrame> keep(frame); // the frame may be the one we are about to drop
    mSpriteFrame = frame;
    mTexture = frame->getTexture();
    mRect = frame->getRect();
    mRectRotated = frame->isRotated();
    mFrameOffset = frame->getOffset();
    const Size& original = frame->getOriginalSize();
    // A frame whose original size is zero in either direction falls back to the trimmed size, so
    // the content box still fits the picture.
    setContentSize(original.width > 0 && original.height > 0 ? original : mRect.size);
}

// Builds the missing frame from the current values on first request and keeps it, so repeated
// calls return the same object until the picture changes. The current content size stands in as
// the original size.
SpriteFrame* Sprite::getSpriteFrame()
{
    if (!mSpriteFrame && mTexture)
        mSpriteFrame = SpriteFrame::create(mTexture.get(), mRect, mRectRotated, mFrameOffset, mContentSize);
    return mSpriteFrame.get();
}

// Compares values rather than pointers, so a different frame object describing the same region
// counts as displayed. Null matches a sprite without a texture.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    if (!frame) return !mTexture;
    return frame->getTexture() == mTexture.get() && frame->getRect() == mRect &&
           frame->isRotated() == mRectRotated && frame->getOffset() == mFrameOffset;
}

// Rectangle, rotation, offset and content size survive the swap, which suits textures with the
// same layout. A null texture therefore stops drawing but leaves the size, unlike clearPicture.
void Sprite::setTexture(Texture* texture)
{
    if (texture == mTexture.get()) return;
    mTexture = texture;
    mSpriteFrame = nullptr;
    if (texture && mRect.size == Size::ZERO) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTexture(const std::string& file)
{
    setTexture(file.empty() ? nullptr : Director::get().getTextureCache().addImage(file));
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

// With the offset reset to zero, draw centres the rectangle in untrimmedSize: a 20 wide rectangle
// in a 40 wide box starts at x = 10.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    mSpriteFrame = nullptr;
    mRect = rect;
    mRectRotated = rotated;
    mFrameOffset = Vec2::ZERO;
    setContentSize(untrimmedSize);
}

void Sprite::mapTexCoords(const Texture& texture, const Rect& frameRect, bool rotated, const Rect& sub,
                          Vec2 out[4])
{
    // A texture reporting no size counts as 1 by 1, so texelCoord gets a positive size.
    const float texW = texture.getPixelsWide() > 0 ? static_cast<float>(texture.getPixelsWide()) : 1.f;
    const float texH = texture.getPixelsHigh() > 0 ? static_cast<float>(texture.getPixelsHigh()) : 1.f;
    const float x = frameRect.origin.x, y = frameRect.origin.y;
    const float sx = sub.origin.x, sy = sub.origin.y, sw = sub.size.width, sh = sub.size.height;
    if (!rotated)
    {
        const float l = texelCoord(x + sx, texW), r = texelCoord(x + sx + sw, texW);
        const float t = texelCoord(y + sy, texH), b = texelCoord(y + sy + sh, texH);
        out[0] = {l, b};
        out[1] = {r, b};
        out[2] = {l, t};
        out[3] = {r, t};
        return;
    }
    // Stored turned clockwise: image point (u, v) from the top-left sits at
    // (h - v, u) in the page region, h being the unrotated height.
    const float h = frameRect.size.height;
    // A 10 by 20 image stored at (0, 0) fills 20 by 10 on the page. Its top-left (0, 0) lands at
    // (20, 0) and its bottom-left (0, 20) at (0, 0).
    auto page = [&](float u, float v) { return Vec2{texelCoord(x + h - v, texW), texelCoord(y + u, texH)}; };
    out[0] = page(sx, sy + sh);
    out[1] = page(sx + sw, sy + sh);
    out[2] = page(sx, sy);
    out[3] = page(sx + sw, sy);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (!mTexture || mRect.size.width <= 0 || mRect.size.height <= 0) return;

    // The trimmed rectangle sits inside the content box at the frame's offset,
    // mirrored with the picture when flipped.
    const float w = mRect.size.width, h = mRect.size.height;
    // With content width 40, w 20 and offset 5, the left edge is 5 + 10 = 15. Flipped it is -5 +
    // 10 = 5, which leaves the same 15 on the other side.
    const float x0 = (mFlippedX ? -mFrameOffset.x : mFrameOffset.x) + (mContentSize.width - w) * 0.5f;
    const float y0 = (mFlippedY ? -mFrameOffset.y : mFrameOffset.y) + (mContentSize.height - h) * 0.5f;
    const Vec2 corners[4] = {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}};

    // The flips are part of the key because the stored coordinates are already swapped for them.
    // Position and colour are worked out on each draw, so moving or tinting a sprite needs no new
    // mapping.
    if (!mMapped.matches(mTexture.get(), mRect, mRectRotated, mFlippedX, mFlippedY))
    {
        Vec2 uv[4];
        mapTexCoords(*mTexture, mRect, mRectRotated, Rect(0, 0, w, h), uv);
        if (mFlippedX)
        {
            // Mirroring swaps texture coordinates between left and right corners and leaves the
            // vertex order as it is. With both flips on, the two swaps add up to a half turn.
            std::swap(uv[0], uv[1]);
            std::swap(uv[2], uv[3]);
        }
        if (mFlippedY)
        {
            std::swap(uv[0], uv[2]);
            std::swap(uv[1], uv[3]);
        }
        for (int i = 0; i < 4; ++i)
            mTexCoords[i] = uv[i];
        mMapped = {mTexture.get(), mRect, mRectRotated, mFlippedX, mFlippedY};
    }
    const Color4B color(mDisplayedColor, mDisplayedOpacity);
    // Most frames the quad goes straight into the batch, written once.
    if (Vertex* out = renderer.reserveQuads(mTexture.get(), mBlendFunc, 1))
    {
        // Vertices written straight into the batch must go through toPixels here, whereas the
        // drawQuads path below passes the transformed positions unconverted.
        for (int i = 0; i < 4; ++i)
            out[i] = {renderer.toPixels(transform.apply(corners[i])), color, mTexCoords[i]};
        return;
    }
    // Taken when reserveQuads returns null: the quad is built locally and submitted whole.
    Vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {transform.apply(corners[i]), color, mTexCoords[i]};
    renderer.drawQuads(mTexture.get(), quad, 1, mBlendFunc);
}

} // namespace engine
