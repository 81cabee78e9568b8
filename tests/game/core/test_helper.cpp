/*
 * Pins down how game data is read from text: splitting strings, loading JSON files and
 * tab-separated tables, and looking up values by dotted key. The file cases write a small file
 * into a TempDir, read it through Helper and, for JSON, query the resulting document through
 * JsonData. Bad input has to come back as a default, a clamped number or an empty container, so
 * that a caller can go on without checks. Where a problem should be reported, a LogCapture is set
 * up before the call and the test counts the lines it caught.
 */
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"

#include <gtest/gtest.h>

using Pieces = std::vector<std::string>;

// Each delimiter closes a piece, and what follows the last one counts only if it holds at least
// one character. That is decided before blanks are trimmed: "a, " has a rest of one blank, which
// becomes an empty second piece, while "a," has no rest and gives one piece.
TEST(HelperSplit, PiecesFollowTheDelimiterRules)
{
    struct Case
    {
        const char* text;
        Pieces expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}}, // empty piece between two delimiters stays
        {"a,b,", {"a", "b"}},     // a trailing delimiter adds nothing
        {"a,,", {"a", ""}},
        {",a", {"", "a"}},
        {"a \t\r\n, b  ", {"a", " b"}}, // trailing blanks go, leading blanks stay
        {"a, ", {"a", ""}},             // a piece of blanks is a piece
        {",", {""}},
    };
    for (const Case& c : cases)
    {
        // The text is printed in quotes on failure because several cases differ only in blanks at
        // the end.
        EXPECT_EQ(Helper::split(c.text, ','), c.expected) << '"' << c.text << '"';
    }
}

TEST(HelperSplit, AppendsToTheGivenList)
{
    Pieces out{"kept"};
    // This overload adds to the list and does not clear it, so a caller that reuses a list must
    // empty it first.
    Helper::split("x;y", ';', out);
    EXPECT_EQ(out, (Pieces{"kept", "x", "y"}));
}

TEST(HelperParseJSON, ReadsAValidFile)
{
    TempDir dir;
    rapidjson::Document doc;
    EXPECT_TRUE(Helper::parseJSON(doc, dir.write("ok.json", R"({"a": 3, "b": {"c": [1, 2.5]}})")));
    EXPECT_EQ(JsonData::getInt(doc, "a"), 3);
    // A number in a dotted key is an array index counted from 0, so "b.c.1" is the second element
    // of c.
    EXPECT_FLOAT_EQ(JsonData::getFloat(doc, "b.c.1"), 2.5f);
}

TEST(HelperParseJSON, MissingOrMalformedFileLogsOnceAndLeavesAnEmptyObject)
{
    TempDir dir;
    const std::string missing = dir.file("nothing.json");
    const std::string broken = dir.write("broken.json", R"({"a": 3,)");
    for (const std::string& path : {missing, broken})
    {
        // A new capture for each path keeps the expected count at one per failed file.
        LogCapture log;
        rapidjson::Document doc;
        doc.SetArray(); // whatever it held before
        EXPECT_FALSE(Helper::parseJSON(doc, path));
        // Fatal on failure, because RapidJSON's MemberCount may only be called on an object.
        ASSERT_TRUE(doc.IsObject());
        EXPECT_EQ(doc.MemberCount(), 0u);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    }
}

// Every number of a data file is held to the data range as the file is read; each one
// clamped is one log line with the file and the key.
TEST(HelperParseJSON, NumbersOutOfTheDataRangeAreClampedAndNamed)
{
    TempDir dir;
    // 2147483648 is one more than a 32-bit int holds, so hp has to be clamped before it is
    // narrowed to int.
    const std::string path = dir.write("values.json", R"({"hp": 2147483648, "waves": [{"budget": -1e300}],
        "speed": 1e300, "tiny": 1e-300, "fine": -1000000, "name": "x"})");
    LogCapture log;
    rapidjson::Document doc;
    ASSERT_TRUE(Helper::parseJSON(doc, path));
    EXPECT_EQ(JsonData::getInt(doc, "hp"), 1000000);
    EXPECT_EQ(JsonData::getInt(doc, "waves.0.budget"), -1000000);
    EXPECT_FLOAT_EQ(JsonData::getFloat(doc, "speed"), 1e6f);
    // Too small for a float, so it reads as 0, but it lies inside the range and is not logged.
    EXPECT_FLOAT_EQ(JsonData::getFloat(doc, "tiny"), 0.0f);
    EXPECT_EQ(JsonData::getInt(doc, "fine"), -1000000);
    // Only hp, the nested budget and speed are out of range; -1000000 is the limit itself and
    // passes without a line.
    ASSERT_EQ(log.lines.size(), 3u);
    for (const char* key : {"hp", "waves.0.budget", "speed"})
        EXPECT_EQ(log.countContaining(path + ": " + key + " = "), 1u) << key;
}

TEST(JsonData, RangedReadsClampAndNameTheKey)
{
    rapidjson::Document doc;
    doc.Parse(R"({"sweets": 500, "speed": -2, "ok": 7})");
    LogCapture log;
    // The arguments after the key are the minimum, the maximum, the fallback and the file name for
    // the log: 500 against 0 to 100 gives 100.
    EXPECT_EQ(JsonData::getIntIn(doc, "sweets", 0, 100, 0, "data/m.json"), 100);
    EXPECT_FLOAT_EQ(JsonData::getFloatIn(doc, "speed", 0, 10, 1, "data/m.json"), 0.0f);
    EXPECT_EQ(JsonData::getIntIn(doc, "ok", 0, 100, 0, "data/m.json"), 7);
    // An absent key gives the fallback and no log line, so only the two clamped reads are counted
    // below.
    EXPECT_EQ(JsonData::getIntIn(doc, "missing", 0, 100, 42, "data/m.json"), 42);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.countContaining("data/m.json: sweets = 500"), 1u);
    EXPECT_EQ(log.countContaining("data/m.json: speed = -2"), 1u);
}

