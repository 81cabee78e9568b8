// The endless mode: wave timing, the budget, squads by cost, summoning circles, spawn
// areas, the tutorial; and the shipped endless data.
#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/ai/MonsterPool.h"
#include "game/core/GameEvent.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/entities/MagicCircle.h"
#include "game/entities/Player.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterData.h"
#include "game/monsters/MonsterNames.h"
#include "game/run/GameManager.h"
#include "game/scenes/InfinityHelper.h"
#include "game/scenes/InfinityScene.h"
#include "game/support/EventCounter.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using engine::Vec2;

namespace
{

// Ends in a slash so that file names can be appended directly.
const std::string kArenaRoot = std::string(TARVOLIN_TEST_FIXTURES) + "/arena/";
constexpr float kFrame = 1.0f / 60;

// An endless scene in the fixture arena (its "data/infinite.json" lists only
// room/arena.tmx; everything else comes from the shipped assets), on a throw-away
// save, with a manual wall clock.
class EndlessTest : public ::testing::Test
{
protected:
    // The old root is saved first because it becomes the search path: a file the fixture lacks is
    // then found among the shipped assets. Monster data is forgotten after the switch, so that it
    // is read again through the new paths.
    void SetUp() override
    {
        engine::FileUtils& files = engine::FileUtils::get();
        previousRoot = files.getResourceRoot();
        previousPaths = files.getSearchPaths();
        files.setWritablePath(dir.path());
        files.setResourceRoot(kArenaRoot);
        files.setSearchPaths({previousRoot});
        MonsterData::Forget();
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        engine::setClock(&clock);
    }
    // The scene is released while the game manager it refers to still exists. The clock pointer is
    // cleared before the member it points to is destroyed, and monster data is forgotten again
    // once the paths are back, so the next test does not inherit what was read here.
    void TearDown() override
    {
        scene = nullptr;
        GameManager::GetInstance()->CleanUp();
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::setClock(nullptr);
        engine::FileUtils::get().setResourceRoot(previousRoot);
        engine::FileUtils::get().setSearchPaths(previousPaths);
        MonsterData::Forget();
        engine::Director::get().reset();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }

    static GameManager* game() { return GameManager::GetInstance(); }
    // The tutorial bit has to be set before the scene is created, since the scene is already
    // showing the tutorial, or not, when create() returns. A failed ASSERT here ends only this
    // helper.
    void start(bool tutorialDone = true)
    {
        if (tutorialDone) game()->GetProfile().SetTutorialBit(InfinityScene::kTutorialBit);
        scene = InfinityScene::create(*GameManager::GetInstance());
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->GetArenaFile(), "room/arena.tmx");
    }
    // Updates the scene directly, without the director. The wall clock moves by the same amount
    // before each update, so code reading either one sees the same time pass; 60 steps are one
    // second.
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            clock.advanceSeconds(kFrame);
            scene->update(kFrame);
        }
    }
    size_t agents() const { return game()->GetAIDirector()->GetAgentCount(); }
    // Takes the handler as a member pointer, so one helper can serve each touch phase of this
    // signature. Points are given in room coordinates; adding the scene's position turns them into
    // the location the touch carries. The RefPtr keeps the touch alive during the call.
    void touch(void (InfinityScene::*phase)(const std::vector<engine::Touch*>&), const Vec2& roomPoint)
    {
        engine::RefPtr<engine::Touch> t = engine::Touch::create(1, roomPoint + scene->getPosition());
        (scene.get()->*phase)({t.get()});
    }

    LogCapture log; // no pictures or armatures are loaded
    TempDir dir;
    engine::ScriptedServices services;
    engine::ManualClock clock;
    // The director never runs this scene, so this reference is what keeps it alive between steps.
    engine::RefPtr<InfinityScene> scene;
    std::string previousRoot;
    std::vector<std::string> previousPaths;
};

