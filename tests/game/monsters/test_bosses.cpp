// The two bosses: stage choice by health, the ghost boss's armour, buffs and summons,
// the skeleton boss's teleports, shot patterns and attack sequence.
#include "game/support/TestFloor.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIBehavior.h"
#include "game/ai/AIDirector.h"
#include "game/ai/UpdateContext.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/entities/VFXProjectile.h"
#include "game/entities/VFXSmoke.h"
#include "game/monsters/Boss1.h"
#include "game/monsters/Boss2.h"
#include "game/monsters/GhostBossActions.h"
#include "game/monsters/GhostBossScript.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/monsters/SkeletonBossActions.h"
#include "game/monsters/SkeletonBossScript.h"
#include "game/world/IsoHelper.h"

#include "engine/armature/ArmatureCache.h"
#include "engine/base/Clock.h"

#include <cmath>

using engine::Vec2;

namespace
{

const std::string kArena = std::string(TARVOLIN_TEST_FIXTURES) + "/arena/room/arena.tmx";

// Counts its ticks; stands in for a stage subtree.
class CountingNode : public BTNode
{
public:
    static CountingNode* create() { return engine::createAutoreleased<CountingNode>(); }
    bool init() { return true; }
    void OnInitialize(UpdateContext*) override { status = Running; }
    void OnTerminate(UpdateContext*) override {}
    eStatus Update(UpdateContext*) override
    {
        // It reports Running forever, so a script that picked it has no reason to move on, and
        // ticks shows just how often it was chosen.
        ++ticks;
        return status = Running;
    }
    std::string ToString() override { return "CountingNode"; }
    int ticks = 0;
};

// Floor for both bosses: a clock moved by hand, their armature files and the AI director wired to
// the layer and the hero. Tests either spawn a boss and drive its tree with frames(), or create
// one alone and call its methods and update directly.
class BossTest : public TestFloor
{
protected:
    void SetUp() override
    {
        TestFloor::SetUp();
        // Time read through the engine's clock now advances only when a test moves it, so
        // cooldowns follow the simulated frames instead of the speed of the machine.
        engine::setClock(&clock);
        engine::ArmatureCache::get().addArmatureFile("shared/armatures/Boss1.xml");
        engine::ArmatureCache::get().addArmatureFile("shared/armatures/Boss2.xml");
        ai()->setScene(layer.get());
        ai()->GetUpdateContext()->SetPlayer(hero.get());
        ai()->GetUpdateContext()->setPhase(1);
        hero->SetGamePos(Vec2(9000, 9000)); // out of every sensing radius
    }
    void TearDown() override
    {
        engine::setClock(nullptr);
        TestFloor::TearDown();
    }

    static AIDirector* ai() { return game()->GetAIDirector(); }
    // The monster of the last agent the director took on.
    static Monster* newest() { return ai()->GetAgents().back()->GetMonster(); }
    static const rapidjson::Value& definition(const char* name)
    {
        AIBehavior::LoadData();
        return JsonData::getObject(AIBehavior::aiData, name);
    }
    void loadArena()
    {
        TileMapManager* rooms = TileMapManager::GetInstance();
        // Needed before a test uses teleports, areaCorner or the stage 3 summons, as they look up
        // objects in the current map.
        rooms->InitSingle(layer.get(), kArena, false);
        game()->SetTileMapManager(rooms);
        ASSERT_NE(rooms->getCurrentTileMap(), nullptr);
    }
    // A boss on the floor with 100 of 100 HP, driven by its tree through the director.
    template <typename B> B* spawn(const char* behaviour, Vec2 where = Vec2(2000, 1000))
    {
        B* boss = B::create("");
        // With a maximum of 100, the HP values that tests set later read directly as percentages
        // for the stage choice. Both are set before the agent joins, so the tree's first tick
        // already sees them.
        boss->setHP(100);
        boss->setMaxHP(100);
        boss->SetGamePos(where);
        layer->addChild(boss);
        ai()->AddAgent(AIAgent::create(boss, AIBehavior::createBehavior(behaviour)));
        return boss;
    }
    // Frames as the game runs them: the AI tick, then the armature's own step.
    void frames(int n, Monster* boss)
    {
        for (int i = 0; i < n; ++i)
        {
            clock.advanceSeconds(kFrame);
            ai()->Update(kFrame);
            boss->update(kFrame);
        }
    }
    int flyingBossShots() const
    {
        int n = 0;
        for (const auto& shot : game()->GetPools().GetBossFireballs())
            n += shot->GetIsFlying();
        return n;
    }
    // The index follows the order of the objects in the map's group and starts at 0. The object's
    // map position is converted to the game's coordinates, so it can be compared with
    // GetGamePos().
    static Vec2 areaCorner(const char* group, size_t index)
    {
        TileMapManager* rooms = TileMapManager::GetInstance();
        return Helper::GetIsoGridPos(rooms->GetMapObjects(group)[index].asValueMap(),
                                     rooms->getCurrentTileMap());
    }

