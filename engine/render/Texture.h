#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>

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

protected:
    Texture(int width, int height, std::string path, void* handle)
        : mWidth(width), mHeight(height), mPath(std::move(path)), mHandle(handle)
    {
    }

    int mWidth = 0, mHeight = 0;
    std::string mPath;
    void* mHandle = nullptr;
};

} // namespace engine
