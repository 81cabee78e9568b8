/*
 * Exercises how monster behaviour trees are built from JSON and how the AI director runs them. The
 * first group parses a small document into AIBehavior's static data, builds trees by monster name,
 * and compares their printed outline and the numbers stored in their nodes. The second drives a
 * director by hand with scripted leaves that count ticks, covering agents that arrive, wait, die
 * or are removed. The last loads a fixture room and lets the director spawn from its enemy
 * objects, joining data files, spawner and trees. Behaviour data, resource root and current room
 * are process-wide, so the fixtures undo them in TearDown.
 */
#include "AITestSupport.h"

#include "game/ai/AIBehavior.h"
#include "game/ai/AIDirector.h"
#include "game/ai/BTParallelNode.h"
#include "game/ai/BTSelectorNode.h"
#include "game/ai/GainBuff.h"
#include "game/ai/IntervalDecorator.h"
#include "game/ai/SensePlayerAround.h"
#include "game/ai/ShootAt.h"
#include "game/ai/WanderAround.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/world/IsoHelper.h"

#include "engine/scene/Layer.h"

#include <set>

using engine::Vec2;
using S = BTNode::eStatus;

namespace
{

// Swaps in a small behaviour document for the test and forgets it afterwards.
class BehaviourData : public ::testing::Test
{
protected:
    // Fills the static document directly, so the trees come from this text. The radii differ per
    // definition (11, 21, 31 and so on), so a value read from the wrong entry shows up as a
    // recognisable wrong number.
    void SetUp() override
    {
        AIBehavior::UnloadData();
        AIBehavior::aiData.Parse(R"({
            "ghost_coward": {"SensePlayerAround": {"radius": 11}, "IfHitPlayer": {"interval": 1},
                             "WanderAround": {"radius": 12, "interval": 13}},
            "ghost1": {"SensePlayerAround": {"radius": 21}, "WanderAround": {"radius": 22, "interval": 23}},
            "tombstone1": {"SensePlayerAround": {"radius": 31}},
            "present1": {"SensePlayerAround": {"radius": 41}},
            "wisp1": {"SensePlayerAround": {"radius": 51}, "ShootAt": {"target": "br"}},
            "wisp_blind": {"SensePlayerAround": {"radius": 52}},
            "pumpkin1": {"SensePlayerAround": {"radius": 61},
                         "GainBuff": {"name": "movespeed", "amount": 1.5, "duration": 2, "interval": 4}},
            "pumpkin_plain": {"GainBuff": {"amount": 1.5}},
            "skullcopter1": {"SenseFar": {"radius": 900}, "SenseNear": {"radius": 400},
                             "GainBuff": {"name": "cooldown", "amount": 0.5, "duration": 1, "interval": 5}}
        })");
        // A fatal failure in SetUp keeps the test body from running, so a typo in the JSON is
        // reported here and not as a series of odd tree shapes.
        ASSERT_FALSE(AIBehavior::aiData.HasParseError());
        AIBehavior::aiDataParsed = true;
    }
    void TearDown() override
    {
        AIBehavior::UnloadData();
        engine::AutoreleasePool::get().clear();
    }
    // Turns a tree into text: PrintTree logs its nodes, and the local capture collects those
    // lines. They do not reach the fixture's own log, which is why a test can still expect that
    // log to be empty after calling this.
    static std::vector<std::string> shape(BTNode* tree)
    {
        LogCapture lines;
        tree->PrintTree(0);
        return lines.lines;
    }
    // The radius of the first condition of a ghost tree.
    static float senseRadius(BTNode* tree)
    {
        // Follows first child of first child. A failed cast gives -1, which no definition uses, so
        // a tree of another shape fails the comparison instead of dereferencing null.
        auto* root = dynamic_cast<BTCompositeNode*>(tree);
        auto* inRange = root ? dynamic_cast<BTCompositeNode*>(root->getChildren().at(0).get()) : nullptr;
        auto* sense =
            inRange ? dynamic_cast<SensePlayerAround*>(inRange->getChildren().at(0).get()) : nullptr;
        return sense ? sense->getRadius() : -1;
    }

