// room/test_room.tmx: one isometric room that uses every layer and object group the
// game reads, for the room viewer and the tests.
#include "Art.h"

#include "core/DungeonTileset.h"

using namespace assetgen;
using namespace assetgen::dungeon;

namespace
{

constexpr int kSize = 18;     // square: the game's map-object positions assume W == H
constexpr double kCell = 128; // Tiled's isometric object units: one tile height per cell

// In a TMX layer 0 means an empty cell, so tile ids are shifted by one. The 1 has to stay equal to
// the tileset's firstGid in testRoom.
uint32_t gid(Tile t)
{
    return 1 + static_cast<uint32_t>(t);
}

// Object placed at the centre of cell (col, row).
TmxObject& at(TmxObjectGroup& g, const std::string& name, double col, double row)
{
    // Half a cell is added to reach the centre: cell (3, 3) lands at 448, 448. Whole numbers
    // passed straight to add would give a cell's corner instead.
    return g.add(name, (col + 0.5) * kCell, (row + 0.5) * kCell);
}

} // namespace

TmxMap testRoom()
{
    TmxMap map;
    map.width = map.height = kSize;
    map.tileWidth = 256;
    map.tileHeight = 128;
    TmxTilesetRef ts;
    ts.firstGid = 1;
    ts.source = "tiles/dungeon_crypt.tsx";
    map.tilesets.push_back(ts);
    map.properties.push_back({"palette", "crypt", ""});

    // These references are filled further down, after the later layers have been added, so layer()
    // must hand out references that survive further calls.
    TmxTileLayer& floor = map.layer("floor");
    TmxTileLayer& time = map.layer("time");
    TmxTileLayer& spike = map.layer("spike");
    TmxTileLayer& decor = map.layer("decor");
    TmxTileLayer& walls = map.layer("walls");
    TmxTileLayer& collision = map.layer("collision");
    collision.visible = false;
    // Both encodings the loader reads.
    time.encoding = spike.encoding = collision.encoding = TmxEncoding::Base64Zlib;

    const Tile floors[3] = {FloorA, FloorB, FloorC};
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            // Mixes the three floors by a fixed formula, so each run writes the same room. Cell
            // (4, 3) gives 28 + 9 + 2 = 39, and 39 % 3 = 0 picks FloorA.
            floor.set(c, r, gid(floors[(c * 7 + r * 3 + (c * r) % 5) % 3]));
            bool back = r == 0 || c == 0;
            bool front = r == kSize - 1 || c == kSize - 1;
            if (back || front)
            {
                // Front is tested first, so corners that belong to both sides get the low wall,
                // and the near edges do not hide the room. On the back edges a column plus row of
                // 2, 7 or 12 gives a torch, and 3 or 10 gives bricks.
                Tile w = front ? WallLow
                               : ((c + r) % 5 == 2   ? WallTorch
                                  : (c + r) % 7 == 3 ? WallBrick
                                                     : Wall);
                walls.set(c, r, gid(w));
                collision.set(c, r, gid(Collision));
            }
        }
    // Replaces floor tiles set above, so it has to follow that loop. The rug is centred on cell
    // (8, 8), where the start point is placed.
    for (int r = 7; r <= 9; ++r)
        for (int c = 7; c <= 9; ++c)
            floor.set(c, r, gid(FloorRug));
    // Slow floor in the upper right, spikes in the lower left.
    for (int r = 3; r <= 5; ++r)
        for (int c = 11; c <= 13; ++c)
            time.set(c, r, gid((c + r) % 2 ? Slow : SlowB));
    for (int r = 11; r <= 12; ++r)
        for (int c = 3; c <= 5; ++c)
            spike.set(c, r, gid(c == 4 && r == 12 ? SpikeBones : Spike));
    // Pillars and standing decorations block like walls.
    const std::pair<Pt, Tile> solid[] = {{{5, 5}, Pillar},   {{12, 12}, Pillar}, {{1, 8}, Candles},
                                         {{8, 1}, Pumpkins}, {{14, 1}, Grave},   {{1, 14}, Candles}};
    // Each entry goes into both layers: the walls layer shows it and the collision layer blocks
    // it. Setting only one would give either a prop to walk through or an unseen obstacle.
    for (const auto& [p, t] : solid)
    {
        walls.set(static_cast<int>(p.x), static_cast<int>(p.y), gid(t));
        collision.set(static_cast<int>(p.x), static_cast<int>(p.y), gid(Collision));
    }
    const std::pair<Pt, Tile> flat[] = {{{3, 7}, DecorBones},   {{10, 14}, DecorBones},
                                        {{14, 9}, DecorCracks}, {{6, 15}, DecorCracks},
                                        {{1, 1}, DecorCobweb},  {{9, 4}, DecorCracks}};
    // Flat decorations get no collision tile, so they do not block.
    for (const auto& [p, t] : flat)
        decor.set(static_cast<int>(p.x), static_cast<int>(p.y), gid(t));

    TmxObjectGroup& teleporter = map.group("Teleporter");
    at(teleporter, "spawn", 3, 3);
    at(teleporter, "spawn", 14, 14);
    at(teleporter, "spawn", 3, 15);
    at(teleporter, "spawn", 15, 8);

    TmxObjectGroup& info = map.group("Level info");
    at(info, "info", 1, 1).prop("Objective", "escape").prop("Type", "portal");

    at(map.group("Exit"), "portal", 14, 4);
    at(map.group("StartPoint"), "SpawnPt", 8, 8);

    // Areas use add directly, with a corner and a size instead of a cell centre. This one starts
    // at 768, 1216 and measures 384 x 256, that is three cells by two.
    map.group("Sweets").add("sweets", 6 * kCell, 9.5 * kCell, 3 * kCell, 2 * kCell).prop("count", 12);
    at(map.group("Health"), "health", 10, 11).prop("rate", 100);
    at(map.group("Chest"), "chest", 15, 15).prop("rate", 100).prop("type", 0);

    TmxObjectGroup& enemy = map.group("Enemy");
    // The value of types must match the number of numbered type and count pairs that follow, here
    // two.
    enemy.add("ghosts", 9 * kCell, 2 * kCell, 4 * kCell, 3 * kCell)
        .prop("types", 2)
        .prop("type1", "ghost1")
        .prop("count1", 2)
        .prop("type2", "pumpkin1")
        .prop("count2", 1);
    enemy.add("flyers", 10 * kCell, 12 * kCell, 3 * kCell, 3 * kCell)
        .prop("types", 2)
        .prop("type1", "wisp1")
        .prop("count1", 1)
        .prop("type2", "skullcopter1")
        .prop("count2", 1);
    return map;
}

bool writeTestRoom(const std::string& outRoot, std::string& error)
{
    if (!writeTextFile(outRoot + "/room/test_room.tmx", writeTmx(testRoom()), error)) return false;
    std::printf("room/test_room.tmx: %dx%d\n", kSize, kSize);
    return true;
}
