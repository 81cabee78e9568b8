// Dungeon runs through the headless host: the built-in player going from room to room
// (the state dump agreeing with the trace), and one scripted dash across a ghost with
// the events of a kill in their order.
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

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Entry
{
    int frame = 0;
    std::string kind, name;
};

std::vector<Entry> readTrace(const fs::path& path)
{
    std::vector<Entry> entries;
    std::istringstream lines(readFile(path));
    for (std::string line; std::getline(lines, line);)
    {
        rapidjson::Document d;
        d.Parse(line.c_str());
        if (!d.IsObject()) continue;
        Entry e;
        e.frame = d["frame"].GetInt();
        e.kind = d["kind"].GetString();
        if (d.HasMember("name") && d["name"].IsString()) e.name = d["name"].GetString();
        entries.push_back(std::move(e));
    }
    return entries;
}

class DungeonRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tarvolin-dungeon-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }

    // A save record written where the game will look for it.
    void writeSave(const sSaveData& record)
    {
        engine::FileUtils::get().setWritablePath(path("save") + "/");
        ASSERT_NE(FileOperation::Save(record), 0);
    }
    sSaveData readSave()
    {
        engine::FileUtils::get().setWritablePath(path("save") + "/");
        sSaveData record;
        FileOperation::Load(record);
        return record;
    }

    // The shipped resources, except that the dungeon is the one room given.
    std::string assetsWithOneRoom(const fs::path& room)
    {
        const fs::path root = dir / "assets";
        fs::create_directories(root / "data");
        fs::create_directories(root / "room");
        for (const auto& entry : fs::directory_iterator(kSourceAssets))
        {
            const std::string name = entry.path().filename().string();
            if (name != "data" && name != "room")
                fs::create_directory_symlink(fs::absolute(entry.path()), root / name);
        }
        for (const char* folder : {"data", "room"})
            for (const auto& entry : fs::directory_iterator(kSourceAssets / folder))
                if (entry.path().filename() != "level.json")
                    fs::create_symlink(fs::absolute(entry.path()), root / folder / entry.path().filename());
        fs::copy_file(room, root / "room" / room.filename());
        std::ofstream(root / "data" / "level.json")
            << "{\"Level\": [[\"room/" << room.filename().string() << "\"]]}\n";
        return root.string();
    }

    static size_t count(const std::vector<Entry>& trace, const std::string& name, int fromFrame = 0)
    {
        return static_cast<size_t>(std::count_if(
            trace.begin(), trace.end(),
            [&](const Entry& e) { return e.name == name && e.kind == "event" && e.frame >= fromFrame; }));
    }
    static int firstFrame(const std::vector<Entry>& trace, const std::string& name)
    {
        for (const Entry& e : trace)
            if (e.kind == "event" && e.name == name) return e.frame;
        return -1;
    }

    fs::path dir;
};
} // namespace