    LogCapture log;
};

// Nodes are listed parent first, with one dash per level, so a node's parent is the nearest
// earlier line with one dash fewer: "----RunAwayFromPlayer" belongs to "---BTSequenceNode". A
// decorator shares its line with its child, shown in brackets.
const std::vector<std::string> kGhostShape{
    "BTSelectorNode",        "-BTSequenceNode",   "--SensePlayerAround",
    "--BTSelectorNode",      "---BTSequenceNode", "----ResetDecorator[IfHitPlayer]",
    "----RunAwayFromPlayer", "---ChasePlayer",    "-IntervalDecorator[WanderAround]",
};

TEST_F(BehaviourData, NamesPickTheirKindAndReadTheirOwnDefinition)
{
    struct Case
    {
        const char* name;
        float radius;
    };
    // Tombstones and presents share the ghost's tree but read their own entry. An unknown name and
    // the empty name both end up with ghost_coward's radius, 11.
    const Case ghosts[] = {
        {"ghost1", 21},   {"ghost_coward", 11}, {"tombstone1", 31},
        {"present1", 41}, {"zombie", 11}, // no kind of its own: the coward ghost
        {"", 11},
    };
    for (const Case& c : ghosts)
    {
        BTNode* tree = AIBehavior::createBehavior(c.name);
        EXPECT_EQ(shape(tree), kGhostShape) << c.name;
        EXPECT_FLOAT_EQ(senseRadius(tree), c.radius) << c.name;
    }

    BTNode* ghost = AIBehavior::createBehavior("ghost1");
    // The definition is split over two nodes: the interval, 23, goes to the decorator and the
    // radius, 22, to the wrapped node. Different numbers expose a swap.
    auto* wander =
        dynamic_cast<IntervalDecorator*>(dynamic_cast<BTCompositeNode*>(ghost)->getChildren()[1].get());
    ASSERT_NE(wander, nullptr);
    EXPECT_FLOAT_EQ(wander->getInterval(), 23);
    EXPECT_FLOAT_EQ(dynamic_cast<WanderAround*>(wander->getChild())->getRadius(), 22);

    BTNode* wisp = AIBehavior::createBehavior("wisp1");
    EXPECT_EQ(shape(wisp), (std::vector<std::string>{"BTSequenceNode", "-SensePlayerAround", "-ShootAt"}));
    EXPECT_EQ(
        dynamic_cast<ShootAt*>(dynamic_cast<BTCompositeNode*>(wisp)->getChildren()[1].get())->getTarget(),
        "br");

    // Same as the ghost outline except that "---ChasePlayer" becomes a parallel node, which pairs
    // the buff with the chase.
    EXPECT_EQ(shape(AIBehavior::createBehavior("pumpkin1")),
              (std::vector<std::string>{"BTSelectorNode", "-BTSequenceNode", "--SensePlayerAround",
                                        "--BTSelectorNode", "---BTSequenceNode",
                                        "----ResetDecorator[IfHitPlayer]", "----RunAwayFromPlayer",
                                        "---BTParallelNode", "----ResetDecorator[GainBuff]",
                                        "----ChasePlayer", "-IntervalDecorator[WanderAround]"}));

    BTNode* skull = AIBehavior::createBehavior("skullcopter1");
    EXPECT_EQ(shape(skull), (std::vector<std::string>{
                                "BTParallelNode", "-BTSelectorNode", "--BTSequenceNode",
                                "---SensePlayerAround", "---BTParallelNode", "----ResetDecorator[GainBuff]",
                                "----ShootAtPlayer", "--BTSequenceNode", "---SensePlayerAround",
                                "---ShootAtPlayer", "-IntervalDecorator[WanderAround]"}));
    // The root is a parallel node; its first child is the selector that holds the two shooting
    // branches, and radiusOf indexes into those.
    auto* attack =
        dynamic_cast<BTCompositeNode*>(dynamic_cast<BTCompositeNode*>(skull)->getChildren()[0].get());
    const auto radiusOf = [&](int branch)
    {
        auto* seq = dynamic_cast<BTCompositeNode*>(attack->getChildren()[branch].get());
        return dynamic_cast<SensePlayerAround*>(seq->getChildren()[0].get())->getRadius();
    };
    // The order of the branches matters: a distance of 300 lies within both radii, so the near
    // branch, the one with the buff, has to get the first chance.
    EXPECT_FLOAT_EQ(radiusOf(0), 400);
    EXPECT_FLOAT_EQ(radiusOf(1), 900);
    // Several definitions above lack numbers, for example pumpkin1 has no WanderAround, and none
    // of that may be logged. The front() call on the right is evaluated only when the expectation
    // fails, so it never touches an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// A name with a known kind but no entry behaves differently from an unknown kind: "ghost_nobody"
// keeps the ghost tree with radius 0, while "zombie" above takes ghost_coward's 11.
TEST_F(BehaviourData, MissingDefinitionsAndNumbersReadAsZero)
{
    BTNode* tree = AIBehavior::createBehavior("ghost_nobody");
    EXPECT_EQ(shape(tree), kGhostShape);
    EXPECT_FLOAT_EQ(senseRadius(tree), 0);
    EXPECT_EQ(log.countContaining("ghost_nobody"), 1u);
    AIBehavior::createBehavior("ghost_nobody");
    EXPECT_EQ(log.countContaining("ghost_nobody"), 1u); // once per name

    EXPECT_FLOAT_EQ(senseRadius(AIBehavior::createBehavior("tombstone1")), 31); // present keys still read
}

TEST_F(BehaviourData, MissingTextKeysAreLoggedAndGetASafeValue)
{
    BTNode* wisp = AIBehavior::createBehavior("wisp_blind");
    auto* shooter = dynamic_cast<ShootAt*>(dynamic_cast<BTCompositeNode*>(wisp)->getChildren()[1].get());
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->getTarget(), "random");
    // The monster, the key and the file must each turn up in exactly one log line, which is enough
    // to find the gap in the data.
    ASSERT_EQ(log.countContaining("wisp_blind"), 1u);
    EXPECT_EQ(log.countContaining("ShootAt.target"), 1u);
    EXPECT_EQ(log.countContaining("data/ai.json"), 1u);

    AIBehavior::createBehavior("pumpkin_plain");
    EXPECT_EQ(log.countContaining("GainBuff.name"), 1u);

    EXPECT_EQ(AIBehavior::ReadText("b", AIBehavior::aiData["wisp1"], "ShootAt.target", "x"), "br");
    // The key exists here but holds the number 51, not text, so the default is returned just as
    // for a missing key.
    EXPECT_EQ(AIBehavior::ReadText("b", AIBehavior::aiData["wisp1"], "SensePlayerAround.radius", "x"), "x");
}

