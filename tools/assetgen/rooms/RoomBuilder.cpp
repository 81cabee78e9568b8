/*
 * Turns a room drawn as text into a Tiled map. buildRoom checks that the plan is square, resets
 * the map, lets writeTiles fill the tile layers, then searches the plan for one marker after
 * another to add the object groups. Plan answers the questions both halves ask: what stands in a
 * cell, whether it can be walked on, and which regions of one character form rectangles. Variation
 * in the tiles comes from a hash of the cell and the file name, so the same design gives the same
 * tiles. The first broken rule ends the build with an error.
 */
#include "RoomPlan.h"

#include "core/DungeonTileset.h"

#include <algorithm>
#include <cstring>
#include <map>

using namespace assetgen;
namespace tiles = assetgen::dungeon;

namespace rooms
{

namespace
{

constexpr int kCell = 128; // Tiled's isometric object units: one tile height per cell
constexpr uint32_t kFirstGid = 1;

// Tiled reads gid 0 as an empty cell, so tile numbers are shifted up by kFirstGid, the same value
// the tileset is registered under in buildRoom.
uint32_t gid(tiles::Tile t)
{
    return kFirstGid + static_cast<uint32_t>(t);
}

// A stable pseudo-random number per cell, so the floor varies without any state.
uint32_t cellHash(int c, int r, uint32_t salt)
{
    // The casts keep the arithmetic unsigned, where overflow wraps by definition. The shifts below
    // fold high bits down, because callers look at small remainders such as h % 3.
    uint32_t h =
        static_cast<uint32_t>(c) * 73856093u ^ static_cast<uint32_t>(r) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// FNV-1a over the bytes of the name. Reading them as unsigned char gives the same salt whether
// plain char is signed or not.
uint32_t nameSalt(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (unsigned char ch : s)
        h = (h ^ ch) * 16777619u;
    return h;
}

// Lists the blockers only, so any other character is floor: digits, markers such as T or S, and a
// mistyped letter too. A new blocking character has to be added here, and in writeTiles it becomes
// a low wall unless it gets a branch of its own.
bool isWalkable(char ch)
{
    return ch != '#' && ch != 'P' && ch != '=' && ch != ' ' && ch != 'c' && ch != 'p' && ch != 'g';
}

struct Rect
{
    int c = 0, r = 0, w = 0, h = 0;
};

class Plan
{
public:
    explicit Plan(const Layout& layout) : mLines(layout.plan), mSize(static_cast<int>(layout.plan.size())) {}
    int size() const { return mSize; }
    char at(int c, int r) const
    {
        // Outside the plan counts as solid rock, which lets callers look at neighbours without
        // checking borders. Both axes are tested against the number of lines, so each line must be
        // that long; buildRoom makes sure of it before it reads a cell.
        if (c < 0 || r < 0 || c >= mSize || r >= mSize) return ' ';
        return mLines[r][c];
    }
    bool walkable(int c, int r) const { return isWalkable(at(c, r)); }

    // Connected same-character regions, in reading order of their first cell; false
    // when one of them is not a filled rectangle.
    bool rectangles(char ch, std::vector<Rect>& out) const
    {
        // Flood fill over the four direct neighbours, so rectangles that touch along an edge merge
        // and ones that meet at a corner stay apart. ch must not be a space: at() answers a space
        // outside the plan, and seen has no entry there.
        std::vector<bool> seen(static_cast<size_t>(mSize) * mSize, false);
        for (int r = 0; r < mSize; ++r)
            for (int c = 0; c < mSize; ++c)
            {
                if (at(c, r) != ch || seen[r * mSize + c]) continue;
                std::vector<std::pair<int, int>> stack{{c, r}};
                seen[r * mSize + c] = true;
                int minC = c, maxC = c, minR = r, maxR = r, count = 0;
                while (!stack.empty())
                {
                    auto [x, y] = stack.back();
                    stack.pop_back();
                    ++count;
                    minC = std::min(minC, x), maxC = std::max(maxC, x);
                    minR = std::min(minR, y), maxR = std::max(maxR, y);
                    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (const auto& step : d)
                    {
                        const int X = x + step[0], Y = y + step[1];
                        if (at(X, Y) == ch && !seen[Y * mSize + X])
                        {
                            seen[Y * mSize + X] = true;
                            stack.push_back({X, Y});
                        }
                    }
                }
                const Rect rect{minC, minR, maxC - minC + 1, maxR - minR + 1};
                // A filled region has as many cells as its bounding box: an L of 3 cells has a 2
                // by 2 box, 4 against 3, and fails. Rectangles found earlier stay in out.
                if (rect.w * rect.h != count) return false;
                out.push_back(rect);
            }
        return true;
    }

    std::vector<std::pair<int, int>> cells(char ch) const
    {
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < mSize; ++r)
            for (int c = 0; c < mSize; ++c)
                if (at(c, r) == ch) out.push_back({c, r});
        return out;
    }

private:
    std::vector<std::string> mLines;
    int mSize;
};

TmxObject& cellObject(TmxObjectGroup& group, const std::string& name, int c, int r)
{
    return group.add(name, c * kCell, r * kCell, kCell, kCell);
}

TmxObject& areaObject(TmxObjectGroup& group, const std::string& name, const Rect& a)
{
    return group.add(name, a.c * kCell, a.r * kCell, a.w * kCell, a.h * kCell);
}

// Monsters that the game stands on their object's own position rather than at a
// random point of its area: they get one cell object each.
bool standsOnItsPoint(const std::string& monster)
{
    return monster == "wisp1" || monster == "wisp2" || monster == "wisp3" || monster == "skeletonboss";
}

void writeTiles(const Plan& plan, uint32_t salt, TmxMap& map)
{
    TmxTileLayer& floor = map.layer("floor");
    TmxTileLayer& time = map.layer("time");
    TmxTileLayer& spike = map.layer("spike");
    TmxTileLayer& decor = map.layer("decor");
    TmxTileLayer& walls = map.layer("walls");
    TmxTileLayer& collision = map.layer("collision");
    collision.visible = false;
    for (auto* layer : {&floor, &time, &spike, &decor, &walls, &collision})
        layer->encoding = TmxEncoding::Base64Zlib;

    const int n = plan.size();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            const char ch = plan.at(c, r);
            const uint32_t h = cellHash(c, r, salt);
            if (!isWalkable(ch))
            {
                collision.set(c, r, gid(tiles::Collision));
                if (ch == ' ') continue;
                if (ch == 'c' || ch == 'p' || ch == 'g')
                {
                    floor.set(c, r, gid(tiles::FloorA));
                    walls.set(c, r,
                              gid(ch == 'c'   ? tiles::Candles
                                  : ch == 'p' ? tiles::Pumpkins
                                              : tiles::Grave));
                    continue;
                }
                // Rock that touches no walkable cell is not drawn.
                bool nearFloor = false;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        nearFloor = nearFloor || plan.walkable(c + dc, r + dr);
                if (!nearFloor) continue;
                // A tall wall rises about two cells up the screen and would hide the
                // floor there, so walls with walkable cells that close behind them are low.
                bool floorBehind = false;
                // Behind means towards smaller columns and rows. In the hall plan the front wall
                // at column 5, row 11 has floor at row 10 and becomes low; the back wall at column
                // 5, row 0 has no floor behind it and stays tall.
                for (int dr = 0; dr <= 2; ++dr)
                    for (int dc = 0; dc <= 2; ++dc)
                        if (dr + dc > 0) floorBehind = floorBehind || plan.walkable(c - dc, r - dr);
                tiles::Tile wall = tiles::WallLow;
                // The test for 6 comes before the one for 3, since multiples of 6 pass both:
                // remainder 0 gives a torch, 3 gives brick, the other four plain wall. A = matches
                // neither branch and keeps WallLow.
                if (ch == 'P' && !floorBehind)
                    wall = tiles::Pillar;
                else if (ch == '#' && !floorBehind)
                    wall = h % 6 == 0 ? tiles::WallTorch : h % 3 == 0 ? tiles::WallBrick : tiles::Wall;
                walls.set(c, r, gid(wall));
                continue;
            }
            // Each walkable cell gets a floor tile, markers included. Out of 21 hash values in a
            // row, 3 give FloorC, 6 give FloorB and 12 give FloorA.
            floor.set(c, r,
                      gid(ch == 'r'    ? tiles::FloorRug
                          : h % 7 == 0 ? tiles::FloorC
                          : h % 3 == 0 ? tiles::FloorB
                                       : tiles::FloorA));
            if (ch == '^') spike.set(c, r, gid(h % 4 == 0 ? tiles::SpikeBones : tiles::Spike));
            if (ch == '~') time.set(c, r, gid(h % 3 == 0 ? tiles::SlowB : tiles::Slow));
            if (ch == 'b') decor.set(c, r, gid(tiles::DecorBones));
            if (ch == 'x') decor.set(c, r, gid(tiles::DecorCracks));
            // Cobwebs gather in corners where two back walls meet.
            if (ch == 'o' ||
                (ch == '.' && !plan.walkable(c - 1, r) && !plan.walkable(c, r - 1) && h % 3 == 0))
                decor.set(c, r, gid(tiles::DecorCobweb));
        }
}

} // namespace

