/*
 * Checks how the things lying or standing on a floor react to the hero: sweets that home in on
 * him, a health pickup, chests with loot, the circle that releases a monster, and a character with
 * a bubble. The fixture parks the hero at a known spot; a test places an object at an offset from
 * him, steps frames and reads the state back. The loot table is shared by all chests, which is why
 * teardown loads it anew.
 */
#include "game/core/JsonData.h"
#include "game/support/TestFloor.h"

#include "game/entities/AnimatedItem.h"
#include "game/entities/Chest.h"
#include "game/entities/Item.h"
#include "game/entities/MagicCircle.h"
#include "game/entities/NPC.h"

#include "engine/scene/MenuItem.h"

using engine::Vec2;

namespace
{
const std::string kFixtures = std::string(TARVOLIN_TEST_FIXTURES) + "/entities/";

class PickupTest : public TestFloor
{
protected:
    void SetUp() override
    {
        TestFloor::SetUp();
        hero->SetGamePos(Vec2(1000, 600));
    }
    void TearDown() override
    {
        // The table is static and outlives a test, so a fixture file loaded by one chest test
        // would otherwise carry over into later tests.
        Chest::ReloadLootTable(); // the shipped table again
        TestFloor::TearDown();
    }
    void stepPools(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            pools().Update(kFrame);
    }
    size_t sweetsInUse() const
    {
        size_t n = 0;
        for (const auto& item : const_cast<PickupTest*>(this)->pools().GetItems())
            n += item->GetInUse();
        return n;
    }
};

TEST_F(PickupTest, SweetIsCollectedOnTheFrameAfterComingWithinRootThreeHundred)
{
    EventCounter ui(game()->getUIEventStream());
    const unsigned before = game()->GetProfile().GetSweets();
    Item* sweet = game()->GetSweet();
    ASSERT_NE(sweet, nullptr);
    sweet->Place(hero->GetGamePos() + Vec2(200, 0));
    // Both stay -1 until seen. A sweet that vanished without first being seen close would leave
    // closeFrame at -1 and fail the assertion below. The limit of 300 is on the squared distance,
    // so close means within about 17.3 units.
    int closeFrame = -1, collectFrame = -1;
    for (int frame = 0; frame < 60 && collectFrame < 0; ++frame)
    {
        stepPools();
        if (!sweet->GetInUse())
            collectFrame = frame;
        else if (closeFrame < 0 && sweet->getPosition().distanceSquared(hero->GetGamePos()) < 300)
            closeFrame = frame;
    }
    ASSERT_GE(closeFrame, 0);
    EXPECT_EQ(collectFrame, closeFrame + 1);
    EXPECT_EQ(game()->GetProfile().GetSweets(), before + 1);
    EXPECT_EQ(ui.count("onSweetSucking"), 1u);
    EXPECT_EQ(ui.count("onSweetStopSucking"), 1u);
    EXPECT_FALSE(sweet->isVisible());
}

TEST_F(PickupTest, DroppedSweetFliesOutForAQuarterSecondBeforeHoming)
{
    Item* sweet = game()->GetSweet();
    sweet->Drop(hero->GetGamePos() + Vec2(100, 0));
    EXPECT_TRUE(sweet->GetIsDropping());
    EXPECT_FLOAT_EQ(sweet->getScale(), 0);
    // At 1/60 s a frame, 14 frames are 0.233 s, just short of the quarter second; the 15th ends
    // the drop at full scale and the 16th starts the pull towards the hero.
    stepPools(14);
    EXPECT_TRUE(sweet->GetIsDropping());
    EXPECT_FALSE(sweet->GetIsSucking());
    stepPools(1);
    EXPECT_FALSE(sweet->GetIsDropping());
    EXPECT_FLOAT_EQ(sweet->getScale(), 1);
    stepPools(1);
    EXPECT_TRUE(sweet->GetIsSucking());
    sweet->Drop(Vec2()); // ignored while in use
    EXPECT_FALSE(sweet->GetIsDropping());
}

TEST_F(PickupTest, HealthPickupHealsFiveUpToTheMaximum)
{
    hero->SetCurrHp(3);
    AnimatedItem* health = game()->GetHealth();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->GetKind(), AnimatedItem::HEALTH);
    health->place(hero->GetGamePos() + Vec2(100, 0));
    for (int i = 0; i < 30 && health->GetInUse(); ++i)
        health->update(kFrame);
    EXPECT_FALSE(health->GetInUse());
    // Three HP plus five is 8; the minimum keeps the test right if the shipped maximum is lower.
    EXPECT_EQ(hero->GetCurrHP(), std::min(hero->GetMaxHP(), 8));
}

