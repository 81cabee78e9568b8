#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine
{

// Lays text out and rasterises it through SDL_ttf: white glyphs on transparent
// pixels, so labels tint it with their colour. Glyphs the main face lacks come
// from the fallback face, run by run. Fonts are cached by (file, pixel size).
class SdlTextRasterizer
{
public:
    SdlTextRasterizer();
    ~SdlTextRasterizer();
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    // Fills `rgba` (width * height * 4 bytes, RGBA order) and `outSize` (points).
    // False when there is nothing to draw: empty text, or no face could be opened
    // (`outSize` then still holds the box). `outTextSize` gets the lines' own extent.
    bool render(const TextRequest& request, std::vector<uint8_t>& rgba, int& width, int& height,
                Size& outSize, Size* outTextSize = nullptr);

    // Lays the text out as render does, without rasterising it: the same sizes.
    bool measure(const TextRequest& request, Size& outSize, Size* outTextSize = nullptr);

    // Number of faces open (tests check the cache).
    size_t getOpenFontCount() const { return mFonts.size(); }

private:
    struct Run
    {
        size_t begin, end; // codepoint range
        int face;          // 0 main, 1 fallback
    };
    struct Line
    {
        size_t begin, end;
        int width;
    };

    // Faces, lines and sizes for the text; false when there is nothing to draw.
    bool layOut(const TextRequest& request, int& width, int& height, Size& outSize, Size* outTextSize);
    TTF_Font* font(const std::string& path, int pixelSize);
    int measure(size_t begin, size_t end);
    void splitRuns(size_t begin, size_t end, std::vector<Run>& runs) const;
    const std::string& runText(const Run& run);
    void breakLines(float maxWidth);
    void drawRun(const Run& run, int x, int y, int pitch, int height);

    std::map<std::pair<std::string, int>, TTF_Font*> mFonts;
    std::set<std::string> mReported; // files whose failure was logged

    // Per-call state, kept to reuse the storage.
    TTF_Font* mFaces[2] = {nullptr, nullptr};
    std::vector<char32_t> mCodepoints;
    std::vector<int> mFaceOf;
    std::vector<Line> mLines;
    std::vector<Run> mRuns;
    std::string mScratch;
    std::vector<uint8_t> mAlpha;
    int mAscent = 0, mLineHeight = 0, mTextHeight = 0; // the last layout's

    // Recent measures by a hash of the request (checked by a second one).
    struct Measured
    {
        uint64_t key = 0, check = 0;
        Size size, textSize;
        bool drawable = false, used = false;
    };
    static constexpr size_t kMeasuredSlots = 1024;
    std::vector<Measured> mMeasured;
};

} // namespace engine
