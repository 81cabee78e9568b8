// The whole game through the headless host: from the splash through the intro and the
// hub's title into a run; a game over back in the hub and the runs it opens (from the
// checkpoint, the endless mode); stat points bought with sweets; the last room of the
// level through the closing cut-scene back to the hub.
#include "HeadlessHost.h"
#include "ScratchAssets.h"

#include "game/core/FileOperation.h"
#include "game/core/SaveData.h"

#include "engine/assets/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class WholeGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tarvolin-whole-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string save(const std::string& name) const { return (dir / name).string() + "/"; }
    std::string input(const std::string& name, const std::string& lines) const
    {
        const std::string file = (dir / name).string();
        std::ofstream(file) << lines;
        return file;
    }
    void writeSave(const std::string& folder, const sSaveData& record) const
    {
        fs::create_directories(folder);
        engine::FileUtils::get().setWritablePath(folder);
        ASSERT_NE(FileOperation::Save(record), 0);
    }
    headless::Run play(const std::string& tag, std::vector<std::string> args) const
    {
        headless::Run run = headless::run(dir, tag, std::move(args));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.state.IsObject()) << run.output;
        return run;
    }
    // `scenes` appear in this order (others may come between).
    static void expectInOrder(const headless::Run& run, const std::vector<std::string>& scenes)
    {
        const std::vector<std::string> seen = run.scenes();
        auto at = seen.begin();
        for (const std::string& scene : scenes)
        {
            at = std::find(at, seen.end(), scene);
            ASSERT_NE(at, seen.end()) << scene << " missing from the scenes seen";
            ++at;
        }
    }

    fs::path dir;
};

// A fresh save: the splash's four seconds, the intro, the title tapped, the walking
// tutorial read and closed, and the new run's portal.
TEST_F(WholeGame, FromTheSplashThroughTheHubIntoARun)
{
    const headless::Run run = play("splash", {"--start", "splash", "--autoplay", "--seed", "2", "--frames",
                                              "1900", "--save-dir", save("s")});
    const std::vector<std::string> scenes = run.scenes();
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[0], "SplashScene");
    EXPECT_EQ(scenes[1], "IntroScene");
    EXPECT_EQ(scenes[2], "MainMenuScene");
    EXPECT_EQ(scenes[3], "GameScene");
    EXPECT_EQ(run.frameOf("scene", "IntroScene"), 240) << "the first frame past 4 s";
    EXPECT_EQ(run.frameOf("event", "onIntroCutscene"), 240);
    const int hub = run.frameOf("scene", "MainMenuScene");
    EXPECT_GE(run.frameOf("event", "onEnterHomeScene"), hub);
    EXPECT_EQ(run.count("event", "onEnterHome"), 1);
    // The title takes two seconds to pan away, then the tutorial shows and is closed.
    const int closed = run.frameOf("event", "showGameUI", hub);
    EXPECT_GT(closed, hub + 120);
    EXPECT_LT(closed, run.frameOf("scene", "GameScene"));
    EXPECT_EQ(run.state["scene"].GetString(), std::string("GameScene"));
    const rapidjson::Value& record = run.save();
    EXPECT_TRUE(record["tutorialFlags"].GetUint() & 1u) << "walking tutorial seen";
    EXPECT_TRUE(record["flags"].GetUint() & 1u) << "first play reported";
    bool started = false;
    for (const headless::TraceLine& line : run.trace)
        started |= line.kind == "send" && line.name == "reportPlayStart" && line.entryPoint == "Level_Start";
    EXPECT_TRUE(started);
}

