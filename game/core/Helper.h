#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine
{
class TMXLayer;
class TMXTiledMap;
} // namespace engine

// Static helpers shared across the game. Each topic lives in its own source file
// (HelperCore.cpp, HelperIso.cpp, ...); this header only groups the declarations.
class Helper
{
public:
    Helper() = delete;

    // --- Data files and text (HelperCore.cpp) ---

    // Reads a JSON file through the engine's file utilities and parses it into
    // `document`. A missing or malformed file logs one line naming the file and the
    // error and leaves `document` an empty object, so look-ups read as defaults.
    static bool parseJSON(rapidjson::Document& document, const std::string& path);

    // Splits `text` at every `delimiter`; each piece loses its trailing " \n\r\t".
    // Empty pieces between two delimiters stay; a trailing delimiter adds no empty
    // piece; empty text adds nothing. Pieces are appended to `out`.
    static void split(const std::string& text, char delimiter, std::vector<std::string>& out);
    static std::vector<std::string> split(const std::string& text, char delimiter);

    // Reads a text table: one "ID<TAB>text" entry a line, "\n" in the text becomes a
    // line feed and a later line with the same id wins. A missing file reads as empty
    // (one log line).
    static std::map<std::string, std::string> parseTSV(const std::string& path);
    // The same, from text already in memory; `nameForErrors` names it in the log.
    static std::map<std::string, std::string> parseTSVText(const std::string& text,
                                                           const std::string& nameForErrors);

    // --- Start-up (HelperCore.cpp) ---

    // The one-time preload: every picture atlas into the sprite-frame cache, every
    // armature into the armature cache, the cut-scene screens' frames and armatures;
    // then the texture cache is reported to the log and dropped.
    static void InitAllArmatures();

    // --- Isometric grid and collision (HelperIso.cpp) ---
    // Positions are in the map node's space (points, y up). A probe diamond is four
    // points in the order left, bottom, right, top corner.
    using Diamond = std::array<engine::Vec2, 4>;

    // (0.25x - 0.5y, -0.25x - 0.5y): the edges of a 2:1 diamond become axis-parallel.
    static engine::Vec2 ConvertPointToIso(const engine::Vec2& p);
    // Inclusive tests on the iso boxes spanned from corner 3 (top) to corner 1 (bottom).
    static bool IsoCollisionChecker(const engine::Vec2& p, const Diamond& diamond);
    static bool IsoCollisionChecker(const Diamond& a, const Diamond& b);

    // (column, row) of the tile under p, or (-1, -1) outside the map (or without a map).
    static engine::Vec2 GetGridIndex(const engine::Vec2& p, const engine::TMXTiledMap* map);
    // Centre of a tile.
    static engine::Vec2 GridIndexToPos(const engine::Vec2& index, const engine::TMXTiledMap* map);

    // No layer: false. A negative index (outside the map): true. Else: a tile is there.
    static bool IsCollisionTile(const engine::TMXLayer* layer, const engine::Vec2& index);
    // Walls ("collision"), spike floors ("spike") and slow floors ("time"); a map
    // without the layer has none.
    static bool IsCollisionTile(const engine::TMXTiledMap* map, const engine::Vec2& p);
    static bool IsSpikeTile(const engine::TMXTiledMap* map, const engine::Vec2& p);
    static bool IsSlowTile(const engine::TMXTiledMap* map, const engine::Vec2& p);
    // Any of p + offsets[0..3] on a wall.
    static bool CheckCollision(const engine::TMXTiledMap* map, const engine::Vec2& p, const Diamond& offsets);

    // Writes v = a(256, -128) + b(-256, -128); directions 0 and 2 keep a, 1 and 3 keep b.
    static engine::Vec2 ClearDirection(const engine::Vec2& v, int direction);
    // The movement an object at `from` wanting `to` may make this step, sliding along
    // walls. `blockedSides` (bits 1, 2, 4, 8: lower-left, lower-right, upper-right,
    // upper-left edge) is the caller's, read and written here.
    static engine::Vec2 ResolveCollision(const engine::TMXTiledMap* map, const engine::Vec2& from,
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
        // As GetGridIndex, bit for bit. Inline: previews call it millions of times.
        [[gnu::always_inline]] engine::Vec2 cellOf(const engine::Vec2& p) const
        {
            if (!mValid) return {-1, -1};
            const engine::Vec2 d = p - mOrigin;
            // Inverse of d = c (tw/2, -th/2) + r (-tw/2, -th/2).
            const float u = mInverseW > 0 ? d.x * mInverseW : d.x / mTileW;
            const float v = mInverseH > 0 ? d.y * mInverseH : d.y / mTileH;
            const float x = u - v, y = -u - v;
            // GetGridIndex's floor and bounds, cheaper: below 0 (or not a number, or far
            // out) is outside anyway, and there a whole-number cast is the floor (with
            // the sign of a -0).
            constexpr float kFar = 1073741824.0f;
            if (!(x >= 0 && x < kFar && y >= 0 && y < kFar)) return {-1, -1};
            const float c = std::copysign(static_cast<float>(static_cast<int32_t>(x)), x);
            const float r = std::copysign(static_cast<float>(static_cast<int32_t>(y)), y);
            if (!(c < mW && r < mH)) return {-1, -1};
            return {c, r};
        }
        // As IsCollisionTile(map, p) and IsSpikeTile(map, p).
        bool wallAt(const engine::Vec2& p) const { return IsCollisionTile(mWalls, cellOf(p)); }
        bool spikeAt(const engine::Vec2& p) const { return IsCollisionTile(mSpikes, cellOf(p)); }

    private:
        const engine::TMXTiledMap* mMap = nullptr;
        const engine::TMXLayer* mWalls = nullptr;
        const engine::TMXLayer* mSpikes = nullptr;
        bool mValid = false;
        float mW = 0, mH = 0, mTileW = 0, mTileH = 0;
        float mInverseW = 0, mInverseH = 0; // set when the tile sizes are powers of two
        engine::Vec2 mOrigin;
    };
    static engine::Vec2 ResolveCollision(const RoomProbe& room, const engine::Vec2& from, const engine::Vec2& to,
                                         const Diamond& offsets, uint8_t& blockedSides, float speed,
                                         bool spikesBlock);
    static bool CheckCollision(const RoomProbe& room, const engine::Vec2& p, const Diamond& offsets);

    // Map objects are dictionaries of text attributes (the tile-map loader's objects).
    static std::string GetMapObjectAttribute(const engine::ValueMap& object, const std::string& key);
    static engine::Vec2 GetIsoGridPos(const engine::ValueMap& object, const engine::TMXTiledMap* map);
    static engine::Vec2 GetRandomPositionInMapObject(const engine::ValueMap& object,
                                                     const engine::TMXTiledMap* map);

    // Uniform in [0, 1) from lrand48().
    static float RandFloat();

    // --- Run progress (HelperRun.cpp) ---
    // Gems to continue after the run's n-th death: 1 (n <= 1), 2, 4, then 8 (n >= 4).
    static int GetGemCost(int deaths);

    // --- Monster names (HelperMonsters.cpp) ---
    // Type number (0 to 16) of a monster type name ("ghost1", "wisp2", ...), or -1.
    static int ConvertMonsterNameToEnum(const char* name);
    // Name of a type number, or "" for any other number.
    static std::string ConvertMonsterEnumToName(int type);
};