    engine::ManualClock clock;
};

// The quotient must be taken in floats: as integers 66 / 100 is 0. The cases sit on both sides of
// the limits: the ghost boss changes between 66 and 65 and between 33 and 32, the skeleton boss
// between 71 and 70 and between 30 and 29. Stage 0 stands for no stage, at 0 HP.
TEST_F(BossTest, StageFollowsTheFloatQuotientOfHealth)
{
    struct Case
    {
        bool skeleton;
        int hp;
        int stage;
    };
    const Case cases[] = {
        {false, 100, 1}, {false, 66, 1}, {false, 65, 2}, {false, 34, 2}, {false, 33, 2},
        {false, 32, 3},  {false, 1, 3},  {false, 0, 0},  {true, 71, 1},  {true, 70, 2},
        {true, 31, 2},   {true, 30, 2},  {true, 29, 3},  {true, 0, 0},
    };
    for (const Case& c : cases)
    {
        engine::RefPtr<Monster> boss = Monster::create("no_such_armature");
        boss->setMaxHP(100);
        boss->setHP(c.hp);
        engine::RefPtr<AIAgent> agent = AIAgent::create(boss.get(), CountingNode::create());
        engine::RefPtr<UpdateContext> ctx = UpdateContext::create();
        ctx->SetAgent(agent.get());
        std::array<CountingNode*, 3> stages{CountingNode::create(), CountingNode::create(),
                                            CountingNode::create()};
        engine::RefPtr<BTNode> script;
        if (c.skeleton)
        {
            SkeletonBossScript* s = SkeletonBossScript::create();
            s->setStage1(stages[0]), s->setStage2(stages[1]), s->setStage3(stages[2]);
            script = s;
        }
        else
        {
            GhostBossScript* s = GhostBossScript::create();
            s->setStage1(stages[0]), s->setStage2(stages[1]), s->setStage3(stages[2]);
            script = s;
        }
        EXPECT_EQ(BTNode::Tick(script.get(), ctx.get()), BTNode::Running);
        // The chosen stage's node has been ticked once and the others not at all; for stage 0 no k
        // matches, so all three counts must be 0.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(stages[k]->ticks, c.stage == k + 1 ? 1 : 0)
                << (c.skeleton ? "skeleton " : "ghost ") << c.hp << " HP, stage " << k + 1;
        if (c.stage > 0)
        {
            EXPECT_EQ(ctx->getPhase(), c.stage) << c.hp;
        }
        EXPECT_FALSE(ctx->getPhaseChanged()) << "the skeleton script clears it before it returns";
    }
}

TEST_F(BossTest, SpawnerBuildsTheBossesWithTheirOwnPlacement)
{
    MonsterSpawner* spawner = ai()->getMonsterSpawner();
    // The cast gives null for an unrelated class, so the assertions check what the spawner built.
    // The spawner's name, ghostboss, differs from the behaviour's, ghost_boss.
    auto* ghost = dynamic_cast<Boss1*>(spawner->CreateMonster("ghostboss"));
    auto* skeleton = dynamic_cast<Boss2*>(spawner->CreateMonster("skeletonboss"));
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(ghost->GetObjOffset(), Vec2(290, 75));
    EXPECT_EQ(skeleton->GetObjOffset(), Vec2(285, 165));
    EXPECT_EQ(ghost->GetCollisionOffsets()[3], Vec2(190, 150));
    EXPECT_EQ(skeleton->GetCollisionOffsets()[1], Vec2(285, 55));
    EXPECT_EQ(ghost->getBehavior(), "ghost_boss");
    // Compared with the shipped data rather than a number, so retuning the boss does not break the
    // test.
    EXPECT_EQ(skeleton->getMaxHP(),
              JsonData::getInt(JsonData::at(MonsterData::Stats(), Monster::kSkeletonBoss), "stats.hp"));
    // Shot directions are measured from this point, which is why the shot tests place the hero
    // relative to it.
    EXPECT_EQ(skeleton->GetEmitterPos(), skeleton->GetGamePos() + Vec2(-10, 70));
}

TEST_F(BossTest, GhostBossActionsAnswerByName)
{
    Boss1* boss = Boss1::create("");
    layer->addChild(boss);
    engine::RefPtr<AIAgent> agent = AIAgent::create(boss, CountingNode::create());
    UpdateContext* ctx = ai()->GetUpdateContext();
    ctx->SetAgent(agent.get());
    // A new action is built for each call, so what one call leaves for the next lives on the boss,
    // not in the action.
    auto run = [&](const char* name, GhostBossActionData data = {})
    { return BTNode::Tick(GhostBossActions::create(name, data), ctx); };
    const rapidjson::Value& stats = JsonData::at(MonsterData::Stats(), Monster::kGhostBoss);

    EXPECT_EQ(run("isBuffable"), BTNode::Failure);
    EXPECT_EQ(run("becomeBuffable"), BTNode::Success);
    EXPECT_EQ(run("isBuffable"), BTNode::Success);
    EXPECT_EQ(run("isBuffed?"), BTNode::Failure);
    EXPECT_EQ(run("gainSpeedBuff"), BTNode::Success);
    EXPECT_TRUE(boss->IsBuffed());
    EXPECT_FALSE(boss->IsBuffable()) << "taking the buff uses up the chance";
    EXPECT_FLOAT_EQ(boss->getMSModifier(), JsonData::getFloat(stats, "special.buffedSpeed"));
    EXPECT_EQ(run("isBuffed?"), BTNode::Success);
    EXPECT_EQ(run("loseSpeedBuff"), BTNode::Success);
    EXPECT_FALSE(boss->IsBuffed());
    EXPECT_FLOAT_EQ(boss->getMSModifier(), JsonData::getFloat(stats, "stats.speed"));
    EXPECT_EQ(run("dance"), BTNode::Failure);

    // Three summons at most until the next layer of armour falls; the radius is unused.
    const size_t before = ai()->GetAgentCount();
    // Five requests bring three ghosts, and the two refused ones still answer Success, so a
    // sequence in the tree would go on.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(run("summonGhosts1", {"ghost1", 3, 150}), BTNode::Success);
    EXPECT_EQ(boss->GetSummonCount(), 3);
    EXPECT_EQ(ai()->GetAgentCount(), before + 3);
    EXPECT_EQ(newest()->GetGamePos(), boss->GetGamePos());
    EXPECT_EQ(newest()->getParent(), layer.get()) << "summons join the director's scene";

    // An action on any other monster does nothing.
    engine::RefPtr<Monster> other = Monster::create("no_such_armature");
    engine::RefPtr<AIAgent> otherAgent = AIAgent::create(other.get(), CountingNode::create());
    // The same context now points at a plain monster; the action fails instead of treating it as
    // the ghost boss.
    ctx->SetAgent(otherAgent.get());
    EXPECT_EQ(run("becomeBuffable"), BTNode::Failure);
}

// The ghost boss's whole tree under the director: the armour falls as health does,
// and from stage 2 on ghosts arrive one per summon interval, at most the summon count
// of them per layer.
TEST_F(BossTest, GhostBossShedsArmourAndSummons)
{
    const rapidjson::Value& g = definition("ghost_boss");
    const int count2 = JsonData::getInt(g, "stage2.SummonGhostsCount");
    const float interval2 = JsonData::getFloat(g, "stage2.SummonGhostsInterval");
    const float interval3 = JsonData::getFloat(g, "stage3.SummonGhostsInterval");
    ASSERT_GT(count2, 0);
    ASSERT_GT(interval2, 0);

    Boss1* boss = spawn<Boss1>("ghost_boss");
    frames(30, boss);
    EXPECT_EQ(boss->GetCurrentStage(), 1);
    EXPECT_EQ(ai()->GetAgentCount(), 1u);
    for (const char* bone : Boss1::kArmourBones)
        EXPECT_TRUE(boss->getBone(bone)->isVisible()) << bone;

    boss->setHP(50);
    frames(1, boss);
    EXPECT_EQ(boss->GetCurrentStage(), 2);
    EXPECT_FALSE(boss->getBone("BOSS1_S1_Front")->isVisible()) << "the outer layer is gone";
    EXPECT_TRUE(boss->getBone("BOSS1_S2_Front")->isVisible());
    // Mirroring adds 3 to the index, and the remainder is the stage less one, so 1 means stage 2
    // whichever way he looks.
    EXPECT_EQ(boss->getAnimation()->getCurrentIndex() % 3, 1) << "the stage-2 walk";
    int smokes = 0;
    for (const auto& smoke : game()->GetPools().GetDeadSmokes())
        smokes += smoke->GetStartDelay() >= 0;
    EXPECT_EQ(smokes, Boss1::kSmokeCount);

    // One ghost per interval, then no more than the count.
    const int perInterval = static_cast<int>(std::ceil(interval2 / kFrame)) + 2;
    // An interval is turned into frames, rounded up, with two to spare: 2 s would be 120 + 2 =
    // 122. After one such wait there are two agents, the boss and one ghost.
    frames(perInterval, boss);
    EXPECT_EQ(ai()->GetAgentCount(), 2u);
    // These waits go past what the count needs, so a missing limit would show as an extra ghost.
    frames(perInterval * (count2 + 1), boss);
    EXPECT_EQ(boss->GetSummonCount(), count2);
    EXPECT_EQ(ai()->GetAgentCount(), 1u + count2);

    // The next layer resets the count; stage 3 summons its own kind.
    boss->setHP(20);
    // One frame is enough to see the new stage and the count back at 0, before a new interval has
    // run out.
    frames(1, boss);
    EXPECT_EQ(boss->GetCurrentStage(), 3);
    EXPECT_EQ(boss->GetSummonCount(), 0);
    frames(static_cast<int>(std::ceil(interval3 / kFrame)) + 2, boss);
    EXPECT_EQ(boss->GetSummonCount(), 1);
    // The ghosts of stage 2 are still there: the boss, count2 of them and the new one make 2 +
    // count2.
    EXPECT_EQ(ai()->GetAgentCount(), 2u + count2);
    // A monsters.json name: the summon carries that entry's behaviour.
    rapidjson::Document monsters;
    Helper::parseJSON(monsters, MonsterData::kMonstersFile);
    EXPECT_EQ(
        newest()->getBehavior(),
        JsonData::getString(JsonData::getObject(monsters, JsonData::getString(g, "stage3.SummonGhostsType")),
                            "behavior"));
}

TEST_F(BossTest, GhostBossHitFromSeventyToTwentyShedsBothLayersInOneFrame)
{
    Boss1* boss = spawn<Boss1>("ghost_boss");
    boss->setHP(70);
    frames(2, boss);
    EXPECT_EQ(boss->GetCurrentStage(), 1);
    boss->setHP(20);
    frames(1, boss);
    EXPECT_EQ(boss->GetCurrentStage(), 3);
    // Both layers must go: had the boss dropped only the layer of the stage he left, the second
    // one would still show.
    for (const char* bone : {"BOSS1_S1_Front", "BOSS1_S2_Front"})
        EXPECT_FALSE(boss->getBone(bone)->isVisible());
    EXPECT_TRUE(boss->getBone("BOSS1_S3_Front")->isVisible());
}

TEST_F(BossTest, GhostBossFacingMirrorsByQuadrant)
{
    Boss1* boss = Boss1::create("");
    struct Case
    {
        Vec2 direction;
        bool mirrored, front;
    };
    // He is mirrored when x and y have the same sign, and faces front when y is negative. (1, 1)
    // gives mirrored and back, animation 3; (1, -1) gives unmirrored and front, animation 0.
    for (const Case& c : {Case{{1, 1}, true, false}, Case{{-1, 1}, false, false}, Case{{-1, -1}, true, true},
                          Case{{1, -1}, false, true}})
    {
        boss->ResetMoveAnimation(c.direction);
        EXPECT_EQ(boss->GetIsMirrored(), c.mirrored) << c.direction.x << "," << c.direction.y;
        EXPECT_EQ(boss->GetIsFacingFront(), c.front);
        EXPECT_EQ(boss->getAnimation()->getCurrentIndex(), c.mirrored ? 3 : 0);
        // The bone keeps its name and only its picture changes, so the bone called Front shows the
        // Back frame when he looks away.
        EXPECT_EQ(boss->getBone("BOSS1_S1_Front")->getDisplayFrameName(),
                  c.front ? "BOSS1_S1_Front" : "BOSS1_S1_Back");
    }
}

// Entering stage 2 and then 3: one teleport into the first, then the second "Boss"
// area, each with one white flash and one portal sound, whatever happens in between.
TEST_F(BossTest, SkeletonBossTeleportsOncePerStage)
{
    loadArena();
    EventCounter ui(game()->getUIEventStream());
    EventCounter combat(game()->getCombatEventStream());
    Boss2* boss = spawn<Boss2>("skeleton_boss", Vec2(1500, 900));

    frames(60, boss);
    EXPECT_EQ(ui.count("showWhiteFlash"), 0u);
    EXPECT_EQ(boss->GetGamePos(), Vec2(1500, 900));

    boss->setHP(50);
    frames(1, boss);
    EXPECT_EQ(ui.count("showWhiteFlash"), 1u);
    EXPECT_EQ(combat.count("onPortalEntered"), 1u);
    const Vec2 inStage2 = boss->GetGamePos();
    // The exact landing spot is not pinned. Nearer than 500 to the first corner and farther than
    // 1000 from the second is enough to tell which area he chose.
    EXPECT_LT(inStage2.distance(areaCorner("Boss", 0)), 500);
    EXPECT_GT(inStage2.distance(areaCorner("Boss", 1)), 1000);

    // Five more seconds in stage 2 must bring neither a flash nor a move, which shows that the
    // change of stage, not the stage itself, sets off the teleport.
    frames(300, boss);
    EXPECT_EQ(ui.count("showWhiteFlash"), 1u);
    EXPECT_EQ(boss->GetGamePos(), inStage2);

    boss->setHP(20);
    frames(1, boss);
    EXPECT_EQ(ui.count("showWhiteFlash"), 2u);
    EXPECT_EQ(combat.count("onPortalEntered"), 2u);
    EXPECT_LT(boss->GetGamePos().distance(areaCorner("Boss", 1)), 500);
    frames(120, boss);
    EXPECT_EQ(ui.count("showWhiteFlash"), 2u);
}

TEST_F(BossTest, SkeletonBossKeepsFiringTheRingEveryStageTwoCooldown)
{
    loadArena();
    const float cooldown = JsonData::getFloat(definition("skeleton_boss"), "stage2.cooldown");
    ASSERT_GT(cooldown, 1.2f) << "the test needs the ring's shots to land between two rings";
    Boss2* boss = spawn<Boss2>("skeleton_boss", Vec2(1500, 900));
    boss->setHP(50);

    // Ring after ring: count the frames on which a ring of 36 leaves.
    int rings = 0;
    int previous = 0;
    const int seconds = 10;
    for (int i = 0; i < seconds * 60; ++i)
    {
        frames(1, boss);
        const int flying = flyingBossShots();
        // A ring adds 36 flying shots in a single frame, so a jump of at least that size is one
        // ring.
        if (flying >= previous + 36) ++rings;
        // The reset below also puts previous back to 0; left at 36, the next ring of 36 would give
        // no jump and go uncounted.
        previous = flying;
        // Shots leave the room in a few seconds; free them between rings so the pool lasts.
        if (boss->GetShotPattern() == 0 && !boss->GetIsAttacking())
            for (const auto& shot : game()->GetPools().GetBossFireballs())
                shot->ResetProjectile(), previous = 0;
    }
    const int expected = static_cast<int>(seconds / cooldown);
    // With a cooldown of 2 s the ten seconds would give five rings; one either way allows for
    // where the first falls.
    EXPECT_GE(rings, expected - 1);
    EXPECT_LE(rings, expected + 1);
}

// Each pattern's directions, in firing order, as units of d (towards the hero).
TEST_F(BossTest, ShotPatternsFireTheirDirections)
{
    // Angles of 45 and 90 degrees; a positive one turns counter-clockwise.
    const float q = 0.7853982f, h = 1.5707964f;
    auto rotated = [](Vec2 v, float a)
    { return Vec2(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)); };
    // A unit vector, (0.6, -0.8), so a velocity's length is just the shot's speed.
    const Vec2 d = Vec2(3, -4) / 5;
    struct Case
    {
        int pattern;
        std::vector<Vec2> directions;
        std::vector<float> factor; // speed and damage multiple of each shot
    };
    std::vector<Vec2> ring;
    for (int i = 0; i < 36; ++i)
    {
        // i / 36 taken twice and times pi is 10 degrees a shot: shot 9 points at 90 degrees. The
        // ring does not depend on d.
        const float a = static_cast<float>(static_cast<double>(i / 36.0f + i / 36.0f) * M_PI);
        ring.emplace_back(std::cos(a), std::sin(a));
    }
    // In pattern 4 the shot straight ahead comes last with twice the speed and damage: 2 * 1.5 *
    // 250 = 750 units a second and damage 4.
    const Case cases[] = {
        {1, {rotated(d, q), d, rotated(d, -q)}, {1, 1, 1}},
        {2, ring, std::vector<float>(36, 1)},
        {3, {d}, {1}},
        {4, {rotated(d, q), rotated(d, h), rotated(d, -q), rotated(d, -h), d}, {1, 1, 1, 1, 2}},
    };
    for (const Case& c : cases)
    {
        Boss2* boss = Boss2::create("");
        layer->addChild(boss);
        boss->SetGamePos(Vec2(1000, 1000));
        // Aim runs from the emitter, not from the boss's game position, so the hero stands on the
        // line from there along d.
        hero->SetGamePos(boss->GetEmitterPos() + d * 500);
        // Freeing the last pattern's shots makes the pool fill from the front again, so shots[k]
        // is the shot fired at place k.
        for (const auto& shot : pools().GetBossFireballs())
            shot->ResetProjectile();
        switch (c.pattern)
        {
        case 1:
            boss->ShootStage1(1.5f, 2);
            break;
        case 2:
            boss->ShootStage2(1.5f, 2);
            break;
        case 3:
            boss->ShootStage3A(1.5f, 2);
            break;
        default:
            boss->ShootStage3B(1.5f, 2);
            break;
        }
        // Nothing leaves before the wind-up is 0.45 s along.
        for (int i = 0; i < 26; ++i)
            boss->update(kFrame);
        // 26 frames are 0.433 s, one frame short of 0.45; the next four reach 0.5 s.
        EXPECT_EQ(flyingBossShots(), 0) << c.pattern;
        for (int i = 0; i < 4; ++i)
            boss->update(kFrame);
        ASSERT_EQ(flyingBossShots(), static_cast<int>(c.directions.size())) << "pattern " << c.pattern;
        EXPECT_EQ(boss->GetShotPattern(), 0);
        const auto& shots = pools().GetBossFireballs();
        for (size_t k = 0; k < c.directions.size(); ++k)
        {
            const Vec2 expected = c.directions[k] * (1.5f * c.factor[k] * 250);
            EXPECT_NEAR(shots[k]->GetVelocity().x, expected.x, 0.01f)
                << "pattern " << c.pattern << " shot " << k;
            EXPECT_NEAR(shots[k]->GetVelocity().y, expected.y, 0.01f)
                << "pattern " << c.pattern << " shot " << k;
            EXPECT_FLOAT_EQ(shots[k]->GetDamage(), 2 * c.factor[k]);
        }
        boss->removeFromParent();
    }
}

