#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// Parsed contents of a Tiled TMX map, before any node exists.
//
// Object attributes are reported as text, the way the game reads them: "name",
// "type", "x", "width", "height" as written, and "y" converted to the map's y-up
// space as map height in pixels (rows * tile height) - y - height. Custom properties
// are added under their own names.
struct TMXTileInfo
{
    std::string image; // resolved resource path of the picture holding this tile
    Rect rect;         // region of that picture, in pixels
};

struct TMXTilesetInfo
{
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;
    Vec2 tileOffset; // Tiled's <tileoffset>, y down as Tiled writes it
    int spacing = 0, margin = 0, columns = 0, tileCount = 0;
    std::string image; // resolved path of a single-image tileset, or empty
    Size imageSize;
    // Collection of images: local id -> picture.
    std::vector<std::pair<uint32_t, TMXTileInfo>> collection;
    std::vector<std::pair<uint32_t, ValueMap>> tileProperties; // local id -> properties

    // The picture and region of a local tile id, false when out of range.
    bool tileFor(uint32_t localId, TMXTileInfo& out) const;
};

struct TMXLayerInfo
{
    std::string name;
    int width = 0, height = 0;
    bool visible = true;
    float opacity = 1;
    Vec2 offset;
    std::vector<uint32_t> gids; // row-major, flip bits kept
    ValueMap properties;
};

struct TMXObjectGroupInfo
{
    std::string name;
    Vec2 offset;
    ValueMap properties;
    ValueVector objects; // each a ValueMap of text values
};

class TMXMapInfo
{
public:
    static constexpr uint32_t FLIP_H = 0x80000000u, FLIP_V = 0x40000000u, FLIP_D = 0x20000000u;
    static constexpr uint32_t GID_MASK = 0x1fffffffu;

    // Parses a map by resource name (or absolute path). On failure returns false and
    // sets `error` to one line naming the file and the problem.
    bool load(const std::string& file);
    bool loadFromString(const std::string& xml, const std::string& baseDir, const std::string& nameForErrors);

    const std::string& getError() const { return mError; }
    const std::string& getOrientation() const { return mOrientation; }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    Size getTileSize() const { return mTileSize; }
    const std::vector<TMXTilesetInfo>& getTilesets() const { return mTilesets; }
    const std::vector<TMXLayerInfo>& getLayers() const { return mLayers; }
    const std::vector<TMXObjectGroupInfo>& getObjectGroups() const { return mGroups; }
    const ValueMap& getProperties() const { return mProperties; }
    // Tileset owning a gid (flip bits ignored), or null.
    const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;

private:
    bool fail(const std::string& what);
    std::string mFile;
    std::string mError;
    std::string mOrientation;
    int mWidth = 0, mHeight = 0;
    Size mTileSize;
    std::vector<TMXTilesetInfo> mTilesets;
    std::vector<TMXLayerInfo> mLayers;
    std::vector<TMXObjectGroupInfo> mGroups;
    ValueMap mProperties;
};

} // namespace engine
