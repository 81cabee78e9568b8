// The end of a life and of a run through the headless host: a dungeon death
// continued by video, by gems, after a failed video, or given up; an endless run that
// ends on the score screen, and a lower one after it that keeps the best.
#include "game/core/FileOperation.h"
#include "game/core/SaveData.h"

#include "engine/assets/FileUtils.h"

#include "ShellQuote.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kSourceAssets = fs::path(TARVOLIN_TEST_FIXTURES) / ".." / ".." / "assets";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Design points (y up) of the second-chance screen's buttons on a 16:9 window, as
// its layout puts them: the video button left of the gem button (both moved apart
// from 0.4 and 0.6 of the width, the art being wider than that spacing), the gem
// button alone in the middle, the question's yes button, and a spot away from all.
constexpr const char* kVideo = "742 270";
constexpr const char* kGemBesideVideo = "1175 270";
constexpr const char* kGemAlone = "960 270";
constexpr const char* kYes = "789 270";
constexpr const char* kAnywhere = "300 700";

std::vector<std::string> tap(int frame, const char* at)
{
    return {std::to_string(frame) + " touch 1 began " + at,
            std::to_string(frame + 1) + " touch 1 ended " + at};
}

struct HostRun
{
    rapidjson::Document state;
    std::vector<rapidjson::Document> trace;

    size_t count(const char* kind, const std::string& name) const
    {
        return static_cast<size_t>(std::count_if(trace.begin(), trace.end(),
                                                 [&](const rapidjson::Document& e) {
                                                     return std::string(e["kind"].GetString()) == kind &&
                                                            name == e["name"].GetString();
                                                 }));
    }
    int firstFrame(const char* kind, const std::string& name) const
    {
        for (const rapidjson::Document& e : trace)
            if (std::string(e["kind"].GetString()) == kind && name == e["name"].GetString())
                return e["frame"].GetInt();
        return -1;
    }
    // The scores of every "reportScore" sent.
    std::vector<long long> reportedScores() const
    {
        std::vector<long long> scores;
        for (const rapidjson::Document& e : trace)
            if (std::string(e["kind"].GetString()) == "send" &&
                std::string(e["name"].GetString()) == "reportScore")
                scores.push_back(e["params"]["score"].GetInt64());
        return scores;
    }
    const rapidjson::Value& save() const { return state["save"]; }
    const rapidjson::Value& ui() const { return state["ui"]; }
    bool shows(const char* layer) const
    {
        for (const rapidjson::Value& name : ui()["layers"].GetArray())
            if (std::string(name.GetString()) == layer) return true;
        return false;
    }
};

class SecondChanceRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tarvolin-second-chance-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One run of the headless host in its own folder `name` (save, input, trace,
    // state); a save folder already there is played on.
    void play(const std::string& name, std::vector<std::string> args, const std::vector<std::string>& input,
              HostRun& run)
    {
        const fs::path at = dir / name;
        fs::create_directories(at / "save");
        std::ofstream lines(at / "input.txt");
        for (const std::string& line : input)
            lines << line << "\n";
        lines.close();
        args.insert(args.end(), {"--seed", "3", "--window", "384x216", "--input", (at / "input.txt").string(),
                                 "--trace", (at / "trace.jsonl").string(), "--state",
                                 (at / "state.json").string(), "--save-dir", (at / "save").string()});
        std::string command = quote(std::string(TARVOLIN_BINARY_DIR) + "/hosts/tarvolin-headless");
        for (const std::string& a : args)
            command += " " + quote(a);
        std::string output;
        std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        const int raw = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
        run.state.Parse(readFile(at / "state.json").c_str());
        ASSERT_TRUE(run.state.IsObject());
        std::istringstream trace(readFile(at / "trace.jsonl"));
        for (std::string line; std::getline(trace, line);)
        {
            rapidjson::Document entry;
            entry.Parse(line.c_str());
            ASSERT_TRUE(entry.IsObject()) << line;
            run.trace.push_back(std::move(entry));
        }
    }
    void writeSave(const std::string& name, const sSaveData& record)
    {
        fs::create_directories(dir / name / "save");
        engine::FileUtils::get().setWritablePath((dir / name / "save").string() + "/");
        ASSERT_NE(FileOperation::Save(record), 0);
    }

    // The shipped resources with a hero of 10 HP (the deaths below are timed for him,
    // whatever the shipped hero's health), and with `deadlyWaves` every endless wave a
    // crowd of shooting monsters, so a run ends within seconds even with the built-in
    // player fighting.
    std::string frailHeroAssets(bool deadlyWaves = false)
    {
        const fs::path root = dir / "assets";
        if (fs::exists(root)) return root.string();
        const std::vector<fs::path> own = {"player.json", "infinity_spawn_data.json"};
        fs::create_directories(root / "data");
        for (const auto& entry : fs::directory_iterator(kSourceAssets))
            if (entry.path().filename() != "data")
                fs::create_directory_symlink(fs::absolute(entry.path()), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(kSourceAssets / "data"))
            if (std::find(own.begin(), own.end(), entry.path().filename()) == own.end())
                fs::create_symlink(fs::absolute(entry.path()), root / "data" / entry.path().filename());
        fs::copy_file(fs::path(TARVOLIN_TEST_FIXTURES) / "scenarios" / "player_10hp.json",
                      root / "data" / "player.json");
        if (deadlyWaves)
            std::ofstream(root / "data" / "infinity_spawn_data.json")
                << R"({"Squads": [[["ghost2.3", "pumpkin1.2", "pumpkin1.2", "wisp3", "wisp3", "wisp3", "wisp3", "wisp3", "wisp3"]]]})";
        else
            fs::create_symlink(fs::absolute(kSourceAssets / "data" / "infinity_spawn_data.json"),
                               root / "data" / "infinity_spawn_data.json");
        return root.string();
    }

    fs::path dir;
};

