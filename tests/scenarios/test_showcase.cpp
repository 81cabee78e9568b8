// The art showcase run headlessly: it must start, draw a real picture and find every
// picture and armature it shows.
#include "ShellQuote.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Exit status and everything the program printed.
int runHeadless(const std::vector<std::string>& args, std::string& output)
{
    std::string command = quote(std::string(TARVOLIN_BINARY_DIR) + "/hosts/tarvolin-headless");
    for (const std::string& a : args)
        command += " " + quote(a);
    // The test searches the output for fault messages, so both streams have to end up in it.
    command += " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int raw = pclose(pipe);
    // A program killed by a signal has no exit code and gives -1, which the test's comparison with
    // 0 rejects.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Reads a big-endian number, the byte order of PNG: 00 00 07 80 gives 1920. Each char goes through
// uint8_t first, as a signed char of 0x80 or more would otherwise spread its sign over the upper
// bits. The caller makes sure that four bytes are there.
uint32_t be32(const std::string& d, size_t at)
{
    return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
           (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
}

// PNG's Paeth predictor: the neighbour closest to a + b - c, with ties going to a, then b. For
// a=10, b=20, c=15 the estimate is 15, the distances are 5, 5 and 0, and c is chosen.
int paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

struct Picture
{
    // `channels` stays 0 until a header chunk has been read, which decodePng uses to reject a file
    // without one.
    unsigned width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels; // rows of width * channels bytes
};

// An 8-bit RGB or RGBA, non-interlaced PNG (what the screenshots are); false otherwise.
bool decodePng(const std::string& path, Picture& out, std::string& why)
{
    auto fail = [&](const char* reason)
    {
        why = reason;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string d = s.str();
    // 33 bytes are the 8 of the signature plus a whole header chunk: 4 length, 4 type, 13 data and
    // 4 checksum.
    if (d.size() < 33 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return fail("not a PNG");
    std::string idat;
    // The 12 bytes around each chunk's data are its length, type and checksum; the checksum is
    // skipped, not verified.
    for (size_t at = 8; at + 12 <= d.size();)
    {
        const uint32_t length = be32(d, at);
        const std::string type = d.substr(at + 4, 4);
        if (at + 12 + length > d.size()) return fail("truncated chunk");
        if (type == "IHDR")
        {
            // The chunk's data begins 8 bytes in: width, height, then depth at 16, colour type at
            // 17 and interlace at 20.
            out.width = be32(d, at + 8);
            out.height = be32(d, at + 12);
            const int depth = uint8_t(d[at + 16]), colour = uint8_t(d[at + 17]),
                      interlace = uint8_t(d[at + 20]);
            // Colour type 2 is RGB and 6 is RGBA.
            if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
                return fail("unexpected format");
            out.channels = colour == 6 ? 4 : 3;
        }
        else if (type == "IDAT")
        {
            // One zlib stream may be split over several IDAT chunks, so they are joined before
            // inflating.
            idat.append(d, at + 8, length);
        }
        at += 12 + length;
    }
    const size_t stride = size_t(out.width) * out.channels;
    // Each row is stored with a filter byte in front, hence stride + 1.
    std::vector<uint8_t> raw((stride + 1) * out.height);
    uLongf rawSize = raw.size();
    // The channel test comes first, so nothing is inflated without a header. Too much data makes
    // uncompress fail, and too little shows in `rawSize`.
    if (out.channels == 0 ||
        uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
        rawSize != raw.size())
        return fail("bad image data");
    out.pixels.assign(stride * out.height, 0);
    const int bpp = static_cast<int>(out.channels);
    for (size_t y = 0; y < out.height; ++y)
    {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        uint8_t* row = &out.pixels[y * stride];
        // The first row has nothing above it, and the filters then count those neighbours as 0.
        const uint8_t* up = y ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i)
        {
            // a is the same channel of the pixel to the left, b the byte above, c the one above
            // and to the left. They are taken from finished output, not from `raw`, so rows must
            // be decoded top down and left to right.
            const int a = i >= size_t(bpp) ? row[i - bpp] : 0, b = up ? up[i] : 0,
                      c = up && i >= size_t(bpp) ? up[i - bpp] : 0;
            int v = src[i];
            switch (filter)
            {
            case 0:
                break;
            case 1:
                v += a;
                break;
            case 2:
                v += b;
                break;
            case 3:
                v += (a + b) / 2;
                break;
            case 4:
                v += paeth(a, b, c);
                break;
            default:
                return fail("bad row filter");
            }
            // The cast gives the modulo 256 sum that PNG filters are defined by: 250 + 10 is
            // stored as 4.
            row[i] = static_cast<uint8_t>(v);
        }
    }
    return true;
}

class Showcase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tarvolin-showcase-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(Showcase, DrawsTheWholeCastWithEveryPicture)
{
    const std::string shot = dir + "/showcase.png";
    std::string output;
    const int status = runHeadless({"--start", "showcase", "--frames", "30", "--seed", "1", "--save-dir",
                                    dir + "/save", "--screenshot", "20:" + shot},
                                   output);
    ASSERT_EQ(status, 0) << output;

    // A missing picture or armature would leave a hole in the cast.
    for (const char* fault : {"no sprite frame named", "is not loaded", "is missing", "no monster type",
                              "showcase:", "placeholder"})
        EXPECT_EQ(output.find(fault), std::string::npos) << fault << "\n" << output;

    ASSERT_TRUE(std::filesystem::exists(shot)) << output;
    Picture picture;
    std::string why;
    ASSERT_TRUE(decodePng(shot, picture, why)) << why;
    EXPECT_EQ(picture.width, 1920u);
    EXPECT_EQ(picture.height, 1080u);

    // A real scene has many colours and none covering nearly everything (a blank or
    // single-colour frame fails both).
    std::map<uint32_t, size_t> counts;
    const size_t total = size_t(picture.width) * picture.height;
    for (size_t p = 0; p < total; ++p)
    {
        const uint8_t* px = &picture.pixels[p * picture.channels];
        // Packs red, green and blue into one key, so 255, 128, 0 counts as 0xFF8000; alpha is left
        // out, and RGB and RGBA shots count alike.
        ++counts[(uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2]];
    }
    size_t most = 0;
    for (const auto& [colour, count] : counts)
        most = std::max(most, count);
    EXPECT_GT(counts.size(), 1000u);
    // At 1920 by 1080 the commonest colour has to stay below 1,036,800 pixels.
    EXPECT_LT(most, total / 2);
}

} // namespace