TEST_F(EndlessTest, SetUpMakesAnEndlessFloorAndTheFirstWaveComesAboutASecondIn)
{
    // Subscribed before start(), because the event is sent while the scene is being made.
    EventCounter transitions(game()->getTransitionEventStream());
    start();
    EXPECT_EQ(transitions.count("onEnterInfinityDungeon"), 1u);
    EXPECT_EQ(game()->GetGameMode(), 1);
    EXPECT_EQ(game()->GetStage().Get(), 0);
    EXPECT_EQ(game()->GetPlayer(), scene->GetPlayer());
    EXPECT_EQ(game()->getInfinityRef(), scene.get());
    EXPECT_EQ(scene->GetBudget(), 1.0f);
    EXPECT_FALSE(scene->IsShowingTutorial());
    EXPECT_FALSE(scene->GetCloseMenu()->isVisible());
    EXPECT_EQ(scene->GetCircles().size(), 64u);

    // 55 frames are 0.92 s, just too early for the wave; the 10 after them make 1.08 s.
    step(55);
    EXPECT_EQ(scene->CountBusyCircles(), 0);
    step(10);
    // Budget 1: a squad of "Squads" entry 0, one circle per monster.
    const auto& first = scene->GetInfinityHelper()->GetSquads().front();
    // The squad is picked at random, so the number of busy circles has to equal one of the sizes
    // this entry offers, not a fixed one.
    std::set<size_t> sizes;
    for (const auto& squad : first)
        sizes.insert(squad.size());
    EXPECT_EQ(sizes.count(static_cast<size_t>(scene->CountBusyCircles())), 1u);
    EXPECT_EQ(agents(), static_cast<size_t>(scene->CountBusyCircles()));
    // The timer starts again with the wave. At most 10 frames, 0.17 s, can have passed since.
    EXPECT_LT(scene->GetWaveTimer(), 0.2f);

    // Touches reach the hero from the first frame.
    touch(&InfinityScene::onTouchesBegan, scene->GetPlayer()->GetGamePos() + Vec2(400, 0));
    EXPECT_TRUE(scene->GetPlayer()->GetIsMoving());
}

TEST_F(EndlessTest, BudgetGrowsEveryTwentySecondsAndWandersWithinFiftyToSeventyFour)
{
    start();
    step(1199); // 19.98 s
    EXPECT_EQ(scene->GetBudget(), 1.0f);
    // 1205 frames are 20.08 s; the few extra frames leave room for rounding in the summed frame
    // times.
    step(6);
    EXPECT_EQ(scene->GetBudget(), 2.0f);

    // The rule itself, without running the arena for 16 minutes.
    scene->SetBudget(49);
    // The few frames counted since the last growth and these 19.9 s still stay just under 20 s, so
    // nothing grows until the next call.
    scene->GrowBudget(19.9f);
    EXPECT_EQ(scene->GetBudget(), 49.0f);
    scene->GrowBudget(0.2f);
    // One is added every 20 s from a start of 1, so 50 takes 49 steps: 49 x 20 = 980 s.
    EXPECT_EQ(scene->GetBudget(), 50.0f) << "about 980 s after the start";
    EXPECT_EQ(scene->GetGrowthTimer(), 0.0f) << "the time beyond 20 s is dropped";
    std::set<float> seen;
    for (int i = 0; i < 300; ++i)
    {
        // Growth sets the timer back to 0, so each call has to pass 20 s by itself; with 20.01
        // each of the 300 calls changes the budget.
        scene->GrowBudget(20.01f);
        const float b = scene->GetBudget();
        EXPECT_GE(b, 50.0f);
        EXPECT_LE(b, 74.0f);
        // The budget is a float but moves in whole steps; the cast would drop any fraction.
        EXPECT_EQ(b, static_cast<float>(static_cast<int>(b)));
        seen.insert(b);
    }
    // 25 whole values fit between 50 and 74. The walk is random, so the test asks for more than 15
    // of them and not for all.
    EXPECT_GT(seen.size(), 15u) << "the value wanders over the range";
}

TEST_F(EndlessTest, WaveCostFollowsTheBudgetAndStopsAtTheLastEntry)
{
    start();
    const auto& squads = scene->GetInfinityHelper()->GetSquads();
    ASSERT_GE(squads.size(), 20u);
    // The squad sizes an entry offers. The wave's choice is random, so membership in this set is
    // what can be checked.
    auto sizesOf = [&](size_t entry)
    {
        std::set<int> sizes;
        for (const auto& squad : squads[entry])
            sizes.insert(static_cast<int>(squad.size()));
        return sizes;
    };
    struct Case
    {
        float budget;
        int entry; // -1: nothing spawns
    };
    // The fraction is dropped and the cost counts from 1: 1.9 is cost 1, entry 0; 7 is entry 6;
    // 0.5 is cost 0, which buys nothing. 74 lies beyond the table and falls back to its last
    // entry.
    for (const Case& c :
         {Case{0.5f, -1}, Case{1.9f, 0}, Case{7.0f, 6}, Case{74.0f, static_cast<int>(squads.size()) - 1}})
    {
        // Frees the circles of the case before, so that the count covers this wave alone.
        for (const auto& circle : scene->GetCircles())
            circle->Reset();
        scene->SetBudget(c.budget);
        scene->SpawnWaveNew();
        const int busy = scene->CountBusyCircles();
        if (c.entry < 0)
        {
            EXPECT_EQ(busy, 0) << c.budget;
        }
        else
        {
            EXPECT_EQ(sizesOf(static_cast<size_t>(c.entry)).count(busy), 1u) << "budget " << c.budget;
        }
    }
}