// Level 40 kills a hero of 10 HP who stands still at about frame 700 (seed 3); the slashing
// tutorial is closed with the back button first.
TEST_F(SecondChanceRun, DungeonDeathContinuedByVideoByGemsAfterAFailedVideoOrGivenUp)
{
    struct Case
    {
        const char* what;
        const char* ads;
        std::vector<std::vector<std::string>> input;
        int frames;
        bool alive;    // continued: standing again, play running
        int gems;      // of the 2 a new save holds
        size_t videos; // revive videos asked for
    };
    const Case cases[] = {
        {"by video", "available", {tap(760, kVideo), tap(980, kAnywhere)}, 1100, true, 2, 1},
        {"by gems", "none", {tap(760, kGemAlone), tap(800, kYes), tap(840, kAnywhere)}, 1000, true, 1, 0},
        {"a failed video", "fail", {tap(760, kVideo)}, 1000, false, 2, 1},
        {"by gems after a failed video",
         "fail",
         {tap(760, kVideo), tap(1000, kGemBesideVideo), tap(1040, kYes), tap(1080, kAnywhere)},
         1200,
         true,
         1,
         1},
        {"given up", "available", {{"760 key back"}}, 1100, false, 2, 0},
        // After a continue the back button reaches what lies below: the bag.
        {"by gems, then back",
         "none",
         {tap(760, kGemAlone), tap(800, kYes), tap(840, kAnywhere), {"880 key back"}},
         920,
         true,
         1,
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> input{"40 key back"};
        for (const auto& lines : c.input)
            input.insert(input.end(), lines.begin(), lines.end());
        HostRun run;
        play(c.what,
             {"--assets", frailHeroAssets(), "--start", "dungeon:40", "--frames", std::to_string(c.frames),
              "--ads", c.ads},
             input, run);
        if (HasFatalFailure()) return;

        ASSERT_EQ(run.count("event", "onSecondChanceOpened"), 1u);
        EXPECT_LT(run.firstFrame("event", "onSecondChanceOpened"), 760)
            << "the level no longer kills in time";
        EXPECT_EQ(run.save()["deaths"].GetUint(), 1u);
        EXPECT_EQ(run.save()["gems"].GetInt(), c.gems);
        EXPECT_EQ(run.count("send", "showRV"), c.videos);
        EXPECT_EQ(run.count("event", "onHealthCollect"), c.alive ? 1u : 0u);
        const bool givenUp = std::string(c.what) == "given up";
        const bool backAfter = std::string(c.what) == "by gems, then back";
        if (c.alive)
        {
            EXPECT_FALSE(run.state["hero"]["dead"].GetBool());
            EXPECT_EQ(run.state["paused"].GetBool(), backAfter) << "only the open bag pauses";
            EXPECT_EQ(run.shows("InventoryLayer"), backAfter);
            EXPECT_FALSE(run.shows("SecondChanceLayer"));
        }
        else if (givenUp)
        {
            EXPECT_EQ(run.count("event", "onGameOver"), 1u);
            EXPECT_EQ(run.count("send", "reportPlayEnd"), 1u);
            EXPECT_EQ(std::string(run.state["scene"].GetString()), "MainMenuScene")
                << "the hub, five seconds later";
        }
        else
        {
            // The video paid nothing: the dead hero still waits, nothing moves, and
            // the offer (the video too: the platform still has one) stays.
            EXPECT_TRUE(run.state["paused"].GetBool());
            EXPECT_TRUE(run.state["hero"]["dead"].GetBool());
            ASSERT_TRUE(run.shows("SecondChanceLayer"));
            EXPECT_EQ(std::string(run.ui()["secondChance"]["panel"].GetString()), "offer");
            EXPECT_TRUE(run.ui()["secondChance"]["video"].GetBool());
            EXPECT_EQ(run.count("event", "onGameOver"), 0u);
        }
    }
}

// The first run (the built-in player, no gems, no videos) ends on the score screen:
// the score is reported and saved as the best. A second run on the same save in
// which the hero only stands there scores less; the best stays.
TEST_F(SecondChanceRun, EndlessRunEndsOnTheScoreScreenAndALowerRunKeepsTheBest)
{
    sSaveData record;
    record.gems = 0;
    record.tutorialFlags = 32; // the endless tutorial has been seen
    writeSave("first", record);
    const std::string assets = frailHeroAssets(true);

    HostRun first;
    play("first",
         {"--assets", assets, "--start", "endless", "--frames", "4200", "--autoplay", "--ads", "none"}, {},
         first);
    if (HasFatalFailure()) return;
    ASSERT_GE(first.count("event", "onShowScore"), 1u);
    const std::vector<long long> scores = first.reportedScores();
    ASSERT_FALSE(scores.empty());
    const long long best = *std::max_element(scores.begin(), scores.end());
    EXPECT_GT(scores.front(), 0) << "the built-in player scored";
    EXPECT_EQ(first.save()["highscore"].GetInt64(), best);
    EXPECT_GE(first.count("send", "reportPlayEnd"), 1u) << "the score screen was left";

    // The second run: where the still hero dies is found first on a copy of the save.
    for (const char* copy : {"probe", "second"})
    {
        fs::create_directories(dir / copy / "save");
        fs::copy(dir / "first" / "save", dir / copy / "save", fs::copy_options::recursive);
    }
    HostRun probe;
    play("probe", {"--assets", assets, "--start", "endless", "--frames", "2000"}, {}, probe);
    if (HasFatalFailure()) return;
    const int death = probe.firstFrame("event", "onSecondChanceOpened");
    ASSERT_GT(death, 0);

    HostRun second;
    const int giveUp = death + 40;
    play("second", {"--assets", assets, "--start", "endless", "--frames", std::to_string(giveUp + 360)},
         {std::to_string(giveUp) + " key back"}, second);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(second.shows("ScoreLayer"));
    const rapidjson::Value& screen = second.ui()["score"];
    EXPECT_EQ(screen["score"].GetInt64(), second.state["score"].GetInt64());
    EXPECT_LT(screen["score"].GetInt64(), best);
    EXPECT_FALSE(screen["newBest"].GetBool());
    EXPECT_EQ(std::string(screen["best"].GetString()), "Best: " + std::to_string(best));
    EXPECT_EQ(second.save()["highscore"].GetInt64(), best);
    EXPECT_EQ(second.reportedScores(), std::vector<long long>{screen["score"].GetInt64()});
    for (const rapidjson::Document& e : second.trace)
    {
        if (std::string(e["name"].GetString()) != "reportAchievement") continue;
        EXPECT_FALSE(std::string(e["params"]["achievementID"].GetString()).starts_with("tarvolin_infinity"))
            << "no new best, no score achievement";
    }
}

} // namespace
