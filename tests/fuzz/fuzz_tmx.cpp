// A room file: parsed (every layer encoding and compression) and built into a map
// node with its layers and object groups, beside the shipped tilesets.
#include "FuzzSupport.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quietLog();
    static const bool ready = []
    {
        // Rooms name their tilesets relative to themselves: the room folder is linked in.
        const std::filesystem::path rooms = std::filesystem::path(TARVOLIN_SOURCE_ASSETS) / "room";
        for (const auto& e : std::filesystem::directory_iterator(rooms))
            if (e.path().extension() != ".tmx")
            {
                std::error_code ec;
                std::filesystem::create_symlink(e.path(), fuzz::scratch() / e.path().filename(), ec);
            }
        engine::FileUtils::get().setResourceRoot(TARVOLIN_SOURCE_ASSETS);
        return true;
    }();
    (void)ready;
    const std::string path = fuzz::writeScratch("fuzz.tmx", data, size);
    engine::TMXMapInfo info;
    if (info.load(path))
    {
        for (const auto& group : info.getObjectGroups())
            for (const engine::Value& object : group.objects)
                for (const auto& [key, value] : object.asValueMap())
                {
                    (void)value.asInt();
                    (void)value.asFloat();
                }
    }
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::create(path))
    {
        for (int i = 0; i < static_cast<int>(info.getLayers().size()); ++i)
            (void)map->getLayer(info.getLayers()[static_cast<size_t>(i)].name);
        (void)map->getContentSize();
    }
    engine::AutoreleasePool::get().clear();
    return 0;
}