TEST_F(PickupTest, ChestOpensAtExactly250Units)
{
    struct Case
    {
        float distance;
        bool opens;
    } cases[] = {{250.0f, true}, {250.01f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        // The hero's position is read again after the reset, so the distance holds wherever the
        // reset leaves him. The limit is inclusive: 250 opens and 250.01 does not.
        game()->ResetFloor();
        Chest* chest = game()->GetChest();
        chest->SetTier(0);
        chest->Place(hero->GetGamePos() + Vec2(c.distance, 0));
        chest->update(kFrame);
        EXPECT_EQ(chest->GetIsOpening(), c.opens);
    }
}

TEST_F(PickupTest, ChestLootStopsWhenTheSweetsRunOut)
{
    Chest::ReloadLootTable(kFixtures + "chest.json"); // tier 0: five sweets; tier 1: a heart
    // 253 sweets in use leave three of the pool's 256, so a chest that owes five can hand out only
    // three. They lie far away from the hero.
    for (int i = 0; i < 253; ++i)
        game()->GetSweet()->Place(Vec2(-9000, -9000));
    Chest* chest = game()->GetChest();
    chest->SetTier(0);
    chest->Place(hero->GetGamePos() + Vec2(100, 0));
    chest->update(kFrame);
    EXPECT_EQ(sweetsInUse(), 256u) << "three more, not five";

    // Hearts come from their own pool, so running out of sweets must not stop another chest's
    // heart.
    Chest* second = game()->GetChest();
    second->SetTier(1);
    second->Place(hero->GetGamePos() + Vec2(0, 100));
    second->update(kFrame);
    EXPECT_TRUE(pools().GetHealthPickups()[0]->GetInUse());
}

TEST_F(PickupTest, ChestOfATierTheTableLacksIsEmptyAndSaysSo)
{
    Chest* chest = game()->GetChest();
    chest->SetTier(99);
    chest->Place(hero->GetGamePos());
    chest->update(kFrame);
    // An unknown tier still opens; it gives nothing and logs once.
    EXPECT_TRUE(chest->GetIsOpening());
    EXPECT_EQ(sweetsInUse(), 0u);
    EXPECT_EQ(log.countContaining("no loot tier 99"), 1u);
}

TEST_F(PickupTest, ShippedChestTiersHoldSensibleLoot)
{
    const rapidjson::Value& tiers = JsonData::getArray(Chest::GetLootTable(), "Chest");
    // Without a minimum size an empty table would skip the loops below and pass.
    ASSERT_GE(tiers.Size(), 3u);
    for (const rapidjson::Value& tier : tiers.GetArray())
    {
        ASSERT_FALSE(JsonData::asArray(tier).Empty());
        for (const rapidjson::Value& entry : tier.GetArray())
        {
            const std::string type = JsonData::getString(entry, "Type");
            EXPECT_TRUE(type == "sweet" || type == "health" || type == "equipment") << type;
            if (type == "sweet")
            {
                EXPECT_GT(JsonData::getInt(entry, "Count"), 0);
            }
            if (type == "equipment")
            {
                const std::string part = JsonData::getString(entry, "Part");
                EXPECT_TRUE(part == "head" || part == "clothes" || part == "weapon") << part;
                EXPECT_EQ(JsonData::getString(entry, "Set").back(), '_');
            }
        }
    }
}

TEST_F(PickupTest, MagicCircleReleasesItsMonsterAfterTwoSecondsAndIsFreeAfterTwoAndAHalf)
{
    engine::RefPtr<MagicCircle> circle = MagicCircle::createWithSpriteFrameName("portal_enemy.png");
    engine::RefPtr<GameObject> monster = GameObject::create("no_such_armature");
    circle->Place(Vec2(300, 400));
    circle->SetMonsterToSpawn(monster.get());
    EXPECT_EQ(monster->getOpacity(), 0);
    int releasedAt = -1, freeAt = -1;
    for (int frame = 1; frame <= 200 && freeAt < 0; ++frame)
    {
        circle->Update(kFrame);
        if (releasedAt < 0 && circle->GetStage() >= 3) releasedAt = frame;
        if (!circle->GetInUse()) freeAt = frame;
    }
    // Stages 0 and 3 each take a frame of their own without the timer running.
    EXPECT_NEAR(releasedAt * kFrame, 2.0f, 2.5f * kFrame);
    // At 60 frames a second 2.0 s is frame 120 and 2.5 s is frame 150. The margins let the release
    // fall on frames 118 to 122 and the end on 147 to 153, which covers the untimed frames.
    EXPECT_NEAR(freeAt * kFrame, 2.5f, 3.5f * kFrame);
    EXPECT_EQ(monster->GetGamePos(), Vec2(300, 400));
    EXPECT_EQ(circle->GetMonsterToSpawn(), nullptr);
    EXPECT_FLOAT_EQ(circle->getScale(), 0);
}

TEST_F(PickupTest, MagicCircleWithoutAMonsterSaysSoAndRunsItsStages)
{
    engine::RefPtr<MagicCircle> circle = MagicCircle::createWithSpriteFrameName("portal_enemy.png");
    circle->Place(Vec2(300, 400));
    for (int frame = 0; frame < 200; ++frame)
        circle->Update(kFrame);
    EXPECT_FALSE(circle->GetInUse());
    // 200 frames outlast the 2.5 s run, and the message comes twice in all, not once a frame.
    EXPECT_EQ(log.countContaining("No Monster?!"), 2u);
}

// The bubble is the scene's to show (from afar, in the room's view); within 300
// units of the hero the character is near and its bubble at its brightest.
TEST_F(PickupTest, NpcIsNearWithin300UnitsAndItsBubbleBrightens)
{
    engine::RefPtr<NPC> npc = NPC::create("red_");
    engine::RefPtr<engine::MenuItem> button = engine::MenuItem::create();
    npc->SetNPCBtn(button.get(), Vec2(0, 200));
    // The bubble's home is the offset added to the node position, not to the game position.
    EXPECT_EQ(npc->GetNPCBtnHome(), npc->getPosition() + Vec2(0, 200));
    npc->SetGamePos(hero->GetGamePos() + Vec2(300, 0));
    npc->update(kFrame);
    EXPECT_TRUE(npc->GetIsNear());
    EXPECT_EQ(button->getOpacity(), 255);
    // The limit is inclusive, as 300 is still near. A single frame at 300.01 is already enough to
    // take the bubble below full opacity.
    npc->SetGamePos(hero->GetGamePos() + Vec2(300.01f, 0));
    npc->update(kFrame);
    EXPECT_FALSE(npc->GetIsNear());
    EXPECT_LT(button->getOpacity(), 255);
    EXPECT_EQ(npc->GetCostume(NPC::HEAD), "red_");
}

} // namespace