TEST_F(DungeonRun, AutoplayFromTheFirstLevelPassesFiveRoomsAndTheStateAgreesWithTheTrace)
{
    std::string output;
    const int status =
        runHeadless({"--start", "dungeon:0", "--autoplay", "--seed", "4", "--frames", "7200", "--trace",
                     path("trace.jsonl"), "--state", path("state.json"), "--save-dir", path("save")},
                    output);
    ASSERT_EQ(status, 0) << output;
    const std::vector<Entry> trace = readTrace(dir / "trace.jsonl");
    rapidjson::Document state;
    state.Parse(readFile(dir / "state.json").c_str());
    ASSERT_TRUE(state.IsObject());
    const rapidjson::Value& save = state["save"];

    // The bot closed the slashing tutorial on the way in, and the costume one if an
    // equipment item showed it.
    const size_t equipment = count(trace, "onEquipmentCollect");
    EXPECT_EQ(count(trace, "showGameUI"), equipment > 0 ? 2u : 1u);
    EXPECT_TRUE(save["tutorialFlags"].GetUint() & 2u);
    EXPECT_EQ((save["tutorialFlags"].GetUint() & 4u) != 0, equipment > 0);

    // Since the last time the dungeon scene started (a game over starts it again), each
    // room switch counts one stage; a switch within its last quarter second may not
    // have reached the counter yet.
    int since = 0;
    for (const Entry& e : trace)
        if (e.kind == "scene" && e.name == "GameScene") since = e.frame;
    size_t switches = 0;
    int lastSwitch = -1;
    for (const Entry& e : trace)
        if (e.kind == "event" && e.name == "showWhiteFlash" && e.frame >= since)
        {
            ++switches;
            lastSwitch = e.frame;
        }
    const int stage = state["stage"].GetInt();
    if (lastSwitch >= 0 && state["frame"].GetInt() - lastSwitch < 20)
        EXPECT_TRUE(stage == static_cast<int>(switches) || stage == static_cast<int>(switches) + 1) << stage;
    else
        EXPECT_EQ(stage, static_cast<int>(switches) + 1);
    EXPECT_GE(count(trace, "showWhiteFlash"), 5u) << "rooms passed";
    EXPECT_EQ(state["scene"].GetString(), std::string("GameScene"));
    EXPECT_EQ(state["mode"].GetInt(), 0);

    // Score comes from kills of this life only: ten points for the cheapest monster.
    const size_t kills = count(trace, "onMonsterGetKilled", since);
    EXPECT_GT(kills, 0u);
    EXPECT_GE(state["score"].GetInt(), 10 * static_cast<int>(kills));
    // Every sweet that reached the hero is in the record (equipment items fly to him
    // the same way); deaths are counted there too.
    EXPECT_EQ(save["sweets"].GetUint(), count(trace, "onSweetStopSucking") - equipment);
    EXPECT_EQ(save["deaths"].GetUint(), count(trace, "onSecondChanceOpened"));
    // The first room left is reported once and remembered in the flags word.
    EXPECT_TRUE(save["flags"].GetUint() & 2u);

    // What is on disk was saved at the last room switch or death: never ahead of the run.
    const sSaveData disk = readSave();
    EXPECT_LE(disk.sweets, save["sweets"].GetUint());
    EXPECT_EQ(disk.deaths, save["deaths"].GetUint());
    EXPECT_TRUE(disk.tutorialFlags & 2u);
}

TEST_F(DungeonRun, AScriptedDashAcrossAGhostKillsItWithTheEventsInTheirOrder)
{
    // Tutorials done, and enough attack for one hit to end a ghost of 8 health.
    sSaveData record;
    record.tutorialFlags = 2 | 4;
    record.attackStat = 4;
    writeSave(record);
    const std::string assets =
        assetsWithOneRoom(fs::path(TARVOLIN_TEST_FIXTURES) / "scenarios" / "dash_room.tmx");

    // The camera keeps the hero at the screen's centre (960, 540); the ring is 100 above
    // him. The ghost's middle is 409 right and 183 down of the hero; the path runs from
    // the ring through it and 250 beyond.
    std::ofstream(dir / "input.txt") << "2 touch 1 began 960 640\n"
                                        "3 touch 1 moved 1369 457\n"
                                        "4 touch 1 moved 1597 355\n"
                                        "5 touch 1 ended 1597 355\n";
    std::string output;
    const int status =
        runHeadless({"--start", "dungeon:0", "--seed", "1", "--frames", "150", "--assets", assets, "--input",
                     path("input.txt"), "--trace", path("trace.jsonl"), "--state", path("state.json"),
                     "--save-dir", path("save"), "--screenshot", "8:" + path("dash.png")},
                    output);
    ASSERT_EQ(status, 0) << output;
    const std::vector<Entry> trace = readTrace(dir / "trace.jsonl");

    EXPECT_EQ(count(trace, "onSlashStart"), 1u);
    EXPECT_EQ(count(trace, "onMonsterGetKilled"), 1u);
    const int slash = firstFrame(trace, "onSlashStart");
    const int hit = firstFrame(trace, "onMonsterGetHit");
    const int killed = firstFrame(trace, "onMonsterGetKilled");
    const int sucking = firstFrame(trace, "onSweetSucking");
    const int collected = firstFrame(trace, "onSweetStopSucking");
    EXPECT_EQ(slash, 5);
    EXPECT_GT(hit, slash);
    EXPECT_GT(killed, hit);
    EXPECT_GT(sucking, killed);
    EXPECT_GE(collected, sucking);
    EXPECT_EQ(count(trace, "onSweetSucking"), count(trace, "onSweetStopSucking"));
    EXPECT_EQ(count(trace, "onPlayerGetHit"), 0u);

    rapidjson::Document state;
    state.Parse(readFile(dir / "state.json").c_str());
    ASSERT_TRUE(state.IsObject());
    EXPECT_EQ(state["score"].GetInt(), 10); // ghost1 in data/monster_score.json
    EXPECT_EQ(state["save"]["sweets"].GetUint(), count(trace, "onSweetStopSucking"));
    EXPECT_GE(state["save"]["sweets"].GetUint(), 1u);
    EXPECT_EQ(state["hero"]["hp"].GetInt(), state["hero"]["maxHp"].GetInt());
}

