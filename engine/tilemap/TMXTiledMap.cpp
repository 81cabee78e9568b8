/*
 * Turns a parsed Tiled map into a node tree. init() loads the file into a local TMXMapInfo, copies
 * out sizes, properties and object groups, and adds a child for each tile layer it can create; the
 * parse result is gone once it returns. The getters then search the lists filled there from front
 * to back, so the first match wins.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXMapInfo.h"

#include <algorithm>

namespace engine
{

namespace
{
// The pictures the layers draw decode side by side before the layers ask for them one
// tile at a time (a room changes with a scene, and each picture decoded on its own
// was most of building a room).
void decodeTilePictures(const TMXMapInfo& info)
{
    std::vector<uint32_t> gids;
    for (const auto& layer : info.getLayers())
        for (uint32_t raw : layer.gids)
            if (const uint32_t gid = raw & TMXMapInfo::GID_MASK) gids.push_back(gid);
    // std::unique drops only neighbouring duplicates, so the sort must come first. Flip bits are
    // already masked off, so 5, 0x80000005 and 7 shrink to 5 and 7.
    std::sort(gids.begin(), gids.end());
    gids.erase(std::unique(gids.begin(), gids.end()), gids.end());
    std::vector<std::string> names;
    for (uint32_t gid : gids)
    {
        const TMXTilesetInfo* tileset = info.tilesetForGid(gid);
        TMXTileInfo tile;
        // tileFor() takes an id local to its tileset: with firstGid 101, gid 105 is local tile 4.
        if (tileset && tileset->tileFor(gid - tileset->firstGid, tile) &&
            std::find(names.begin(), names.end(), tile.image) == names.end())
            names.push_back(tile.image);
    }
    Director::get().getTextureCache().decodeTogether(names);
}
} // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& file)
{
    return createAutoreleased<TMXTiledMap>(file);
}

bool TMXTiledMap::init(const std::string& file)
{
    if (!Node::init()) return false;
    TMXMapInfo info;
    if (!info.load(file))
    {
        log("tile map: %s", info.getError().c_str());
        return false;
    }
    mFile = file;
    mMapSize = Size(static_cast<float>(info.getWidth()), static_cast<float>(info.getHeight()));
    mTileSize = info.getTileSize();
    mIsometric = info.getOrientation() == "isometric";
    mProperties = info.getProperties();
    setContentSize(Size(mMapSize.width * mTileSize.width, mMapSize.height * mTileSize.height));

    decodeTilePictures(info);
    int z = 0;
    for (const auto& layerInfo : info.getLayers())
    {
        TMXLayer* layer = TMXLayer::create(info, layerInfo);
        if (!layer) continue;
        // z advances only for layers that were created, keeping them in file order. mLayers holds
        // plain pointers, so a layer must remain a child for as long as getLayer() can return it.
        addChild(layer, z++);
        layer->setName(layerInfo.name);
        mLayers.push_back(layer);
    }
    for (const auto& g : info.getObjectGroups())
        mGroups.emplace_back(TMXObjectGroup::create(g.name, g.objects, g.properties));
    // Stored under global ids: local id 4 in a tileset starting at 101 becomes 105, which
    // getPropertiesForGID() compares directly.
    for (const auto& ts : info.getTilesets())
        for (const auto& [id, props] : ts.tileProperties)
            mTileProperties.emplace_back(ts.firstGid + id, props);
    return true;
}

TMXLayer* TMXTiledMap::getLayer(std::string_view name) const
{
    for (TMXLayer* layer : mLayers)
        if (layer->getLayerName() == name) return layer;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const
{
    for (const auto& group : mGroups)
        if (group->getGroupName() == name) return group.get();
    return nullptr;
}

const ValueMap& TMXTiledMap::getPropertiesForGID(uint32_t gid) const
{
    // Static, so the returned reference outlives the call.
    static const ValueMap empty;
    gid &= TMXMapInfo::GID_MASK;
    for (const auto& [id, props] : mTileProperties)
        if (id == gid) return props;
    return empty;
}

} // namespace engine