TEST_F(BehaviourData, AMissingSummonTypeIsTheFirstMonsterOfTheData)
{
    TempDir data;
    // "ghost1.3" is deliberately written before "ghost1". Sorted by name the order would be
    // reversed, so the fallback expected below proves that document order decides.
    data.write("data/monsters.json", R"({"ghost1.3": {"type": "ghost1.3"}, "ghost1": {"type": "ghost1"}})");
    engine::FileUtils::get().setResourceRoot(data.path());
    rapidjson::Document boss;
    boss.Parse(R"({"stage2": {"SummonGhostsType": "ghost1"}, "stage3": {"SummonGhostsCount": 2}})");
    EXPECT_EQ(AIBehavior::ReadMonsterName("ghost_boss", boss, "stage2.SummonGhostsType"), "ghost1");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(AIBehavior::ReadMonsterName("ghost_boss", boss, "stage3.SummonGhostsType"), "ghost1.3");
    EXPECT_EQ(log.countContaining("stage3.SummonGhostsType"), 1u);
    EXPECT_EQ(log.countContaining("ghost_boss"), 1u);
    // This fixture's TearDown does not restore the root, so it happens here. The checks above are
    // EXPECTs, which do not leave the test early; an ASSERT could skip this line and leave later
    // tests with this test's directory.
    engine::FileUtils::get().setResourceRoot(engine::FileUtils::defaultResourceRoot());
}