TEST_F(BossTest, PatternFourWithThreeFreeProjectilesFiresTheFirstThree)
{
    const auto& shots = pools().GetBossFireballs();
    // The projectiles from index 3 on are sent off standing still and far away, so just three are
    // free.
    for (size_t i = 3; i < shots.size(); ++i)
        shots[i]->Fire(Vec2(-5000, -5000), Vec2(), 1);
    Boss2* boss = Boss2::create("");
    layer->addChild(boss);
    hero->SetGamePos(boss->GetEmitterPos() + Vec2(0, 100));
    boss->ShootStage3B(1, 1);
    for (int i = 0; i < 30; ++i)
        boss->update(kFrame);
    const float q = 0.7853982f;
    // The hero is straight above, so d is (0, 1). Turned by 45, 90 and -45 degrees it gives these
    // three; the -90 shot and the stronger one ahead find no projectile.
    const Vec2 expected[] = {Vec2(-std::sin(q), std::cos(q)), Vec2(-1, 0), Vec2(std::sin(q), std::cos(q))};
    for (size_t k = 0; k < 3; ++k)
    {
        ASSERT_TRUE(shots[k]->GetIsFlying());
        EXPECT_NEAR(shots[k]->GetVelocity().x, expected[k].x * 250, 0.01f) << k;
        EXPECT_NEAR(shots[k]->GetVelocity().y, expected[k].y * 250, 0.01f) << k;
    }
}

