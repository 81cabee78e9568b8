#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

#include <map>
#include <string>
#include <vector>

namespace engine
{

class Texture;

// A region of a texture. `rect` is in texture pixels (unrotated size); when
// `rotated`, the region is stored turned 90 degrees clockwise in the page, as
// texture packers do. `offset` and `originalSize` describe trimmed transparency.
class SpriteFrame : public Ref
{
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = Vec2::ZERO, const Size& originalSize = Size::ZERO);
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture* getTexture() const { return mTexture.get(); }
    const Rect& getRect() const { return mRect; }
    bool isRotated() const { return mRotated; }
    const Vec2& getOffset() const { return mOffset; }
    const Size& getOriginalSize() const { return mOriginalSize; }

private:
    RefPtr<Texture> mTexture;
    Rect mRect;
    bool mRotated = false;
    Vec2 mOffset;
    Size mOriginalSize;
};

// Sprite frames by name, filled from plist atlases (the XML property lists texture
// packers write, format 2 or 3: frame/offset/rotated/sourceSize or
// textureRect/spriteOffset/textureRotated/spriteSourceSize; metadata textureFileName
// names the PNG page beside the plist).
class SpriteFrameCache
{
public:
    // Returns false (and logs one line naming the file) when the plist or its page
    // cannot be read.
    bool addSpriteFramesWithFile(const std::string& plistName);
    // Reads the file again even when it was read before, so its frames replace
    // frames of the same names added since (text pictures of another language).
    bool reloadSpriteFramesWithFile(const std::string& plistName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when missing (the caller logs; see Sprite).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return mFrames.count(name) != 0; }
    void removeSpriteFrames();
    std::vector<std::string> getFrameNames() const;
    // Files added so far, in order.
    const std::vector<std::string>& getLoadedFiles() const { return mLoadedFiles; }

private:
    std::map<std::string, RefPtr<SpriteFrame>> mFrames;
    std::vector<std::string> mLoadedFiles;
};

} // namespace engine