// A frail hero who stands still deep in the dungeon dies; declining the second chance ends
// the run in the hub. That save opens the checkpoint and endless portals.
TEST_F(WholeGame, AGameOverLeadsBackToTheHubAndOpensTheCheckpointAndEndlessPortals)
{
    // A hero of 10 HP, whatever the shipped hero's health: the death is timed for him.
    const ScratchAssets frail(dir / "assets");
    frail.replace("data/player.json",
                  headless::readFile(fs::path(TARVOLIN_TEST_FIXTURES) / "scenarios" / "player_10hp.json"));
    const headless::Run death = play(
        "death", {"--assets", frail.path(), "--start", "dungeon:40", "--seed", "4", "--frames", "1400",
                  "--input", input("death.txt", "40 key back\n900 key back\n"), "--save-dir", save("d")});
    const int over = death.frameOf("event", "onGameOver");
    ASSERT_GT(over, 0) << death.output;
    const int hub = death.frameOf("scene", "MainMenuScene");
    EXPECT_GT(hub, over) << "the game over leads to the hub";
    EXPECT_EQ(death.count("scene", "GameScene"), 1) << "and not into another run";
    EXPECT_EQ(death.state["scene"].GetString(), std::string("MainMenuScene"));
    EXPECT_EQ(death.save()["deaths"].GetUint(), 1u);
    EXPECT_GE(death.save()["deepestStage"].GetUint(), 41u);
    fs::copy(dir / "d", dir / "e", fs::copy_options::recursive);

    // The built-in player goes back in, through the checkpoint portal.
    const headless::Run back = play(
        "back", {"--start", "home", "--autoplay", "--seed", "4", "--frames", "900", "--save-dir", save("d")});
    expectInOrder(back, {"MainMenuScene", "GameScene"});
    bool fromCheckpoint = false;
    for (const headless::TraceLine& line : back.trace)
        fromCheckpoint |=
            line.kind == "send" && line.name == "reportPlayStart" && line.entryPoint == "Level_Checkpoint";
    EXPECT_TRUE(fromCheckpoint);
    EXPECT_GE(back.state["stage"].GetInt(), 36) << "the last checkpoint before stage 41";

    // A player who walks into the yellow portal instead (this save has not seen the
    // walking tutorial yet: the back button closes it first).
    const headless::Run endless =
        play("endless",
             {"--start", "home", "--seed", "4", "--frames", "800", "--save-dir", save("e"), "--input",
              input("endless.txt", "60 touch 1 began 900 500\n61 touch 1 ended 900 500\n"
                                   "230 key back\n260 touch 1 began 448 476\n560 touch 1 ended 448 476\n")});
    expectInOrder(endless, {"MainMenuScene", "InfinityScene"});
    EXPECT_EQ(endless.state["mode"].GetInt(), 1);
    EXPECT_TRUE(endless.save()["tutorialFlags"].GetUint() & 1u) << "the walking tutorial was closed";
}

// The red character sells a point of the stat the bot lacks most until the sweets
// run out: 100, then 150 for the second point, leaving nothing.
TEST_F(WholeGame, TheBotBuysItsWeakestStatsWithItsSweets)
{
    sSaveData record;
    FileOperation::InitSaveData(record);
    record.sweets = 250;
    record.tutorialFlags = 1 | 8;
    writeSave(save("l"), record);
    const headless::Run run = play("levelup", {"--start", "home", "--autoplay", "--seed", "5", "--frames",
                                               "700", "--save-dir", save("l")});
    EXPECT_EQ(run.count("event", "onTalkToRedGuy"), 1);
    EXPECT_EQ(run.count("event", "onLevelUp"), 2);
    const rapidjson::Value& saved = run.save();
    EXPECT_EQ(saved["hpStat"].GetInt(), 1);
    EXPECT_EQ(saved["attackStat"].GetInt(), 1);
    EXPECT_EQ(saved["speedStat"].GetInt(), 0);
    // The run it then starts reports the sweets it set out with.
    expectInOrder(run, {"MainMenuScene", "GameScene"});
    long long setOutWith = -1;
    for (const headless::TraceLine& line : run.trace)
        if (line.kind == "send" && line.name == "reportPlayStart") setOutWith = line.sweets;
    EXPECT_EQ(setOutWith, 0);
}

// Leaving the last room of the level plays the closing cut-scene, then the hub.
TEST_F(WholeGame, TheLastRoomEndsThroughTheClosingCutSceneInTheHub)
{
    const headless::Run run = play("last", {"--start", "dungeon:47", "--autoplay", "--seed", "4", "--frames",
                                            "2100", "--save-dir", save("c")});
    const std::vector<std::string> scenes = run.scenes();
    ASSERT_GE(scenes.size(), 3u) << run.output;
    EXPECT_EQ(scenes[0], "GameScene");
    EXPECT_EQ(scenes[1], "CutScene1");
    EXPECT_EQ(scenes[2], "MainMenuScene");
    const int cut = run.frameOf("scene", "CutScene1");
    EXPECT_EQ(run.frameOf("event", "onEnterBossDungeon", cut), cut);
}
} // namespace
