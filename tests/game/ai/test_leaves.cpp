/*
 * Ticks single behaviour leaves against a real monster and hero and checks their effect on the
 * world rather than only their answers. Sensing leaves are judged by the status they return,
 * movement leaves by the monster's move target or position, and GainBuff by the monster's buff
 * list. Shooting leaves take projectiles from the floor's pools, so ShootingTest sets those up
 * through GameManager and counts the fireballs in flight. A leaf that has finished is restarted by
 * setting it back to Invalid, and shooting is timed by moving the clock by hand.
 */
#include "AITestSupport.h"

#include "game/ai/ChasePlayer.h"
#include "game/ai/GainBuff.h"
#include "game/ai/IfHitPlayer.h"
#include "game/ai/IfJustEnteredRange.h"
#include "game/ai/RunAwayFromPlayer.h"
#include "game/ai/SensePlayerAround.h"
#include "game/ai/ShootAt.h"
#include "game/ai/ShootAtPlayer.h"
#include "game/ai/TeleportTowardsPlayer.h"
#include "game/ai/WanderAround.h"
#include "game/entities/VFXProjectile.h"
#include "game/monsters/Wisp.h"
#include "game/run/FloorPools.h"
#include "game/world/IsoHelper.h"

#include "engine/scene/Layer.h"

#include <cmath>
#include <cstdlib>

using engine::Vec2;
using S = BTNode::eStatus;

