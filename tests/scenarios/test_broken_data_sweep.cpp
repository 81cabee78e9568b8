// Every data file, atlas and armature of the shipped resources, deleted, cut to half
// its size and garbled in turn (in a scratch copy): the dungeon and the endless arena
// both start and play 150 frames with the built-in player, exit 0
// without a sanitizer report, and one of the two runs logs a line naming the file.
// The files are found at run time, so new atlases are swept as soon as they exist.
#include "HeadlessProcess.h"
#include "ScratchAssets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Resource names (relative to assets/) of everything the sweep breaks.
std::vector<std::string> sweptFiles()
{
    const fs::path root = fs::canonical(ScratchAssets::shippedRoot());
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
    {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), root).string();
        const std::string ext = e.path().extension().string();
        const bool data = rel.rfind("data/", 0) == 0;
        // Armatures are the XML files; atlases the property lists.
        if (data || ext == ".plist" || ext == ".xml") files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    return files;
}

enum class Damage
{
    Deleted,
    Halved,
    Garbled
};
const char* nameOf(Damage d)
{
    return d == Damage::Deleted ? "deleted" : d == Damage::Halved ? "halved" : "garbled";
}

// A stretch from a third of the way in replaced with bytes no text format of ours
// accepts there: broken UTF-8, a NUL, unbalanced brackets and quotes.
std::string garbled(std::string bytes)
{
    static const std::string junk("\xff\xfe<{\"\0\t]}>&\x01", 12);
    const size_t from = bytes.size() / 3;
    const size_t length = std::max<size_t>(16, bytes.size() / 8);
    for (size_t i = 0; i < length; ++i)
    {
        if (from + i < bytes.size())
            bytes[from + i] = junk[i % junk.size()];
        else
            bytes += junk[i % junk.size()];
    }
    return bytes;
}

// The language a localised file is for ("texts.de.tsv", "ui_texts.de.plist"), so that
// the run reads it; "" for other files.
std::string languageOf(const std::string& rel)
{
    const std::string name = fs::path(rel).filename().string();
    const size_t ext = name.rfind('.');
    if (ext == std::string::npos || ext < 3 || name[ext - 3] != '.') return {};
    const std::string code = name.substr(ext - 2, 2);
    const bool letters = std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return letters ? code : std::string();
}

TEST(BrokenDataSweep, EveryFileDeletedHalvedAndGarbledIsNamedAndThePlaySurvives)
{
    const fs::path dir = fs::temp_directory_path() / ("tarvolin-sweep-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Cleanup
    {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};

    struct Case
    {
        std::string file;
        Damage damage;
    };
    std::vector<Case> cases;
    const std::vector<std::string> files = sweptFiles();
    ASSERT_GT(files.size(), 20u);
    for (const std::string& file : files)
        for (Damage d : {Damage::Deleted, Damage::Halved, Damage::Garbled})
            cases.push_back({file, d});

    // One scratch copy per case, shared by its dungeon and endless runs.
    std::vector<std::vector<std::string>> runs;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        const ScratchAssets assets(dir / ("assets-" + std::to_string(i)));
        const std::string original = ScratchAssets::original(c.file);
        if (c.damage == Damage::Deleted)
            assets.remove(c.file);
        else if (c.damage == Damage::Halved)
            assets.replace(c.file, original.substr(0, original.size() / 2));
        else
            assets.replace(c.file, garbled(original));
        for (const char* start : {"dungeon:0", "endless"})
        {
            const fs::path save = dir / ("save-" + std::to_string(runs.size()));
            fs::create_directories(save);
            std::vector<std::string> args{"--start",     start,        "--frames",   "150",
                                          "--autoplay",  "--seed",     "7",          "--assets",
                                          assets.path(), "--save-dir", save.string()};
            const std::string lang = languageOf(c.file);
            if (!lang.empty())
            {
                args.push_back("--lang");
                args.push_back(lang);
            }
            runs.push_back(std::move(args));
        }
    }

    std::printf("sweep: %zu files, %zu cases, %zu runs\n", files.size(), cases.size(), runs.size());
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const std::vector<HeadlessResult> results = runHeadlessAll(runs, dir, std::clamp(cores / 2, 2, 6));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file + " " + nameOf(c.damage));
        const HeadlessResult& dungeon = results[2 * i];
        const HeadlessResult& endless = results[2 * i + 1];
        for (const HeadlessResult* run : {&dungeon, &endless})
        {
            EXPECT_EQ(run->status, 0) << run->output;
            EXPECT_EQ(run->output.find("runtime error"), std::string::npos) << run->output;
            EXPECT_EQ(run->output.find("Sanitizer"), std::string::npos) << run->output;
        }
        const std::string name = fs::path(c.file).filename().string();
        EXPECT_TRUE(dungeon.output.find(name) != std::string::npos ||
                    endless.output.find(name) != std::string::npos)
            << "no line names " << name << "\n--- dungeon:\n"
            << dungeon.output << "\n--- endless:\n"
            << endless.output;
    }
}

} // namespace
