// The in-game interface through the headless host, touched as a player would: open the
// bag, wear a piece (the save changes), close it, and leave the run through the exit
// confirmation. Where to touch is read from the state dump's "ui", as tools do.
#include "HeadlessProcess.h"

#include "game/core/FileOperation.h"
#include "game/core/SaveData.h"

#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Each test starts the headless host as a separate process and judges it by the JSON state it
// leaves behind. The fixture's run writes a new save and a touch script, starts the host on them
// and hands back the parsed dump. The first test chains such runs: a position read from one dump
// becomes a tap in the script of the next. That relies on every run starting over with the same
// seed, window and save contents, so that a longer script passes through the same states as the
// shorter one it extends.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class InterfaceRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart. The removal that
        // follows clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("tarvolin-interface-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A player who owns thirteen pieces and has seen the tutorials.
    void writeSave(const fs::path& saveDir) const
    {
        fs::create_directories(saveDir);
        // The writable path is a setting of a shared object, so it points at this run's directory
        // only until the record is saved and is then put back for whatever else runs in this
        // process.
        const std::string previous = engine::FileUtils::get().getWritablePath();
        engine::FileUtils::get().setWritablePath(saveDir.string() + "/");
        sSaveData record;
        FileOperation::InitSaveData(record);
        // Fills slots 0 to 12 with ids 0 to 12, all at level 1. inventoryCount has to agree with
        // the number of slots filled here.
        for (int i = 0; i < 13; ++i)
        {
            record.itemIds[static_cast<size_t>(i)] = i;
            record.itemLevels[static_cast<size_t>(i)] = 1;
        }
        record.inventoryCount = 13;
        // Adds bits to the flags with an OR, so those that InitSaveData set are kept.
        record.tutorialFlags |= 2 | 4 | 32;
        FileOperation::Save(record);
        engine::FileUtils::get().setWritablePath(previous);
    }
    // Runs the dungeon with `script` and returns the state dump.
    rapidjson::Document run(const std::string& name, const std::string& script, int frames,
                            std::vector<std::string> extra = {})
    {
        // The name picks the save directory, the script and the dump, so runs within one test need
        // different names to start from an untouched save.
        const fs::path saveDir = dir / name;
        writeSave(saveDir);
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the host opens it.
        std::ofstream(dir / (name + ".txt")) << script;
        std::vector<std::string> args{"--start",    "dungeon",
                                      "--frames",   std::to_string(frames),
                                      "--seed",     "5",
                                      "--window",   "384x216",
                                      "--input",    (dir / (name + ".txt")).string(),
                                      "--state",    (dir / (name + ".json")).string(),
                                      "--save-dir", saveDir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const HeadlessResult result = runHeadlessOnce(args, dir);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(result.status, 0) << result.output;
        rapidjson::Document state;
        state.Parse(readFile(dir / (name + ".json")).c_str());
        EXPECT_TRUE(state.IsObject());
        return state;
    }
    // A tap is a press on one frame and a release on the next at the same point: frame 20 at [300,
    // 40] gives "20 touch 1 began 300.000000 40.000000" and "21 touch 1 ended 300.000000
    // 40.000000".
    static std::string tapAt(int frame, const rapidjson::Value& at)
    {
        const std::string xy = std::to_string(at[0].GetDouble()) + " " + std::to_string(at[1].GetDouble());
        return std::to_string(frame) + " touch 1 began " + xy + "\n" + std::to_string(frame + 1) +
               " touch 1 ended " + xy + "\n";
    }
    static std::vector<std::string> layers(const rapidjson::Document& state)
    {
        std::vector<std::string> names;
        for (const auto& name : state["ui"]["layers"].GetArray())
            names.emplace_back(name.GetString());
        return names;
    }

    fs::path dir;
};

bool has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

