#include "game/core/Helper.h"
#include "game/core/TextFormat.h"
#include "game/support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(TextFormat, FillsMatchingFormats)
{
    EXPECT_EQ(TextFormat::format("Buy %d %s for %d %s?", {5, "sweets", 30, "gems"}, ""),
              "Buy 5 sweets for 30 gems?");
    EXPECT_EQ(TextFormat::format("%0.3ld:%0.2ld", {7L, 5L}, ""), "007:05");
    EXPECT_EQ(TextFormat::format("100%% %-4s|%+d|%x|%5.1f|%c", {"ab", 3, 255, 2.25, 'Z'}, ""),
              "100% ab  |+3|ff|  2.2|Z");
    EXPECT_EQ(TextFormat::format("no conversions", {}, ""), "no conversions");
    EXPECT_EQ(TextFormat::format("%u", {-1}, ""), "18446744073709551615"); // as unsigned, not garbage
}

TEST(TextFormat, TranslationThatDisagreesFallsBackToEnglish)
{
    LogCapture log;
    const char* english = "Use %d %s to keep going?";
    struct Case
    {
        const char* translated;
    };
    const Case cases[] = {
        {"Utiliser %s %d ?"},    // swapped order
        {"Utiliser %d ?"},       // too few
        {"Utiliser %d %s %s ?"}, // too many
        {"Utiliser %n%d %s"},    // writes memory: never
        {"Utiliser %*d %s"},     // width from the arguments
        {"Utiliser %1$d %2$s"},  // positional
        {"Utiliser %d %s %"},    // dangling percent
        {"Utiliser %f %s"},      // number for an integer
        {"Utiliser %ls %d"},     // wide text
        {"Utiliser %99999d %s"}, // absurd width
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::format(c.translated, {2, "gemmes"}, english, "CASE"),
                  "Use 2 gemmes to keep going?")
            << c.translated;
    EXPECT_EQ(log.countContaining("CASE"), 1u); // once per text, not once per call
}

TEST(TextFormat, ANulByteAfterAPrecisionIsNoConversion)
{
    // The table line holds "%." followed by a NUL byte: it must not pass as a
    // conversion (printf would receive "%." alone). The table reader skips the line.
    const std::string fixture = std::string(TARVOLIN_TEST_FIXTURES) + "/broken/nul_after_precision.fr.tsv";
    std::ifstream in(fixture, std::ios::binary);
    std::string line;
    std::getline(in, line);
    const std::string translated = line.substr(line.find('\t') + 1);
    ASSERT_NE(translated.find('\0'), std::string::npos);
    LogCapture log;
    EXPECT_EQ(TextFormat::signature(translated), "!");
    EXPECT_EQ(TextFormat::format(translated, {2, "gemmes"}, "Use %d %s to keep going?", "NUL"),
              "Use 2 gemmes to keep going?");
    EXPECT_EQ(TextFormat::signature(std::string("%\0d", 3)), "!"); // nor as a flag

    EXPECT_TRUE(Helper::parseTSV(fixture).empty());
    EXPECT_EQ(log.countContaining("nul_after_precision.fr.tsv"), 1u);
}

TEST(TextFormat, NeitherFitsShowsTheTextUnfilled)
{
    LogCapture log;
    EXPECT_EQ(TextFormat::format("Hello %s", {42}, "Hi %s", "GREETING"), "Hello %s");
    EXPECT_EQ(log.countContaining("GREETING"), 1u);
}

TEST(TextFormat, SignatureNamesTheConversionKinds)
{
    EXPECT_EQ(TextFormat::signature("Buy %d %s for %d %s?"), "isis");
    EXPECT_EQ(TextFormat::signature("%0.3ld:%5.2f%%"), "in");
    EXPECT_EQ(TextFormat::signature("plain"), "");
    EXPECT_EQ(TextFormat::signature("bad %n"), "!");
    EXPECT_TRUE(TextFormat::matches("%d/%d", {3, 72}));
    EXPECT_FALSE(TextFormat::matches("%d/%d", {3}));
}
