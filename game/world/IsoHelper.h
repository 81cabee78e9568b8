#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXLayer.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine
{
class TMXTiledMap;
} // namespace engine

namespace Helper
{
// Positions are in the map node's space (points, y up). A probe diamond is four
// points in the order left, bottom, right, top corner.
using Diamond = std::array<engine::Vec2, 4>;

// (0.25x - 0.5y, -0.25x - 0.5y): the edges of a 2:1 diamond become axis-parallel.
engine::Vec2 ConvertPointToIso(const engine::Vec2& p);
// Inclusive tests on the iso boxes spanned from corner 3 (top) to corner 1 (bottom).
bool IsoCollisionChecker(const engine::Vec2& p, const Diamond& diamond);
bool IsoCollisionChecker(const Diamond& a, const Diamond& b);

// (column, row) of the tile under p, or (-1, -1) outside the map (or without a map).
engine::Vec2 GetGridIndex(const engine::Vec2& p, const engine::TMXTiledMap* map);
// Centre of a tile.
engine::Vec2 GridIndexToPos(const engine::Vec2& index, const engine::TMXTiledMap* map);

// No layer: false. A negative index (outside the map): true. Else: a tile is there.
bool IsCollisionTile(const engine::TMXLayer* layer, const engine::Vec2& index);
// Walls ("collision"), spike floors ("spike") and slow floors ("time"); a map
// without the layer has none.
bool IsCollisionTile(const engine::TMXTiledMap* map, const engine::Vec2& p);
bool IsSpikeTile(const engine::TMXTiledMap* map, const engine::Vec2& p);
bool IsSlowTile(const engine::TMXTiledMap* map, const engine::Vec2& p);
// Any of p + offsets[0..3] on a wall.
bool CheckCollision(const engine::TMXTiledMap* map, const engine::Vec2& p, const Diamond& offsets);

// Writes v = a(256, -128) + b(-256, -128); directions 0 and 2 keep a, 1 and 3 keep b.
engine::Vec2 ClearDirection(const engine::Vec2& v, int direction);
// The movement an object at `from` wanting `to` may make this step, sliding along
// walls. `blockedSides` (bits 1, 2, 4, 8: lower-left, lower-right, upper-right,
// upper-left edge) is the caller's, read and written here.
engine::Vec2 ResolveCollision(const engine::TMXTiledMap* map, const engine::Vec2& from,
                              const engine::Vec2& to, const Diamond& offsets, uint8_t& blockedSides,
                              float speed, bool spikesBlock);

// A room's walls, spikes and cell lookup, read once for a run of probes (a path
// preview resolves thousands of steps): the same answers as the map functions above.
class RoomProbe
{
public:
    explicit RoomProbe(const engine::TMXTiledMap* map);
    const engine::TMXTiledMap* map() const { return mMap; }
    const engine::TMXLayer* walls() const { return mWalls; }
    const engine::TMXLayer* spikes() const { return mSpikes; }
    // A cell as whole numbers, (-1, -1) outside: what the sweep compares and looks up.
    struct Cell
    {
        int32_t column, row;
        bool operator==(const Cell& o) const { return column == o.column && row == o.row; }
    };
    // The cell under p, as cellOf. Inline: previews call it millions of times.
    [[gnu::always_inline]] Cell cellAt(const engine::Vec2& p) const
    {
        if (!mValid) return {-1, -1};
        const engine::Vec2 d = p - mOrigin;
        // Inverse of d = c (tw/2, -th/2) + r (-tw/2, -th/2).
        const float u = mInverseW > 0 ? d.x * mInverseW : d.x / mTileW;
        const float v = mInverseH > 0 ? d.y * mInverseH : d.y / mTileH;
        const float x = u - v, y = -u - v;
        // GetGridIndex's floor and bounds, cheaper: below 0 (or not a number, or far
        // out) is outside anyway, and there a whole-number cast is the floor.
        constexpr float kFar = 1073741824.0f;
        if (!(x >= 0 && x < kFar && y >= 0 && y < kFar)) return {-1, -1};
        const int32_t c = static_cast<int32_t>(x), r = static_cast<int32_t>(y);
        if (!(static_cast<float>(c) < mW && static_cast<float>(r) < mH)) return {-1, -1};
        return {c, r};
    }
    // As GetGridIndex, bit for bit (a -0 keeps its sign).
    engine::Vec2 cellOf(const engine::Vec2& p) const
    {
        const Cell cell = cellAt(p);
        if (cell.column < 0) return {-1, -1};
        const engine::Vec2 d = p - mOrigin;
        const float u = mInverseW > 0 ? d.x * mInverseW : d.x / mTileW;
        const float v = mInverseH > 0 ? d.y * mInverseH : d.y / mTileH;
        return {std::copysign(static_cast<float>(cell.column), u - v),
                std::copysign(static_cast<float>(cell.row), -u - v)};
    }
    // A tile of `layer` (walls or spikes) at the cell: outside the map counts as one,
    // no layer as none. As IsCollisionTile(layer, cell).
    static bool tileAt(const engine::TMXLayer* layer, const Cell& cell)
    {
        if (!layer) return false;
        return cell.column < 0 || layer->getTileGIDAt(cell.column, cell.row) != 0;
    }
    // As IsCollisionTile(map, p) and IsSpikeTile(map, p).
    [[gnu::always_inline]] bool wallAt(const engine::Vec2& p) const { return tileAt(mWalls, cellAt(p)); }
    [[gnu::always_inline]] bool spikeAt(const engine::Vec2& p) const { return tileAt(mSpikes, cellAt(p)); }

private:
    const engine::TMXTiledMap* mMap = nullptr;
    const engine::TMXLayer* mWalls = nullptr;
    const engine::TMXLayer* mSpikes = nullptr;
    bool mValid = false;
    float mW = 0, mH = 0, mTileW = 0, mTileH = 0;
    float mInverseW = 0, mInverseH = 0; // set when the tile sizes are powers of two
    engine::Vec2 mOrigin;
};
engine::Vec2 ResolveCollision(const RoomProbe& room, const engine::Vec2& from, const engine::Vec2& to,
                              const Diamond& offsets, uint8_t& blockedSides, float speed, bool spikesBlock);
bool CheckCollision(const RoomProbe& room, const engine::Vec2& p, const Diamond& offsets);

// Map objects are dictionaries of text attributes (the tile-map loader's objects).
std::string GetMapObjectAttribute(const engine::ValueMap& object, const std::string& key);
engine::Vec2 GetIsoGridPos(const engine::ValueMap& object, const engine::TMXTiledMap* map);
engine::Vec2 GetRandomPositionInMapObject(const engine::ValueMap& object, const engine::TMXTiledMap* map);

// Uniform in [0, 1) from lrand48().
float RandFloat();
} // namespace Helper