TEST(AIDirectorCount, DifficultyTimesCountRoundsUpAndSpawnsAtLeastOne)
{
    struct Case
    {
        float difficulty;
        int count, expected;
    };
    // 1.5 x 3 is 4.5 and gives 5; 0.2 x 2 is 0.4 and gives 1. Zero and negative products are
    // raised to 1, large ones cut to 100. In double, 1.1f x 10 would be slightly above 11 and
    // round up to 12. The largest int becomes 2147483648 as a float, which no int can hold, so the
    // limit has to apply before the conversion back.
    const Case cases[] = {
        {1.5f, 3, 5},         {0.2f, 2, 1},
        {1.0f, 4, 4},         {1.0f, 0, 1},
        {1.0f, -3, 1},        {0.0f, 7, 1},
        {1.1f, 10, 11}, // the product is formed in float, where 1.1f * 10 is exactly 11
        {1.0f, 1000000, 100}, {1.0f, 2147483647, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIDirector::SpawnCount(c.difficulty, c.count), c.expected)
            << c.difficulty << " x " << c.count;
}

class DirectorTest : public AIWorld
{
protected:
    void SetUp() override
    {
        // The base comes first because it creates the hero. The director has its own context,
        // separate from the fixture's ctx, so the hero has to be set on it as well.
        AIWorld::SetUp();
        director = AIDirector::create();
        director->GetUpdateContext()->SetPlayer(hero.get());
        layer = engine::Layer::create();
        director->setScene(layer.get());
    }
    // Undoes SetUp in reverse: director and layer let go of agents and monsters before the base
    // destroys the game manager they report to. Unloading the behaviour data keeps one test's
    // definitions out of the next.
    void TearDown() override
    {
        director = nullptr;
        layer = nullptr;
        AIBehavior::UnloadData();
        AIWorld::TearDown();
    }
    // A monster on the layer, driven by one scripted leaf.
    AIAgent* addScripted(ScriptedLeaf*& leaf)
    {
        // The layer and the director keep the monster and the agent; the leaf is handed back
        // through the reference so that a test can read its counters or set its callback.
        Monster* m = Monster::create("no_such_armature");
        layer->addChild(m);
        leaf = ScriptedLeaf::create();
        AIAgent* a = AIAgent::create(m, leaf);
        director->AddAgent(a);
        return a;
    }

    engine::RefPtr<AIDirector> director;
    engine::RefPtr<engine::Layer> layer;
};

TEST_F(DirectorTest, TicksEveryLivingAgentWithTheSharedContext)
{
    ScriptedLeaf *a = nullptr, *b = nullptr;
    AIAgent* first = addScripted(a);
    addScripted(b);
    std::vector<AIAgent*> seen;
    // Both leaves share one callback. It records the context's agent at tick time, which shows
    // that the one context is pointed at a new agent before that agent's tree runs.
    a->onUpdate = b->onUpdate = [&](UpdateContext* ctx)
    {
        EXPECT_TRUE(director->getIsUpdating());
        EXPECT_FLOAT_EQ(ctx->GetDeltaTime(), 0.25f);
        EXPECT_EQ(ctx->GetPlayer(), hero.get());
        seen.push_back(ctx->GetAgent());
    };
    director->Update(0.25f);
    EXPECT_FALSE(director->getIsUpdating());
    // Guards the indexing below, and also proves the callback ran: its expectations would
    // otherwise pass unnoticed by never being evaluated.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], first);
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(director->GetUpdateContext()->GetAgent(), seen[1]); // the last one ticked
}

TEST_F(DirectorTest, AgentsAddedDuringATickStartNextFrame)
{
    ScriptedLeaf* boss = nullptr;
    addScripted(boss);
    ScriptedLeaf* summoned = ScriptedLeaf::create();
    engine::RefPtr<AIAgent> summon = AIAgent::create(Monster::create("no_such_armature"), summoned);
    boss->onUpdate = [&](UpdateContext*)
    {
        // The leaf counts a tick before calling back, so the first tick sees 1. Without the
        // condition the second update would add the same agent again.
        if (boss->ticks == 1) director->AddAgent(summon.get());
    };
    director->Update(0.1f);
    EXPECT_EQ(summoned->ticks, 0);
    // The newcomer is already counted after the first update although its tree has not been
    // ticked.
    EXPECT_EQ(director->GetAgentCount(), 2u);
    director->Update(0.1f);
    EXPECT_EQ(summoned->ticks, 1);
    EXPECT_EQ(boss->ticks, 2);
}

TEST_F(DirectorTest, DeadMonstersLeaveTheSceneAndTheirAgentsGoAfterTheTick)
{
    ScriptedLeaf *dying = nullptr, *summoning = nullptr, *alive = nullptr;
    AIAgent* dead = addScripted(dying);
    AIAgent* arriving = addScripted(summoning);
    addScripted(alive);
    // Three states are set up: dead and inactive is removed, alive but inactive is kept without
    // ticking, and active is ticked. Being inactive alone must not cost a monster its place.
    dead->GetMonster()->SetIsDead(true);
    dead->GetMonster()->SetIsActive(false);
    arriving->GetMonster()->SetIsActive(false); // its summoning circle still plays

    // This reference keeps the monster alive once the director has dropped its agent, so that its
    // parent can still be checked.
    engine::RefPtr<Monster> deadMonster = dead->GetMonster();
    director->Update(0.1f);
    EXPECT_EQ(dying->ticks, 0);
    EXPECT_EQ(deadMonster->getParent(), nullptr);
    EXPECT_EQ(summoning->ticks, 0);
    EXPECT_EQ(arriving->GetMonster()->getParent(), layer.get());
    EXPECT_EQ(alive->ticks, 1);
    EXPECT_EQ(director->GetAgentCount(), 2u);

    arriving->GetMonster()->SetIsActive(true);
    director->Update(0.1f);
    EXPECT_EQ(summoning->ticks, 1);
}

TEST_F(DirectorTest, RemoveAllAgentsTakesTheMonstersOffTheScene)
{
    ScriptedLeaf *a = nullptr, *b = nullptr;
    addScripted(a);
    addScripted(b);
    director->RemoveAgent(director->GetAgents()[0].get()); // does nothing by design
    EXPECT_EQ(director->GetAgentCount(), 2u);
    director->RemoveAllAgents();
    EXPECT_EQ(director->GetAgentCount(), 0u);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // An update with no agents left must also work, and the removed tree must stay unticked.
    director->Update(0.1f);
    EXPECT_EQ(a->ticks, 0);
}

// A room with three "Enemy" objects (see tests/fixtures/ai/enemies.tmx) and small
// monster data files.
class SpawnTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        data.write("data/monsters.json", R"({
            "ghost1": {"type": "ghost1", "behavior": "ghost1"},
            "wisp1": {"type": "wisp1", "behavior": "wisp1_br"}
        })");
        std::string elements;
        // The 17 entries are identical, so the results do not depend on which one a monster type
        // picks.
        for (int type = 0; type < 17; ++type)
            elements +=
                std::string(type ? "," : "") + R"({"stats": {"hp": 3, "dmg": 1, "speed": 0.5, "sweets": 1},
                                                           "behavior": "ghost1"})";
        data.write("data/monster_data.json", "[" + elements + "]");
        data.write("data/ai.json", R"({"ghost_coward": {}, "ghost1": {"SensePlayerAround": {"radius": 100}},
                                      "wisp1_br": {"ShootAt": {"target": "br"}}})");
        // Set after the files are written and before the spawner is created, so anything read from
        // here on comes from the small data set.
        engine::FileUtils::get().setResourceRoot(data.path());
        director->setMonsterSpawner(MonsterSpawner::create());

        TileMapManager::GetInstance()->InitSingle(
            layer.get(), std::string(TARVOLIN_TEST_FIXTURES) + "/ai/enemies.tmx", false);
        // The tests dereference the current room, so a fixture map that fails to load has to stop
        // them here.
        ASSERT_NE(TileMapManager::GetCurrentTileMapIfAny(), nullptr);
    }
    void TearDown() override
    {
        engine::FileUtils::get().setResourceRoot(engine::FileUtils::defaultResourceRoot());
        DirectorTest::TearDown();
    }
    std::vector<Monster*> spawned(int type)
    {
        std::vector<Monster*> out;
        for (const auto& a : director->GetAgents())
            if (a->GetMonster()->getMonsterType() == type) out.push_back(a->GetMonster());
        return out;
    }
    const engine::ValueMap& object(size_t i)
    {
        return TileMapManager::GetInstance()->GetEnemyObjects().at(i).asValueMap();
    }

    TempDir data;
};

