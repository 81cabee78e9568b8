/*
 * Manages a Cairo pixel surface and encodes it as a PNG by hand, with zlib doing only the
 * compression and checksums. Cropping, cloning and blitting are Cairo paints with a shifted
 * source, while the bounds scan and the PNG writer read the surface memory directly and so flush
 * it first. The writer takes the pixels through three stages, straight RGBA, filtered rows and one
 * compressed block, and opens the output only once the whole file is built in memory.
 */
#include "core/Image.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace assetgen
{

Image::Image(int width, int height) : mWidth(width), mHeight(height)
{
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // A fresh surface is already cleared; make it explicit.
    cairo_t* cr = cairo_create(mSurface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// The source gives up its surface and becomes an empty 0 x 0 image, so that the two destructors
// don't release the same surface.
Image::Image(Image&& other) noexcept : mSurface(other.mSurface), mWidth(other.mWidth), mHeight(other.mHeight)
{
    other.mSurface = nullptr;
    other.mWidth = other.mHeight = 0;
}

Image& Image::operator=(Image&& other) noexcept
{
    // Without this test, assigning an image to itself would destroy the surface it is about to
    // keep.
    if (this != &other)
    {
        if (mSurface) cairo_surface_destroy(mSurface);
        mSurface = other.mSurface;
        mWidth = other.mWidth;
        mHeight = other.mHeight;
        other.mSurface = nullptr;
        other.mWidth = other.mHeight = 0;
    }
    return *this;
}

Image::~Image()
{
    if (mSurface) cairo_surface_destroy(mSurface);
}

// With no surface the outputs stay untouched. On a fully transparent picture they hold the
// inverted starting box, so use them only after a true result.
bool Image::opaqueBounds(int& x0, int& y0, int& x1, int& y1) const
{
    if (!mSurface) return false;
    cairo_surface_flush(mSurface);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    int stride = cairo_image_surface_get_stride(mSurface);
    // The box starts inside out, so the first visible pixel sets all four sides. A single pixel at
    // (5, 7) gives x 5 to 6 and y 7 to 8.
    x0 = mWidth, y0 = mHeight, x1 = 0, y1 = 0;
    for (int y = 0; y < mHeight; ++y)
    {
        // Rows are found by the stride, which Cairo may make longer than the width times four.
        // Each pixel is a native-endian 32-bit value with alpha in its top byte, so the shift
        // works on either byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < mWidth; ++x)
        {
            if ((row[x] >> 24) == 0) continue;
            if (x < x0) x0 = x;
            if (x + 1 > x1) x1 = x + 1;
            if (y < y0) y0 = y;
            if (y + 1 > y1) y1 = y + 1;
        }
    }
    return x1 > x0 && y1 > y0;
}

// Parts of the requested box that lie outside this picture stay transparent, because Cairo's
// default source has nothing beyond its edges.
Image Image::crop(int x, int y, int w, int h) const
{
    Image out(w, h);
    cairo_t* cr = cairo_create(out.mSurface);
    // The negative offset brings source pixel (x, y) to the new picture's (0, 0).
    cairo_set_source_surface(cr, mSurface, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

Image Image::clone() const
{
    return crop(0, 0, mWidth, mHeight);
}

void Image::blit(const Image& other, int x, int y)
{
    cairo_t* cr = cairo_create(mSurface);
    cairo_set_source_surface(cr, other.mSurface, x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
}

namespace
{

// PNG stores its integers with the highest byte first, whatever the machine's own order.
void putU32(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// The length counts the data alone, while the checksum covers the four type letters and the data.
void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    putU32(out, static_cast<uint32_t>(data.size()));
    // Kept as an index, not a pointer, since the inserts below may move the buffer.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    putU32(out, static_cast<uint32_t>(crc));
}

// Picks the neighbour (a left, b above, c above left) closest to a + b - c. With 10, 20 and 12 the
// estimate is 18, so b wins at distance 2. Ties must go to a, then b, then c, as PNG decoders
// resolve them in that order.
int paeth(int a, int b, int c)
{
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace

bool Image::writePng(const std::string& path, std::string& error) const
{
    if (!mSurface)
    {
        error = path + ": empty image";
        return false;
    }
    cairo_surface_flush(mSurface);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    int stride = cairo_image_surface_get_stride(mSurface);
    const size_t rowBytes = static_cast<size_t>(mWidth) * 4;

    // Straight (not premultiplied) RGBA rows.
    std::vector<unsigned char> rgba(rowBytes * mHeight);
    for (int y = 0; y < mHeight; ++y)
    {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        unsigned char* dst = rgba.data() + rowBytes * y;
        for (int x = 0; x < mWidth; ++x)
        {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Undoes the premultiplication with rounding: red 64 at alpha 128 becomes (16320 + 64)
            // / 128 = 128. Alpha 255 needs no change, and alpha 0 would divide by zero.
            if (a != 0 && a != 255)
            {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // Invisible pixels all get the same colour, so leftover values can't affect the output
            // bytes.
            if (a == 0) r = g = b = 0;
            // A channel larger than its alpha would come out above 255 and wrap round in the cast,
            // hence the clamp.
            dst[x * 4 + 0] = static_cast<unsigned char>(r > 255 ? 255 : r);
            dst[x * 4 + 1] = static_cast<unsigned char>(g > 255 ? 255 : g);
            dst[x * 4 + 2] = static_cast<unsigned char>(b > 255 ? 255 : b);
            dst[x * 4 + 3] = static_cast<unsigned char>(a);
        }
    }

    // Per row, the filter with the smallest sum of absolute signed residues.
    std::vector<unsigned char> filtered;
    filtered.reserve((rowBytes + 1) * mHeight);
    std::vector<unsigned char> candidate(rowBytes), best(rowBytes);
    std::vector<unsigned char> zero(rowBytes, 0);
    for (int y = 0; y < mHeight; ++y)
    {
        const unsigned char* cur = rgba.data() + rowBytes * y;
        // The first row has none above it, and PNG treats the missing one as zeros.
        const unsigned char* up = y > 0 ? rgba.data() + rowBytes * (y - 1) : zero.data();
        long bestScore = -1;
        int bestFilter = 0;
        for (int f = 0; f < 5; ++f)
        {
            long score = 0;
            for (size_t i = 0; i < rowBytes; ++i)
            {
                // Neighbours are the same channel one pixel, or four bytes, to the left. They come
                // from the unfiltered rows, which is what a decoder has rebuilt by the time it
                // needs them.
                int a = i >= 4 ? cur[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
                int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
                unsigned char v = static_cast<unsigned char>(cur[i] - pred);
                candidate[i] = v;
                // Residues wrap modulo 256, so 250 stands for -6 and costs 6.
                score += v < 128 ? v : 256 - v;
            }
            // The strict comparison leaves ties with the lower filter number, which keeps the
            // choice repeatable.
            if (bestScore < 0 || score < bestScore)
            {
                bestScore = score;
                bestFilter = f;
                // The swap saves a copy; the old best row left in candidate is overwritten by the
                // next filter.
                best.swap(candidate);
            }
        }
        // Each row is led by the number of its filter, hence the extra byte per row in the reserve
        // above.
        filtered.push_back(static_cast<unsigned char>(bestFilter));
        filtered.insert(filtered.end(), best.begin(), best.end());
    }

    // Goes in as the buffer's capacity and comes back as the real compressed length, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 9) !=
        Z_OK)
    {
        error = path + ": zlib failed";
        return false;
    }
    packed.resize(packedSize);

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    putU32(header, static_cast<uint32_t>(mWidth));
    putU32(header, static_cast<uint32_t>(mHeight));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, adaptive filters, no interlace
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
    {
        error = path + ": cannot be written";
        return false;
    }
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The close comes first in the expression so that it runs even after a short write. Its result
    // counts too, since buffered bytes may fail to reach the disk only then.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) error = path + ": write failed";
    return ok;
}

} // namespace assetgen
