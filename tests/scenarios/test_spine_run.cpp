// The application's start-up as the headless host runs it: the game manager exists,
// asks for the device language about a second in, applies the answer, and the state
// dump carries the run and the save record.
#include "ShellQuote.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Returns the exit code, or -1 if the pipe could not be opened or the program did not exit
// normally. Both output streams are appended to `output`.
int runHeadless(const std::vector<std::string>& args, std::string& output)
{
    std::string command = quote(std::string(TARVOLIN_BINARY_DIR) + "/hosts/tarvolin-headless");
    for (const std::string& a : args)
        command += " " + quote(a);
    command += " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int raw = pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A file that cannot be opened yields an empty string, not an error. The test notices later: an
// empty trace leaves `sends` at 0, and an empty state does not parse to an object.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SpineRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's directory.
        // Ids get reused, so a leftover directory is removed before the new one is made.
        dir = std::filesystem::temp_directory_path() / ("tarvolin-spine-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};
} // namespace

TEST_F(SpineRun, StartUpAsksForTheLanguageAndDumpsTheRecord)
{
    std::string output;
    const int status =
        runHeadless({"--frames", "120", "--seed", "7", "--lang", "pt_BR", "--trace", path("trace.jsonl"),
                     "--state", path("state.json"), "--save-dir", path("save")},
                    output);
    ASSERT_EQ(status, 0) << output;

    // -1 stands for "not seen" and fails the range checks below.
    int sentAt = -1, answeredAt = -1, sends = 0;
    std::istringstream lines(readFile(path("trace.jsonl")));
    for (std::string line; std::getline(lines, line);)
    {
        // The trace holds one JSON object per line, so every line is parsed as its own document.
        rapidjson::Document entry;
        entry.Parse(line.c_str());
        ASSERT_TRUE(entry.IsObject()) << line;
        // `name` is optional in an entry and is tested for first, because RapidJSON's operator[]
        // asserts on an absent member.
        const std::string kind = entry["kind"].GetString(),
                          name = entry.HasMember("name") ? entry["name"].GetString() : "";
        if (kind == "send" && name == "initLocalisationManager")
        {
            ++sends;
            sentAt = entry["frame"].GetInt();
        }
        if (kind == "selector" && name == "onInitLocalisationManager") answeredAt = entry["frame"].GetInt();
    }
    EXPECT_EQ(sends, 1);
    EXPECT_GE(sentAt, 58); // one second of 60 frames
    EXPECT_LE(sentAt, 62);
    // An answer in the same frame as the request is accepted: with sentAt at 60, 60 passes and 59
    // fails.
    EXPECT_GT(answeredAt, sentAt - 1);
    EXPECT_NE(output.find("gives 'pt'"), std::string::npos) << output;

    rapidjson::Document state;
    // Parse copies what it needs into the document, so the temporary string may go away after this
    // statement.
    state.Parse(readFile(path("state.json")).c_str());
    ASSERT_TRUE(state.IsObject());
    EXPECT_EQ(state["mode"].GetInt(), 0);
    EXPECT_EQ(state["stage"].GetInt(), 1);
    EXPECT_EQ(state["score"].GetInt(), 0);
    EXPECT_FALSE(state["paused"].GetBool());
    EXPECT_TRUE(state["hero"].IsNull());
    const rapidjson::Value& save = state["save"];
    ASSERT_TRUE(save.IsObject());
    // An exact count: adding a field to the dumped save record, or removing one, means changing
    // this number.
    EXPECT_EQ(save.MemberCount(), 21u);
    EXPECT_EQ(save["version"].GetInt(), 4);
    EXPECT_EQ(save["gems"].GetInt(), 2);
    EXPECT_EQ(save["soundSettings"].GetInt(), 3);
    EXPECT_EQ(save["itemIds"].Size(), 128u);
}
