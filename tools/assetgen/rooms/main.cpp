// assetgen-rooms --out <assets dir>
//
// Writes the dungeon's rooms, the home hub, the endless arenas and the AI test room
// under room/, and the stage list data/level.json. Deterministic: the same build
// writes the same bytes.
#include "Rooms.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

int usage()
{
    std::fprintf(stderr, "usage: assetgen-rooms --out <assets dir>\n");
    // Exit status 2 marks a bad command line; failures while building or writing give 1.
    return 2;
}

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    // An ofstream creates no directories, so the parent must exist before the open. A directory
    // already there is fine.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps each "\n" as one byte on every platform, and trunc drops the old contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Puts each name in an array of its own: {"a", "b"} gives ["a"], then ["b"]. Names go in
// unescaped, so they must hold no quotes or backslashes.
std::string levelJson(const std::vector<std::string>& levels)
{
    std::string out = "{\n    \"Level\": [\n";
    for (size_t i = 0; i < levels.size(); ++i)
        out += "        [\"" + levels[i] + "\"]" + (i + 1 < levels.size() ? ",\n" : "\n");
    out += "    ]\n}\n";
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // A trailing "--out" with no value falls through to usage; if repeated, the last value
        // wins.
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            return usage();
    }
    if (out.empty()) return usage();

    const rooms::RoomSet set = rooms::makeRoomSet();
    for (const rooms::RoomDesign& design : set.rooms)
    {
        assetgen::TmxMap map;
        std::string error;
        // The first failure ends the run, leaving rooms already written on disk.
        if (!rooms::buildRoom(design, map, error))
        {
            std::fprintf(stderr, "assetgen-rooms: %s\n", error.c_str());
            return 1;
        }
        if (!writeFile(std::filesystem::path(out) / design.file, assetgen::writeTmx(map)))
        {
            std::fprintf(stderr, "assetgen-rooms: cannot write %s\n", design.file.c_str());
            return 1;
        }
    }
    // Written last, so a failed room leaves the previous stage list untouched.
    if (!writeFile(std::filesystem::path(out) / "data/level.json", levelJson(set.levels)))
    {
        std::fprintf(stderr, "assetgen-rooms: cannot write data/level.json\n");
        return 1;
    }
    std::printf("assetgen-rooms: %zu rooms, %zu stages\n", set.rooms.size(), set.levels.size());
    return 0;
}
