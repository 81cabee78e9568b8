/*
 * Turns a text request into an RGBA bitmap, or only into its sizes, through SDL_ttf. A layout pass
 * decodes the UTF-8 text, picks the main or fallback face for each codepoint, derives the line
 * metrics and breaks the text into lines. Rendering then draws the runs of those lines into a
 * one-byte-per-pixel coverage buffer and expands it to white pixels with alpha. The decoded text,
 * faces, lines and metrics sit in members that the next layout overwrites, so drawing must
 * directly follow the layout of the same request. Opened fonts and recent measures are kept
 * between calls.
 */
#include "engine/render/sdl/SdlTextRasterizer.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Used when a request names no face (or its face cannot be opened).
constexpr const char* kDefaultFace = "fonts/LiberationSans-Regular.ttf";
constexpr const char* kDefaultFallback = "fonts/DejaVuSans.ttf";

// A byte that starts no complete sequence becomes U+FFFD and the scan moves on by one byte, so bad
// input neither stalls the loop nor reads past the end. For example 0x41 followed by a final 0xC3
// gives 'A' and U+FFFD.
void decodeUtf8(const std::string& text, std::vector<char32_t>& out)
{
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n)
    {
        unsigned char c = s[i];
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80)
            cp = c;
        else if ((c >> 5) == 0x6 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80)
        {
            // Five bits come from the lead byte and six from the next: 0xC3 0xA9 gives (0x03 << 6)
            // | 0x29 = 0xE9.
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        }
        else if ((c >> 4) == 0xE && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80)
        {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        }
        else if ((c >> 3) == 0x1E && i + 3 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 &&
                 (s[i + 3] & 0xC0) == 0x80)
        {
            cp =
                ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        // The four-byte pattern can carry values up to 0x1FFFFF and the three-byte one can carry
        // surrogates. Such a sequence becomes a single U+FFFD, because len still covers all its
        // bytes.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp == '\t') cp = ' ';
        // Dropping carriage returns leaves one '\n' for a "\r\n" pair, which is what the line
        // breaker looks for.
        if (cp != '\r') out.push_back(cp);
        i += len;
    }
}

void appendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        // U+20AC takes this branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give the bytes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string resolveDefault(const char* name)
{
    return FileUtils::get().fullPathForFilename(name);
}
} // namespace

