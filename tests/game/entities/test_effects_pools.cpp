/*
 * Exercises the pools of a floor: slash marks, fireballs, digits and numbers, smoke, and pickups.
 * A test takes an object through the game manager, starts it, steps time by hand in fixed frames,
 * and then looks at its state and at whether the pool hands it out again. An object taken and
 * started stays busy until its effect ends or the floor is reset, so several tests use a pool up
 * on purpose to see what the caller gets then. Number layout has its own fixture, because digits
 * have no width without pictures.
 */
#include "game/support/TestFloor.h"

#include "game/entities/AnimatedItem.h"
#include "game/entities/Chest.h"
#include "game/entities/Item.h"
#include "game/entities/VFXNumber.h"
#include "game/entities/VFXNumberMgr.h"
#include "game/entities/VFXProjectile.h"
#include "game/entities/VFXSlash.h"
#include "game/entities/VFXSmoke.h"
#include "game/world/IsoHelper.h"

#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace
{

// What a monster is to its slash marks: a node that takes the damage when they land.
class Target : public engine::Node, public SlashTarget
{
public:
    // The new object is autoreleased, so a test has to hold it in a RefPtr for as long as marks
    // may still land on it.
    static Target* create() { return engine::createAutoreleased<Target>(); }
    void DealDmg() override { ++dealt; }
    int dealt = 0;
};

// A monster's hit: a mark from the pool, if one is free.
bool hitWithSlash(Target* monster)
{
    // Null means that no mark is free. The damage comes from the mark when it lands, so this hit
    // is then lost and not put off.
    VFXSlash* slash = GameManager::GetInstance()->GetSlash();
    if (!slash) return false;
    slash->PlaySlash(monster, 0);
    return true;
}

class PoolTest : public TestFloor
{
protected:
    // Advances the pools alone in steps of kFrame; the hero and the rest of the game stand still
    // meanwhile.
    void stepPools(int frames)
    {
        for (int i = 0; i < frames; ++i)
            pools().Update(kFrame);
    }
};

TEST_F(PoolTest, InitFillsEveryPoolToItsSizeAndAFloorEnteredTwiceStartsFresh)
{
    // The second pass sees the pools that CleanUp and Init rebuilt at the end of the first. Pools
    // that were added to instead of refilled would show 256 slashes, and items left on the old
    // layer would fail the parent check.
    for (int entry = 0; entry < 2; ++entry)
    {
        EXPECT_EQ(pools().GetSlashes().size(), 128u);
        EXPECT_EQ(pools().GetWispFireballs().size(), 128u);
        EXPECT_EQ(pools().GetSkullFireballs().size(), 32u);
        EXPECT_EQ(pools().GetBossFireballs().size(), 128u);
        EXPECT_EQ(pools().GetItems().size(), 256u);
        EXPECT_EQ(pools().GetHealthPickups().size(), 8u);
        EXPECT_EQ(pools().GetChests().size(), 4u);
        EXPECT_EQ(pools().GetSmokes().size(), 32u);
        EXPECT_EQ(pools().GetDeadSmokes().size(), 32u);
        EXPECT_EQ(pools().GetDigits().size(), 128u);
        EXPECT_EQ(pools().GetDigits()[0]->getLocalZOrder(), 1);
        EXPECT_EQ(pools().GetItems()[0]->getParent(), layer.get());
        game()->CleanUp();
        layer = engine::Layer::create();
        game()->Init(layer.get());
    }
}

TEST_F(PoolTest, SlashMarkLandsItsHitWhenItEndsAndAnExhaustedPoolSkipsTheHit)
{
    engine::RefPtr<Target> a = Target::create(), b = Target::create();
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE(hitWithSlash(a.get()));
    EXPECT_FALSE(hitWithSlash(b.get())) << "all 128 marks are busy";
    stepPools(12); // 0.2 s: 255 x 5 x dt a frame
    EXPECT_EQ(a->dealt, 0);
    // A step of 255 x 5 / 60 is 21.25, so 255 is reached after 12 frames and the hits fall in
    // frame 13 or 14.
    stepPools(2);
    EXPECT_EQ(a->dealt, 128);
    EXPECT_EQ(b->dealt, 0);
    EXPECT_NE(game()->GetSlash(), nullptr) << "marks are free again once they have landed";
}

TEST_F(PoolTest, SlashMarkWaitsForItsDelay)
{
    engine::RefPtr<Target> monster = Target::create();
    VFXSlash* slash = game()->GetSlash();
    slash->PlaySlash(monster.get(), 0.5f);
    // During the delay the mark counts as visible and is hidden by its opacity alone, so isVisible
    // does not tell whether it can be seen yet.
    EXPECT_TRUE(slash->isVisible());
    EXPECT_EQ(slash->getOpacity(), 0);
    EXPECT_GE(slash->GetStretchRate(), 10);
    EXPECT_LE(slash->GetStretchRate(), 12);
    stepPools(30);
    EXPECT_EQ(slash->getOpacity(), 0);
    // 46 frames in all: 30 for the half second of delay, 12 for the mark itself and a few to
    // spare.
    stepPools(16);
    EXPECT_EQ(monster->dealt, 1);
    EXPECT_FALSE(slash->isVisible());
}

TEST_F(PoolTest, GetNumberHandsOutTheLastFreeDigit)
{
    const auto& digits = pools().GetDigits();
    // Free digits are looked for from the end, so 127 comes first and 0 only once 1 to 127 are in
    // use.
    EXPECT_EQ(game()->GetNumber(), digits[127].get());
    for (size_t i = 1; i < digits.size(); ++i)
        digits[i]->SetInUse(true);
    EXPECT_EQ(game()->GetNumber(), digits[0].get());
    digits[0]->SetInUse(true);
    EXPECT_EQ(game()->GetNumber(), nullptr);
}

TEST_F(PoolTest, GetProjectileByType)
{
    // A type outside the known ones gives null, so callers have to check. Fireballs are handed out
    // from the front of their pool, unlike digits.
    EXPECT_EQ(game()->GetProjectile(5), nullptr);
    EXPECT_EQ(game()->GetProjectile(-1), nullptr);
    EXPECT_EQ(game()->GetProjectile(3), pools().GetSkullFireballs()[0].get());
    EXPECT_EQ(game()->GetProjectile(4), pools().GetBossFireballs()[0].get());
    EXPECT_EQ(game()->GetProjectile(1), pools().GetWispFireballs()[0].get());
}

TEST_F(PoolTest, ProjectilePassesADashingHeroAndHitsHimOnceTheDashEnds)
{
    hero->SetGamePos(Vec2(500, 500));
    // Read after the hero has been moved. Corners 0 and 2 face each other, so halfway between them
    // is the middle of the diamond.
    const Helper::Diamond& diamond = hero->GetCollisionData();
    const Vec2 inside = (diamond[0] + diamond[2]) * 0.5f;
    VFXProjectile* fireball = game()->GetProjectile(0);
    // With no direction the fireball stays inside the hero, so the end of the dash is the only
    // thing that changes between the two checks. Its 2.9 damage costs 2 points; rounding would
    // cost 3.
    fireball->Fire(inside, Vec2(0, 0), 2.9f);
    hero->SetIsAttacking(true);
    stepPools(3);
    EXPECT_TRUE(fireball->GetIsFlying());
    EXPECT_EQ(hero->GetCurrHP(), hero->GetMaxHP());
    hero->SetIsAttacking(false);
    stepPools(1);
    EXPECT_FALSE(fireball->GetIsFlying());
    EXPECT_EQ(hero->GetCurrHP(), hero->GetMaxHP() - 2) << "damage truncated to a whole number";
}

TEST_F(PoolTest, ProjectileStopsAtAWall)
{
    loadRoom(std::string(TARVOLIN_TEST_FIXTURES) + "/world/walls.tmx");
    // The hero is put far out of the way, so that only the wall can stop the fireball.
    hero->SetGamePos(Vec2(-5000, -5000));
    VFXProjectile* fireball = game()->GetProjectile(4);
    // From the middle of the room towards the top corner and out of the map.
    fireball->Fire(Vec2(1024, 600), Vec2(0, 1), 4, 1);
    // The limit of 600 frames, ten seconds, turns a fireball that never stops into a failed check
    // and not an endless loop.
    int frames = 0;
    while (fireball->GetIsFlying() && frames < 600)
        stepPools(1), ++frames;
    EXPECT_LT(frames, 600);
    EXPECT_FALSE(fireball->isVisible());
}

TEST_F(PoolTest, ProjectileBuiltFromAPictureDerivesItsProbes)
{
    auto* renderer = dynamic_cast<engine::NullRenderer*>(&engine::Director::get().getRenderer());
    ASSERT_NE(renderer, nullptr);
    std::vector<uint8_t> pixels(40 * 20 * 4, 255);
    engine::Texture* texture = renderer->createTextureFromRGBA(pixels.data(), 40, 20, "fireball_test");
    engine::RefPtr<VFXProjectile> p = VFXProjectile::createWithTexture(texture);
    // The probes follow from the 40 x 20 picture: the left and right ends at half its height, and
    // two points at half its width, at a quarter and three quarters of the height.
    const Helper::Diamond& o = p->GetCollisionOffsets();
    EXPECT_EQ(o[0], Vec2(0, 10));
    EXPECT_EQ(o[1], Vec2(20, 5));
    EXPECT_EQ(o[2], Vec2(40, 10));
    EXPECT_EQ(o[3], Vec2(20, 15));
    EXPECT_FALSE(p->isVisible());
}

// Digits need a width for the layout to mean anything: ten 30-point pictures.
class NumberTest : public PoolTest
{
protected:
    // The pictures have to be in the cache before the base set-up runs, because that fills the
    // pools with digits. Each picture is a 30-point strip of one 300-point page, so 7.png starts
    // at x = 210.
    void SetUp() override
    {
        auto* renderer = dynamic_cast<engine::NullRenderer*>(&engine::Director::get().getRenderer());
        ASSERT_NE(renderer, nullptr);
        std::vector<uint8_t> pixels(300 * 40 * 4, 255);
        engine::Texture* page = renderer->createTextureFromRGBA(pixels.data(), 300, 40, "digits_test");
        auto& frames = engine::Director::get().getSpriteFrameCache();
        for (int d = 0; d < 10; ++d)
            frames.addSpriteFrame(engine::SpriteFrame::create(page, engine::Rect(30.0f * d, 0, 30, 40)),
                                  std::to_string(d) + ".png");
        PoolTest::SetUp();
    }
};

TEST_F(NumberTest, DamageNumberOf105IsLaidOutRightToLeftAndRises)
{
    VFXNumberMgr* number = game()->GetNumberMgr(105);
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->GetDigits().size(), 3u);
    EXPECT_FLOAT_EQ(number->GetTotalWidth(), 90);
    const Vec2 p(1000, 500);
    number->Play(p);
    // The lowest digit comes first in the list. Digit i stands at p.x + 45 - 30 x i, which puts 5,
    // 0 and 1 at +45, +15 and -15, so the number reads 105 from left to right.
    const auto& digits = number->GetDigits();
    EXPECT_EQ(digits[0]->getPosition(), Vec2(p.x + 45, p.y)); // p.x + 1.5 w: the 5
    EXPECT_EQ(digits[1]->getPosition(), Vec2(p.x + 15, p.y)); // the 0
    EXPECT_EQ(digits[2]->getPosition(), Vec2(p.x - 15, p.y)); // the 1
    EXPECT_EQ(digits[0]->getOpacity(), 0);
    EXPECT_TRUE(number->IsActive());

    std::vector<int> phases;
    for (int frame = 0; frame < 60 && number->IsActive(); ++frame)
    {
        // Steps of 0.05 s for at most 60 frames give the number three seconds to end. The phase is
        // noted after each step, so the last entry comes from the step that ended it.
        game()->update(0.05f);
        phases.push_back(number->GetPhase());
    }
    EXPECT_FALSE(number->IsActive());
    EXPECT_EQ(phases.front(), 0);
    EXPECT_EQ(phases.back(), 3);
    EXPECT_EQ(game()->GetNumber(), pools().GetDigits()[127].get()) << "the digits are free again";
    EXPECT_EQ(pools().GetDigits()[127]->getOpacity(), 0);
}

