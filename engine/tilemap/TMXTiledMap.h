#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// A Tiled map as a node: one TMXLayer child per tile layer (in file order) and
// the object groups. create() returns null, after one log line naming the file,
// when the map is missing or malformed.
class TMXTiledMap : public Node
{
public:
    static TMXTiledMap* create(const std::string& file);
    bool init(const std::string& file);

    const std::string& getFileName() const { return mFile; }
    Size getMapSize() const { return mMapSize; }   // in tiles
    Size getTileSize() const { return mTileSize; } // in points
    bool isIsometric() const { return mIsometric; }
    TMXLayer* getLayer(std::string_view name) const;
    const std::vector<TMXLayer*>& getLayers() const { return mLayers; }
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return mGroups; }
    const ValueMap& getProperties() const { return mProperties; }
    Value getProperty(const std::string& key) const { return valueAt(mProperties, key); }
    // Properties of a tile id (flip bits ignored), or an empty map.
    const ValueMap& getPropertiesForGID(uint32_t gid) const;

private:
    std::string mFile;
    Size mMapSize, mTileSize;
    bool mIsometric = false;
    std::vector<TMXLayer*> mLayers; // children
    std::vector<RefPtr<TMXObjectGroup>> mGroups;
    ValueMap mProperties;
    std::vector<std::pair<uint32_t, ValueMap>> mTileProperties;
};

} // namespace engine