SdlTextRasterizer::SdlTextRasterizer()
{
    if (TTF_Init() != 0) log("text: SDL_ttf failed to start: %s", TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer()
{
    // Null entries are remembered failures. The open faces must be closed before TTF_Quit shuts
    // the library down.
    for (auto& [key, f] : mFonts)
        if (f) TTF_CloseFont(f);
    mFonts.clear();
    TTF_Quit();
}

// The returned face stays owned by the cache, so callers must not close it. Null means an empty
// path or a file that could not be opened.
TTF_Font* SdlTextRasterizer::font(const std::string& path, int pixelSize)
{
    if (path.empty()) return nullptr;
    auto key = std::make_pair(path, pixelSize);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    // The path enters mReported only on a failure, and insert succeeds once per path, so a file
    // that fails at several sizes is logged once.
    if (!f && mReported.insert(path).second)
        log("text: cannot open font %s: %s", path.c_str(), TTF_GetError());
    // Failures are cached too, so a missing file is tried once per size.
    mFonts.emplace(std::move(key), f);
    return f;
}

// Groups neighbouring codepoints that share a face. Faces 0, 0, 1, 0 from index 0 give the
// half-open runs [0,2), [2,3) and [3,4). It reads mFaceOf, so the layout must have filled that
// first.
void SdlTextRasterizer::splitRuns(size_t begin, size_t end, std::vector<Run>& runs) const
{
    runs.clear();
    for (size_t i = begin; i < end; ++i)
    {
        if (!runs.empty() && runs.back().face == mFaceOf[i])
            runs.back().end = i + 1;
        else
            runs.push_back({i, i + 1, mFaceOf[i]});
    }
}

// The result refers to the shared mScratch and holds only until the next call, including the calls
// made by measure.
const std::string& SdlTextRasterizer::runText(const Run& run)
{
    mScratch.clear();
    for (size_t i = run.begin; i < run.end; ++i)
        appendUtf8(mCodepoints[i], mScratch);
    return mScratch;
}

// Adds up the widths of the single-face stretches in the range. Rendering advances its pen by the
// same per-run widths, so a line's stored width agrees with where its last run ends.
int SdlTextRasterizer::measure(size_t begin, size_t end)
{
    // Split inline (not into mRuns, which may be in use by the caller).
    int total = 0;
    size_t i = begin;
    while (i < end)
    {
        size_t j = i + 1;
        while (j < end && mFaceOf[j] == mFaceOf[i])
            ++j;
        int w = 0, h = 0;
        // A stretch that SDL_ttf fails to size adds nothing to the total.
        if (TTF_SizeUTF8(mFaces[mFaceOf[i]], runText({i, j, mFaceOf[i]}).c_str(), &w, &h) == 0) total += w;
        i = j;
    }
    return total;
}

// Greedy breaking at spaces; a word wider than the box is broken between glyphs.
void SdlTextRasterizer::breakLines(float maxWidth)
{
    mLines.clear();
    const size_t n = mCodepoints.size();
    // Measured widths are whole pixels while the box may be fractional, so half a pixel of slack
    // is allowed: a box of 99.6 gives a limit of 100.1 and still takes a line of 100.
    const float limit = maxWidth + 0.5f;
    size_t paragraph = 0;
    // Reaching n is allowed so that a final newline yields an empty last line: "a\n" has n = 2 and
    // gives the lines [0,1) and [2,2).
    while (paragraph <= n)
    {
        size_t paragraphEnd = paragraph;
        while (paragraphEnd < n && mCodepoints[paragraphEnd] != '\n')
            ++paragraphEnd;

        // Without a positive width nothing wraps. An empty paragraph still gets a line, so blank
        // lines keep their height.
        if (maxWidth <= 0 || paragraph == paragraphEnd)
            mLines.push_back({paragraph, paragraphEnd, measure(paragraph, paragraphEnd)});
        else
        {
            size_t pos = paragraph;
            while (pos < paragraphEnd)
            {
                size_t lineStart = pos, fitted = pos;
                while (fitted < paragraphEnd)
                {
                    // Each try adds the spaces after the fitted part plus the next word, then
                    // measures the whole line again. With 10-pixel glyphs and a box of 50, "aa bb
                    // cc" fits "aa" (20) and "aa bb" (50) but not all of it (80), so the line is
                    // [0,5) and the next starts at 6.
                    size_t j = fitted;
                    while (j < paragraphEnd && mCodepoints[j] == ' ')
                        ++j;
                    while (j < paragraphEnd && mCodepoints[j] != ' ')
                        ++j;
                    if (measure(lineStart, j) <= limit)
                    {
                        fitted = j;
                        continue;
                    }
                    if (fitted == lineStart)
                    {
                        // Starting one past lineStart takes at least one glyph even when it is
                        // wider than the box. Without that, pos would not advance and the outer
                        // loop would not end.
                        size_t k = lineStart + 1;
                        while (k < j && measure(lineStart, k + 1) <= limit)
                            ++k;
                        fitted = k;
                    }
                    break;
                }
                // Trailing spaces are left out of the stored width, since centred and
                // right-aligned lines are placed by it.
                size_t lineEnd = fitted;
                while (lineEnd > lineStart && mCodepoints[lineEnd - 1] == ' ')
                    --lineEnd;
                mLines.push_back({lineStart, lineEnd, measure(lineStart, lineEnd)});
                // Spaces at the break are swallowed, so a wrapped line does not begin with a gap.
                pos = fitted;
                while (pos < paragraphEnd && mCodepoints[pos] == ' ')
                    ++pos;
            }
        }
        // Steps over the '\n'. After the last paragraph this gives n + 1 and ends the loop.
        paragraph = paragraphEnd + 1;
    }
}

// Places the run's rendered surface with its top-left corner at (x, y) in mAlpha, where pitch is
// both the buffer's width and its bytes per row. Pixels outside the buffer are skipped, so x and y
// may be negative. A run that SDL_ttf cannot render is left out.
void SdlTextRasterizer::drawRun(const Run& run, int x, int y, int pitch, int height)
{
    const std::string& text = runText(run);
    if (text.empty()) return;
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(mFaces[run.face], text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return;
    if (SDL_MUSTLOCK(glyphs)) SDL_LockSurface(glyphs);
    const SDL_PixelFormat* fmt = glyphs->format;
    if (fmt->BytesPerPixel == 4 && fmt->Amask)
    {
        for (int row = 0; row < glyphs->h; ++row)
        {
            int ty = y + row;
            if (ty < 0 || ty >= height) continue;
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                                static_cast<size_t>(row) * glyphs->pitch);
            uint8_t* dst = mAlpha.data() + static_cast<size_t>(ty) * pitch;
            for (int col = 0; col < glyphs->w; ++col)
            {
                int tx = x + col;
                if (tx < 0 || tx >= pitch) continue;
                // The mask and shift come from the surface's format, so channel order does not
                // matter: with mask 0xFF000000 and shift 24, 0x80FFFFFF gives 0x80.
                auto a = static_cast<uint8_t>((src[col] & fmt->Amask) >> fmt->Ashift);
                // Neighbouring runs may overlap by a pixel of overhang: keep the stronger coverage.
                dst[tx] = std::max(dst[tx], a);
            }
        }
    }
    if (SDL_MUSTLOCK(glyphs)) SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
}

namespace
{
// FNV-1a over the request's fields, from a chosen start, so two independent keys can be
// made of one request.
struct RequestHash
{
    // Holds the start value and then the running state, so one instance serves one request.
    uint64_t h;
    void add(const void* data, size_t n)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ bytes[i]) * 0x100000001b3ull;
    }
    void add(const std::string& s)
    {
        add(s.data(), s.size());
        // The extra byte marks where a string ends. Otherwise the fields "ab", "c" and "a", "bc"
        // would feed the same bytes into the hash.
        add("", 1);
    }
    // Fields are added one by one rather than as a whole struct, because the struct holds strings
    // and may hold padding. A new request field that affects layout must be added here, or measure
    // could return a stale size.
    uint64_t of(const TextRequest& r)
    {
        add(r.fontPath);
        add(r.fallbackPath);
        add(r.text);
        add(&r.fontSize, sizeof r.fontSize);
        add(&r.dimensions.width, sizeof r.dimensions.width);
        add(&r.dimensions.height, sizeof r.dimensions.height);
        const int align[2] = {static_cast<int>(r.hAlign), static_cast<int>(r.vAlign)};
        add(align, sizeof align);
        return h;
    }
};
} // namespace

