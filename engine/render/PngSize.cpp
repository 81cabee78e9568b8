/*
 * Gets a PNG picture's size from its first 24 bytes; width and height are written only once every
 * check has passed.
 */
#include "engine/render/PngSize.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace engine
{

namespace
{
uint32_t bigEndian32(const unsigned char* p)
{
    // Bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
} // namespace

// The IHDR chunk is the first a valid PNG must have.
bool readPngSize(const std::string& path, int& width, int& height)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char header[24];
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got != sizeof header || !std::equal(signature, signature + 8, header)) return false;
    // The length at byte 8 and the type at byte 12 must match IHDR before bytes 16 and 20 are
    // taken as the sizes.
    if (bigEndian32(header + 8) != 13 || !std::equal(header + 12, header + 16, "IHDR")) return false;
    const uint32_t w = bigEndian32(header + 16), h = bigEndian32(header + 20);
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace engine
