/*
 * Turns map points into cells of a diamond grid, looks those cells up in tile layers, and works
 * out how far a mover may go. Points are taken relative to the map's top corner and split into
 * column and row; the pair (-1, -1) stands for outside and blocks wherever the layer exists. The
 * movement code looks up the four corners of a diamond and chooses between free movement, a slide
 * along one cell edge and a full stop. Overloads that take a map build a RoomProbe first and pass
 * it on. The last functions read positions from map objects and draw random numbers.
 */
#include "game/world/IsoHelper.h"

#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using engine::Vec2;

namespace
{

// The iso box of a diamond: from the image of its top corner to that of its bottom.
struct IsoBox
{
    float minU, minV, maxU, maxV;
};

IsoBox isoBox(const Helper::Diamond& d)
{
    // Two corners are enough, because the edges of a 2:1 diamond are axis-parallel in iso space,
    // which makes top and bottom opposite corners of its box. Top (-10, 27.5) becomes (-16.25,
    // -11.25) and bottom (-10, -47.5) becomes (21.25, 26.25); the left corner (-85, -10) lands on
    // (-16.25, 26.25), a corner of the same box.
    const Vec2 top = Helper::ConvertPointToIso(d[3]);
    const Vec2 bottom = Helper::ConvertPointToIso(d[1]);
    return {std::min(top.x, bottom.x), std::min(top.y, bottom.y), std::max(top.x, bottom.x),
            std::max(top.y, bottom.y)};
}

// IsCollisionTile for a layer that is there.
inline bool wallTile(const engine::TMXLayer& layer, const Vec2& index)
{
    // Tested before the lookup, so the (-1, -1) of GetGridIndex never reaches getTileGIDAt.
    if (index.x < 0 || index.y < 0) return true;
    return layer.getTileGIDAt(static_cast<int>(index.x), static_cast<int>(index.y)) != 0;
}

bool layerTileAt(const engine::TMXTiledMap* map, const char* layerName, const Vec2& p)
{
    if (!map) return false;
    const engine::TMXLayer* layer = map->getLayer(layerName);
    // A missing layer is answered before the index is worked out, so a point outside the map is a
    // tile only on maps that have the layer.
    if (!layer) return false;
    return Helper::IsCollisionTile(layer, Helper::GetGridIndex(p, map));
}

int attributeInt(const engine::ValueMap& object, const char* key)
{
    return engine::valueAt(object, key).asInt();
}

} // namespace

Vec2 Helper::ConvertPointToIso(const Vec2& p)
{
    // The two edge directions map onto one axis each: (256, -128) gives (128, 0) and (-256, -128)
    // gives (0, 128).
    return {0.25f * p.x - 0.5f * p.y, -0.25f * p.x - 0.5f * p.y};
}

bool Helper::IsoCollisionChecker(const Vec2& p, const Diamond& diamond)
{
    const Vec2 iso = ConvertPointToIso(p);
    const IsoBox box = isoBox(diamond);
    return iso.x >= box.minU && iso.x <= box.maxU && iso.y >= box.minV && iso.y <= box.maxV;
}

bool Helper::IsoCollisionChecker(const Diamond& a, const Diamond& b)
{
    const IsoBox ba = isoBox(a), bb = isoBox(b);
    return !(ba.maxU < bb.minU || bb.maxU < ba.minU || ba.maxV < bb.minV || bb.maxV < ba.minV);
}

namespace
{
bool powerOfTwo(float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits); // not bit_cast: the browser build's library lacks it
    const uint32_t exponent = (bits >> 23) & 0xffu;
    // The mask covers the sign and the fraction bits, which are all zero only in a positive power
    // of two or zero. The exponent range then drops zero, infinity and extreme sizes, so 1/f stays
    // a normal, exact number. 256 passes (exponent 135, no fraction); 150 has fraction bits and
    // fails.
    return (bits & 0x807fffffu) == 0 && exponent > 20 && exponent < 235;
}
} // namespace

