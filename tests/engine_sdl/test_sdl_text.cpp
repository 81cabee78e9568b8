#include "engine/assets/FontTable.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlTextRasterizer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{
// Letters of the game's languages beyond ASCII.
const char* const kAccented = "àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆßãõáíóúÃÕÁÍÓÚìòÌÒñÑ¿¡«»";

std::vector<char32_t> codepoints(const std::string& s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();)
    {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

struct Ink
{
    long total = 0;
    // Without any ink the bounds stay inverted, with max below min; the first inked pixel replaces
    // all four.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Ink inkOf(const std::vector<uint8_t>& rgba, int w, int h)
{
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The bitwise AND is 255 only when all three channels are 255. Transparent pixels are
            // checked too, so the shape must be carried by alpha alone.
            EXPECT_EQ(p[0] & p[1] & p[2], 255) << "text must be white";
            // Faint antialiased edges count neither as ink nor towards the bounds.
            if (p[3] < 128) continue;
            ink.total += p[3];
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}
} // namespace

class SdlTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = FontTable::get().resolve("ChelaOne-Regular.ttf");
        arial = FontTable::get().resolve("Arial");
        fallback = FontTable::get().fallbackPath();
        ASSERT_FALSE(display.empty());
        ASSERT_FALSE(arial.empty());
        ASSERT_FALSE(fallback.empty());
    }
    TextRequest request(const std::string& face, const std::string& text, float size = 40)
    {
        TextRequest r;
        r.fontPath = face;
        r.fallbackPath = fallback;
        r.fontSize = size;
        r.text = text;
        return r;
    }
    bool render(const TextRequest& r) { return text.render(r, rgba, w, h, size); }
    SdlTextRasterizer text;
    std::string display, arial, fallback;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    Size size;
};

// Every accented letter comes from the face itself; "∞" must at least come from the fallback.
TEST_F(SdlTextTest, ShippedFacesCoverTheGameLanguages)
{
    ASSERT_TRUE(TTF_WasInit());
    for (const std::string& path : {display, arial})
    {
        TTF_Font* face = TTF_OpenFont(path.c_str(), 20);
        ASSERT_NE(face, nullptr) << path;
        for (char32_t cp : codepoints(kAccented))
            EXPECT_TRUE(TTF_GlyphIsProvided32(face, cp))
                << path << " U+" << std::hex << static_cast<unsigned>(cp);
        TTF_CloseFont(face);
    }
    TTF_Font* fb = TTF_OpenFont(fallback.c_str(), 20);
    ASSERT_NE(fb, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(fb, U'∞'));
    EXPECT_TRUE(TTF_GlyphIsProvided32(fb, U'ẞ'));
    TTF_CloseFont(fb);
}

// The display face has no "∞": it must be the fallback's glyph, not a missing-glyph box.
TEST_F(SdlTextTest, MissingGlyphsComeFromTheFallbackFace)
{
    ASSERT_TRUE(render(request(display, "∞", 80)));
    const Ink mixed = inkOf(rgba, w, h);
    ASSERT_TRUE(render(request(fallback, "∞", 80)));
    const Ink pure = inkOf(rgba, w, h);
    EXPECT_GT(pure.total, 0);
    // The tolerance is two percent of the ink: a total of 100000 may differ by 2000.
    EXPECT_NEAR(mixed.total, pure.total, pure.total / 50);
    // Extents are compared and not positions, so the glyph may sit elsewhere in the line of the
    // other face.
    EXPECT_EQ(mixed.maxX - mixed.minX, pure.maxX - pure.minX);
    EXPECT_EQ(mixed.maxY - mixed.minY, pure.maxY - pure.minY);

    // Mixed with letters of the main face, the text is as wide as its parts.
    ASSERT_TRUE(render(request(display, "Élan", 80)));
    const int word = w;
    ASSERT_TRUE(render(request(display, "Élan∞", 80)));
    // The ink width leaves out the space around the glyph, so it is a lower bound for what "∞"
    // adds.
    EXPECT_GT(w, word + (pure.maxX - pure.minX));
}