namespace
{

void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

using LeafTest = AIWorld;

TEST_F(LeafTest, SensePlayerAroundIsStrictlyInsideTheRadius)
{
    struct Case
    {
        Vec2 heroOffset;
        S expected;
    };
    // The offsets on the diagonal show that true distance counts: (60, 80) is exactly 100 away and
    // fails, while (60, 79) is about 99.2 away and succeeds. A hero on the same spot counts as
    // inside.
    const Case cases[] = {
        {{99.99f, 0}, S::Success}, {{100, 0}, S::Failure}, {{0, -100}, S::Failure},
        {{60, 79}, S::Success},    {{60, 80}, S::Failure}, {{0, 0}, S::Success},
    };
    auto* sense = SensePlayerAround::create(100);
    for (const Case& c : cases)
    {
        place(Vec2(1000, 1000), Vec2(1000, 1000) + c.heroOffset);
        EXPECT_EQ(tick(sense), c.expected) << c.heroOffset.x << "," << c.heroOffset.y;
        EXPECT_EQ(sense->getStatus(), c.expected);
    }
}

TEST_F(LeafTest, IfHitPlayerNeedsTheFeetInsideTheHeroAndNoDash)
{
    auto* bump = IfHitPlayer::create();
    const Helper::Diamond& shape = hero->GetCollisionData();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the middle of the hero's
    // diamond.
    const Vec2 centre = (shape[0] + shape[2]) * 0.5f;
    monster->SetGamePos(centre);
    EXPECT_EQ(tick(bump), S::Success);

    hero->SetIsAttacking(true); // mid-slash: the monster is the one being hit
    EXPECT_EQ(tick(bump), S::Failure);
    // Cleared again so that the last failure can come only from the distance.
    hero->SetIsAttacking(false);

    monster->SetGamePos(centre + Vec2(500, 0));
    EXPECT_EQ(tick(bump), S::Failure);
}

TEST_F(LeafTest, ChaseAndFleeWalkTowardAndAwayFromTheHero)
{
    auto* chase = ChasePlayer::create();
    auto* flee = RunAwayFromPlayer::create();
    place(Vec2(1000, 1000), Vec2(1300, 900));

    EXPECT_EQ(tick(chase), S::Running);
    EXPECT_TRUE(monster->GetIsMoving());
    expectNear(monster->GetMoveTarget(), Vec2(1300, 900));

    EXPECT_EQ(tick(flee), S::Running);
    // The flee target mirrors the hero through the monster: the hero is at (+300, -100) from it,
    // so it heads for (-300, +100), which is (700, 1100).
    expectNear(monster->GetMoveTarget(), Vec2(700, 1100));

    place(Vec2(1000, 1000), Vec2(1000, 1000)); // standing on the hero: walks to where it is
    tick(flee);
    expectNear(monster->GetMoveTarget(), Vec2(1000, 1000));

    chase->setStatus(S::Success); // movement leaves act only while Running
    place(Vec2(1000, 1000), Vec2(200, 200));
    EXPECT_EQ(chase->Update(ctx.get()), S::Success);
    // The target is still the one left by flee. A chase that had acted would have set it to (200,
    // 200).
    expectNear(monster->GetMoveTarget(), Vec2(1000, 1000));
}

TEST_F(LeafTest, TeleportTowardsPlayerJumpsAtMostItsDistanceOncePerInitialisation)
{
    struct Case
    {
        float heroDistance;
        Vec2 landsAt;
    };
    // The jump is the smaller of 100 and the distance to the hero, so at 40 the monster lands on
    // the hero without overshooting, and at 0 it stays where it is.
    const Case cases[] = {{40, {1040, 1000}}, {300, {1100, 1000}}, {0, {1000, 1000}}};
    for (const Case& c : cases)
    {
        auto* teleport = TeleportTowardsPlayer::create(100);
        place(Vec2(1000, 1000), Vec2(1000 + c.heroDistance, 1000));
        EXPECT_EQ(tick(teleport), S::Success);
        expectNear(monster->GetGamePos(), c.landsAt);

        tick(teleport); // done until something restarts it
        expectNear(monster->GetGamePos(), c.landsAt);

        teleport->setStatus(S::Invalid);
        tick(teleport);
        // Only this case still has ground to cover after the first jump, with 200 left, so the
        // restart moves it another full 100. In the other two the monster already stands on the
        // hero.
        if (c.heroDistance == 300) expectNear(monster->GetGamePos(), Vec2(1200, 1000));
    }
}

TEST_F(LeafTest, WanderAroundPicksAPointOnItsCircleAndKeepsItWhileWalking)
{
    srand48(11);
    auto* wander = WanderAround::create(150);
    const Vec2 home(1000, 1000);
    monster->SetGamePos(home);
    EXPECT_EQ(tick(wander), S::Running);
    // Home is the position the monster had at the first tick.
    expectNear(wander->getHome(), home);
    ASSERT_TRUE(monster->GetIsMoving());
    const Vec2 target = monster->GetMoveTarget();
    EXPECT_NEAR((target - home).length(), 150.0f, 0.01f);

    for (int i = 0; i < 3; ++i)
        tick(wander); // still walking, nothing in the way
    EXPECT_EQ(monster->GetMoveTarget(), target);

    monster->Move(100); // arrives: idle again, so the next tick picks anew
    ASSERT_FALSE(monster->GetIsMoving());
    tick(wander);
    EXPECT_TRUE(monster->GetIsMoving());
    // The distance is measured from home and not from where the monster now stands, which is
    // itself 150 away. New targets therefore stay on the same circle and the monster does not
    // drift off.
    EXPECT_NEAR((monster->GetMoveTarget() - home).length(), 150.0f, 0.01f);
}

TEST_F(LeafTest, IfJustEnteredRangeSucceedsOnlyOnEachEntry)
{
    auto* entered = IfJustEnteredRange::create(100);
    struct Step
    {
        float heroDistance;
        S expected;
    };
    // Only the step from outside to inside succeeds: 300 to 50 does, staying at 50 or moving to 80
    // does not, and the hero has to leave (300) before 20 counts as a new entry.
    const Step steps[] = {{300, S::Failure}, {50, S::Success}, {50, S::Failure}, {80, S::Failure},
                          {300, S::Failure}, {20, S::Success}, {20, S::Failure}};
    int n = 0;
    for (const Step& s : steps)
    {
        place(Vec2(1000, 1000), Vec2(1000 + s.heroDistance, 1000));
        EXPECT_EQ(tick(entered), s.expected) << "step " << n++;
    }
    // Being inside is remembered across a restart.
    entered->setStatus(S::Invalid);
    EXPECT_EQ(tick(entered), S::Failure);
}

TEST_F(LeafTest, SensingLeavesDrawTheirRadiusInDebugMode)
{
    // Taken as a baseline, so the test does not depend on how many children the monster already
    // has. In debug mode each of the two leaves adds one.
    const size_t before = monster->getChildrenCount();
    tick(SensePlayerAround::create(100));
    EXPECT_EQ(monster->getChildrenCount(), before);

    ctx->setDebug(true);
    tick(SensePlayerAround::create(100));
    tick(IfJustEnteredRange::create(50));
    EXPECT_EQ(monster->getChildrenCount(), before + 2);
}

TEST_F(LeafTest, GainBuffGivesItsBuffOncePerInitialisation)
{
    monster->setMSModifier(0.5f);
    auto* buff = GainBuff::create("movespeed", 1.4f, 2.0f);
    EXPECT_EQ(tick(buff), S::Success);
    EXPECT_EQ(tick(buff), S::Success);
    ASSERT_EQ(monster->getBuffs().size(), 1u);
    // The buff's value replaces the 0.5 set above; the two are not multiplied to 0.7.
    EXPECT_FLOAT_EQ(monster->getMSModifier(), 1.4f);
    EXPECT_FLOAT_EQ(monster->getBuffs()[0]->getRemainingDuration(), 2.0f);

    buff->setStatus(S::Invalid);
    tick(buff);
    // The restart adds a second buff beside the first instead of refreshing it.
    EXPECT_EQ(monster->getBuffs().size(), 2u);
}

// Shooting needs the floor's fireball pools.
class ShootingTest : public AIWorld
{
protected:
    // The pools are built on the layer after the base world exists, and TearDown undoes this in
    // reverse: pools first, then the layer, then the world.
    void SetUp() override
    {
        AIWorld::SetUp();
        layer = engine::Layer::create();
        GameManager::GetInstance()->Init(layer.get());
    }
    void TearDown() override
    {
        GameManager::GetInstance()->CleanUp();
        layer = nullptr;
        AIWorld::TearDown();
    }
    // Lists the velocity of each projectile in flight, so the size of the result is the number of
    // shots. The tests tick only the leaf, so fired projectiles stay in flight and the count adds
    // up.
    static std::vector<Vec2> flying(const std::vector<engine::RefPtr<VFXProjectile>>& pool)
    {
        std::vector<Vec2> velocities;
        for (const auto& p : pool)
            if (p->GetIsFlying()) velocities.push_back(p->GetVelocity());
        return velocities;
    }
    std::vector<Vec2> wispShots()
    {
        return flying(GameManager::GetInstance()->GetPools().GetWispFireballs());
    }
    std::vector<Vec2> skullShots()
    {
        return flying(GameManager::GetInstance()->GetPools().GetSkullFireballs());
    }