Helper::RoomProbe::RoomProbe(const engine::TMXTiledMap* map) : mMap(map)
{
    if (!map) return;
    // The layers are fetched before the tile size is checked. With an unusable size mValid stays
    // false, cellAt answers (-1, -1), and a room with a collision layer is then wall everywhere.
    mWalls = map->getLayer("collision");
    mSpikes = map->getLayer("spike");
    const engine::Size mapSize = map->getMapSize(), tile = map->getTileSize();
    if (tile.width <= 0 || tile.height <= 0) return;
    mValid = true;
    mW = mapSize.width;
    mH = mapSize.height;
    mTileW = tile.width;
    mTileH = tile.height;
    // The top corner of cell (0, 0), from which columns run down to the right and rows down to the
    // left. A 10 by 10 map of 256x128 tiles has it at (1280, 1280).
    mOrigin = Vec2(mW * tile.width * 0.5f, mH * tile.height);
    // Dividing by a power of two gives exactly what multiplying by its inverse does,
    // and multiplying is several times cheaper; other sizes divide.
    if (powerOfTwo(mTileW) && powerOfTwo(mTileH))
    {
        // Set as a pair or not at all; cellAt takes an inverse of zero as the sign to divide.
        mInverseW = 1.0f / mTileW;
        mInverseH = 1.0f / mTileH;
    }
}

Vec2 Helper::GetGridIndex(const Vec2& p, const engine::TMXTiledMap* map)
{
    if (!map) return {-1, -1};
    const engine::Size mapSize = map->getMapSize(), tile = map->getTileSize();
    if (tile.width <= 0 || tile.height <= 0) return {-1, -1};
    const float W = mapSize.width, H = mapSize.height;
    // Offset from the top corner of the map. With 256x128 tiles, d = (128, -128) gives column
    // floor(0.5 + 1) = 1 and row floor(-0.5 + 1) = 0.
    const Vec2 d = p - Vec2(W * tile.width * 0.5f, H * tile.height);
    // Inverse of d = c (tw/2, -th/2) + r (-tw/2, -th/2).
    const float c = std::floor(d.x / tile.width - d.y / tile.height);
    const float r = std::floor(-d.x / tile.width - d.y / tile.height);
    // Written so that a point that is not a number is outside too.
    if (!(c >= 0 && c < W && r >= 0 && r < H)) return {-1, -1};
    return {c, r};
}

Vec2 Helper::GridIndexToPos(const Vec2& index, const engine::TMXTiledMap* map)
{
    // The index is not checked against the map's bounds, so cells outside get a position too.
    if (!map) return {};
    const int W = static_cast<int>(map->getMapSize().width), H = static_cast<int>(map->getMapSize().height);
    const int tw = static_cast<int>(map->getTileSize().width),
              th = static_cast<int>(map->getTileSize().height);
    const float c = std::floor(index.x), r = std::floor(index.y);
    const Vec2 column(static_cast<float>(tw / 2), static_cast<float>(-(th / 2)));
    const Vec2 row(static_cast<float>(-(tw / 2)), static_cast<float>(-(th / 2)));
    // The sum leads to the cell's top corner, and the last term goes half a tile down to its
    // centre. On a 10 by 10 map of 256x128 tiles, index (2, 1) gives (1280, 1280) + (256, -128) +
    // (-128, -64) + (0, -64) = (1408, 1024), which GetGridIndex turns back into (2, 1).
    return Vec2(W * tw * 0.5f, static_cast<float>(H * th)) + column * c + row * r + Vec2(0, -th * 0.5f);
}

bool Helper::IsCollisionTile(const engine::TMXLayer* layer, const Vec2& index)
{
    return layer && wallTile(*layer, index);
}

bool Helper::IsCollisionTile(const engine::TMXTiledMap* map, const Vec2& p)
{
    return layerTileAt(map, "collision", p);
}

bool Helper::IsSpikeTile(const engine::TMXTiledMap* map, const Vec2& p)
{
    return layerTileAt(map, "spike", p);
}

bool Helper::IsSlowTile(const engine::TMXTiledMap* map, const Vec2& p)
{
    return layerTileAt(map, "time", p);
}

bool Helper::CheckCollision(const engine::TMXTiledMap* map, const Vec2& p, const Diamond& offsets)
{
    return CheckCollision(RoomProbe(map), p, offsets);
}

