/*
 * Checks how a walking game object turns positions, targets and elapsed time into movement, a
 * collision shape, a stop at a wall and the hurt flash. A subclass replaces the two animation
 * hooks with counters, so the tests can see when the base class asks for an animation. The tests
 * call Move or update themselves with chosen time steps. The walls test loads a map into the
 * TileMapManager singleton, which is destroyed afterwards so that the next test starts without
 * walls.
 */
#include "game/support/LogCapture.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

using engine::Vec2;

namespace
{

const std::string kFixtures = std::string(TARVOLIN_TEST_FIXTURES) + "/world/";

// Counts the hooks the walking code calls.
class WalkingObject : public GameObject
{
public:
    static WalkingObject* create() { return engine::createAutoreleased<WalkingObject>("no_such_armature"); }
    void ResetAnimation() override { ++resets; }
    void ResetMoveAnimation(const Vec2& direction) override { lastDirection = direction, ++moveAnimations; }
    void setObjOffsetForTest(const Vec2& offset) { SetObjOffset(offset); }
    int resets = 0, moveAnimations = 0;
    Vec2 lastDirection;
};

class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { object = WalkingObject::create(); }
    // The manager is destroyed while the layer it was given is still held. The pool is cleared
    // last, because an autoreleased object keeps a reference there after its RefPtr lets go.
    void TearDown() override
    {
        object = nullptr;
        TileMapManager::Destroy();
        layer = nullptr;
        engine::AutoreleasePool::get().clear();
    }
    // Puts walls.tmx (see test_iso_grid.cpp) under the walkers.
    void loadWalls()
    {
        layer = engine::Layer::create();
        TileMapManager::GetInstance()->InitSingle(layer.get(), kFixtures + "walls.tmx", false);
        ASSERT_NE(TileMapManager::GetCurrentTileMapIfAny(), nullptr);
    }
    // Turns a column and a row into a map point. For at(4, 4) the x parts, +512 and -512, cancel
    // and y loses 256 twice, which gives (1024, 512).
    static Vec2 at(float c, float r) { return Vec2(1024, 1024) + Vec2(128, -64) * c + Vec2(-128, -64) * r; }

    LogCapture log; // the test armature does not exist, and the manager finds no level list
    engine::RefPtr<WalkingObject> object;
    engine::RefPtr<engine::Layer> layer;
};

} // namespace

TEST_F(GameObjectTest, GamePositionIsNodePositionPlusOffset)
{
    object->setObjOffsetForTest(Vec2(75, 30));
    object->SetGamePos(Vec2(500, 400));
    EXPECT_EQ(object->getPosition(), Vec2(425, 370));
    EXPECT_EQ(object->GetGamePos(), Vec2(500, 400));
    EXPECT_EQ(object->ConvertTouchToTargetPos(Vec2(100, 100)), Vec2(25, 70));
    EXPECT_EQ(object->ConvertTargetToTouchPos(Vec2(25, 70)), Vec2(100, 100));

    // The direction is measured from the game position, 600 - 500 = 100, not from the node at 425.
    // The second argument decides whether the move animation is asked for.
    object->MoveTo(Vec2(600, 400), true);
    EXPECT_TRUE(object->GetIsMoving());
    EXPECT_EQ(object->GetMoveTarget(), Vec2(600, 400));
    EXPECT_EQ(object->moveAnimations, 1);
    EXPECT_EQ(object->lastDirection, Vec2(100, 0));
    object->MoveTo(Vec2(700, 400), false);
    EXPECT_EQ(object->moveAnimations, 1);
}

TEST_F(GameObjectTest, CollisionDataFollowsTheNodePosition)
{
    object->setPosition(Vec2(10, 20));
    // Read before the second move, so that a diamond kept from the first position would show up
    // below: every x must grow by 100.
    EXPECT_EQ(object->GetCollisionData()[0], Vec2(56.5f, 50));
    object->setPosition(Vec2(110, 20));
    const Helper::Diamond& d = object->GetCollisionData();
    EXPECT_EQ(d[0], Vec2(156.5f, 50));
    EXPECT_EQ(d[1], Vec2(236.5f, 10));
    EXPECT_EQ(d[2], Vec2(316.5f, 50));
    EXPECT_EQ(d[3], Vec2(236.5f, 90));
}

