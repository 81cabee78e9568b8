/*
 * Holds a fixed table of the tiles' picture names, heights and kinds, and builds a map tileset for
 * a palette from it. The table is the same for every palette; only the tileset's name and the
 * picture folder change, so a tile id means the same in each.
 */
#include "core/DungeonTileset.h"

namespace assetgen::dungeon
{

namespace
{
// Indexed by the Tile enum, so the rows must keep its order; swapping two rows would give both ids
// the wrong picture.
const TileInfo kTiles[TileCount] = {
    {"floor_a", 128, "floor"},      {"floor_b", 128, "floor"},       {"floor_c", 128, "floor"},
    {"floor_rug", 128, "floor"},    {"wall", 320, "wall"},           {"wall_brick", 320, "wall"},
    {"wall_torch", 320, "wall"},    {"pillar", 384, "wall"},         {"wall_low", 176, "wall"},
    {"spike", 152, "spike"},        {"spike_bones", 152, "spike"},   {"slow", 128, "slow"},
    {"slow_b", 128, "slow"},        {"decor_bones", 128, "decor"},   {"decor_cracks", 128, "decor"},
    {"decor_cobweb", 128, "decor"}, {"candles", 224, "decor"},       {"pumpkins", 208, "decor"},
    {"grave", 240, "decor"},        {"collision", 128, "collision"},
};
} // namespace

// An id of TileCount or above falls back to row 0, floor_a.
const TileInfo& info(Tile tile)
{
    return kTiles[tile < TileCount ? static_cast<uint32_t>(tile) : 0u];
}

const std::vector<std::string>& palettes()
{
    static const std::vector<std::string> names = {"crypt", "moss", "bone", "ember"};
    return names;
}

TmxTileset tileset(const std::string& palette, const std::string& imagePrefix)
{
    TmxTileset ts;
    ts.name = "dungeon_" + palette;
    ts.tileWidth = 256;
    // Starts at zero and grows in the loop to the tallest picture, 384 for the pillar.
    ts.tileHeight = 0;
    for (uint32_t id = 0; id < TileCount; ++id)
    {
        const TileInfo& t = kTiles[id];
        TmxTile tile;
        tile.id = id;
        // With palette "crypt" and prefix "tiles/", id 4 gives "tiles/crypt/wall.png".
        tile.image = imagePrefix + palette + "/" + t.name + ".png";
        tile.width = 256;
        tile.height = t.height;
        tile.properties.push_back({"kind", t.kind, ""});
        ts.tiles.push_back(tile);
        if (t.height > ts.tileHeight) ts.tileHeight = t.height;
    }
    return ts;
}

std::string tsxPath(const std::string& palette)
{
    return "room/tiles/dungeon_" + palette + ".tsx";
}

} // namespace assetgen::dungeon