TEST_F(EndlessTest, SquadTableKeepsCostsInRangeAndDropsWhatItCannotSpawn)
{
    engine::RefPtr<InfinityHelper> ten = InfinityHelper::create();
    ASSERT_TRUE(ten->initFromFile(kArenaRoot + "data/squads10.json"));
    EXPECT_EQ(ten->GetMaxCost(), 10);
    // Costs start at 1 while entries start at 0. The result is compared with a single squad, so
    // these entries must leave the random pick no choice.
    EXPECT_EQ(ten->GetRandomSquad(1), InfinityHelper::Squad{"ghost1"});
    EXPECT_EQ(ten->GetRandomSquad(10), InfinityHelper::Squad{"pumpkin1"});
    EXPECT_EQ(ten->GetRandomSquad(11), InfinityHelper::Squad{"pumpkin1"}) << "costs above 10 use entry 9";
    EXPECT_EQ(ten->GetRandomSquad(50), InfinityHelper::Squad{"pumpkin1"});

    engine::RefPtr<InfinityHelper> bad = InfinityHelper::create();
    bad->initFromFile(kArenaRoot + "data/squads_bad.json");
    // An entry whose squads were all dropped still counts, so the costs after it keep their
    // places: the maximum is 3 although cost 2 has nothing to offer.
    EXPECT_EQ(bad->GetMaxCost(), 3);
    EXPECT_EQ(bad->GetRandomSquad(1), InfinityHelper::Squad{"ghost1"});
    EXPECT_TRUE(bad->GetRandomSquad(2).empty());
    EXPECT_EQ(log.countContaining("not a monster name"), 1u);

    engine::RefPtr<InfinityHelper> none = InfinityHelper::create();
    // create() by itself already loads a table, so a maximum of 0 shows that a file that cannot be
    // read leaves the helper empty instead of keeping the old squads.
    none->initFromFile(kArenaRoot + "data/no_such_file.json");
    EXPECT_EQ(none->GetMaxCost(), 0);
    EXPECT_TRUE(none->GetRandomSquad(3).empty());
}

TEST_F(EndlessTest, SixtyFourCirclesBringInAtMostSixtyFourMonstersAtOnce)
{
    start();
    // Six more than there are circles. Those six get no circle and must not leave an agent behind
    // either.
    for (int i = 0; i < 70; ++i)
        scene->SpawnAMonster(0);
    EXPECT_EQ(scene->CountBusyCircles(), 64);
    EXPECT_EQ(agents(), 64u);
    // With every circle busy there is none to hand out, and the answer is null.
    EXPECT_EQ(scene->GetMagicCricle(), nullptr);

    // A monster stays frozen until its circle lets it go, 2 s later; the circle is free at 2.5 s.
    const Monster* monster = game()->GetAIDirector()->GetAgents().front()->GetMonster();
    EXPECT_FALSE(monster->GetIsActive());
    // 110 frames are 1.83 s, then 125 are 2.08 s and 155 are 2.58 s, one check on each side of the
    // release and one after the circles end. The first wave falls due in between, while no circle
    // is free to bring it in.
    step(110);
    EXPECT_FALSE(monster->GetIsActive());
    step(15);
    EXPECT_TRUE(monster->GetIsActive());
    step(30);
    EXPECT_EQ(scene->CountBusyCircles(), 0);
}

