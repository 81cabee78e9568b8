#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine
{

class SpriteFrame;
class Texture;

// A textured quad: a whole texture, a rectangle of one, or a sprite frame from an
// atlas (trimmed and rotated frames included). The content size is the frame's
// original (untrimmed) size. Anchor (0.5, 0.5) by default.
//
// A sprite asked for a picture that does not exist becomes an empty sprite: no
// texture, zero size, draws nothing. The factories never return null, so game code
// never crashes on a missing picture; the first miss of each name is logged.
class Sprite : public Node
{
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    // For subclasses' factories. Each returns true: a missing picture leaves an
    // empty sprite rather than a failed one.
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // A missing name (logged once) or a null frame empties the sprite.
    void setSpriteFrame(const std::string& name);
    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown; for a sprite made from a texture, a frame describing it.
    // Null for an empty sprite.
    SpriteFrame* getSpriteFrame();
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Keeps the texture rectangle; a sprite that had none shows the whole texture.
    void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Texture* getTexture() const { return mTexture.get(); }
    // An unrotated, untrimmed rectangle of the texture (pixels, origin top-left);
    // the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return mRect; }
    bool isTextureRectRotated() const { return mRectRotated; }
    // Centre of the trimmed rectangle relative to the centre of the original (y up).
    const Vec2& getFrameOffset() const { return mFrameOffset; }

    void setFlippedX(bool flipped) { mFlippedX = flipped; }
    void setFlippedY(bool flipped) { mFlippedY = flipped; }
    bool isFlippedX() const { return mFlippedX; }
    bool isFlippedY() const { return mFlippedY; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // Sprite frame by name from the director's cache; logs the first miss of each name.
    static SpriteFrame* findSpriteFrame(const std::string& name);

    // Texture coordinates of `sub` (pixels, origin top-left, in the unrotated frame)
    // inside a frame region `frameRect` of `texture` that the atlas may store turned
    // 90 degrees clockwise. Order: bottom-left, bottom-right, top-left, top-right.
    static void mapTexCoords(const Texture& texture, const Rect& frameRect, bool rotated, const Rect& sub,
                             Vec2 out[4]);

protected:
    Sprite() = default;
    void clearPicture();

    // What a draw reads comes first, so a sprite's draw touches few cache lines.
    RefPtr<Texture> mTexture;
    Rect mRect;
    bool mRectRotated = false;
    bool mFlippedX = false, mFlippedY = false;
    Vec2 mFrameOffset;

private:
    // What mQuad's texture coordinates were mapped from: most sprites show the same
    // picture frame after frame, so draw maps them again only when one of these changed.
    struct MappedFrom
    {
        const Texture* texture = nullptr;
        Rect rect;
        bool rotated = false, flippedX = false, flippedY = false;
        bool matches(const Texture* t, const Rect& r, bool turned, bool flipX, bool flipY) const
        {
            return texture == t && rect.origin.x == r.origin.x && rect.origin.y == r.origin.y &&
                   rect.size.width == r.size.width && rect.size.height == r.size.height &&
                   rotated == turned && flippedX == flipX && flippedY == flipY;
        }
    };
    MappedFrom mMapped;
    Vec2 mTexCoords[4]; // mapped from mMapped, in drawQuads' corner order

protected:
    RefPtr<SpriteFrame> mSpriteFrame; // the frame shown, when set from one
};

} // namespace engine
