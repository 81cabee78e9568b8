#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace engine
{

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

protected:
    Texture(int width, int height, std::string path, void* handle)
        : mWidth(width), mHeight(height), mPath(std::move(path)), mHandle(handle)
    {
    }

    int mWidth = 0, mHeight = 0;
    std::string mPath;
    void* mHandle = nullptr;
    std::vector<Vec2> mCover;
};

} // namespace engine