    engine::RefPtr<engine::Layer> layer;
};

TEST_F(ShootingTest, ShotsComeACooldownApartAndTheFirstACooldownAfterCreation)
{
    monster->setMonsterType(11);
    monster->setCooldown(1.5f);
    monster->setProjectileSpeed(2);
    monster->setDMG(3);
    place(Vec2(1000, 1000), Vec2(1300, 1400));
    auto* shooter = ShootAtPlayer::create(); // the timer starts here

    clock.advanceMilliseconds(1500);
    tick(shooter);
    EXPECT_TRUE(skullShots().empty()); // exactly one cooldown is not yet past it
    clock.advanceMilliseconds(1);
    tick(shooter);
    ASSERT_EQ(skullShots().size(), 1u);
    // The hero is at (300, 400) from the monster, a distance of 500, which gives the direction
    // (0.6, 0.8). Projectile speed 2 scales a base of 250, so the velocity is (300, 400).
    expectNear(skullShots()[0], Vec2(0.6f, 0.8f) * 2 * 250); // aimed from the feet at the hero
    EXPECT_FLOAT_EQ(GameManager::GetInstance()->GetPools().GetSkullFireballs()[0]->GetDamage(), 3.0f);

    for (int i = 0; i < 15; ++i) // 1.5 s of 0.1 s frames: the shot is not due yet
    {
        clock.advanceMilliseconds(100);
        tick(shooter);
    }
    EXPECT_EQ(skullShots().size(), 1u);
    clock.advanceMilliseconds(1);
    tick(shooter);
    EXPECT_EQ(skullShots().size(), 2u);

    // Ten seconds cover six cooldowns of 1.5 s, but missed shots are not made up for: one tick
    // fires at most one.
    clock.advanceSeconds(10); // a paused game: the wall clock ran on, one shot is due at once
    tick(shooter);
    EXPECT_EQ(skullShots().size(), 3u);
}

TEST_F(ShootingTest, AnEmptyPoolSkipsTheShotAndTheNextTickTriesAgain)
{
    monster->setMonsterType(11);
    monster->setCooldown(1.0f);
    auto& pool = GameManager::GetInstance()->GetPools().GetSkullFireballs();
    // Every fireball is put in flight by hand, so the leaf finds none free when its shot comes
    // due.
    for (const auto& p : pool)
        p->Fire(Vec2(0, 0), Vec2(1, 0), 1.0f, 1.0f);
    auto* shooter = ShootAtPlayer::create();
    clock.advanceMilliseconds(1100);
    tick(shooter);
    EXPECT_EQ(skullShots().size(), pool.size());

    pool[5]->ResetProjectile();
    // The clock has not moved since the failed attempt, so this shot proves that a miss does not
    // restart the cooldown.
    tick(shooter); // no further wait: the missed shot is still due
    EXPECT_EQ(skullShots().size(), pool.size());
    EXPECT_TRUE(pool[5]->GetIsFlying());
}

TEST_F(ShootingTest, ShootAtFiresAlongItsDiagonalAndARandomCornerIsDrawnOnce)
{
    struct Case
    {
        const char* target;
        Vec2 aim;
        bool alternate, front;
    };
    // The corners aim along 2:1 diagonals, front is set for the two that point down, and alternate
    // for tr and bl. "player" aims straight up because the hero stands 600 above the wisp, and a
    // name that is none of these, such as "up", falls back to (1, 0).
    const Case cases[] = {
        {"tr", {2, 1}, true, false},  {"br", {2, -1}, false, true},     {"tl", {-2, 1}, false, false},
        {"bl", {-2, -1}, true, true}, {"player", {0, 1}, false, false}, {"up", {1, 0}, false, false},
    };
    engine::RefPtr<Wisp> wisp = Wisp::create("");
    wisp->setMonsterType(6);
    wisp->setCooldown(0.5f);
    wisp->setProjectileSpeed(1);
    // The context gets an agent for the wisp, so the leaf acts on it and not on the fixture's
    // monster. The agent's own tree is an empty sequence, as the test ticks the leaf directly.
    agent = AIAgent::create(wisp.get(), BTSequenceNode::create());
    ctx->SetAgent(agent.get());
    wisp->SetGamePos(Vec2(1000, 1000));
    hero->SetGamePos(Vec2(1000, 1600));

    for (const Case& c : cases)
    {
        // Takes the previous case's fireball out of flight, so exactly one shot is expected each
        // time.
        GameManager::GetInstance()->GetPools().ResetFloor();
        auto* shooter = ShootAt::create(c.target);
        // The first tick already turns the wisp, before any shot is due; the flags are checked
        // ahead of moving the clock.
        tick(shooter);
        EXPECT_EQ(wisp->GetAlternate(), c.alternate) << c.target;
        EXPECT_EQ(wisp->GetFront(), c.front) << c.target;
        clock.advanceMilliseconds(501);
        tick(shooter);
        ASSERT_EQ(wispShots().size(), 1u) << c.target;
        expectNear(wispShots()[0], c.aim.getNormalized() * 250);
    }

    srand48(3);
    auto* random = ShootAt::create("random");
    tick(random);
    // The corner is read after a tick, when "random" has been replaced by the one drawn.
    const std::string corner = random->getTarget();
    ASSERT_TRUE(corner == "tl" || corner == "tr" || corner == "bl" || corner == "br") << corner;
    GameManager::GetInstance()->GetPools().ResetFloor();
    for (int shot = 0; shot < 6; ++shot)
    {
        random->setStatus(S::Invalid); // re-initialised, as under a restarting decorator
        tick(random);
        clock.advanceMilliseconds(501);
        tick(random);
    }
    EXPECT_EQ(random->getTarget(), corner);
    const std::vector<Vec2> shots = wispShots();
    // Each round moves the clock one cooldown plus 1 ms, so it fires once. Equal velocities show
    // that no restart drew a new corner.
    ASSERT_EQ(shots.size(), 6u);
    for (const Vec2& v : shots)
        expectNear(v, shots[0]);
}

} // namespace