TEST_F(InterfaceRun, WearAPieceThenLeaveTheRunThroughTheExitConfirmation)
{
    // Where the bag's button is, and (with the bag open) its first piece and the exit.
    const rapidjson::Document closed = run("probe1", "", 20);
    // Checked first, since the lookup below needs an object to search in.
    ASSERT_TRUE(closed["ui"]["hud"].IsObject());
    const rapidjson::Value& bagButton = closed["ui"]["hud"]["inventoryButtonAt"];
    EXPECT_EQ(layers(closed), (std::vector<std::string>{"GameUILayer", "HUDLayer"}));
    // bagButton refers into `closed`, so that document has to outlive each use of it; the same
    // holds for `open` and `asking` below.
    const rapidjson::Document open = run("probe2", tapAt(20, bagButton), 60);
    const std::vector<std::string> openLayers = layers(open);
    ASSERT_TRUE(has(openLayers, "InventoryLayer"));
    const rapidjson::Value& bag = open["ui"]["inventory"];
    EXPECT_EQ(bag["items"].GetInt(), 13);
    // Thirteen pieces at twelve to a page make two pages, and the open page lists the first
    // twelve.
    EXPECT_EQ(bag["pages"].GetInt(), 2);
    ASSERT_EQ(bag["pieces"].Size(), 12u);
    const rapidjson::Value& firstPiece = bag["pieces"][0];
    EXPECT_EQ(firstPiece["id"].GetInt(), 0);
    EXPECT_FALSE(firstPiece["worn"].GetBool());
    EXPECT_TRUE(open["ui"]["hud"]["exitButton"].GetBool());
    const rapidjson::Value& exitButton = open["ui"]["hud"]["exitButtonAt"];

    // Open, wear the first piece, close; open again, exit, and say no, then yes.
    std::string script = tapAt(20, bagButton) + tapAt(60, firstPiece["at"]) + tapAt(80, bagButton) +
                         tapAt(110, bagButton) + tapAt(150, exitButton);
    // The exit is tapped at frames 150 and 151, and the run ends at 180 with the question still on
    // screen.
    const rapidjson::Document asking = run("asking", script, 180);
    EXPECT_TRUE(has(layers(asking), "ConfirmationLayer"));
    EXPECT_EQ(asking["save"]["equippedSlots"][0].GetInt(), 0) << "the piece is worn and saved";
    EXPECT_EQ(asking["scene"].GetString(), std::string("GameScene"));
    const rapidjson::Value& yes = asking["ui"]["confirmationYesAt"];
    const rapidjson::Value& no = asking["ui"]["confirmationNoAt"];

    // Repeats the whole script from the start and answers at frame 180, the point where `asking`
    // stopped, so the button positions from that dump still apply.
    const rapidjson::Document stayed = run("stayed", script + tapAt(180, no), 220);
    EXPECT_FALSE(has(layers(stayed), "ConfirmationLayer"));
    EXPECT_EQ(stayed["scene"].GetString(), std::string("GameScene"));

    const rapidjson::Document left = run("left", script + tapAt(180, yes), 260);
    EXPECT_NE(left["scene"].GetString(), std::string("GameScene")) << "back to camp";
    EXPECT_EQ(left["save"]["equippedSlots"][0].GetInt(), 0);
    EXPECT_FALSE(has(layers(left), "GameUILayer"));
}

// The built-in player plays on under the interface and never opens it by a stray touch.
TEST_F(InterfaceRun, TheBuiltInPlayerKeepsClearingRoomsAndLeavesTheHUDAlone)
{
    const fs::path trace = dir / "autoplay.jsonl";
    const rapidjson::Document state = run("autoplay", "", 1800, {"--autoplay", "--trace", trace.string()});
    const std::string events = readFile(trace);
    // Kills in the trace show that the game was really played; without them the zero counts below
    // would prove nothing. The quotes in the search text keep longer event names from matching.
    EXPECT_GT(countOf(events, "\"onMonsterGetKilled\""), 0u);
    EXPECT_EQ(countOf(events, "\"onInventoryOpen\""), 0u);
    EXPECT_EQ(countOf(events, "\"onButtonPress\""), 0u);
    EXPECT_FALSE(state["ui"]["hud"]["inventoryOpen"].GetBool());
}