TEST_F(SpawnTest, EveryEntryOfEveryObjectSpawnsItsMonstersWithTheirTrees)
{
    // A fixed seed makes the drawn positions repeat from run to run.
    srand48(5);
    director->SpawnMonsters();
    const engine::TMXTiledMap* room = TileMapManager::GetCurrentTileMapIfAny();

    // "pack": three ghosts spread inside it and one wisp exactly on it; "stray": an
    // unknown name with count 0 still spawns one (the plain ghost, logged); "empty": none.
    EXPECT_EQ(director->GetAgentCount(), 5u);
    EXPECT_EQ(log.countContaining("no_such_monster"), 1u);

    const std::vector<Monster*> wisps = spawned(6);
    ASSERT_EQ(wisps.size(), 1u);
    EXPECT_EQ(wisps[0]->GetGamePos(), Helper::GetIsoGridPos(object(0), room));
    EXPECT_EQ(wisps[0]->getBehavior(), "wisp1_br");

    // Three from "pack" and the one that stands in for the unknown name in "stray".
    const std::vector<Monster*> ghosts = spawned(0);
    ASSERT_EQ(ghosts.size(), 4u);
    std::set<std::pair<float, float>> places;
    for (Monster* g : ghosts)
    {
        places.insert({g->GetGamePos().x, g->GetGamePos().y});
        EXPECT_EQ(g->getParent(), layer.get());
        // A smaller y gives a higher order: y 100 yields -100 and y 300 yields -300, so the lower
        // monster is drawn in front.
        EXPECT_EQ(g->getLocalZOrder(), static_cast<int>(-g->getPosition().y));
    }
    // If the three ghosts of "pack" shared one position, there would be at most two places,
    // counting the stray.
    EXPECT_GE(places.size(), 3u); // drawn anew for each monster

    // The trees come from the behaviour names: ghosts sense, the wisp shoots "br".
    for (const auto& a : director->GetAgents())
    {
        BTNode* tree = a->GetTree();
        if (a->GetMonster()->getMonsterType() == 6)
            EXPECT_EQ(tree->ToString(), "BTSequenceNode");
        else
            EXPECT_EQ(tree->ToString(), "BTSelectorNode");
    }
}

TEST_F(SpawnTest, ARoomWithoutEnemiesSpawnsNothing)
{
    // Replaces the room loaded in SetUp, so enemy objects left over from that one would show up as
    // agents here.
    TileMapManager::GetInstance()->InitSingle(layer.get(),
                                              std::string(TARVOLIN_TEST_FIXTURES) + "/world/bare.tmx", false);
    director->SpawnMonsters();
    EXPECT_EQ(director->GetAgentCount(), 0u);
}

} // namespace