TEST_F(NumberTest, ZeroFormsNothingAndRunningOutShowsTheLowDigits)
{
    VFXNumberMgr* zero = game()->GetNumberMgr(0);
    // Zero still gives a number object, just one without digits; null is kept for when no object
    // is free.
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->GetDigits().empty());
    EXPECT_FALSE(zero->FormNum(0));

    const auto& digits = pools().GetDigits();
    for (size_t i = 2; i < digits.size(); ++i)
        digits[i]->SetInUse(true);
    // Only digits 0 and 1 are left for four figures. They are given out from the low end, so 4321
    // shows as 21.
    VFXNumberMgr* number = game()->GetNumberMgr(4321);
    ASSERT_NE(number, nullptr);
    ASSERT_EQ(number->GetDigits().size(), 2u);
    EXPECT_TRUE(number->GetDigits()[0]->isFrameDisplayed(engine::Sprite::findSpriteFrame("1.png")));
    EXPECT_TRUE(number->GetDigits()[1]->isFrameDisplayed(engine::Sprite::findSpriteFrame("2.png")));
}

TEST_F(NumberTest, AllThirtyTwoNumbersBusyGivesNone)
{
    // These numbers need just 32 of the 128 digits, so the null below comes from the number
    // objects running out.
    for (int i = 0; i < 32; ++i)
    {
        VFXNumberMgr* number = game()->GetNumberMgr(1);
        ASSERT_NE(number, nullptr);
        number->Play(Vec2());
    }
    EXPECT_EQ(game()->GetNumberMgr(1), nullptr);
}

