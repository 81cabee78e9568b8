#include "game/world/IsoHelper.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using engine::Vec2;

namespace
{

const std::string kFixtures = std::string(TARVOLIN_TEST_FIXTURES) + "/world/";

// walls.tmx is 8 x 8 tiles of 256 x 128: a lone wall at (2, 2), a wall row along row 6,
// a diagonal pair at (5, 1) and (6, 0), a spike at (1, 4) and a slow floor at (0, 4).
class IsoGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        walls = engine::TMXTiledMap::create(kFixtures + "walls.tmx");
        bare = engine::TMXTiledMap::create(kFixtures + "bare.tmx");
        ASSERT_TRUE(walls && bare);
    }
    void TearDown() override
    {
        walls = nullptr;
        bare = nullptr;
        engine::AutoreleasePool::get().clear();
    }

    // A point at fractional grid coordinates (column, row): the map's top corner is
    // (1024, 1024), one column adds (128, -64), one row (-128, -64).
    static Vec2 at(float c, float r) { return Vec2(1024, 1024) + Vec2(128, -64) * c + Vec2(-128, -64) * r; }

    engine::RefPtr<engine::TMXTiledMap> walls, bare;
};

// Left, bottom, right, top: a quarter-and-a-bit of a cell each way in grid terms.
const Helper::Diamond kProbe{Vec2(-80, 0), Vec2(0, -40), Vec2(80, 0), Vec2(0, 40)};

Helper::Diamond diamondAt(const Vec2& centre)
{
    Helper::Diamond d = kProbe;
    for (Vec2& p : d)
        p += centre;
    return d;
}

} // namespace

TEST_F(IsoGrid, GridIndexAndTileCentreAgreeOnEveryCell)
{
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
        {
            const Vec2 centre = Helper::GridIndexToPos(Vec2(c, r), walls.get());
            EXPECT_EQ(centre, at(c + 0.5f, r + 0.5f)) << c << "," << r;
            EXPECT_EQ(Helper::GetGridIndex(centre, walls.get()), Vec2(c, r));
        }
}

TEST_F(IsoGrid, OutsideTheMapIsAWall)
{
    // Just inside and just past the last column and the last row.
    EXPECT_EQ(Helper::GetGridIndex(at(7.99f, 3.5f), walls.get()), Vec2(7, 3));
    EXPECT_EQ(Helper::GetGridIndex(at(8.01f, 3.5f), walls.get()), Vec2(-1, -1));
    EXPECT_EQ(Helper::GetGridIndex(at(3.5f, 8.01f), walls.get()), Vec2(-1, -1));
    EXPECT_EQ(Helper::GetGridIndex(at(-0.01f, 3.5f), walls.get()), Vec2(-1, -1));
    EXPECT_FALSE(Helper::IsCollisionTile(walls.get(), at(7.5f, 3.5f)));
    EXPECT_TRUE(Helper::IsCollisionTile(walls.get(), at(8.01f, 3.5f)));
    EXPECT_TRUE(Helper::IsCollisionTile(walls.get(), at(3.5f, -0.01f)));
    EXPECT_TRUE(Helper::IsCollisionTile(walls->getLayer("collision"), Vec2(-1, -1)));
    EXPECT_EQ(Helper::GetGridIndex(Vec2(std::nanf(""), 100), walls.get()), Vec2(-1, -1));
    EXPECT_EQ(Helper::GetGridIndex(Vec2(1e30f, -1e30f), walls.get()), Vec2(-1, -1));
    EXPECT_FALSE(Helper::IsCollisionTile(static_cast<const engine::TMXLayer*>(nullptr), Vec2(-1, -1)));
}