TEST_F(BossTest, AttackSequenceTakesLateOrdersOnlyBeforeItsShot)
{
    Boss2* boss = Boss2::create("");
    layer->addChild(boss);
    hero->SetGamePos(boss->GetEmitterPos() + Vec2(300, 0));

    boss->ShootStage1(1, 1);
    boss->update(kFrame);
    EXPECT_TRUE(boss->GetIsAttacking());
    EXPECT_EQ(boss->getAnimation()->getCurrentIndex(), 1) << "the wind-up";
    // Before the shot: the new order replaces the pattern, speed and damage.
    boss->ShootStage3A(2, 3);
    EXPECT_EQ(boss->GetAttackStep(), 1) << "the attack goes on";
    for (int i = 0; i < 30; ++i)
        boss->update(kFrame);
    // Exactly one shot proves that the later order won, since pattern 1 would have fired three.
    EXPECT_EQ(flyingBossShots(), 1);
    EXPECT_FLOAT_EQ(pools().GetBossFireballs()[0]->GetDamage(), 3);

    // After the shot: nothing more leaves during this attack.
    boss->ShootStage2(1, 1);
    int frames = 0;
    while (boss->GetIsAttacking() && frames < 600)
        boss->update(kFrame), ++frames;
    EXPECT_LT(frames, 600);
    EXPECT_EQ(flyingBossShots(), 1);
    EXPECT_EQ(boss->getAnimation()->getCurrentIndex(), 0) << "back to standing";
    // Figures lower on the screen are drawn in front: an emitter at y = 100 gives -101.
    EXPECT_EQ(boss->getLocalZOrder(), static_cast<int>(-boss->GetEmitterPos().y - 1));
}