bool buildRoom(const RoomDesign& design, TmxMap& map, std::string& error)
{
    auto fail = [&](const std::string& what)
    {
        error = design.file + ": " + what;
        return false;
    };
    if (!design.layout) return fail("no layout");
    const Plan plan(*design.layout);
    const int n = plan.size();
    for (const std::string& line : design.layout->plan)
        if (static_cast<int>(line.size()) != n) return fail("the plan is not square");

    // Drops whatever the caller's map held. A failure further down leaves the map half built, so
    // it is usable only when the function returns true.
    map = TmxMap();
    map.width = map.height = n;
    map.tileWidth = 256;
    map.tileHeight = 128;
    TmxTilesetRef ref;
    ref.firstGid = kFirstGid;
    ref.embedded = tiles::tileset(design.palette, "tiles/");
    map.tilesets.push_back(ref);
    map.properties.push_back({"layout", design.layout->name, ""});
    // The salt comes from the file name, not the layout, so rooms sharing one plan can differ in
    // floors and torches.
    writeTiles(plan, nameSalt(design.file), map);

    // Groups in the order a designer reads them.
    TmxObjectGroup& teleporters = map.group("Teleporter");
    int spawnNumber = 0;
    for (auto [c, r] : plan.cells('T'))
        cellObject(teleporters, "spawn" + std::to_string(++spawnNumber), c, r);

    if (!design.objective.empty())
    {
        TmxObjectGroup& info = map.group("Level info");
        TmxObject& o = info.add("objective", 0, 0, 0, 0);
        o.prop("Objective", design.objective);
        o.prop("Type", design.type);
    }
    if (design.objective == "escape")
    {
        const auto exits = plan.cells('E');
        if (exits.size() != 1) return fail("an escape room needs exactly one E");
        cellObject(map.group("Exit"), "portal", exits[0].first, exits[0].second);
    }

    std::vector<Rect> areas;
    if (!plan.rectangles('S', areas)) return fail("an S area is not a rectangle");
    if (!areas.empty())
    {
        TmxObjectGroup& sweets = map.group("Sweets");
        for (const Rect& a : areas)
            areaObject(sweets, "sweets", a).prop("count", design.sweetsPerArea);
    }
    if (const auto spots = plan.cells('H'); !spots.empty())
    {
        TmxObjectGroup& health = map.group("Health");
        for (auto [c, r] : spots)
            cellObject(health, "health", c, r).prop("rate", design.healthRate);
    }
    if (const auto spots = plan.cells('C'); !spots.empty())
    {
        TmxObjectGroup& chests = map.group("Chest");
        for (auto [c, r] : spots)
            cellObject(chests, "chest", c, r).prop("rate", design.chestRate).prop("type", design.chestTier);
    }

    // Enemy areas 1..9, each filled from its roster.
    std::vector<std::pair<Rect, const Roster*>> enemyAreas;
    for (char digit = '1'; digit <= '9'; ++digit)
    {
        std::vector<Rect> found;
        if (!plan.rectangles(digit, found)) return fail(std::string("area ") + digit + " is not a rectangle");
        if (found.empty()) continue;
        if (found.size() > 1) return fail(std::string("area ") + digit + " is split");
        const size_t index = static_cast<size_t>(digit - '1');
        // enemyAreas stores pointers, so the empty roster must outlive this loop; static keeps it
        // alive.
        static const Roster none;
        if (design.spawnAreasOnly)
            enemyAreas.push_back({found[0], &none});
        else if (index < design.rosters.size() && !design.rosters[index].empty())
            enemyAreas.push_back({found[0], &design.rosters[index]});
    }
    if (design.rosters.size() > 9) return fail("more rosters than areas");
    if (!enemyAreas.empty())
    {
        TmxObjectGroup& enemies = map.group("Enemy");
        int areaNumber = 0;
        for (const auto& [area, roster] : enemyAreas)
        {
            // Counts the areas kept, not the digits: with digits 1 and 3 filled and 2 left without
            // a roster, the objects are named area1 and area2.
            ++areaNumber;
            Roster spread; // monsters of the whole area
            int cellIndex = 0;
            for (const auto& [monster, count] : *roster)
            {
                if (!standsOnItsPoint(monster))
                {
                    spread.push_back({monster, count});
                    continue;
                }
                // cellIndex runs on across the monsters of the roster, so a second kind starts
                // where the first stopped. In a 2 by 2 area the first four take columns 0, 1, 0, 1
                // of rows 0, 0, 1, 1, and a fifth returns to the first cell.
                for (int i = 0; i < count; ++i, ++cellIndex)
                {
                    // Point monsters stand on the cells of the area in turn.
                    const int k = cellIndex % (area.w * area.h);
                    TmxObject& o = cellObject(enemies, "area" + std::to_string(areaNumber),
                                              area.c + k % area.w, area.r + k / area.w);
                    o.prop("types", 1).prop("type1", monster).prop("count1", 1);
                }
            }
            // When point monsters took the whole roster there is nothing left for an area object.
            // An empty roster, as spawnAreasOnly gives, still gets one, with types 0.
            if (spread.empty() && !roster->empty()) continue;
            TmxObject& o = areaObject(enemies, "area" + std::to_string(areaNumber), area);
            o.prop("types", static_cast<int>(spread.size()));
            for (size_t t = 0; t < spread.size(); ++t)
            {
                o.prop("type" + std::to_string(t + 1), spread[t].first);
                o.prop("count" + std::to_string(t + 1), spread[t].second);
            }
        }
    }

    // rectangles appends, so without this the sweets areas would come back as boss teleports.
    areas.clear();
    if (!plan.rectangles('B', areas)) return fail("a B area is not a rectangle");
    if (!areas.empty())
    {
        TmxObjectGroup& boss = map.group("Boss");
        for (size_t i = 0; i < areas.size(); ++i)
            areaObject(boss, "teleport" + std::to_string(i), areas[i]);
    }
    if (const auto points = plan.cells('G'); !points.empty())
    {
        TmxObjectGroup& ghosts = map.group("Ghosts");
        for (auto [c, r] : points)
            cellObject(ghosts, "ghosts", c, r);
    }

    // The home hub's fixed places.
    const std::pair<char, std::pair<const char*, const char*>> fixed[] = {
        {'@', {"StartPoint", "SpawnPt"}}, {'F', {"Campfire", "fire"}},
        {'J', {"JumpPortal", "Portal"}},  {'I', {"InfinityPortal", "Portal"}},
        {'L', {"NPC", "level up"}},       {'O', {"NPC", "options"}},
        {'K', {"NPC", "shop"}},
    };
    // The group is asked for inside the loop, so a room without these markers asks for none.
    for (const auto& [marker, place] : fixed)
        for (auto [c, r] : plan.cells(marker))
            cellObject(map.group(place.first), place.second, c, r);
    return true;
}

} // namespace rooms