// A hero who lands from a dash has a moment before the next shot: a wisp beside a wall
// no longer answers every missed dash at once.
TEST_F(ShootingTest, ShootAtHoldsFireForAMomentAfterTheHeroLands)
{
    engine::RefPtr<Wisp> wisp = Wisp::create("");
    wisp->setMonsterType(6);
    wisp->setCooldown(0.5f);
    wisp->setProjectileSpeed(1);
    agent = AIAgent::create(wisp.get(), BTSequenceNode::create());
    ctx->SetAgent(agent.get());
    wisp->SetGamePos(Vec2(1000, 1000));
    hero->SetGamePos(Vec2(1000, 1600));
    auto* shooter = ShootAt::create("player");
    // The grace is longer than the 0.5 s cooldown, so the cooldown alone cannot explain the wait
    // checked below.
    shooter->SetLandingGrace(0.8f);
    tick(shooter);

    hero->SetIsAttacking(true);
    clock.advanceMilliseconds(400);
    // The only tick during the dash, 400 ms in, so the leaf sees the hero attacking before it sees
    // the landing.
    tick(shooter);
    hero->SetIsAttacking(false); // lands with the shot long due
    clock.advanceMilliseconds(200);
    tick(shooter); // the landing is seen here
    clock.advanceMilliseconds(799);
    tick(shooter);
    EXPECT_TRUE(wispShots().empty()) << "still within the grace";
    // The grace runs from the tick that noticed the landing, at 600 ms. At 1399 ms 799 have passed
    // and the wisp holds fire; at 1401 it is 801, past the 800, and it shoots.
    clock.advanceMilliseconds(2);
    tick(shooter);
    EXPECT_EQ(wispShots().size(), 1u);
}
