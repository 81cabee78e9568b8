#include "game/world/RoomRoute.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;

namespace
{

// route.tmx is 8 x 8 tiles of 256 x 128: a wall along row 3 with a gap at column 7,
// and spikes along row 5 with the gap at columns 6 and 7.
class RoomRouteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        map = engine::TMXTiledMap::create(std::string(TARVOLIN_TEST_FIXTURES) + "/world/route.tmx");
        ASSERT_TRUE(map);
    }
    void TearDown() override
    {
        map = nullptr;
        engine::AutoreleasePool::get().clear();
    }
    // The middle of cell (column, row).
    static Vec2 at(float c, float r)
    {
        return Vec2(1024, 1024) + Vec2(128, -64) * (c + 0.5f) + Vec2(-128, -64) * (r + 0.5f);
    }

    engine::RefPtr<engine::TMXTiledMap> map;
};

TEST_F(RoomRouteTest, GoesRoundWallsAndSpikesToTheTappedPoint)
{
    const Helper::RoomProbe room(map.get());
    struct Case
    {
        const char* what;
        Vec2 from, to;
        bool straight;
    } cases[] = {
        {"open floor: straight", at(1, 1), at(5, 1), true},
        {"through the wall's gap", at(1, 1), at(1, 4), false},
        {"round the spikes", at(1, 4), at(1, 6), false},
        {"from the far side, through both gaps", at(1, 7), at(1, 1), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> route = RoomRoute::find(room, c.from, c.to);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route.back(), c.to);
        EXPECT_EQ(route.size() == 1, c.straight);
        Vec2 here = c.from;
        for (const Vec2& next : route)
        {
            EXPECT_TRUE(RoomRoute::isClear(room, here, next, false)) << "a leg crosses a wall or spikes";
            here = next;
        }
    }
}

// A goal on spikes is reached, stepping onto them only for the last leg; with no map
// or no way round, the hero walks straight as before.
TEST_F(RoomRouteTest, SpikesOnlyForAGoalOnThemAndStraightWithoutAWay)
{
    const Helper::RoomProbe room(map.get());
    const std::vector<Vec2> toSpikes = RoomRoute::find(room, at(1, 1), at(2, 5));
    ASSERT_FALSE(toSpikes.empty());
    EXPECT_EQ(toSpikes.back(), at(2, 5));
    Vec2 here = at(1, 1);
    for (size_t i = 0; i + 1 < toSpikes.size(); ++i)
    {
        EXPECT_TRUE(RoomRoute::isClear(room, here, toSpikes[i], false));
        here = toSpikes[i];
    }

    const Helper::RoomProbe none(nullptr);
    EXPECT_EQ(RoomRoute::find(none, at(1, 1), at(1, 6)), std::vector<Vec2>{at(1, 6)});
    const Vec2 wall = at(3, 3);
    EXPECT_EQ(RoomRoute::find(room, at(1, 1), wall), std::vector<Vec2>{wall})
        << "a wall is walked at as before";
}

} // namespace