bool SdlTextRasterizer::measure(const TextRequest& request, Size& outSize, Size* outTextSize)
{
    // Screens measure the same texts again and again as they are built (a caption fitted
    // to its button, a dialog made for each room): those come from a table of the last
    // measures, made once and never grown, so measuring allocates nothing.
    const uint64_t key = RequestHash{0xcbf29ce484222325ull}.of(request);
    const uint64_t check = RequestHash{0x84222325cbf29ce4ull}.of(request);
    if (mMeasured.empty()) mMeasured.resize(kMeasuredSlots);
    Measured& slot = mMeasured[key % kMeasuredSlots];
    // Each key has exactly one slot, so keys 5 and 1029 both land in slot 5 and the later one
    // replaces the earlier. On a hit no layout runs, so the per-call members may still describe
    // another request.
    if (!slot.used || slot.key != key || slot.check != check)
    {
        int width = 0, height = 0;
        // A request with nothing to draw is stored as well, with the box as its size.
        slot.drawable = layOut(request, width, height, slot.size, &slot.textSize);
        slot.key = key;
        slot.check = check;
        slot.used = true;
    }
    outSize = slot.size;
    if (outTextSize) *outTextSize = slot.textSize;
    return slot.drawable;
}

// The steps depend on each other: faces are chosen per decoded codepoint, and line breaking
// measures through those faces. On a false return the pixel width and height are 0 and outSize is
// the requested box.
bool SdlTextRasterizer::layOut(const TextRequest& request, int& width, int& height, Size& outSize,
                               Size* outTextSize)
{
    outSize = request.dimensions;
    if (outTextSize) *outTextSize = Size::ZERO;
    width = height = 0;
    decodeUtf8(request.text, mCodepoints);
    if (mCodepoints.empty()) return false;

    // Sizes round to the nearest whole pixel and never drop below 1: 17.5 becomes 18 and 0.4
    // becomes 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(request.fontSize)));
    // The fallback face is opened only for a text with a glyph the main face lacks:
    // most texts need one face, and opening a face at a new size is most of a measure.
    auto openFallback = [&]
    {
        TTF_Font* f = font(request.fallbackPath, pixelSize);
        return f ? f : font(resolveDefault(kDefaultFallback), pixelSize);
    };
    mFaces[0] = font(request.fontPath, pixelSize);
    if (!mFaces[0]) mFaces[0] = font(resolveDefault(kDefaultFace), pixelSize);
    // Clears the fallback left by the previous layout, which may belong to another request.
    mFaces[1] = nullptr;
    bool fallbackOpened = false;
    if (!mFaces[0])
    {
        // No main face at all: the fallback draws everything, with nothing behind it.
        mFaces[0] = openFallback();
        fallbackOpened = true;
    }
    if (!mFaces[0]) return false;

    bool fallbackUsed = false;
    mFaceOf.resize(mCodepoints.size());
    for (size_t i = 0; i < mCodepoints.size(); ++i)
    {
        char32_t cp = mCodepoints[i];
        // Spaces and control characters such as '\n' do not count as missing, so they do not cause
        // the fallback to be opened.
        const bool missing = cp > ' ' && !TTF_GlyphIsProvided32(mFaces[0], cp);
        if (missing && !fallbackOpened)
        {
            mFaces[1] = openFallback();
            fallbackOpened = true;
        }
        bool useFallback = missing && mFaces[1] && TTF_GlyphIsProvided32(mFaces[1], cp);
        // A glyph that neither face has stays with the main face.
        mFaceOf[i] = useFallback ? 1 : 0;
        fallbackUsed |= useFallback;
    }

    int ascent = TTF_FontAscent(mFaces[0]);
    int descent = TTF_FontDescent(mFaces[0]);
    int lineSkip = TTF_FontLineSkip(mFaces[0]);
    if (fallbackUsed)
    {
        // The fallback's metrics count only if it draws something. Descent is negative below the
        // baseline, hence the min.
        ascent = std::max(ascent, TTF_FontAscent(mFaces[1]));
        descent = std::min(descent, TTF_FontDescent(mFaces[1]));
    }
    // With ascent 20, descent -6 and a line skip of 24 the height is 26, so neighbouring lines do
    // not overlap.
    const int lineHeight = std::max(lineSkip, ascent - descent);
    mAscent = ascent;
    mLineHeight = lineHeight;

    breakLines(request.dimensions.width);
    int widest = 0;
    for (const Line& line : mLines)
        widest = std::max(widest, line.width);
    const int textHeight = static_cast<int>(mLines.size()) * lineHeight;
    if (outTextSize) *outTextSize = {static_cast<float>(widest), static_cast<float>(textHeight)};

    // A dimension that is zero or less takes its size from the text.
    const float boxW = request.dimensions.width > 0 ? request.dimensions.width : static_cast<float>(widest);
    const float boxH =
        request.dimensions.height > 0 ? request.dimensions.height : static_cast<float>(textHeight);
    width = std::max(1, static_cast<int>(std::ceil(boxW)));
    height = std::max(1, static_cast<int>(std::ceil(boxH)));
    // A requested dimension is reported exactly while the bitmap rounds up: a box 100.4 wide gives
    // 101 pixels and an outSize of 100.4. A free dimension reports the bitmap's own size.
    outSize = {request.dimensions.width > 0 ? boxW : static_cast<float>(width),
               request.dimensions.height > 0 ? boxH : static_cast<float>(height)};
    mTextHeight = textHeight;
    return true;
}