TEST_F(BossTest, SkeletonBossSummonsARingPerGhostsObjectOnlyWhenStageThreeBegins)
{
    loadArena();
    Boss2* boss = spawn<Boss2>("skeleton_boss", Vec2(1500, 900));
    UpdateContext* ctx = ai()->GetUpdateContext();
    // This agent only gives the action a monster to work on; the director is not ticked here, so
    // the boss's own tree does not interfere with the counts.
    engine::RefPtr<AIAgent> agent = AIAgent::create(boss, CountingNode::create());
    ctx->SetAgent(agent.get());
    SkeletonBossActionData data;
    data.summonType = "ghost1";
    data.summonCount = 4;
    data.summonRadius = 250;
    engine::RefPtr<SkeletonBossActions> summon = SkeletonBossActions::create("summonGhosts", data);
    const size_t before = ai()->GetAgentCount();

    ctx->setPhase(3);
    EXPECT_EQ(BTNode::Tick(summon.get(), ctx), BTNode::Success);
    EXPECT_EQ(ai()->GetAgentCount(), before) << "not on a tick that announces nothing";
    // The phase is 3 in both ticks; only the announced change makes the ghosts appear, and both
    // ticks answer Success.
    ctx->setPhaseChanged(true);
    EXPECT_EQ(BTNode::Tick(summon.get(), ctx), BTNode::Success);
    const size_t ghosts = TileMapManager::GetInstance()->GetMapObjects("Ghosts").size();
    // The index below counts back over eight ghosts, two objects with four each, so the number of
    // objects must be certain first.
    ASSERT_EQ(ghosts, 2u);
    EXPECT_EQ(ai()->GetAgentCount(), before + ghosts * 4);
    // The first of each ring stands at angle 0, the radius away.
    const Monster* first = ai()->GetAgents()[ai()->GetAgentCount() - 8]->GetMonster();
    EXPECT_NEAR(first->GetGamePos().x, boss->GetGamePos().x + 250, 0.01f);
    EXPECT_NEAR(first->GetGamePos().y, boss->GetGamePos().y, 0.01f);
}

TEST_F(BossTest, TeleportToAMissingBossAreaStaysAndSaysSo)
{
    loadArena();
    Boss2* boss = Boss2::create("");
    boss->SetGamePos(Vec2(700, 700));
    // The areas count from 0 and the arena has two, so 2 names none. He stays put, and a valid
    // teleport afterwards still works.
    boss->Teleport(2);
    EXPECT_EQ(boss->GetGamePos(), Vec2(700, 700));
    EXPECT_EQ(log.countContaining("\"Boss\" object 2"), 1u);
    boss->Teleport(1);
    EXPECT_LT(boss->GetGamePos().distance(areaCorner("Boss", 1)), 500);
}

} // namespace