TEST(HelperParseTSV, FollowsTheTableFormat)
{
    LogCapture log;
    const std::string text = "HELLO\tHello  \r\n" // trailing blanks and CR go
                             "\n"
                             "   \t \r\n"             // blank after trimming: skipped
                             "TWO_LINES\tone\\ntwo\n" // backslash-n becomes a line feed
                             "LEADING\t  spaced\tignored field\n"
                             "DUP\tfirst\n"
                             "DUP\tsecond\n" // later duplicate wins
                             "NO_TAB_HERE\n" // skipped, logged
                             "LAST\tno newline at end";
    const auto table = Helper::parseTSVText(text, "texts.test.tsv");
    EXPECT_EQ(table.at("HELLO"), "Hello");
    EXPECT_EQ(table.at("TWO_LINES"), "one\ntwo");
    // The value ends at the second tab, and its leading blanks are kept.
    EXPECT_EQ(table.at("LEADING"), "  spaced");
    EXPECT_EQ(table.at("DUP"), "second");
    EXPECT_EQ(table.at("LAST"), "no newline at end");
    EXPECT_EQ(table.count("NO_TAB_HERE"), 0u);
    // HELLO, TWO_LINES, LEADING, DUP and LAST: the two DUP lines share one entry.
    EXPECT_EQ(table.size(), 5u);
    // The line without a tab, then the missing final line feed (a table cut short).
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("texts.test.tsv"), std::string::npos);
    // Skipped blank lines still count, so the number matches what an editor shows for the file.
    EXPECT_NE(log.lines[0].find("line 8"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("texts.test.tsv"), std::string::npos);
    EXPECT_NE(log.lines[1].find("cut short"), std::string::npos) << log.lines[1];
}

TEST(HelperParseTSV, MissingFileReadsAsEmpty)
{
    TempDir dir;
    LogCapture log;
    // A missing table is no fatal error: the caller gets an empty one and the log names the file.
    EXPECT_TRUE(Helper::parseTSV(dir.file("texts.xx.tsv")).empty());
    EXPECT_EQ(log.countContaining("texts.xx.tsv"), 1u);
}

TEST(JsonData, MissingAndMistypedKeysReadAsDefaults)
{
    rapidjson::Document doc;
    doc.Parse(R"({"i": 7, "f": 1.75, "big": 1e30, "neg": -4, "b": true, "s": "text",
                  "arr": [10, "x", {"deep": 5}], "obj": {"k": 2}, "dotted.name": 9})");
    ASSERT_FALSE(doc.HasParseError());

    EXPECT_EQ(JsonData::getInt(doc, "i"), 7);
    EXPECT_EQ(JsonData::getInt(doc, "f"), 1);            // numbers convert, truncated
    EXPECT_EQ(JsonData::getInt(doc, "big"), 2147483647); // clamped, never undefined
    EXPECT_EQ(JsonData::getUInt(doc, "neg"), 0u);
    EXPECT_FLOAT_EQ(JsonData::getFloat(doc, "i"), 7.f);
    EXPECT_TRUE(JsonData::getBool(doc, "b"));
    EXPECT_EQ(JsonData::getString(doc, "s"), "text");
    EXPECT_EQ(JsonData::getInt(doc, "arr.0"), 10);
    EXPECT_EQ(JsonData::getInt(doc, "arr.2.deep"), 5);
    EXPECT_EQ(JsonData::getInt(doc, "obj.k"), 2);
    EXPECT_EQ(JsonData::getInt(doc, "dotted.name"), 9); // exact member name first
    EXPECT_EQ(JsonData::getArray(doc, "arr").Size(), 3u);
    EXPECT_EQ(JsonData::getObject(doc, "obj").MemberCount(), 1u);

    // Missing or of another type: zero, empty, or the fallback given.
    EXPECT_EQ(JsonData::getInt(doc, "nope"), 0);
    EXPECT_EQ(JsonData::getInt(doc, "nope", 5), 5);
    EXPECT_EQ(JsonData::getInt(doc, "s"), 0);
    // Numbers convert among themselves but not to bool or to string, so 7 is neither true nor "7".
    EXPECT_FALSE(JsonData::getBool(doc, "i"));
    EXPECT_EQ(JsonData::getString(doc, "i"), "");
    EXPECT_EQ(JsonData::getInt(doc, "arr.9"), 0);
    EXPECT_EQ(JsonData::getInt(doc, "arr.x"), 0);
    // A path that tries to go on through a string ends in the default, like a missing key.
    EXPECT_EQ(JsonData::getInt(doc, "s.deeper"), 0);
    EXPECT_TRUE(JsonData::getArray(doc, "obj").IsArray());
    EXPECT_EQ(JsonData::getArray(doc, "obj").Size(), 0u);
    EXPECT_TRUE(JsonData::getObject(doc, "arr").IsObject());
    EXPECT_FALSE(JsonData::has(doc, "nope"));
    EXPECT_TRUE(JsonData::has(doc, "arr.1"));

    // A document that is not even an object.
    rapidjson::Document scalar;
    scalar.Parse("42");
    EXPECT_EQ(JsonData::getInt(scalar, "a"), 0);
    // Element 1 is the string "x", which reads as 0 here just as it would by key.
    EXPECT_EQ(JsonData::asInt(JsonData::at(JsonData::getArray(doc, "arr"), 1)), 0);
}