// A newcomer reading the slashing tutorial is not attacked meanwhile: with no input for
// twenty seconds the hero is unhurt in a room of monsters, and the play waits paused.
// Closing it lets the room go on.
TEST_F(DungeonRun, TheSlashingTutorialHoldsTheRoomStillUntilItIsClosed)
{
    std::ofstream(dir / "input.txt") << "1230 key back\n";
    for (const char* start : {"dungeon:1", "dungeon:22"})
    {
        fs::remove_all(dir / "save");
        fs::create_directories(dir / "save");
        std::string output;
        const int status = runHeadless({"--start", start, "--seed", "3", "--frames", "1200", "--state",
                                        path("state.json"), "--save-dir", path("save")},
                                       output);
        ASSERT_EQ(status, 0) << output;
        rapidjson::Document state;
        state.Parse(readFile(dir / "state.json").c_str());
        ASSERT_TRUE(state.IsObject()) << start;
        EXPECT_TRUE(state["paused"].GetBool()) << start;
        EXPECT_EQ(state["hero"]["hp"].GetInt(), state["hero"]["maxHp"].GetInt()) << start;
        EXPECT_FALSE(state["hero"]["dead"].GetBool()) << start;
    }

    std::string output;
    fs::remove_all(dir / "save");
    fs::create_directories(dir / "save");
    const int status =
        runHeadless({"--start", "dungeon:1", "--seed", "3", "--frames", "1260", "--input", path("input.txt"),
                     "--state", path("state.json"), "--save-dir", path("save")},
                    output);
    ASSERT_EQ(status, 0) << output;
    rapidjson::Document state;
    state.Parse(readFile(dir / "state.json").c_str());
    ASSERT_TRUE(state.IsObject());
    EXPECT_FALSE(state["paused"].GetBool());
    EXPECT_TRUE(state["save"]["tutorialFlags"].GetUint() & 2u);
}

// Monsters no dash reaches from where the hero stands: one just past a pillar beside
// him, one behind a long wall. The built-in player finds a place to dash from (around
// the wall, a step away from the pillar) and clears the room without slashing at walls.
TEST_F(DungeonRun, AutoplayFindsAPlaceToDashFromAtMonstersBehindWalls)
{
    sSaveData record;
    record.tutorialFlags = 2 | 4;
    writeSave(record);
    const std::string assets =
        assetsWithOneRoom(fs::path(TARVOLIN_TEST_FIXTURES) / "scenarios" / "hidden_wisps.tmx");
    std::string output;
    const int status =
        runHeadless({"--start", "dungeon:0", "--autoplay", "--seed", "2", "--frames", "2400", "--assets",
                     assets, "--trace", path("trace.jsonl"), "--save-dir", path("save")},
                    output);
    ASSERT_EQ(status, 0) << output;
    const std::vector<Entry> trace = readTrace(dir / "trace.jsonl");
    // The room clears (a one-room dungeon then starts it again).
    EXPECT_GE(count(trace, "onMonsterGetKilled"), 2u) << output;
    EXPECT_GE(count(trace, "onPortalEntered"), 1u) << output;
    // Every dash but a few planned ones that the wisps drifted out of hit something.
    const size_t dashes = count(trace, "onSlashStart");
    size_t hitDashes = 0;
    int lastSlash = -1;
    bool counted = false;
    for (const Entry& e : trace)
    {
        if (e.kind != "event") continue;
        if (e.name == "onSlashStart")
        {
            lastSlash = e.frame;
            counted = false;
        }
        else if (e.name == "onMonsterGetHit" && lastSlash >= 0 && !counted)
        {
            ++hitDashes;
            counted = true;
        }
    }
    EXPECT_GE(hitDashes * 4, dashes * 3) << hitDashes << " of " << dashes << " dashes hit";
}
