#pragma once

#include "core/TmxWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen
{

// The dungeon tileset: the same tile ids in every palette, so a room changes its look
// by naming another palette's .tsx. Tiles sit on 256 x 128 cells; taller pictures
// (walls, pillars, standing decorations) rise from the cell's bottom as Tiled draws them.
//
// Layers a room uses, bottom to top: "floor" (floor tiles), "time" (slow tiles), "spike"
// (spike tiles), "decor" (flat decorations only), "walls" (walls, pillars, low walls and
// standing decorations, which must sort with the walls), "collision" (hidden; any tile,
// normally the collision marker, under every wall, pillar and standing decoration).
// Keep the south-west and south-east borders to low walls: the map draws behind the
// characters, so a tall wall in front would not hide them anyway.
namespace dungeon
{

enum Tile : uint32_t
{
    FloorA,
    FloorB,
    FloorC,
    FloorRug,
    Wall,
    WallBrick,
    WallTorch,
    Pillar,
    WallLow,
    Spike,
    SpikeBones,
    Slow,
    SlowB,
    DecorBones,
    DecorCracks,
    DecorCobweb,
    Candles,
    Pumpkins,
    Grave,
    Collision,
    TileCount
};

struct TileInfo
{
    const char* name; // picture file stem
    int height;       // picture height (width is always 256)
    const char* kind; // tile property "kind": floor, wall, spike, slow, decor, collision
};

const TileInfo& info(Tile tile);
// Palette names: "crypt" (purple), "moss" (green), "bone" (pale), "ember" (orange).
const std::vector<std::string>& palettes();
// The tileset of a palette; picture sources are imagePrefix + palette + "/" + name + ".png"
// (for the .tsx beside the folders the prefix is empty; a map in room/ embedding it uses "tiles/").
TmxTileset tileset(const std::string& palette, const std::string& imagePrefix = "");
// Resource name of the external tileset, e.g. "room/tiles/dungeon_crypt.tsx".
std::string tsxPath(const std::string& palette);

} // namespace dungeon
} // namespace assetgen
