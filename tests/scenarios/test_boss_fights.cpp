// The two bosses in their dungeon rooms, fought by the built-in player through the
// headless host. The hero comes from a save with trained health and damage, so the
// bot wins within a minute and the whole fight shows in the trace.
#include "game/core/FileOperation.h"
#include "game/core/SaveData.h"

#include "ShellQuote.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>

#include <algorithm>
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

struct Line
{
    int frame;
    std::string kind, stream, name, achievement;
};

class BossFight : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("tarvolin-bosses-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "save");
        // Every tutorial done, 100 HP and 20 damage a slash.
        sSaveData record;
        FileOperation::InitSaveData(record);
        record.hpStat = 45;
        record.attackStat = 16;
        record.tutorialFlags = 63;
        const FileOperation::Bytes bytes = FileOperation::toBytes(record);
        std::ofstream(dir / "save" / "Tarvolin.save", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The boss room of `level`, played by the bot for `frames` frames.
    void fight(int level, int frames)
    {
        std::string output;
        ASSERT_EQ(runHeadless({"--start", "dungeon:" + std::to_string(level), "--autoplay", "--frames",
                               std::to_string(frames), "--seed", "5", "--window", "384x216", "--trace",
                               path("trace.jsonl"), "--state", path("state.json"), "--samples",
                               path("samples.jsonl"), "--save-dir", path("save")},
                              output),
                  0)
            << output;
        state.Parse(readFile(path("state.json")).c_str());
        ASSERT_TRUE(state.IsObject());
        std::istringstream lines(readFile(path("trace.jsonl")));
        for (std::string text; std::getline(lines, text);)
        {
            rapidjson::Document entry;
            entry.Parse(text.c_str());
            ASSERT_TRUE(entry.IsObject()) << text;
            Line line{entry["frame"].GetInt(), entry["kind"].GetString(),
                      entry.HasMember("stream") ? entry["stream"].GetString() : "",
                      entry.HasMember("name") ? entry["name"].GetString() : "", ""};
            if (entry.HasMember("params") && entry["params"].IsObject() &&
                entry["params"].HasMember("achievementID"))
                line.achievement = entry["params"]["achievementID"].GetString();
            trace.push_back(line);
        }
        // The most the save held: back in the hub the bot may spend the reward at once.
        std::istringstream samples(readFile(path("samples.jsonl")));
        for (std::string text; std::getline(samples, text);)
        {
            rapidjson::Document sample;
            sample.Parse(text.c_str());
            ASSERT_TRUE(sample.IsObject()) << text;
            mostSweets = std::max(mostSweets, sample["save"]["sweets"].GetUint());
        }
    }
    // The frame the boss fell (its achievement), or -1.
    int bossKilledAt(const char* achievement) const
    {
        for (const Line& l : trace)
            if (l.kind == "send" && l.name == "reportAchievement" && l.achievement == achievement)
                return l.frame;
        return -1;
    }
    std::vector<int> framesOf(const char* stream, const char* name, int before) const
    {
        std::vector<int> frames;
        for (const Line& l : trace)
            if (l.kind == "event" && l.stream == stream && l.name == name && l.frame < before)
                frames.push_back(l.frame);
        return frames;
    }

    std::filesystem::path dir;
    rapidjson::Document state;
    std::vector<Line> trace;
    unsigned mostSweets = 0;
};
} // namespace

// Stage 2 and stage 3 each begin with one teleport: the white flash and the portal
// sound on the same frame, twice in the whole fight.
TEST_F(BossFight, SkeletonBossTeleportsOncePerStage)
{
    fight(46, 3600);
    const int killed = bossKilledAt("tarvolin_bosskill_02");
    ASSERT_GT(killed, 0) << "the bot did not beat the skeleton boss in a minute";
    const std::vector<int> flashes = framesOf("ui", "showWhiteFlash", killed + 1);
    const std::vector<int> portals = framesOf("combat", "onPortalEntered", killed + 1);
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_EQ(portals, flashes);
    EXPECT_LT(flashes[0], flashes[1]);
    EXPECT_GE(mostSweets, 1000u) << "the skeleton boss pays 1000 sweets";
}

// The ghost boss is built as the ghost boss (its tree runs its own actions) and pays
// its bonus when it falls.
TEST_F(BossFight, GhostBossFallsAndPays)
{
    fight(22, 3600);
    const int killed = bossKilledAt("tarvolin_bosskill_01");
    ASSERT_GT(killed, 0) << "the bot did not beat the ghost boss in a minute";
    EXPECT_TRUE(framesOf("ui", "showWhiteFlash", killed).empty()) << "the ghost boss does not teleport";
    EXPECT_GE(mostSweets, 500u);
    EXPECT_FALSE(state["ui"].HasMember("boss")) << "the health bar outlived the boss";
}

// While a boss lives its health bar is on screen with the shares where its later stages
// begin; once it has fallen the bar is gone.
TEST_F(BossFight, TheHealthBarShowsTheLivingBossAndItsStageMarks)
{
    struct Case
    {
        int level;
        double stage2, stage3;
    };
    for (const Case& c : {Case{22, 0.66, 0.33}, Case{46, 0.7, 0.3}})
    {
        trace.clear();
        fight(c.level, 300);
        const rapidjson::Value& ui = state["ui"];
        bool shown = false;
        for (const auto& layer : ui["layers"].GetArray())
            shown = shown || layer.GetString() == std::string("BossHealthBar");
        ASSERT_TRUE(shown) << "level " << c.level;
        ASSERT_TRUE(ui.HasMember("boss")) << "level " << c.level;
        const rapidjson::Value& boss = ui["boss"];
        const int hp = boss["hp"].GetInt(), maxHp = boss["maxHp"].GetInt();
        EXPECT_GT(hp, 0);
        EXPECT_LE(hp, maxHp);
        EXPECT_DOUBLE_EQ(boss["marks"][0].GetDouble(), c.stage2);
        EXPECT_DOUBLE_EQ(boss["marks"][1].GetDouble(), c.stage3);
        const double share = static_cast<double>(hp) / maxHp;
        EXPECT_EQ(boss["stage"].GetInt(), share > c.stage2 ? 1 : share > c.stage3 ? 2 : 3);
    }
    // A room without a boss has no bar.
    trace.clear();
    fight(1, 60);
    EXPECT_FALSE(state["ui"].HasMember("boss"));
}
