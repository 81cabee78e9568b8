#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine
{

// A texel edge as a normalised texture coordinate that maps back to at least that
// texel: the software rasteriser truncates coordinate x size, and where the size is not
// a power of two (atlas pages are cut to what they hold) the plain quotient can land a
// hair below the texel it names. Powers of two are exact and come out unchanged.
inline float texelCoord(float texel, float size)
{
    float u = texel / size;
    while (u * size < texel)
        u = std::nextafter(u, 2.f);
    return u;
}

// A picture the renderer can draw. The backend decides what `handle` is
// (an SDL_Texture for the SDL renderer, nothing for the null renderer).
// One texture pixel is one design point.
class Texture : public Ref
{
public:
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return {static_cast<float>(mWidth), static_cast<float>(mHeight)}; }
    const std::string& getPath() const { return mPath; }
    void* getHandle() const { return mHandle; }
    // Where the picture is not fully transparent: a convex polygon in texture
    // coordinates (coverPolygon), or empty for all of it. A backend that pays for every
    // pixel it covers draws whole-picture quads as this polygon instead.
    const std::vector<Vec2>& getCoverPolygon() const { return mCover; }
    void setCoverPolygon(std::vector<Vec2> polygon) { mCover = std::move(polygon); }

    // An atlas page knows its size from the start but holds its pixels only while
    // loaded: the renderer loads it from its file when it is drawn (or held by a scene,
    // see TextureCache) and unloads it when no scene needs it. Other textures are
    // always loaded.
    bool isPage() const { return mPage; }
    bool isLoaded() const { return mLoaded; }
    // A page whose file could not be decoded: drawn as nothing, not tried again.
    bool hasFailedToLoad() const { return mLoadFailed; }
    size_t getLoadedBytes() const
    {
        return mLoaded ? 4u * static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) : 0;
    }
    // Scenes holding this page (kept by the texture cache).
    unsigned getHolds() const { return mHolds; }

protected:
    Texture(int width, int height, std::string path, void* handle)
        : mWidth(width), mHeight(height), mPath(std::move(path)), mHandle(handle)
    {
    }

    int mWidth = 0, mHeight = 0;
    std::string mPath;
    void* mHandle = nullptr;
    std::vector<Vec2> mCover;
    bool mPage = false;
    bool mLoaded = true;
    bool mLoadFailed = false;

private:
    friend class Renderer;
    friend class TextureCache;
    unsigned mHolds = 0;
};

} // namespace engine