TEST_F(IsoGrid, EachLayerMarksOnlyItsOwnCells)
{
    EXPECT_TRUE(Helper::IsCollisionTile(walls.get(), at(2.5f, 2.5f)));
    EXPECT_FALSE(Helper::IsCollisionTile(walls.get(), at(1.5f, 4.5f)));
    EXPECT_TRUE(Helper::IsSpikeTile(walls.get(), at(1.5f, 4.5f)));
    EXPECT_FALSE(Helper::IsSpikeTile(walls.get(), at(0.5f, 4.5f)));
    EXPECT_TRUE(Helper::IsSlowTile(walls.get(), at(0.5f, 4.5f)));
    EXPECT_FALSE(Helper::IsSlowTile(walls.get(), at(2.5f, 2.5f)));
}

TEST_F(IsoGrid, AMapWithoutALayerHasNoSuchTiles)
{
    for (const Vec2& p : {at(2.5f, 2.5f), at(1.5f, 4.5f), at(0.5f, 4.5f), at(9, 9), at(-1, -1)})
    {
        EXPECT_FALSE(Helper::IsCollisionTile(bare.get(), p));
        EXPECT_FALSE(Helper::IsSpikeTile(bare.get(), p));
        EXPECT_FALSE(Helper::IsSlowTile(bare.get(), p));
        EXPECT_FALSE(Helper::IsCollisionTile(static_cast<const engine::TMXTiledMap*>(nullptr), p));
    }
    EXPECT_FALSE(Helper::CheckCollision(bare.get(), at(9, 9), kProbe));
}

TEST_F(IsoGrid, CheckCollisionTestsEveryCorner)
{
    // Only the top corner reaches the lone wall.
    EXPECT_TRUE(Helper::CheckCollision(walls.get(), at(3.2f, 3.2f), kProbe));
    EXPECT_FALSE(Helper::CheckCollision(walls.get(), at(3.4f, 3.4f), kProbe));
}

TEST(IsoCollision, DiamondsTouchingAlongAnEdgeCollide)
{
    const Helper::Diamond a = diamondAt(Vec2(0, 0));
    // b's upper-left edge lies on a's lower-right edge.
    EXPECT_TRUE(Helper::IsoCollisionChecker(a, diamondAt(Vec2(80, -40))));
    EXPECT_TRUE(Helper::IsoCollisionChecker(diamondAt(Vec2(80, -40)), a));
    EXPECT_FALSE(Helper::IsoCollisionChecker(a, diamondAt(Vec2(82, -41))));
    // Corner to corner, left and right, is an iso-box corner contact.
    EXPECT_TRUE(Helper::IsoCollisionChecker(a, diamondAt(Vec2(160, 0))));
    EXPECT_FALSE(Helper::IsoCollisionChecker(a, diamondAt(Vec2(162, 0))));
    // Points: the corners count, a hair outside does not.
    for (const Vec2& corner : a)
        EXPECT_TRUE(Helper::IsoCollisionChecker(corner, a));
    EXPECT_TRUE(Helper::IsoCollisionChecker(Vec2(0, 0), a));
    EXPECT_FALSE(Helper::IsoCollisionChecker(Vec2(0, 41), a));
    EXPECT_FALSE(Helper::IsoCollisionChecker(Vec2(81, 0), a));
}

TEST(IsoCollision, ClearDirectionKeepsOneIsometricComponent)
{
    const Vec2 column(256, -128), row(-256, -128);
    const Vec2 v = column * 0.5f + row * 0.25f;
    for (int d : {0, 2})
        EXPECT_EQ(Helper::ClearDirection(v, d), column * 0.5f);
    for (int d : {1, 3})
        EXPECT_EQ(Helper::ClearDirection(v, d), row * 0.25f);
    EXPECT_EQ(Helper::ClearDirection(v, 4), v);
    EXPECT_EQ(Helper::ClearDirection(v, -1), v);
}