// Waves take their monsters from the pool the arena filled for its squad table, and
// the killed go back to it (a reused monster living as a new one: test_monster_pool).
TEST_F(EndlessTest, WavesTakeKeptMonstersAndTheKilledGoBackToThePool)
{
    start();
    engine::AutoreleasePool::get().clear(); // as each frame ends (a kept monster is one nothing else holds)
    MonsterPool& pool = game()->GetAIDirector()->GetMonsterPool();
    // The baseline for the whole test: it must shrink by the monsters sent out and be reached
    // again once they are dead.
    const size_t kept = pool.CountKept();
    for (const auto& ofCost : scene->GetInfinityHelper()->GetSquads())
        for (const auto& squad : ofCost)
            for (const std::string& name : squad)
            {
                // The pool counts by type number, while the squad table holds names.
                const int type = Helper::ConvertMonsterNameToEnum(name.c_str());
                // A squad naming one monster twice and another once needs two kept of the first
                // and one of the second.
                EXPECT_GE(pool.CountKept(type),
                          static_cast<size_t>(std::count(squad.begin(), squad.end(), name)))
                    << name << ": one squad's worth is made at the start";
            }

    step(65); // the first wave
    ASSERT_GT(agents(), 0u);
    // Equality means that each monster of the wave came out of the pool and none was made for it.
    EXPECT_EQ(pool.CountKept(), kept - agents());
    // 3 s, more than the 2.5 s a circle is in use.
    step(180); // released by their circles
    // Remembered now because the agents are gone after the kill. The pointers stay good as long as
    // the pool keeps the monsters.
    std::vector<const Monster*> sent;
    for (const auto& agent : game()->GetAIDirector()->GetAgents())
    {
        Monster* monster = agent->GetMonster();
        sent.push_back(monster);
        // Health is set to 0 first, so that DealDmg meets a monster with none left and the death
        // runs its normal course.
        monster->setHP(0);
        monster->DealDmg();
    }
    step(1);
    EXPECT_EQ(agents(), 0u);
    EXPECT_EQ(pool.CountKept(), kept);
    // A kept monster must be out of the scene, or it could not be added to it again for a later
    // wave.
    for (const Monster* monster : sent)
        EXPECT_EQ(monster->getParent(), nullptr);
}

// Each monster picks one point in every enemy area, then one of the points: each area
// is equally likely whatever its size (64, 256 and 448 units in the fixture).
TEST_F(EndlessTest, EveryEnemyAreaIsEquallyLikely)
{
    start();
    std::array<int, 3> hits{};
    // 6 rounds of 60 make 360 monsters, 120 expected in each area. 60 stays below the 64 circles,
    // so no request is lost for want of one.
    for (int round = 0; round < 6; ++round)
    {
        for (const auto& circle : scene->GetCircles())
            circle->Reset();
        for (int i = 0; i < 60; ++i)
            scene->SpawnAMonster(0);
        for (const auto& circle : scene->GetCircles())
        {
            // The circles left over in a round, four of 64, have no spawn position to count.
            if (!circle->GetInUse()) continue;
            // The areas' columns do not overlap: small around x 510, medium 2050, large 3400.
            const float x = circle->getPositionX();
            // The limits 1200 and 2700 lie in the gaps between the three columns.
            hits[x < 1200 ? 0 : (x < 2700 ? 1 : 2)]++;
        }
    }
    for (int area = 0; area < 3; ++area)
    {
        // 40 either way is about four and a half standard deviations, so chance rarely fails it.
        // If size decided, the small area would get 360 x 64 / 768 = 30, far below the limit.
        EXPECT_GT(hits[static_cast<size_t>(area)], 80) << "area " << area;
        EXPECT_LT(hits[static_cast<size_t>(area)], 160) << "area " << area;
    }
}

TEST_F(EndlessTest, TutorialHoldsTheWavesAndTheTouchesUntilClosed)
{
    // Counts from before the scene exists, so that the number of hide events can be compared with
    // the number of frames.
    EventCounter ui(game()->getUIEventStream());
    start(false);
    ASSERT_TRUE(scene->IsShowingTutorial());
    EXPECT_EQ(game()->GetBackQueue().Size(), 1u);
    step(1);
    EXPECT_TRUE(scene->GetCloseMenu()->isVisible());

    touch(&InfinityScene::onTouchesBegan, scene->GetPlayer()->GetGamePos() + Vec2(400, 0));
    EXPECT_FALSE(scene->GetPlayer()->GetIsMoving());
    // With the single frame above this makes 180, one hide event for each. In these 3 s a wave
    // would long have come.
    step(179);
    EXPECT_EQ(ui.count("hideGameUI"), 180u) << "every frame";
    EXPECT_EQ(scene->CountBusyCircles(), 0);
    // The timer has not moved from its starting value, so the full wait before the first wave
    // begins only after the tutorial is closed.
    EXPECT_EQ(scene->GetWaveTimer(), InfinityScene::kFirstWaveTimer);

    scene->CloseTutorial();
    EXPECT_FALSE(scene->IsShowingTutorial());
    EXPECT_TRUE(game()->GetProfile().TutorialFinish(InfinityScene::kTutorialBit));
    EXPECT_EQ(ui.count("showGameUI"), 1u);
    EXPECT_EQ(game()->GetBackQueue().Size(), 0u);
    scene->CloseTutorial();
    EXPECT_EQ(ui.count("showGameUI"), 1u) << "closing twice does nothing";
    // The same 65 frames that bring the first wave when there is no tutorial.
    step(65);
    EXPECT_GT(scene->CountBusyCircles(), 0);
    EXPECT_FALSE(scene->GetCloseMenu()->isVisible());
    // No hide event has been added since closing, so the game's UI stays shown.
    EXPECT_EQ(ui.count("hideGameUI"), 180u);
}

