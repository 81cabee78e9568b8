#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace assetgen
{

// Tiled maps as the room designers and the generator write them. Build a TmxMap
// (tilesets, tile layers of global tile ids, object groups of objects with custom
// properties) and serialise it with writeTmx(); an external tileset is written with
// writeTsx() and referenced by its source path.
struct TmxProperty
{
    std::string name;
    std::string value;
    std::string type; // "" (string), "int", "float", "bool"
};

struct TmxTile
{
    uint32_t id = 0;   // local id
    std::string image; // path relative to the tileset file (or the map, when embedded)
    int width = 0, height = 0;
    std::vector<TmxProperty> properties;
};

struct TmxTileset
{
    std::string name;
    int tileWidth = 256, tileHeight = 128; // largest tile picture
    int gridWidth = 256, gridHeight = 128; // the map cell the tiles sit on
    std::vector<TmxTile> tiles;            // a collection of images
    uint32_t tileCount() const;
};

struct TmxTilesetRef
{
    uint32_t firstGid = 1;
    std::string source;  // external .tsx (relative to the map); empty = embedded
    TmxTileset embedded; // used when source is empty
};

enum class TmxEncoding
{
    Csv,
    Base64Zlib
};

struct TmxTileLayer
{
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> gids; // row-major, 0 = empty
    bool visible = true;
    double opacity = 1;
    TmxEncoding encoding = TmxEncoding::Csv;
    std::vector<TmxProperty> properties;

    void resize(int w, int h) { width = w, height = h, gids.assign(static_cast<size_t>(w) * h, 0); }
    void set(int col, int row, uint32_t gid);
    uint32_t at(int col, int row) const;
};

struct TmxObject
{
    int id = 0; // 0: numbered by writeTmx
    std::string name, type;
    double x = 0, y = 0, width = 0, height = 0; // Tiled pixels (isometric: tile-height units per cell)
    std::vector<TmxProperty> properties;

    TmxObject& prop(const std::string& key, const std::string& value, const std::string& type = "");
    TmxObject& prop(const std::string& key, int value);
};

struct TmxObjectGroup
{
    std::string name;
    std::deque<TmxObject> objects; // references stay valid as objects are added
    bool visible = true;

    TmxObject& add(const std::string& objectName, double x, double y, double w = 0, double h = 0);
};

struct TmxMap
{
    std::string orientation = "isometric";
    int width = 0, height = 0;
    int tileWidth = 256, tileHeight = 128;
    std::vector<TmxTilesetRef> tilesets;
    // Drawn in this order: all tile layers, then the object groups. References returned
    // by layer() and group() stay valid as more are added.
    std::deque<TmxTileLayer> layers;
    std::deque<TmxObjectGroup> groups;
    std::vector<TmxProperty> properties;

    TmxTileLayer& layer(const std::string& name);   // finds or adds (sized to the map)
    TmxObjectGroup& group(const std::string& name); // finds or adds
};

std::string writeTmx(const TmxMap& map);
std::string writeTsx(const TmxTileset& tileset);
std::string base64(const std::vector<unsigned char>& bytes);

} // namespace assetgen
