/*
 * Checks how monsters take hits, die, touch the hero, gain buffs, get spawned, turn and drop
 * equipment. All cases but the name table share one fixture on top of the common test floor, which
 * supplies the hero, the layer, the object pools and the captured log. Damage is played out
 * through pooled slash marks, so a test calls OnHit and then steps the pools until the marks have
 * landed. Touch and buffs are driven by calling update on the monster instead. The drop case first
 * points the resource root at its own data, because its expectations depend on it.
 */
#include "game/support/TestFloor.h"

#include "game/entities/Item.h"
#include "game/entities/VFXSlash.h"
#include "game/monsters/Ghost.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterNames.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/monsters/Pumpkin.h"
#include "game/monsters/Skullcopter.h"
#include "game/monsters/Wisp.h"

#include "engine/armature/ArmatureCache.h"
#include "engine/assets/FileUtils.h"

using engine::Vec2;

namespace
{

// Ghosts from spawnGhost start at full health, since current and maximum are set to the same
// value. The default position keeps them from touching the hero, which would cost him health and
// disturb a test about something else.
class MonsterTest : public TestFloor
{
protected:
    // A small ghost far from the hero, on the floor layer.
    Ghost* spawnGhost(int hp, Vec2 where = Vec2(3000, 3000))
    {
        Ghost* ghost = Ghost::create("");
        ghost->setMonsterType(0);
        ghost->setHP(hp);
        ghost->setMaxHP(hp);
        ghost->SetGamePos(where);
        layer->addChild(ghost);
        return ghost;
    }
    int slashesPlaying()
    {
        int n = 0;
        for (const auto& slash : pools().GetSlashes())
            n += slash->GetIsPlaying();
        return n;
    }
};

TEST(MonsterNames, NamesAndTypeNumbersMapBothWays)
{
    // Samples the type numbers, which run from 0 to 16; the values -1 and 17 further down are the
    // first ones outside on either side.
    const std::vector<std::pair<const char*, int>> table{
        {"ghost1", 0},        {"ghost1.3", 2},      {"ghost2.3", 5},      {"wisp1", 6},
        {"wisp3", 8},         {"pumpkin1.2", 10},   {"skullcopter1", 11}, {"ghostboss", 12},
        {"skeletonboss", 13}, {"tombstone1.2", 15}, {"present1", 16}};
    for (const auto& [name, type] : table)
    {
        EXPECT_EQ(Helper::ConvertMonsterNameToEnum(name), type) << name;
        EXPECT_EQ(Helper::ConvertMonsterEnumToName(type), name) << type;
    }
    // The match is exact: a bare stem, a capital, a trailing space or a suffix such as _tl gives
    // -1 rather than the nearest type.
    for (const char* other : {"", "ghost", "Ghost1", "ghost1 ", "wisp1_tl"})
        EXPECT_EQ(Helper::ConvertMonsterNameToEnum(other), -1) << other;
    EXPECT_EQ(Helper::ConvertMonsterNameToEnum(nullptr), -1);
    for (int other : {-1, 17, 1000})
        EXPECT_EQ(Helper::ConvertMonsterEnumToName(other), "") << other;
}

TEST_F(MonsterTest, AHitLandsWithTheThirdSlashMarkAndShowsItsNumberOnce)
{
    Ghost* ghost = spawnGhost(10);
    ghost->OnHit(4);
    // Three marks are pending and the combo has already grown before a single frame has passed;
    // only the damage has to wait.
    EXPECT_EQ(ghost->GetPendingSlashes(), 3);
    EXPECT_FALSE(ghost->GetSettled());
    EXPECT_EQ(game()->GetRunScore().GetCombo(), 1);

    int numbersShown = 0, wasActive = 0;
    // Starts at full health and keeps the lowest value seen while a mark is still playing. Had the
    // 4 damage landed early, this would drop to 6.
    int hpWhileMarksPlayed = 10;
    for (int frame = 0; frame < 120; ++frame)
    {
        stepPools();
        const int active = activeNumbers();
        // Counts rises in the number of active displays, so one number that stays up for many
        // frames counts once.
        if (active > wasActive) ++numbersShown;
        wasActive = active;
        if (slashesPlaying() > 0) hpWhileMarksPlayed = std::min(hpWhileMarksPlayed, ghost->getHP());
        if (active)
        {
            EXPECT_EQ(pools().GetNumberManagers()[0].GetDigits().size(), 1u); // "4"
        }
    }
    EXPECT_EQ(hpWhileMarksPlayed, 10) << "the damage waits for the last mark";
    EXPECT_EQ(numbersShown, 1);
    EXPECT_EQ(ghost->getHP(), 6);
    EXPECT_TRUE(ghost->GetSettled());
    EXPECT_EQ(ghost->GetPendingSlashes(), 0);
    EXPECT_FLOAT_EQ(ghost->getDMGTaken(), 0);
    EXPECT_FALSE(ghost->GetIsDead());
}

TEST_F(MonsterTest, HealthReachingExactlyZeroKillsOnceWithScoreSweetsAndEvents)
{
    EventCounter combat(game()->getCombatEventStream());
    // Health and damage are both 4, so this tests the boundary where health lands on 0 and not
    // below it.
    Ghost* ghost = spawnGhost(4);
    ghost->setSweetCount(5);
    ghost->OnHit(4);
    stepPools(120);

    EXPECT_EQ(ghost->getHP(), 0);
    EXPECT_TRUE(ghost->GetIsDead());
    EXPECT_FALSE(ghost->GetIsActive());
    EXPECT_FALSE(ghost->isVisible());
    EXPECT_EQ(combat.count("onMonsterGetKilled"), 1u);
    // Three marks with two knockbacks each make 6 hit events, against a single kill event.
    EXPECT_EQ(combat.count("onMonsterGetHit"), 6u)
        << "each mark knocks back when it starts and when it lands";
    EXPECT_EQ(game()->GetRunScore().Get(), MonsterData::ScoreOf(0));
    EXPECT_GT(game()->GetRunScore().Get(), 0);
    EXPECT_GE(itemsInUse(), 5) << "five sweets (and perhaps a piece of equipment)";
}

TEST_F(MonsterTest, WithEverySlashMarkBusyTheDamageStillLands)
{
    // A monster that never settled would stand frozen forever.
    Ghost* bystander = spawnGhost(1000);
    // Uses up the pool by playing every mark on another monster. The assertion on GetSlash below
    // confirms that none is free; otherwise the hit would take the ordinary delayed path and prove
    // nothing.
    for (auto& slash : pools().GetSlashes())
        slash->PlaySlash(bystander, 100.0f);
    ASSERT_EQ(game()->GetSlash(), nullptr);
    Ghost* ghost = spawnGhost(10);
    ghost->OnHit(4);
    // No frame is stepped here: without a mark to wait for, the damage must land inside OnHit
    // itself, 10 - 4 = 6.
    EXPECT_EQ(ghost->getHP(), 6);
    EXPECT_TRUE(ghost->GetSettled());
    EXPECT_FLOAT_EQ(ghost->getDMGTaken(), 0);
}

TEST_F(MonsterTest, TouchingTheIdleHeroHurtsHimUnlessTheMonsterIsHurt)
{
    hero->SetGamePos(Vec2(1000, 1000));
    Ghost* ghost = spawnGhost(10);
    ghost->setDMG(2);
    ghost->setPosition(hero->getPosition());
    const int full = hero->GetCurrHP();

    // The ghost stands on the hero in both updates, so the value set here is the one difference
    // between no harm and the loss of 2 health.
    ghost->SetTookDamage(0.5f);
    ghost->update(kFrame);
    EXPECT_EQ(hero->GetCurrHP(), full);

    ghost->SetTookDamage(0);
    ghost->update(kFrame);
    EXPECT_EQ(hero->GetCurrHP(), full - 2);
}

TEST_F(MonsterTest, OverlappingSpeedBuffsRestoreInTheRightOrder)
{
    Ghost* ghost = spawnGhost(10);
    // A buff replaces the modifier instead of multiplying it, and on expiry puts back the value it
    // found. The first finds 1.0 and sets 2.0; the second finds 2.0 and sets 3.0. So the modifier
    // goes 1, 2, 3, then back to 1 when the first ends and to 2 when the second ends.
    ghost->setMSModifier(1.0f);
    ghost->GainBuff("movespeed", 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(ghost->getMSModifier(), 2.0f);
    for (int i = 0; i < 30; ++i)
        ghost->update(kFrame); // 0.5 s
    ghost->GainBuff("movespeed", 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(ghost->getMSModifier(), 3.0f);
    // 30 + 31 frames is just over the first buff's one second; the extra frame keeps rounding in
    // the summed frame times from deciding the result.
    for (int i = 0; i < 31; ++i)
        ghost->update(kFrame); // the first has run out
    EXPECT_FLOAT_EQ(ghost->getMSModifier(), 1.0f);
    EXPECT_EQ(ghost->getBuffs().size(), 1u);
    for (int i = 0; i < 31; ++i)
        ghost->update(kFrame); // and the second
    EXPECT_FLOAT_EQ(ghost->getMSModifier(), 2.0f);
    EXPECT_TRUE(ghost->getBuffs().empty());
    EXPECT_TRUE(ghost->getExpiredBuffs().empty());

    ghost->setCooldown(2.0f);
    ghost->GainBuff("cooldown", 0.5f, 0.1f);
    ghost->GainBuff("shield", 9.0f, 0.1f); // unknown names change nothing
    EXPECT_FLOAT_EQ(ghost->getCooldown(), 0.5f);
    // Ten frames are about 0.17 s, past the 0.1 s of both buffs. The speed modifier must still be
    // the 2.0 left by the part above.
    for (int i = 0; i < 10; ++i)
        ghost->update(kFrame);
    EXPECT_FLOAT_EQ(ghost->getCooldown(), 2.0f);
    EXPECT_FLOAT_EQ(ghost->getMSModifier(), 2.0f);
}

TEST_F(MonsterTest, SpawnerBuildsEachKindWithItsDataAndGuardsUnknownNamesAndTypes)
{
    engine::RefPtr<MonsterSpawner> spawner = MonsterSpawner::create();
    struct Case
    {
        const char* name;
        int type;
        const char* prefixedFront;
    };
    for (const Case& c : {Case{"ghost1.2", 1, "type_2_ghost"}, Case{"ghost2", 3, "lvl2_ghost"},
                          Case{"tombstone1.2", 15, "type2_spike_tomb"}, Case{"present1", 16, "enemy_present"},
                          Case{"pumpkin1.2", 10, "type2_pumpkin"}, Case{"skullcopter1", 11, "skull"}})
    {
        Monster* monster = spawner->CreateMonster(std::string(c.name));
        ASSERT_NE(monster, nullptr) << c.name;
        EXPECT_EQ(monster->getMonsterType(), c.type) << c.name;
        EXPECT_EQ(monster->getMonsterTypeName(), c.name);
        EXPECT_GT(monster->getHP(), 0) << c.name;
        EXPECT_EQ(monster->getHP(), monster->getMaxHP());
        EXPECT_EQ(monster->getBehavior(), c.name) << "monsters.json names the behaviour";
        auto* kind = dynamic_cast<CostumedMonster*>(monster);
        ASSERT_NE(kind, nullptr) << c.name;
        EXPECT_EQ(kind->GetFrontName(), c.prefixedFront);
    }
    // The plain name converter rejects names ending in _tl, yet the spawner still finds type 7
    // here, and the behaviour keeps the full name with its suffix.
    Monster* wisp = spawner->CreateMonster(std::string("wisp2_tl"));
    ASSERT_NE(dynamic_cast<Wisp*>(wisp), nullptr);
    EXPECT_EQ(wisp->getMonsterType(), 7);
    EXPECT_EQ(wisp->getBehavior(), "wisp2_tl");
    EXPECT_GT(wisp->getCooldown(), 0);
    EXPECT_GT(wisp->getProjectileSpeed(), 0);
    EXPECT_EQ(wisp->GetEmitterPos(), wisp->GetGamePos() + Vec2(0, 70));

    // Unknown names and type numbers: the plain ghost of type 0, each logged once.
    for (int round = 0; round < 2; ++round)
    {
        Monster* stray = spawner->CreateMonster(std::string("no_such_monster"));
        ASSERT_NE(dynamic_cast<Ghost*>(stray), nullptr);
        EXPECT_EQ(stray->getMonsterType(), 0);
        EXPECT_EQ(stray->getBehavior(), "ghost1");
        Monster* odd = spawner->CreateMonster(99);
        ASSERT_NE(dynamic_cast<Ghost*>(odd), nullptr);
        EXPECT_EQ(odd->getMonsterType(), 0);
        EXPECT_EQ(spawner->CreateMonster(-3)->getMonsterType(), 0);
    }
    // Both rounds asked for the same bad values, so a count of 1 shows that repeats stay silent.
    EXPECT_EQ(log.countContaining("no_such_monster"), 1u);
    EXPECT_EQ(log.countContaining("no monster type 99"), 1u);
    EXPECT_EQ(log.countContaining("no monster type -3"), 1u);
}

TEST_F(MonsterTest, GhostsTurnBodyAndAnimationByQuadrant)
{
    ASSERT_TRUE(engine::ArmatureCache::get().addArmatureFile("shared/armatures/ghost.xml"));
    Ghost* ghost = Ghost::create("type_3_");
    ASSERT_NE(ghost->getBone("ghost"), nullptr);
    EXPECT_EQ(ghost->getBone("ghost")->getDisplayFrameName(), "type_3_ghost");
    struct Case
    {
        Vec2 direction;
        int animation;
        bool front;
    };
    // The front shows when y is below 0, so a y of 0 counts as facing away. Animation 1 serves the
    // directions where x and y have the same sign, and 0 the mixed ones; the two cases with x at 0
    // also use 1.
    for (const Case& c :
         {Case{Vec2(1, 1), 1, false}, Case{Vec2(0, 0), 1, false}, Case{Vec2(-1, 1), 0, false},
          Case{Vec2(-1, -1), 1, true}, Case{Vec2(0, -1), 1, true}, Case{Vec2(1, -1), 0, true}})
    {
        ghost->LookAt(c.direction);
        EXPECT_EQ(ghost->getAnimation()->getCurrentIndex(), c.animation)
            << c.direction.x << "," << c.direction.y;
        EXPECT_EQ(ghost->GetIsFacingFront(), c.front);
        EXPECT_EQ(ghost->getBone("ghost")->getDisplayFrameName(),
                  c.front ? "type_3_ghost" : "type_3_ghost_back");
    }
    // A costume refresh keeps the way it faces.
    ghost->SetCostume("type_2_", 1);
    // The bone still shows the old type_3_ frame right after the call. The new prefix appears with
    // the next turn, here to the back.
    EXPECT_EQ(ghost->getBone("ghost")->getDisplayFrameName(), "type_3_ghost");
    ghost->LookAt(Vec2(1, 1));
    EXPECT_EQ(ghost->getBone("ghost")->getDisplayFrameName(), "type_2_ghost_back");
}

TEST_F(MonsterTest, AWispFacesOnlyWhereItIsTold)
{
    ASSERT_TRUE(engine::ArmatureCache::get().addArmatureFile("shared/armatures/wisp.xml"));
    Wisp* wisp = Wisp::create("lvl3_");
    EXPECT_EQ(wisp->getBone("glow")->getDisplayFrameName(), "lvl3_wisp_glow");
    wisp->SetOrientation(true, false);
    EXPECT_EQ(wisp->getBone("body")->getDisplayFrameName(), "lvl3_wisp_body_back");
    EXPECT_EQ(wisp->getAnimation()->getCurrentIndex(), 1);
    // The same direction turns a ghost to its front, but the wisp must keep its back frame.
    wisp->LookAt(Vec2(1, -1)); // walking directions do not turn it
    EXPECT_EQ(wisp->getBone("body")->getDisplayFrameName(), "lvl3_wisp_body_back");
    wisp->SetOrientation(false, true);
    EXPECT_EQ(wisp->getBone("body")->getDisplayFrameName(), "lvl3_wisp_body");
    EXPECT_EQ(wisp->getAnimation()->getCurrentIndex(), 0);
}

TEST_F(MonsterTest, EquipmentDropsFollowTheDataAndSkipSetsOutsideTheCatalogue)
{
    // Restores the old root when the test's scope ends, also when a failed ASSERT returns early.
    // The member initializer runs before the constructor body, so previous holds the root from
    // before the switch.
    struct RootSwap
    {
        std::string previous = engine::FileUtils::get().getResourceRoot();
        RootSwap()
        {
            engine::FileUtils::get().setResourceRoot(std::string(TARVOLIN_TEST_FIXTURES) + "/monsters");
        }
        ~RootSwap() { engine::FileUtils::get().setResourceRoot(previous); }
    } swap;
    // Must follow the switch, so that monster data already loaded from the usual root is not used
    // for the cases below.
    MonsterData::Forget();
    // Returns the first pooled item in use, whichever ghost dropped it. The types that drop
    // nothing therefore have to be tried before type 1, whose item would be found again by later
    // calls.
    auto dropFrom = [&](int type)
    {
        Ghost* ghost = spawnGhost(5);
        ghost->setMonsterType(type);
        ghost->DropEquipment();
        for (const auto& item : pools().GetItems())
            if (item->GetInUse()) return item.get();
        // The cast gives both returns the type Item*; a bare nullptr would make the lambda's
        // return type ambiguous.
        return static_cast<Item*>(nullptr);
    };
    EXPECT_EQ(dropFrom(0), nullptr) << "a set the catalogue lacks";
    EXPECT_EQ(log.countContaining("not in the catalogue"), 1u);
    EXPECT_EQ(dropFrom(2), nullptr) << "no set named";
    EXPECT_EQ(dropFrom(3), nullptr) << "rate 0";
    Item* item = dropFrom(1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemType(), Item::EQUIPMENT);
    EXPECT_EQ(item->GetEquipmentID(), 1) << "dino_ clothes";
}

} // namespace
