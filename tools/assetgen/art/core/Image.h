#pragma once

#include <cairo.h>

#include <string>

namespace assetgen
{

// An ARGB32 picture (Cairo's premultiplied layout) that owns its surface.
class Image
{
public:
    Image() = default;
    Image(int width, int height); // fully transparent
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image();

    bool empty() const { return mSurface == nullptr; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    cairo_surface_t* surface() const { return mSurface; }

    // Box [x0, x1) x [y0, y1) of the pixels that are not fully transparent; false when all are.
    bool opaqueBounds(int& x0, int& y0, int& x1, int& y1) const;
    Image crop(int x, int y, int w, int h) const;
    Image clone() const;
    // Copies `other` with its top-left corner at (x, y) (source-over).
    void blit(const Image& other, int x, int y);

    // Writes an RGBA PNG with a fixed filter choice and zlib level 9, so equal pixels give equal bytes.
    bool writePng(const std::string& path, std::string& error) const;

private:
    cairo_surface_t* mSurface = nullptr;
    int mWidth = 0, mHeight = 0;
};

} // namespace assetgen
