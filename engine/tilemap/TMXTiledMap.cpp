#include "engine/tilemap/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace engine
{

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

    int z = 0;
    for (const auto& layerInfo : info.getLayers())
    {
        TMXLayer* layer = TMXLayer::create(info, layerInfo);
        if (!layer) continue;
        addChild(layer, z++);
        layer->setName(layerInfo.name);
        mLayers.push_back(layer);
    }
    for (const auto& g : info.getObjectGroups())
        mGroups.emplace_back(TMXObjectGroup::create(g.name, g.objects, g.properties));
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
    static const ValueMap empty;
    gid &= TMXMapInfo::GID_MASK;
    for (const auto& [id, props] : mTileProperties)
        if (id == gid) return props;
    return empty;
}

} // namespace engine
