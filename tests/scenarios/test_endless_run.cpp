// The endless mode through the headless host: the tutorial closed with the back
// button, waves on their timing, and the built-in player scoring from the kills.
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

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TraceEvent
{
    int frame;
    std::string name;
};

struct HeadlessRun
{
    rapidjson::Document state;
    std::vector<TraceEvent> events; // published events only
    int count(const std::string& name) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.name == name;
        return n;
    }
    int lastFrameOf(const std::string& name) const
    {
        int last = -1;
        for (const auto& e : events)
            if (e.name == name) last = e.frame;
        return last;
    }
    int countBetween(const std::string& name, int from, int to) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.name == name && e.frame >= from && e.frame < to;
        return n;
    }
    int firstFrameOf(const std::string& name, int otherwise) const
    {
        for (const auto& e : events)
            if (e.name == name) return e.frame;
        return otherwise;
    }
    // Monsters that have come: those alive now and those killed.
    int spawned() const { return state["agents"].GetInt() + count("onMonsterGetKilled"); }
};

class EndlessRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("tarvolin-endless-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A fresh save shows the endless tutorial; the device's back button closes it.
        std::ofstream(path("input.txt")) << "40 key back\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // A small window keeps the software drawing cheap; the game runs in design points.
    void play(int frames, bool autoplay, HeadlessRun& run)
    {
        const std::string tag = std::to_string(frames) + (autoplay ? "a" : "");
        std::vector<std::string> args{"--start",    "endless",
                                      "--frames",   std::to_string(frames),
                                      "--seed",     "3",
                                      "--window",   "384x216",
                                      "--input",    path("input.txt"),
                                      "--trace",    path("trace" + tag + ".jsonl"),
                                      "--state",    path("state" + tag + ".json"),
                                      "--save-dir", path("save" + tag)};
        if (autoplay) args.push_back("--autoplay");
        std::string output;
        ASSERT_EQ(runHeadless(args, output), 0) << output;
        run.state.Parse(readFile(path("state" + tag + ".json")).c_str());
        ASSERT_TRUE(run.state.IsObject());
        std::istringstream lines(readFile(path("trace" + tag + ".jsonl")));
        for (std::string line; std::getline(lines, line);)
        {
            rapidjson::Document entry;
            entry.Parse(line.c_str());
            ASSERT_TRUE(entry.IsObject()) << line;
            if (std::string(entry["kind"].GetString()) == "event")
                run.events.push_back({entry["frame"].GetInt(), entry["name"].GetString()});
        }
    }

    std::filesystem::path dir;
};
} // namespace

// The hero stands still (no slow floor under him, no kills): the first wave comes
// about a second after the tutorial closes, the next 8 s after that, one monster each
// while the budget is 1.
TEST_F(EndlessRun, WavesComeOnTheirTiming)
{
    struct Probe
    {
        int frame, spawned;
    };
    for (const Probe& p : {Probe{95, 0}, Probe{110, 1}, Probe{575, 1}, Probe{590, 2}})
    {
        HeadlessRun run;
        play(p.frame, false, run);
        EXPECT_EQ(run.spawned(), p.spawned) << "at frame " << p.frame;
        EXPECT_EQ(run.state["mode"].GetInt(), 1);
        EXPECT_EQ(run.state["stage"].GetInt(), 0);
        if (p.frame == 95)
        {
            EXPECT_EQ(run.count("onEnterInfinityDungeon"), 1);
            EXPECT_EQ(run.count("showGameUI"), 1);
            EXPECT_EQ(run.lastFrameOf("showGameUI"), 40);
            EXPECT_EQ(run.lastFrameOf("hideGameUI"), 39)
                << "the interface stays hidden while the tutorial shows";
        }
    }
}

// A minute of the built-in player: it slashes the monsters the waves bring, and every
// kill scores (10 to 50 points for the kinds of the first costs).
TEST_F(EndlessRun, AutoplayScoresFromTheWaves)
{
    HeadlessRun run;
    play(3600, true, run);
    const int kills = run.count("onMonsterGetKilled");
    const int score = run.state["score"].GetInt();
    EXPECT_GE(kills, 1);
    EXPECT_GE(score, 10 * kills);
    EXPECT_LE(score, 50 * kills);
    EXPECT_GE(run.spawned(), 3) << "waves kept coming";
    EXPECT_GT(run.count("onSlashStart"), 0);
    EXPECT_EQ(run.state["mode"].GetInt(), 1);
    // The interface shows from the tutorial's end until a lose sequence, if any, takes over.
    EXPECT_EQ(run.countBetween("hideGameUI", 40, run.firstFrameOf("onSecondChanceOpened", 3600)), 0);
}
