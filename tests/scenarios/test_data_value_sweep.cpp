// Extreme numbers in the data files: in a scratch copy of the resources, the numbers of
// each data file are set to 0, -1, 2^31, 1e300 and 1e-300 (all of a file's numbers at
// once, and single numbers picked at random), and the dungeon, the endless arena and the
// boss arena are played a few seconds by the built-in player. Every run ends by itself,
// exits 0 with no sanitizer report, and a number out of the data range is named in the
// log with its file. TARVOLIN_DATA_SWEEP_SEED picks other single numbers;
// TARVOLIN_DATA_SWEEP_SINGLES sets how many (default 48).
#include "HeadlessProcess.h"
#include "ScratchAssets.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr double kValues[] = {0, -1, 2147483648.0, 1e300, 1e-300};
constexpr const char* kModes[] = {"dungeon:0", "endless", "boss"};

void collectNumbers(rapidjson::Value& value, std::vector<rapidjson::Value*>& out)
{
    if (value.IsObject())
        for (auto& m : value.GetObject())
            collectNumbers(m.value, out);
    else if (value.IsArray())
        for (auto& v : value.GetArray())
            collectNumbers(v, out);
    else if (value.IsNumber())
        out.push_back(&value);
}

// The data files that hold numbers, by resource name.
std::vector<std::string> numberFiles()
{
    const fs::path root = fs::canonical(ScratchAssets::shippedRoot());
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(root / "data"))
    {
        if (e.path().extension() != ".json") continue;
        const std::string rel = "data/" + e.path().filename().string();
        rapidjson::Document doc;
        doc.Parse(ScratchAssets::original(rel).c_str());
        std::vector<rapidjson::Value*> numbers;
        collectNumbers(doc, numbers);
        if (!numbers.empty()) files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The file with number `only` (or every number, when `only` < 0) set to `value`.
std::string withValue(const std::string& rel, long only, double value, size_t* count = nullptr)
{
    rapidjson::Document doc;
    doc.Parse(ScratchAssets::original(rel).c_str());
    std::vector<rapidjson::Value*> numbers;
    collectNumbers(doc, numbers);
    if (count) *count = numbers.size();
    for (size_t i = 0; i < numbers.size(); ++i)
        if (only < 0 || static_cast<size_t>(only) == i) numbers[i]->SetDouble(value);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

unsigned fromEnvironment(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST(DataValueSweep, ExtremeNumbersInEveryDataFileNeitherHangNorBreakThePlay)
{
    const fs::path dir = fs::temp_directory_path() / ("tarvolin-values-" + std::to_string(::getpid()));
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
        long number; // -1: all of them
        double value;
        size_t firstRun = 0, runCount = 0;
    };
    std::vector<Case> cases;
    const std::vector<std::string> files = numberFiles();
    ASSERT_GE(files.size(), 10u);
    std::vector<size_t> counts;
    for (const std::string& file : files)
    {
        size_t count = 0;
        withValue(file, -1, 0, &count);
        counts.push_back(count);
        for (double value : kValues)
            cases.push_back({file, -1, value});
    }
    std::mt19937 rng(fromEnvironment("TARVOLIN_DATA_SWEEP_SEED", 31));
    for (unsigned i = 0, singles = fromEnvironment("TARVOLIN_DATA_SWEEP_SINGLES", 48); i < singles; ++i)
    {
        const size_t f = rng() % files.size();
        cases.push_back(
            {files[f], static_cast<long>(rng() % counts[f]), kValues[rng() % std::size(kValues)]});
    }

    std::vector<std::vector<std::string>> runs;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        Case& c = cases[i];
        const ScratchAssets assets(dir / ("assets-" + std::to_string(i)));
        assets.replace(c.file, withValue(c.file, c.number, c.value));
        c.firstRun = runs.size();
        // Every mode for a whole file; one, in turn, for a single number.
        for (size_t m = 0; m < std::size(kModes); ++m)
        {
            if (c.number >= 0 && m != i % std::size(kModes)) continue;
            const fs::path save = dir / ("save-" + std::to_string(runs.size()));
            fs::create_directories(save);
            runs.push_back({"--start", kModes[m], "--frames", "180", "--autoplay", "--seed", "5", "--assets",
                            assets.path(), "--save-dir", save.string()});
            ++c.runCount;
        }
    }

    std::printf("value sweep: %zu files, %zu cases, %zu runs\n", files.size(), cases.size(), runs.size());
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // A run takes a few seconds; a hang is cut after two minutes and fails.
    const std::vector<HeadlessResult> results = runHeadlessAll(runs, dir, std::clamp(cores / 2, 2, 6), 120);
    for (const Case& c : cases)
    {
        char what[160];
        std::snprintf(what, sizeof what, "%s, %s set to %g", c.file.c_str(),
                      c.number < 0 ? "every number" : ("number " + std::to_string(c.number)).c_str(),
                      c.value);
        SCOPED_TRACE(what);
        bool named = false;
        for (size_t r = c.firstRun; r < c.firstRun + c.runCount; ++r)
        {
            const HeadlessResult& run = results[r];
            EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal << " (14: it hung)\n" << run.output;
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
            named = named || run.output.find(c.file + ": ") != std::string::npos;
        }
        if (c.number < 0 && c.value > 1000000) EXPECT_TRUE(named) << "no line names " << c.file;
    }
}

} // namespace
