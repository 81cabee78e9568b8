// The words the game shows as pictures, in the display face, one atlas per language:
// the interface words (tap, click, revive, revived, score, new best, level up, combo) and the
// captions of the two cut-scenes. Each language is written as a native speaker would
// say it, not word for word.
#include "Art.h"
#include "Palette.h"
#include "TextTable.h"
#include "UiKit.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

using namespace assetgen;

namespace
{

struct Style
{
    double size, maxWidth;
    Rgba top, bottom, rim;
    double tilt = 0;
};

// Words wrapped into lines no wider than maxWidth at the given size; two lines are
// balanced (the break that makes the longer line shortest), so no word is left alone.
std::vector<std::string> wrap(Canvas& c, const Font& font, const std::string& text, double size,
                              double maxWidth)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    auto join = [&](size_t from, size_t to)
    {
        std::string line;
        for (size_t i = from; i < to; ++i)
            line += (i > from ? " " : "") + words[i];
        return line;
    };
    if (words.empty() || c.textWidth(font, size, text) <= maxWidth) return {text};
    size_t best = 1;
    double bestWidth = 1e18;
    for (size_t k = 1; k < words.size(); ++k)
    {
        double w =
            std::max(c.textWidth(font, size, join(0, k)), c.textWidth(font, size, join(k, words.size())));
        if (w < bestWidth) bestWidth = w, best = k;
    }
    if (bestWidth <= maxWidth) return {join(0, best), join(best, words.size())};
    std::vector<std::string> lines;
    std::string line;
    for (const auto& word : words)
    {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && c.textWidth(font, size, candidate) > maxWidth)
        {
            lines.push_back(line);
            line = word;
        }
        else
            line = candidate;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

Picture wordPicture(Book& book, const std::string& name, const std::string& text, const Style& s)
{
    Font& font = book.titleFont();
    return drawPicture(name, 1200,
                       [&](Canvas& c)
                       {
                           c.rotate(s.tilt);
                           ui::displayText(c, font, text, 0, s.size * 0.32, s.size, s.maxWidth, s.top,
                                           s.bottom, s.rim);
                       });
}

// A caption: up to two centred lines of bone white with an ink edge, so it reads over any panel.
Picture captionPicture(Book& book, const std::string& name, const std::string& text)
{
    Font& font = book.titleFont();
    const double size = 60, maxWidth = 1720, lineGap = 76;
    return drawPicture(name, 1100,
                       [&](Canvas& c)
                       {
                           std::vector<std::string> lines = wrap(c, font, text, size, maxWidth);
                           double y0 = -(static_cast<double>(lines.size()) - 1) * lineGap / 2 + size * 0.32;
                           for (size_t i = 0; i < lines.size(); ++i)
                               ui::displayText(c, font, lines[i], 0, y0 + i * lineGap, size, maxWidth,
                                               pal::white, pal::bone, pal::nightLight);
                       });
}

} // namespace

std::string languageAtlas(const char* pattern, const std::string& lang)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, lang.c_str());
    return buffer;
}

void makeTexts(Book& book)
{
    const Style tap{92, 420, pal::white, pal::lilac, pal::nightLight};
    const Style revive{120, 760, pal::candyYellow, pal::pumpkin, pal::pumpkinDark};
    const Style revived{120, 760, hex(0xd8ffc8), pal::wisp, pal::wispDark};
    const Style score{92, 330, pal::candyYellow, pal::gold, pal::goldShade};
    const Style best{64, 300, pal::white, pal::candyPink, hex(0xb8306e), -10};
    const Style levelUp{104, 460, hex(0xd8ffc8), pal::wisp, pal::wispDark};
    const Style combo{88, 360, pal::candyYellow, pal::pumpkin, pal::pumpkinDark};
    const std::vector<std::pair<const char*, const Style*>> words = {
        {"UI_tap.png", &tap},         {"UI_click.png", &tap},   {"UI_revive.png", &revive},
        {"UI_revived.png", &revived}, {"UI_score.png", &score}, {"UI_highscore.png", &best},
        {"UI_levelup.png", &levelUp}, {"c_combo.png", &combo},
    };
    for (const char* lang : kLanguages)
    {
        const bool english = std::string(lang) == "en";
        auto put = [&](const std::string& plist, Picture p)
        {
            if (english)
                book.add(plist, std::move(p));
            else
                book.addLoose(plist, std::move(p));
        };
        const std::string uiPlist = languageAtlas(kUiTexts, lang);
        for (const auto& [frame, style] : words)
            put(uiPlist, wordPicture(book, frame, texts::word(lang, frame), *style));
        for (int i = 1; i <= texts::kCaptions; ++i)
        {
            const std::string introFrame = "intro_caption_" + std::to_string(i) + ".png";
            put(languageAtlas(kIntroTexts, lang),
                captionPicture(book, introFrame, texts::word(lang, introFrame)));
            const std::string endFrame = "cutscene1_caption_" + std::to_string(i) + ".png";
            put(languageAtlas(kCutscene1Texts, lang),
                captionPicture(book, endFrame, texts::word(lang, endFrame)));
        }
    }
}
