// Every JSON data file the game reads: the input's first line names one of the files
// under data/ (any other first line picks one by its hash), the rest replaces it in a
// scratch copy of the resources, and the game runs a few frames of the dungeon, the
// endless arena or the boss arena with the built-in player, in this process.
#include "FuzzSupport.h"

#include "common/HostOptions.h"
#include "common/HostRunner.h"

#include "game/entities/Chest.h"
#include "game/monsters/MonsterData.h"

#include "engine/base/Ref.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path& assets()
{
    static const fs::path root = []
    {
        const fs::path source = fs::canonical(TARVOLIN_SOURCE_ASSETS);
        const fs::path copy = fuzz::scratch() / "assets";
        for (const auto& e : fs::recursive_directory_iterator(source))
        {
            const fs::path to = copy / fs::relative(e.path(), source);
            if (e.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(e.path(), to);
        }
        return copy;
    }();
    return root;
}

const std::vector<std::string>& dataFiles()
{
    static const std::vector<std::string> files = []
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(fs::path(TARVOLIN_SOURCE_ASSETS) / "data"))
            if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();
    return files;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quietLog();
    const std::string input = fuzz::text(data, size);
    const size_t newline = input.find('\n');
    const std::string first = input.substr(0, newline);
    const std::string content = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    const std::vector<std::string>& files = dataFiles();
    if (files.empty()) return 0;
    std::string file = files[std::hash<std::string>{}(first) % files.size()];
    if (std::find(files.begin(), files.end(), first) != files.end()) file = first;

    const fs::path target = assets() / "data" / file;
    fs::remove(target);
    std::ofstream(target, std::ios::binary) << content;

    static const char* const starts[] = {"dungeon:0", "endless", "boss"};
    HostOptions options;
    options.start = starts[std::hash<std::string>{}(content) % 3];
    options.assetsDir = assets().string();
    options.saveDir = (fuzz::scratch() / "save").string();
    options.hasSeed = true;
    options.seed = 1;
    options.autoplay = true;
    options.lang = "en";
    fs::create_directories(options.saveDir);
    fs::remove(fs::path(options.saveDir) / "Tarvolin.save");
    {
        HostRunner runner(options);
        if (runner.setUp())
        {
            // Data the game keeps between scenes is read again for this input.
            MonsterData::Forget();
            Chest::ReloadLootTable();
            runner.launch();
            for (int frame = 0; frame < 40; ++frame)
                runner.step(1.0f / 60);
            runner.shutDown();
        }
    }
    engine::AutoreleasePool::get().clear();

    fs::remove(target);
    fs::create_symlink(fs::canonical(fs::path(TARVOLIN_SOURCE_ASSETS) / "data" / file), target);
    return 0;
}
