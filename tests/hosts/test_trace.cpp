/*
 * Writes a short trace to a temporary file, parses it back line by line and checks kinds, names
 * and parameters in call order. A second test covers a trace that has no file.
 */
#include "common/Trace.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

TEST(Trace, EveryKindIsOneJsonObjectALine)
{
    const std::string path = testing::TempDir() + "trace_test.jsonl";
    {
        // The inner block destroys the trace before the file is read back; nothing here flushes or
        // closes it explicitly.
        Trace trace;
        ASSERT_TRUE(trace.open(path));
        trace.scene("HomeLayer");
        // The raw newline must come out escaped, or getline would split this record into two lines
        // that fail to parse.
        trace.send("reportEvent",
                   {{"collection", "a \"quoted\"\nname"}, {"event", engine::ValueMap{{"n", 1}}}});
        trace.selector("onRVAdRewarded", {{"adType", "1"}});
        trace.event("combat", "onSlashStart");
    }
    std::ifstream in(path);
    std::vector<rapidjson::Document> lines;
    for (std::string line; std::getline(in, line);)
    {
        lines.emplace_back();
        lines.back().Parse(line.c_str());
        ASSERT_TRUE(lines.back().IsObject()) << line;
        EXPECT_TRUE(lines.back()["frame"].IsUint()) << line;
    }
    std::remove(path.c_str());
    // Fatal, because the checks below index up to lines[3].
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_STREQ(lines[0]["kind"].GetString(), "scene");
    EXPECT_STREQ(lines[0]["name"].GetString(), "HomeLayer");
    EXPECT_STREQ(lines[1]["kind"].GetString(), "send");
    EXPECT_STREQ(lines[1]["params"]["collection"].GetString(), "a \"quoted\"\nname");
    // The nested map's 1 stays a JSON number, while adType's "1" stays a string.
    EXPECT_EQ(lines[1]["params"]["event"]["n"].GetInt(), 1);
    EXPECT_STREQ(lines[2]["kind"].GetString(), "selector");
    EXPECT_STREQ(lines[2]["params"]["adType"].GetString(), "1");
    EXPECT_STREQ(lines[3]["kind"].GetString(), "event");
    EXPECT_STREQ(lines[3]["stream"].GetString(), "combat");
    EXPECT_STREQ(lines[3]["name"].GetString(), "onSlashStart");
}

TEST(Trace, ClosedTraceIgnoresCallsAndBadPathFails)
{
    Trace trace;
    trace.scene("nothing"); // no file: must not crash
    EXPECT_FALSE(trace.open("/nonexistent-dir/trace.jsonl"));
    EXPECT_FALSE(trace.isOpen());
}

} // namespace