TEST_F(SdlTextTest, WrapsAndAlignsInsideTheBox)
{
    TextRequest r = request(arial, "one two three four five six seven eight nine ten", 30);
    ASSERT_TRUE(render(r));
    const int oneLineH = h;
    const int oneLineW = w;

    // The width is fixed and the height is 0, so the height has to follow from the wrapped lines.
    r.dimensions = {200, 0};
    ASSERT_TRUE(render(r));
    EXPECT_EQ(size.width, 200);
    EXPECT_EQ(w, 200);
    EXPECT_GE(h, oneLineH * 3); // at least three lines
    EXPECT_EQ(size.height, h);
    EXPECT_LE(inkOf(rgba, w, h).maxX, 199);
    // More than 400 pixels of text cannot fit on two lines of 200, which is why three lines are
    // expected above.
    EXPECT_GT(oneLineW, 400);

    // A single word in a 400 x 200 box, each alignment.
    struct Case
    {
        TextHAlignment hAlign;
        TextVAlignment vAlign;
        int left, right, top, bottom; // ink must lie within these bounds (pixels, y down)
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 120, 0, 50},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 140, 260, 75, 125},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 280, 400, 150, 200},
    };
    for (const Case& c : cases)
    {
        TextRequest box = request(arial, "Word", 30);
        box.dimensions = {400, 200};
        box.hAlign = c.hAlign;
        box.vAlign = c.vAlign;
        ASSERT_TRUE(render(box));
        EXPECT_EQ(w, 400);
        EXPECT_EQ(h, 200);
        EXPECT_EQ(size, Size(400, 200));
        const Ink ink = inkOf(rgba, w, h);
        SCOPED_TRACE(static_cast<int>(c.hAlign));
        EXPECT_GE(ink.minX, c.left);
        EXPECT_LE(ink.maxX, c.right);
        EXPECT_GE(ink.minY, c.top);
        EXPECT_LE(ink.maxY, c.bottom);
    }

    // Explicit line breaks and a word longer than the box.
    ASSERT_TRUE(render(request(arial, "a\nb\nc", 30)));
    EXPECT_GE(h, oneLineH * 3);
    // With no space to break at, the word itself has to be split to keep within 120 pixels.
    r = request(arial, "Unbreakablelongwordthatkeepsgoing", 30);
    r.dimensions = {120, 0};
    ASSERT_TRUE(render(r));
    EXPECT_EQ(w, 120);
    EXPECT_GE(h, oneLineH * 2);
}

TEST_F(SdlTextTest, EmptyTextMissingFacesAndTheCache)
{
    TextRequest empty = request(arial, "");
    empty.dimensions = {300, 40};
    EXPECT_FALSE(render(empty));
    EXPECT_EQ(size, Size(300, 40));

    std::vector<std::string> lines;
    auto old = setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    setLogToStderr(false);
    // An unreadable face falls back to the default one, logged once per file.
    EXPECT_TRUE(render(request("/no/such/font.ttf", "Still here")));
    EXPECT_GT(inkOf(rgba, w, h).total, 0);
    EXPECT_TRUE(render(request("/no/such/font.ttf", "Again", 22)));
    setLogToStderr(true);
    setLogSink(std::move(old));
    EXPECT_EQ(lines.size(), 1u);

    // A text the face covers opens that face alone; the fallback comes for a glyph it
    // lacks (invalid UTF-8 is such a glyph, and does not stop the rest).
    size_t open = text.getOpenFontCount();
    ASSERT_TRUE(render(request(arial, "cached", 33)));
    EXPECT_EQ(text.getOpenFontCount(), open + 1);
    ASSERT_TRUE(render(request(arial, "cached \xC3 text", 33)));
    EXPECT_EQ(text.getOpenFontCount(), open + 2);
    EXPECT_GT(inkOf(rgba, w, h).total, 0);
    // Same faces and size: no new font opened.
    open = text.getOpenFontCount();
    ASSERT_TRUE(render(request(arial, "cached", 33)));
    ASSERT_TRUE(render(request(arial, "cached \xC3 text", 33)));
    EXPECT_EQ(text.getOpenFontCount(), open);
}

// Measuring without rasterising gives exactly the sizes a rendering gives, asked once or
// again: labels are laid out from the measure and drawn from the rendering later.
TEST_F(SdlTextTest, MeasureGivesTheSizesOfTheRendering)
{
    struct Case
    {
        const char* text;
        Size box;
        TextHAlignment hAlign;
        TextVAlignment vAlign;
    };
    const Case cases[] = {
        {"One line", {0, 0}, TextHAlignment::LEFT, TextVAlignment::TOP},
        {"two\nlines", {0, 0}, TextHAlignment::CENTER, TextVAlignment::TOP},
        {"one two three four five six seven eight", {200, 0}, TextHAlignment::RIGHT, TextVAlignment::TOP},
        {"Word", {400, 200}, TextHAlignment::CENTER, TextVAlignment::CENTER},
        {"Élan∞ fallback", {150, 0}, TextHAlignment::LEFT, TextVAlignment::BOTTOM},
    };
    for (const Case& c : cases)
        for (const std::string& face : {display, arial})
        {
            TextRequest r = request(face, c.text, 37.6f);
            r.dimensions = c.box;
            r.hAlign = c.hAlign;
            r.vAlign = c.vAlign;
            Size measured, measuredText, renderedText, again, againText;
            ASSERT_TRUE(text.measure(r, measured, &measuredText)) << c.text;
            ASSERT_TRUE(text.render(r, rgba, w, h, size, &renderedText)) << c.text;
            EXPECT_EQ(measured, size) << c.text;
            EXPECT_EQ(measuredText, renderedText) << c.text;
            // Asked again (answered from the table of recent measures): the same.
            ASSERT_TRUE(text.measure(r, again, &againText)) << c.text;
            EXPECT_EQ(again, size) << c.text;
            EXPECT_EQ(againText, renderedText) << c.text;
        }
    Size box;
    TextRequest empty = request(arial, "");
    empty.dimensions = {300, 40};
    EXPECT_FALSE(text.measure(empty, box));
    EXPECT_EQ(box, Size(300, 40));
}
