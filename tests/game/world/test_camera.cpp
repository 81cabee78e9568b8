// The run's camera: the hero at the centre of the screen, the offset
// gliding to a new value in ten frames (or snapping when the change is small), and
// the shake of a hit.
#include "game/support/TestFloor.h"

#include <cmath>
#include <cstdlib>

namespace
{
using engine::Vec2;

class Camera : public TestFloor
{
protected:
    // Frames until the offset stands on its target (at most `limit`).
    int glide(const Vec2& to, int limit = 100)
    {
        game()->GetCamera().SetOffset(to);
        for (int frame = 1; frame <= limit; ++frame)
        {
            game()->GetCamera().ComputeOffset();
            if (game()->GetCamera().GetOffset() == to) return frame;
        }
        return -1;
    }
    // One camera step as a play scene takes it.
    void step(bool fixed = false, const Vec2& point = Vec2())
    {
        game()->GetCamera().Update(layer.get(), kFrame, game()->getPause(), fixed, point,
                                   game()->GetPlayer());
    }
    Vec2 centre() const
    {
        const engine::Size visible = engine::Director::get().getVisibleSize();
        return Vec2(visible.width, visible.height) * 0.5f + engine::Director::get().getVisibleOrigin();
    }
};
} // namespace

TEST_F(Camera, OffsetGlidesInTenEqualStepsOrSnapsWhenTheChangeIsSmall)
{
    struct Case
    {
        Vec2 from, to;
        int frames;
    };
    const Case cases[] = {
        {{0, 0}, {200, 0}, 10},                          // the inventory opening
        {{200, 0}, {0, 0}, 10},                          // and closing
        {{0, 0}, {120, -160}, 10},                       // 200 points on a slant
        {{0, 0}, {30, 0}, 1},                            // 900 square points: within the snap distance
        {{0, 0}, {0, -31}, 1},     {{0, 0}, {0, 32}, 2}, // 1024 square points: one step first
    };
    for (const Case& c : cases)
    {
        glide(c.from);
        ASSERT_EQ(game()->GetCamera().GetOffset(), c.from);
        EXPECT_EQ(glide(c.to), c.frames) << c.to.x << "," << c.to.y;
    }

    // The steps are a tenth of the whole jump each.
    glide({0, 0});
    game()->GetCamera().SetOffset({200, 0});
    for (int frame = 1; frame <= 9; ++frame)
    {
        game()->GetCamera().ComputeOffset();
        EXPECT_NEAR(game()->GetCamera().GetOffset().x, 20.0f * static_cast<float>(frame), 1e-3f) << frame;
    }
}

TEST_F(Camera, ATargetChangedMidwayIsReachedFromWhereTheOffsetStands)
{
    game()->GetCamera().SetOffset({400, 0});
    for (int i = 0; i < 3; ++i)
        game()->GetCamera().ComputeOffset();
    ASSERT_NEAR(game()->GetCamera().GetOffset().x, 120, 1e-3f);
    // Back the other way: the travel starts again from 120, never overshoots and ends.
    EXPECT_GT(glide({0, 0}), 0);
    EXPECT_EQ(game()->GetCamera().GetOffset(), Vec2(0, 0));
}

TEST_F(Camera, TheHeroStaysAtTheCentreMovedByTheOffset)
{
    hero->SetGamePos({1500, 700});
    step();
    EXPECT_EQ(layer->convertToWorldSpace(hero->GetGamePos()), centre());

    game()->GetCamera().SetOffset({200, 0});
    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_EQ(layer->convertToWorldSpace(hero->GetGamePos()), centre() + Vec2(200, 0));

    // The home hub's fixed view: the layer stands at the point, moved by the offset.
    step(true, Vec2(-50, 30));
    EXPECT_EQ(layer->getPosition(), Vec2(150, 30));
}

TEST_F(Camera, AShakeMovesTheViewOneWayUntilItsTimeRunsOut)
{
    hero->SetGamePos({1000, 1000});
    step();
    const Vec2 still = layer->getPosition();

    srand48(11);
    game()->GetCamera().Shake(0.5f, 25);
    int up = 0, down = 0, last = 0;
    float worst = 0;
    for (int frame = 1; frame <= 60; ++frame)
    {
        step();
        const Vec2 d = layer->getPosition() - still;
        EXPECT_EQ(d.x, 0);
        if (d.y == 0) continue;
        last = frame;
        // The layer moves against the shake: a shake up lowers the layer.
        up += d.y < 0;
        down += d.y > 0;
        worst = std::max(worst, std::fabs(d.y));
    }
    EXPECT_TRUE(up == 0 || down == 0) << up << " up, " << down << " down";
    EXPECT_GT(up + down, 20);
    EXPECT_LT(worst, 25);
    // Half a second: the frame on which the time runs out is already still.
    EXPECT_GE(last, 27);
    EXPECT_LE(last, 30);
}

TEST_F(Camera, APauseHoldsTheShakeAndANewHitRestartsIt)
{
    hero->SetGamePos({1000, 1000});
    step();
    const Vec2 still = layer->getPosition();
    srand48(5);

    game()->GetCamera().Shake(0.5f, 25);
    for (int i = 0; i < 18; ++i)
        step(); // 0.3 s
    game()->setPause(true);
    for (int i = 0; i < 120; ++i)
    {
        step();
        ASSERT_EQ(layer->getPosition(), still);
    }
    game()->setPause(false);

    // Hit again with 0.2 s left: half a second from now on.
    game()->GetCamera().Shake(0.5f, 25);
    int shaken = 0;
    for (int i = 0; i < 60; ++i)
    {
        step();
        if (layer->getPosition() != still) shaken = i + 1;
    }
    EXPECT_GE(shaken, 25);
    EXPECT_LE(shaken, 30);

    // No magnitude, no movement, however long it lasts.
    game()->GetCamera().Shake(0.5f, 0);
    for (int i = 0; i < 40; ++i)
    {
        step();
        EXPECT_EQ(layer->getPosition(), still);
    }
}