bool Helper::CheckCollision(const RoomProbe& room, const Vec2& p, const Diamond& offsets)
{
    // Stops at the first corner on a wall; spikes play no part here.
    for (const Vec2& offset : offsets)
        if (room.wallAt(p + offset)) return true;
    return false;
}

Vec2 Helper::ClearDirection(const Vec2& v, int direction)
{
    // v = a (256, -128) + b (-256, -128)
    const float a = (v.x / 256.f - v.y / 128.f) * 0.5f;
    const float b = (-v.x / 256.f - v.y / 128.f) * 0.5f;
    // The kept part is the movement along one cell edge. For v = (256, 0), a is 0.5 and b is -0.5:
    // directions 0 and 2 give (128, -64), 1 and 3 give (128, 64), and the two add up to v again.
    switch (direction)
    {
    case 0:
    case 2:
        return Vec2(256, -128) * a;
    case 1:
    case 3:
        return Vec2(-256, -128) * b;
    default:
        return v;
    }
}

Vec2 Helper::ResolveCollision(const engine::TMXTiledMap* map, const Vec2& from, const Vec2& to,
                              const Diamond& offsets, uint8_t& blockedSides, float speed, bool spikesBlock)
{
    return ResolveCollision(RoomProbe(map), from, to, offsets, blockedSides, speed, spikesBlock);
}

Vec2 Helper::ResolveCollision(const RoomProbe& room, const Vec2& from, const Vec2& to, const Diamond& offsets,
                              uint8_t& blockedSides, float speed, bool spikesBlock)
{
    // The result is a movement, not a position. The number of blocked corners at the probe point
    // decides it: none lets m through, one or two may cut it down to a slide, three or more stop
    // it.
    Vec2 m = to - from;

    // A fast mover probes one speed-length ahead rather than at its far target, so it
    // cannot tunnel through a wall thinner than its step.
    Vec2 probe = to;
    if (speed != 0)
    {
        const Vec2 extent(offsets[2].x - offsets[0].x, offsets[3].y - offsets[1].y);
        // Compares squared lengths: the probe is pulled in once the step exceeds about 0.71 of the
        // diamond's diagonal. For a diamond 150 wide and 75 high that is a step longer than about
        // 118.6. A speed of 0 keeps the probe at the target.
        if (m.lengthSquared() > 0.5f * extent.lengthSquared())
        {
            const float length = m.length();
            const Vec2 direction = length > 0 ? m / length : Vec2(1, 0);
            // Only the probe point moves; m keeps its full length.
            probe = from + direction * speed;
        }
    }

    const engine::TMXLayer* walls = room.walls();
    // A null layer never blocks in tileAt, so spikes drop out of the test below without a branch
    // of their own.
    const engine::TMXLayer* spikes = spikesBlock ? room.spikes() : nullptr;
    bool blocked[4];
    for (int i = 0; i < 4; ++i)
    {
        const RoomProbe::Cell cell = room.cellAt(probe + offsets[i]);
        blocked[i] = RoomProbe::tileAt(walls, cell) || RoomProbe::tileAt(spikes, cell);
    }

    // k ends up as the last blocked corner, which identifies the corner only when n is 1.
    int n = 0, k = -1;
    for (int i = 0; i < 4; ++i)
        if (blocked[i])
        {
            ++n;
            k = i;
        }

    // The bits in blockedSides are left as the caller passed them, as they are when a single
    // corner finds no edge to slide along.
    if (n >= 3) return {};
    if (n == 0)
    {
        // Open floor, the common case: the edge loop below would only clear the bits.
        blockedSides &= static_cast<uint8_t>(~0x0fu);
        return m;
    }

    if (n == 1)
    {
        // A single corner touches a wall: slide along the cell edge it crossed.
        const RoomProbe::Cell a = room.cellAt(from + offsets[k]);
        const RoomProbe::Cell b = room.cellAt(probe + offsets[k]);
        // Comparing the corner's cell before and after shows which edge it crossed. From (3, 5) to
        // (3, 4) the row falls, so it went out to the upper right: the part of m along the columns
        // is kept and bit 4 is set. The other three cases mirror this, and bits of other sides
        // keep their earlier values.
        if (a.column == b.column && a.row != b.row)
        {
            if (a.row > b.row)
            {
                m = ClearDirection(m, 2);
                blockedSides |= 4;
            }
            else
            {
                m = ClearDirection(m, 0);
                blockedSides |= 1;
            }
            return m;
        }
        if (a.row == b.row && a.column != b.column)
        {
            if (a.column > b.column)
            {
                m = ClearDirection(m, 3);
                blockedSides |= 8;
            }
            else
            {
                m = ClearDirection(m, 1);
                blockedSides |= 2;
            }
            return m;
        }
        // Either both column and row changed, a move through a cell's corner, or neither did and
        // the corner was blocked already. No single edge can be named, so the mover stays put.
        return {};
    }

    // Two corners: an edge whose two probes are both blocked is a wall to slide
    // along; two opposite corners block nothing.
    for (int e = 0; e < 4; ++e)
    {
        const uint8_t bit = static_cast<uint8_t>(1u << e);
        // Edge e joins corners e and e + 1, with the top joined back to the left. If left and
        // bottom are blocked, only e = 0 matches: m keeps its part along (256, -128), bit 1 is set
        // and the other three are cleared. Opposite corners match no edge, so m passes whole.
        if (blocked[e] && blocked[(e + 1) % 4])
        {
            m = ClearDirection(m, e);
            blockedSides |= bit;
        }
        else
        {
            blockedSides &= static_cast<uint8_t>(~bit);
        }
    }
    return m;
}