TEST_F(IsoGrid, ResolveCollisionSlidesStopsOrPasses)
{
    struct Case
    {
        const char* what;
        Vec2 from, to;
        uint8_t sidesBefore;
        Vec2 expected;
        uint8_t sidesAfter;
    };
    const Vec2 column(128, -64); // one cell along the column axis
    const Case cases[] = {
        {"free floor: the whole move, edge bits cleared", at(4, 3), at(4.2f, 3.1f), 0xF,
         at(4.2f, 3.1f) - at(4, 3), 0},
        // The top corner alone enters the lone wall from the row below it: slide along
        // the column, upper-right side blocked; other bits stay.
        {"one corner crosses a row", at(3.2f, 3.5f), at(3.3f, 3.2f), 0x1, column * 0.1f, 0x5},
        {"one corner in the same cell", at(3.1f, 3.1f), at(3.15f, 3.05f), 0x2, Vec2(), 0x2},
        {"one corner crosses a column and a row", at(3.4f, 3.4f), at(3.2f, 3.2f), 0, Vec2(), 0},
        // Left and bottom corners on the wall row: slide along it, lower-left side blocked.
        {"an edge on a wall", at(4, 5.5f), at(4.2f, 5.8f), 0x8, column * 0.2f, 0x1},
        // Left corner on (5, 1), right corner on (6, 0): opposite corners block nothing.
        {"opposite corners", at(5.9f, 1.1f), at(6, 1), 0xF, at(6, 1) - at(5.9f, 1.1f), 0},
        {"three or more corners", at(4, 6.4f), at(4.1f, 6.5f), 0x6, Vec2(), 0x6},
        {"outside the map", at(-2, -2), at(-2.1f, -2), 0x3, Vec2(), 0x3},
    };
    for (const Case& c : cases)
    {
        uint8_t sides = c.sidesBefore;
        const Vec2 m = Helper::ResolveCollision(walls.get(), c.from, c.to, kProbe, sides, 0, false);
        EXPECT_NEAR(m.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(m.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_EQ(sides, c.sidesAfter) << c.what;
    }
}

TEST_F(IsoGrid, ResolveCollisionSpikesBlockOnlyWhenAsked)
{
    // The bottom corner steps onto the spike at (1, 4).
    const Vec2 from = at(1.2f, 3.2f), to = at(1.3f, 3.8f);
    uint8_t sides = 0;
    EXPECT_EQ(Helper::ResolveCollision(walls.get(), from, to, kProbe, sides, 0, false), to - from);
    const Vec2 slide = Helper::ResolveCollision(walls.get(), from, to, kProbe, sides, 0, true);
    EXPECT_NEAR(slide.x, 12.8f, 1e-3f); // a tenth of a column: the row part is gone
    EXPECT_NEAR(slide.y, -6.4f, 1e-3f);
    EXPECT_EQ(sides, 1);
}

TEST_F(IsoGrid, AFastMoverProbesOneSpeedAhead)
{
    // The far target lies in the wall row; probing 10 points ahead finds floor, and the
    // wanted movement itself is returned unchanged.
    const Vec2 from = at(4, 4.5f), to = at(4, 6.5f);
    uint8_t sides = 0;
    EXPECT_EQ(Helper::ResolveCollision(walls.get(), from, to, kProbe, sides, 10, false), to - from);
    sides = 0;
    EXPECT_EQ(Helper::ResolveCollision(walls.get(), from, to, kProbe, sides, 0, false), Vec2());
}

TEST_F(IsoGrid, MapObjectPositions)
{
    const engine::ValueVector& areas = walls->getObjectGroup("Areas")->getObjects();
    const engine::ValueMap& big = areas[0].asValueMap();
    const engine::ValueMap& thin = areas[1].asValueMap();
    const engine::ValueMap& flat = areas[2].asValueMap();
    EXPECT_EQ(Helper::GetMapObjectAttribute(big, "name"), "big");
    EXPECT_EQ(Helper::GetMapObjectAttribute(big, "nothing"), "");

    // A square object stands at the centre of its cells: "big" covers (1..2, 1..2).
    EXPECT_EQ(Helper::GetIsoGridPos(big, walls.get()), at(2, 2));

    // Objects 50 points wide or high (or less) always give their base position.
    srand48(7);
    for (const engine::ValueMap* small : {&thin, &flat})
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(Helper::GetRandomPositionInMapObject(*small, walls.get()),
                      Helper::GetIsoGridPos(*small, walls.get()));

    // Random points of a larger object stay inside its cells.
    for (int i = 0; i < 500; ++i)
    {
        const Vec2 cell =
            Helper::GetGridIndex(Helper::GetRandomPositionInMapObject(big, walls.get()), walls.get());
        EXPECT_TRUE(cell.x >= 1 && cell.x <= 2 && cell.y >= 1 && cell.y <= 2) << cell.x << "," << cell.y;
    }
}

TEST(IsoRandom, RandFloatStaysInTheHalfOpenRange)
{
    srand48(3);
    for (int i = 0; i < 10000; ++i)
    {
        const float f = Helper::RandFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

// The probe that path previews use must answer exactly as the map functions do, bit for
// bit (seeded runs are compared pixel for pixel), with tiles of a power-of-two size and
// without, at cell edges, at -0, far away and for points that are not numbers.
TEST_F(IsoGrid, ARoomProbeAnswersAsTheMapFunctionsDo)
{
    engine::RefPtr<engine::TMXTiledMap> odd = engine::TMXTiledMap::create(kFixtures + "walls_odd_tiles.tmx");
    ASSERT_TRUE(odd);
    std::vector<Vec2> points{Vec2(1024, 1024),       Vec2(-0.0f, 1024),      Vec2(1024, -0.0f),
                             Vec2(std::nanf(""), 0), Vec2(0, std::nanf("")), Vec2(1e30f, -1e30f),
                             Vec2(-1e30f, 1e30f),    Vec2(INFINITY, 0),      Vec2(3e9f, 3e9f),
                             Vec2(-3e9f, 0)};
    for (int i = -40; i <= 2100; i += 7)
        for (int j = -40; j <= 1100; j += 5)
            points.emplace_back(static_cast<float>(i) + 0.37f * static_cast<float>(j % 3),
                                static_cast<float>(j));
    for (float c = -0.5f; c <= 8.5f; c += 0.25f)
        for (float r = -0.5f; r <= 8.5f; r += 0.25f)
            points.push_back(at(c, r));
    for (const engine::TMXTiledMap* map :
         {walls.get(), odd.get(), static_cast<engine::TMXTiledMap*>(nullptr)})
    {
        const Helper::RoomProbe room(map);
        for (const Vec2& p : points)
        {
            const Vec2 expected = Helper::GetGridIndex(p, map), got = room.cellOf(p);
            ASSERT_EQ(std::signbit(expected.x), std::signbit(got.x)) << p.x << "," << p.y;
            ASSERT_EQ(std::signbit(expected.y), std::signbit(got.y)) << p.x << "," << p.y;
            ASSERT_EQ(expected, got) << p.x << "," << p.y;
            ASSERT_EQ(Helper::IsCollisionTile(map, p), room.wallAt(p)) << p.x << "," << p.y;
            ASSERT_EQ(Helper::IsSpikeTile(map, p), room.spikeAt(p)) << p.x << "," << p.y;
        }
        for (const Vec2& from : {at(1.5f, 2.5f), at(4.5f, 5.9f), at(6.2f, 0.8f)})
            for (const Vec2& to : {at(2.5f, 2.5f), at(4.5f, 6.6f), at(5.5f, 1.2f), at(9, 9)})
                for (bool spikes : {false, true})
                {
                    uint8_t a = 3, b = 3;
                    EXPECT_EQ(Helper::ResolveCollision(map, from, to, kProbe, a, 25, spikes),
                              Helper::ResolveCollision(room, from, to, kProbe, b, 25, spikes));
                    EXPECT_EQ(a, b);
                }
    }
}