// The shipped endless data: arenas that load with enemy areas and a spawn point, score
// messages in every language, squads for every cost to 20 and beyond that the game
// can build, each cost a little more dangerous than the one before.
TEST(EndlessData, ArenasScoreTextsAndSquadsAreSound)
{
    LogCapture log;
    rapidjson::Document data;
    // Runs without the fixture, so this is the shipped file and not the arena's own one of the
    // same name.
    ASSERT_TRUE(Helper::parseJSON(data, "data/infinite.json"));
    const rapidjson::Value& levels = JsonData::getArray(data, "Level");
    ASSERT_GE(levels.Size(), 2u);
    for (const rapidjson::Value& level : levels.GetArray())
    {
        const std::string file = JsonData::asString(level);
        engine::RefPtr<engine::Node> layer = engine::Node::create();
        TileMapManager::GetInstance()->InitSingle(layer.get(), file, false);
        EXPECT_NE(TileMapManager::GetInstance()->getCurrentTileMap(), nullptr) << file;
        EXPECT_GE(TileMapManager::GetInstance()->GetEnemyObjects().size(), 2u) << file;
        EXPECT_FALSE(TileMapManager::GetInstance()->GetMapObjects("Teleporter").empty()) << file;
        // The map manager is destroyed after each room, so that the next one loads into a new
        // manager and cannot pass on what this one left.
        TileMapManager::Destroy();
        engine::AutoreleasePool::get().clear();
    }

    const rapidjson::Value& texts = JsonData::getArray(data, "ScoreScreen.ScoreTexts");
    ASSERT_GE(texts.Size(), 3u);
    EXPECT_GE(JsonData::getInt(data, "ScoreScreen.ScoreToRewardMultiplier"), 1);
    // Starts below zero so that the first threshold may be 0.
    int previous = -1;
    for (const char* code : {"en", "fr", "de", "pt", "it", "es"})
    {
        const auto table = Helper::parseTSV(std::string("data/texts.") + code + ".tsv");
        // Each message is a key into the text tables, and a key missing from one language fails
        // with that language's code.
        for (const rapidjson::Value& entry : texts.GetArray())
            EXPECT_EQ(table.count(JsonData::getString(entry, "text")), 1u)
                << code << ": " << JsonData::getString(entry, "text");
    }
    for (const rapidjson::Value& entry : texts.GetArray())
    {
        EXPECT_GT(JsonData::getInt(entry, "score"), previous) << "thresholds rise in list order";
        previous = JsonData::getInt(entry, "score");
    }

    engine::RefPtr<InfinityHelper> helper = InfinityHelper::create();
    ASSERT_GE(helper->GetMaxCost(), 20);
    const rapidjson::Document& stats = MonsterData::Stats();
    float previousThreat = 0;
    for (int cost = 1; cost <= helper->GetMaxCost(); ++cost)
    {
        // Entry 0 holds the squads of cost 1.
        const auto& squads = helper->GetSquads()[static_cast<size_t>(cost - 1)];
        ASSERT_FALSE(squads.empty()) << "cost " << cost;
        float threat = 0;
        for (const auto& squad : squads)
        {
            ASSERT_FALSE(squad.empty()) << "cost " << cost;
            for (const std::string& name : squad)
            {
                // The type number is also the index into the monster stats, which is how the
                // health is found below.
                const int type = Helper::ConvertMonsterNameToEnum(name.c_str());
                EXPECT_TRUE(type >= 0 && type != Monster::kGhostBoss && type != Monster::kSkeletonBoss)
                    << name;
                threat += static_cast<float>(
                    JsonData::getInt(JsonData::at(stats, static_cast<size_t>(type)), "stats.hp"));
            }
        }
        // The mean health of a squad of this cost: squads of 30 and 50 in total give 40. Dividing
        // by the number of squads keeps a cost with many choices from looking harder.
        threat /= static_cast<float>(squads.size());
        // Strictly greater, so two costs with equal health fail, and cost 1 has to be above 0.
        EXPECT_GT(threat, previousThreat) << "cost " << cost << " is no harder than the one before";
        previousThreat = threat;
    }
    // The shortened word matches messages with "infinite" as well as "infinity".
    EXPECT_EQ(log.countContaining("infinit"), 0u);
    // Drops the test's own reference first, so that clearing the pool can release the helper.
    helper = nullptr;
    engine::AutoreleasePool::get().clear();
}

} // namespace
