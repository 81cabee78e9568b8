// The game started on damaged data files (the fixtures under tests/fixtures/broken):
// each run settles, says once what is wrong with the file it names, and exits 0.
#include "HeadlessProcess.h"
#include "ScratchAssets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(TARVOLIN_TEST_FIXTURES) / "broken";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The scene changes a trace recorded.
size_t sceneChanges(const fs::path& trace)
{
    std::istringstream lines(readFile(trace));
    size_t n = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"kind\":\"scene\"") != std::string::npos) ++n;
    return n;
}

class BrokenData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tarvolin-broken-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BrokenData, EachDamagedFileIsNamedOnceAndTheRunSettles)
{
    struct Case
    {
        const char* label;
        const char* resource; // under assets/
        const char* fixture;  // under tests/fixtures/broken; null: the file is deleted
        std::vector<std::string> args;
        const char* logged; // the one line about the file holds this
    };
    const std::vector<Case> cases = {
        // The empty floor's portal stood under the hero: a new floor every few frames,
        // each fade nesting the last one.
        {"level list cut", "data/level.json", "level_cut.json", {"--start", "dungeon:0"}, "stays put"},
        {"level list gone", "data/level.json", nullptr, {"--start", "dungeon:0"}, "stays put"},
        {"level list gone, bot",
         "data/level.json",
         nullptr,
         {"--start", "dungeon:0", "--autoplay"},
         "stays put"},
        {"English table cut", "data/texts.en.tsv", "texts_cut.en.tsv", {"--start", "dungeon:0"}, "cut short"},
        {"French table cut",
         "data/texts.fr.tsv",
         "texts_cut.fr.tsv",
         {"--start", "endless", "--lang", "fr"},
         "lacks"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const ScratchAssets assets(dir / "assets");
        if (c.fixture)
            assets.replace(c.resource, readFile(kFixtures / c.fixture));
        else
            assets.remove(c.resource);
        std::vector<std::string> args = c.args;
        const std::string trace = (dir / "trace.jsonl").string();
        for (const std::string& a :
             {std::string("--frames"), std::string("300"), std::string("--assets"), assets.path(),
              std::string("--save-dir"), (dir / "save").string(), std::string("--trace"), trace})
            args.push_back(a);
        const HeadlessResult run = runHeadlessOnce(args, dir);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(countOf(run.output, c.logged), 1u) << run.output;
        EXPECT_NE(run.output.find(fs::path(c.resource).filename().string()), std::string::npos) << run.output;
        // The start scene and at most one fade into it.
        EXPECT_LE(sceneChanges(trace), 2u);
    }
}

TEST_F(BrokenData, HugeAndNegativeSavedStatsPlayEveryMode)
{
    // Stats at INT_MAX, INT_MIN, 2e9 and -5 and an item at level INT_MAX: the hero's
    // health, stamina and speed sums overflowed (the sanitizer build aborted).
    for (const char* start : {"dungeon:0", "endless", "boss"})
    {
        SCOPED_TRACE(start);
        fs::copy_file(kFixtures / "saves" / "huge_stats.save", dir / "save" / "Tarvolin.save",
                      fs::copy_options::overwrite_existing);
        const HeadlessResult run = runHeadlessOnce(
            {"--start", start, "--frames", "300", "--autoplay", "--save-dir", (dir / "save").string()}, dir);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(countOf(run.output, "hpStat -2147483648 clamped to 0"), 1u) << run.output;
    }
}

} // namespace