bool SdlTextRasterizer::render(const TextRequest& request, std::vector<uint8_t>& rgba, int& width,
                               int& height, Size& outSize, Size* outTextSize)
{
    if (!layOut(request, width, height, outSize, outTextSize)) return false;
    const int ascent = mAscent, lineHeight = mLineHeight, textHeight = mTextHeight;
    int top = 0;
    // Text taller than the box gives a negative top: height 40 and text 60 give -10, and drawRun
    // cuts off both ends.
    if (request.vAlign == TextVAlignment::CENTER)
        top = (height - textHeight) / 2;
    else if (request.vAlign == TextVAlignment::BOTTOM)
        top = height - textHeight;

    mAlpha.assign(static_cast<size_t>(width) * height, 0);
    for (size_t li = 0; li < mLines.size(); ++li)
    {
        const Line& line = mLines[li];
        int x = 0;
        if (request.hAlign == TextHAlignment::CENTER)
            x = (width - line.width) / 2;
        else if (request.hAlign == TextHAlignment::RIGHT)
            x = width - line.width;
        const int lineTop = top + static_cast<int>(li) * lineHeight;
        splitRuns(line.begin, line.end, mRuns);
        for (const Run& run : mRuns)
        {
            const int runWidth = measure(run.begin, run.end);
            // Puts both faces on one baseline. With a line ascent of 20 and a face ascent of 17,
            // that run starts 3 pixels lower.
            drawRun(run, x, lineTop + ascent - TTF_FontAscent(mFaces[run.face]), width, height);
            x += runWidth;
        }
    }

    rgba.resize(mAlpha.size() * 4);
    for (size_t i = 0; i < mAlpha.size(); ++i)
    {
        // Colour stays white even where alpha is 0, so filtering at glyph edges does not mix in
        // black.
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = mAlpha[i];
    }
    return true;
}

} // namespace engine