TEST_F(PoolTest, DigitAboveNineIsLogged)
{
    pools().GetDigits()[0]->SetNumber(10);
    EXPECT_EQ(log.countContaining("trying to set to 10"), 1u);
}

TEST_F(PoolTest, SmokeShowsAfterItsDelay)
{
    VFXSmoke* smoke = game()->GetSmoke();
    ASSERT_NE(smoke, nullptr);
    smoke->Play(Vec2(100, 200), 0.5f);
    // Smoke is taken from the moment of Play, before it can be seen; otherwise the pool could hand
    // it out a second time during the delay.
    EXPECT_FALSE(smoke->IsFree());
    EXPECT_NE(game()->GetSmoke(), smoke);
    int shownAt = 0;
    for (int frame = 1; frame <= 40 && !shownAt; ++frame)
    {
        smoke->update(kFrame);
        if (smoke->isVisible()) shownAt = frame;
    }
    // Half a second is 30 frames, but the sum of thirty rounded steps can fall just short of it,
    // which costs one more.
    EXPECT_GE(shownAt, 30);
    EXPECT_LE(shownAt, 31);
    EXPECT_EQ(smoke->getLocalZOrder(), -200);
}

TEST_F(PoolTest, FloorResetReturnsPickupsAndFireballs)
{
    Item* sweet = game()->GetSweet();
    sweet->Place(Vec2(5000, 5000));
    AnimatedItem* health = game()->GetHealth();
    health->place(Vec2(5000, 5000));
    Chest* chest = game()->GetChest();
    chest->Place(Vec2(5000, 5000));
    VFXProjectile* fireball = game()->GetProjectile(3);
    fireball->Fire(Vec2(5000, 5000), Vec2(1, 0), 1);
    // Each object must be busy first, or the checks after the reset would pass even if it did
    // nothing.
    EXPECT_FALSE(sweet->IsFree() || health->IsFree() || chest->IsFree() || fireball->IsFree());
    game()->ResetFloor();
    EXPECT_TRUE(sweet->IsFree() && health->IsFree() && chest->IsFree() && fireball->IsFree());
    EXPECT_FALSE(sweet->isVisible() || health->isVisible() || chest->isVisible() || fireball->isVisible());
}

TEST_F(PoolTest, DashPutsASmokePuffEveryFifteenPoints)
{
    hero->SetGamePos(Vec2(1000, 600));
    const float L = hero->GetMinLineLength();
    began(ringCentre());
    // The drag is measured in the hero's own shortest line length, so 40 of them make 41 points
    // with both ends counted. The third puff would be due at point 45, past the end.
    moved(ringCentre() + Vec2(L * 40, 0));
    ended(ringCentre() + Vec2(L * 40, 0));
    int puffs = 0;
    for (int frame = 0; frame < 20; ++frame)
    {
        hero->update(kFrame);
        game()->update(kFrame);
        // Counted afresh each frame, so the final value is the number of puffs still out after the
        // twentieth.
        puffs = 0;
        for (const auto& smoke : pools().GetSmokes())
            puffs += !smoke->IsFree();
    }
    EXPECT_EQ(puffs, 2); // at points 15 and 30 of 41
}

} // namespace