std::string Helper::GetMapObjectAttribute(const engine::ValueMap& object, const std::string& key)
{
    const engine::Value& value = engine::valueAt(object, key);
    return value.isNull() ? std::string() : value.asString();
}

Vec2 Helper::GetIsoGridPos(const engine::ValueMap& object, const engine::TMXTiledMap* map)
{
    if (!map) return {};
    const int x = attributeInt(object, "x"), y = attributeInt(object, "y");
    const int width = attributeInt(object, "width");
    const int tw = static_cast<int>(map->getTileSize().width),
              th = static_cast<int>(map->getTileSize().height);
    if (th <= 0) return {};
    const int H = static_cast<int>(map->getMapSize().height);
    // Both coordinates are divided by the tile height, as isometric map objects measure x and y in
    // units of that height.
    const float fx = static_cast<float>(x) / th, fy = static_cast<float>(y) / th;
    const float halfW = static_cast<float>(tw / 2), halfH = static_cast<float>(th / 2);
    // With 256x128 tiles and 10 rows, an object at x = 256, y = 128 of width 0 gives (0, 640) + 2
    // (128, -64) + 1 (128, 64) = (384, 576). The object's width then shifts the point to the
    // right.
    return Vec2(0, th * H * 0.5f) + Vec2(halfW, -halfH) * fx + Vec2(halfW, halfH) * fy +
           Vec2(static_cast<float>(width), 0);
}

Vec2 Helper::GetRandomPositionInMapObject(const engine::ValueMap& object, const engine::TMXTiledMap* map)
{
    Vec2 p = GetIsoGridPos(object, map);
    const int wr = attributeInt(object, "width") - 50;
    const int hr = attributeInt(object, "height") - 50;
    // Also keeps the remainders below from dividing by zero; an object of 50 or less in width or
    // height yields its plain position.
    if (wr <= 0 || hr <= 0) return p;
    // GetIsoGridPos added the full width, so 50 of it remains. Width 250 and height 150 give wr =
    // 200 and hr = 100; draws of 10 and 20 then add (10, 5) and (20, -10).
    p.x -= static_cast<float>(wr);
    const long alongRow = lrand48() % hr;
    const long alongColumn = lrand48() % wr;
    return p + Vec2(1, 0.5f) * static_cast<float>(alongRow) +
           Vec2(1, -0.5f) * static_cast<float>(alongColumn);
}

float Helper::RandFloat()
{
    // 2^31 - 1 times 2^-31 rounds to 1.0f in single precision; keep the range half-open.
    const float r = static_cast<float>(static_cast<double>(lrand48()) * (1.0 / 2147483648.0));
    // Caps the result at the largest float below 1.
    return std::min(r, std::nextafter(1.0f, 0.0f));
}