TEST_F(GameObjectTest, WalksAtItsSpeedAndReachesACloseTargetExactlyInOneFrame)
{
    // Without a room there are no walls.
    object->setPosition(Vec2(0, 0));
    object->MoveTo(Vec2(1000, 0), false);
    object->Move(0.1f); // 250 x 0.1
    EXPECT_NEAR(object->getPositionX(), 25, 1e-4f);
    object->setMSModifier(2);
    object->Move(0.1f);
    EXPECT_NEAR(object->getPositionX(), 75, 1e-4f);
    EXPECT_TRUE(object->GetIsMoving());
    EXPECT_EQ(object->resets, 0);

    // From (75, 0) the target is about 5.8 away, while a step is 250 x 2 x 0.1 = 50. The walker
    // must land on the target instead of passing it, and the walk ends with one reset.
    object->MoveTo(Vec2(80, 3), false); // within one step of 50
    object->Move(0.1f);
    EXPECT_EQ(object->getPosition(), Vec2(80, 3));
    EXPECT_FALSE(object->GetIsMoving());
    EXPECT_EQ(object->resets, 1);
}

TEST_F(GameObjectTest, ATargetInsideAWallLeavesTheWalkerAtTheWallStillWalking)
{
    loadWalls();
    // The default diamond's centre is 126.5 right of and 30 above the node position.
    const Vec2 centre(126.5f, 30);
    object->setPosition(at(4, 4) - centre);
    object->MoveTo(at(4, 6.5f) - centre, false); // in the middle of the wall row
    // 200 frames at 250 a second cover about 833, and the target is about 358 away, so it is the
    // wall that keeps the walker from arriving.
    for (int i = 0; i < 200; ++i)
        object->Move(1 / 60.f);
    EXPECT_TRUE(object->GetIsMoving());
    EXPECT_EQ(object->resets, 0);
    const Vec2 stopped = object->GetCollisionData()[1];
    EXPECT_FALSE(Helper::IsCollisionTile(TileMapManager::GetCurrentTileMapIfAny(), stopped));
    EXPECT_GT(Helper::GetGridIndex(stopped, TileMapManager::GetCurrentTileMapIfAny()).y, 4);
}

TEST_F(GameObjectTest, HurtFlashRunsDownThenIdleObjectsResetTheirAnimation)
{
    object->SetTookDamage(5);
    float t = 0;
    // The bound lies halfway between 4.9 and 5.0, so rounding in the sum cannot change the number
    // of passes, which is 50. The update after the loop ends the flash.
    while (t < 4.95f)
    {
        object->update(0.1f);
        t += 0.1f;
        EXPECT_EQ(object->getColor().r, 255);
    }
    EXPECT_EQ(object->resets, 0);
    EXPECT_GT(object->GetTookDamage(), 0);
    object->update(0.1f);
    EXPECT_LE(object->GetTookDamage(), 0);
    EXPECT_EQ(object->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(object->resets, 1);
    // Only once: an idle object keeps its animation on later frames.
    object->update(0.1f);
    EXPECT_EQ(object->resets, 1);

    // A walking one keeps walking.
    object->MoveTo(Vec2(1000, 0), false);
    object->TakeDamage();
    EXPECT_FLOAT_EQ(object->GetTookDamage(), 1.0f);
    for (int i = 0; i < 11; ++i)
        object->update(0.1f);
    EXPECT_EQ(object->resets, 1);
    EXPECT_EQ(object->getColor(), engine::Color3B::WHITE);
}

TEST_F(GameObjectTest, HurtFlashFlickersBetweenWhiteAndRed)
{
    object->SetTookDamage(1);
    bool sawRed = false, sawWhite = false;
    // 59 frames stop one short of the full second, so the colour is read while the flash still
    // runs. Green tells the two colours apart.
    for (int i = 0; i < 59; ++i)
    {
        object->update(1 / 60.f);
        (object->getColor().g == 64 ? sawRed : sawWhite) = true;
        EXPECT_TRUE(object->getColor().g == 64 || object->getColor().g == 255);
    }
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawWhite);
}
