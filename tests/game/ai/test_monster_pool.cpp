// The monster pool: a monster that died and comes back for another wave must behave
// exactly as a new one of its kind, and the pool must hand out only what nothing else
// still holds.
#include "game/ai/AIAgent.h"
#include "game/ai/AIBehavior.h"
#include "game/ai/AIDirector.h"
#include "game/ai/BTNode.h"
#include "game/ai/MonsterPool.h"
#include "game/ai/UpdateContext.h"
#include "game/core/Helper.h"
#include "game/entities/MagicCircle.h"
#include "game/entities/Player.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterData.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/world/TileMapManager.h"

#include "engine/armature/ArmatureAnimation.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using engine::Vec2;

namespace
{

constexpr float kFrame = 1.0f / 60;

// A running floor with the shipped data, pictures and armatures (the animation and
// the pictures each bone shows are part of what must match), a hero and a summoning
// circle; each frame steps the circle, the director, the pools and the scheduler
// (actions, armatures, the monsters' own step) as an endless frame does.
class MonsterPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::FileUtils& files = engine::FileUtils::get();
        previousRoot = files.getResourceRoot();
        const std::filesystem::path assets =
            std::filesystem::path(TARVOLIN_TEST_FIXTURES) / ".." / ".." / "assets";
        files.setResourceRoot(std::filesystem::absolute(assets).string() + "/");
        files.setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        engine::setClock(&clock);
        MonsterData::Forget();
        Helper::InitAllArmatures();
        layer = engine::Layer::create();
        game()->CleanUp();
        game()->Init(layer.get());
        layer->onEnter();
        spawner = MonsterSpawner::create();
        circle = MagicCircle::createWithSpriteFrameName("portal_enemy.png");
        layer->addChild(circle.get());
        newHero();
    }
    void TearDown() override
    {
        layer->onExit();
        circle = nullptr;
        game()->CleanUp();
        spawner = nullptr;
        hero = nullptr;
        layer = nullptr;
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        MonsterData::Forget();
        engine::setClock(nullptr);
        engine::FileUtils::get().setResourceRoot(previousRoot);
        engine::Director::get().reset();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }

    static GameManager* game() { return GameManager::GetInstance(); }
    static AIDirector* director() { return game()->GetAIDirector(); }
    MonsterPool& pool() { return director()->GetMonsterPool(); }

    // Every run meets a hero as new, standing where the last one stood.
    void newHero()
    {
        if (hero) hero->removeFromParent();
        hero = Player::create("");
        hero->SetGamePos(Vec2(1500, 1500));
        layer->addChild(hero.get());
        game()->SetPlayer(hero.get());
        director()->GetUpdateContext()->SetPlayer(hero.get());
    }
    // Onto the floor as a wave puts it: through the circle, frozen until it is let go.
    void enter(AIAgent* agent, const Vec2& at)
    {
        Monster* monster = agent->GetMonster();
        monster->SetGamePos(at);
        circle->Reset();
        circle->SetMonsterToSpawn(monster);
        circle->Place(at);
        director()->AddAgent(agent);
        layer->addChild(monster, -static_cast<int>(monster->getPositionY()));
    }
    // One frame; then the frame's autoreleased objects go.
    void step()
    {
        clock.advanceSeconds(kFrame);
        circle->Update(kFrame);
        director()->Update(kFrame);
        game()->GetPools().Update(kFrame);
        engine::Director::get().getScheduler().update(kFrame);
        engine::AutoreleasePool::get().clear();
    }
    void kill(Monster* monster)
    {
        monster->setHP(0);
        monster->DealDmg();
    }

    // What a player could see of a monster, and what decides its next steps.
    static std::string state(Monster* monster, AIAgent* agent)
    {
        char line[512];
        const Vec2 at = monster->GetGamePos();
        const Vec2 target = monster->GetMoveTarget();
        const engine::ArmatureAnimation* animation = monster->getAnimation();
        const engine::Color3B color = monster->getColor();
        std::snprintf(
            line, sizeof line,
            "at %.3f,%.3f to %.3f,%.3f moving %d hp %d/%d dead %d active %d visible %d opacity %d "
            "rgb %d,%d,%d hurt %.3f taken %.1f slashes %d ms %.3f cd %.3f buffs %zu anim %d %.4f %d "
            "z %d tree %d",
            static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(target.x),
            static_cast<double>(target.y), monster->GetIsMoving(), monster->getHP(), monster->getMaxHP(),
            monster->GetIsDead(), monster->GetIsActive(), monster->isVisible(), monster->getOpacity(),
            color.r, color.g, color.b, static_cast<double>(monster->GetTookDamage()),
            static_cast<double>(monster->getDMGTaken()), monster->GetPendingSlashes(),
            static_cast<double>(monster->getMSModifier()), static_cast<double>(monster->getCooldown()),
            monster->getBuffs().size(), animation ? animation->getCurrentIndex() : -2,
            animation ? static_cast<double>(animation->getCurrentTime()) : 0.0,
            animation ? animation->isPlaying() : 0, monster->getLocalZOrder(), agent->GetTree()->getStatus());
        std::string out = line;
        for (const auto& bone : monster->getBones())
            out += " " + bone->getName() + "=" + bone->getDisplayFrameName();
        const engine::Rect box = monster->getBoundingBox();
        std::snprintf(line, sizeof line, " box %.2f,%.2f %.2fx%.2f", static_cast<double>(box.origin.x),
                      static_cast<double>(box.origin.y), static_cast<double>(box.size.width),
                      static_cast<double>(box.size.height));
        return out + line;
    }

    // A life on the floor near a new hero from one seed: summoned (3 s), then chasing
    // or shooting, buffs, a hit at frame 240 and one at frame 330; every frame's state.
    std::vector<std::string> life(AIAgent* agent, long seed, int frames)
    {
        newHero();
        game()->GetPools().ResetFloor(); // no shot of an earlier life still flying
        srand48(seed);
        enter(agent, Vec2(1250, 1400));
        std::vector<std::string> trace;
        Monster* monster = agent->GetMonster();
        for (int frame = 0; frame < frames; ++frame)
        {
            if (frame == 240 || frame == 330) monster->OnHit(1);
            step();
            trace.push_back(state(monster, agent));
        }
        return trace;
    }
    // Off the floor the way a death takes it (slash marks landed, the director's tick).
    void retire(Monster* monster)
    {
        kill(monster);
        for (int i = 0; i < 90; ++i)
            step();
        ASSERT_EQ(monster->getParent(), nullptr);
    }

    LogCapture log;
    TempDir dir;
    engine::ScriptedServices services;
    engine::ManualClock clock;
    engine::RefPtr<engine::Layer> layer;
    engine::RefPtr<Player> hero;
    engine::RefPtr<MonsterSpawner> spawner;
    engine::RefPtr<MagicCircle> circle;
    std::string previousRoot;
};

TEST_F(MonsterPoolTest, AMonsterBackFromThePoolLivesItsNextLifeExactlyAsANewOne)
{
    // Chasers, the buffing pumpkin and skull-copter, the wisp with a random corner.
    for (int type : {0, 3, 6, 9, 11, 14, 16})
    {
        SCOPED_TRACE("type " + std::to_string(type));
        // A first life that leaves marks everywhere: moved, turned, buffed, hurt, red.
        engine::RefPtr<AIAgent> first = pool().Take(*spawner, type);
        ASSERT_TRUE(first && first->IsPooled());
        life(first.get(), 11, 400);
        first->GetMonster()->OnHit(1);
        step();
        retire(first->GetMonster());
        ASSERT_EQ(pool().CountKept(type), 1u);
        const AIAgent* kept = first.get();
        first = nullptr; // the pool alone holds it now

        engine::RefPtr<AIAgent> again = pool().Take(*spawner, type);
        ASSERT_EQ(again.get(), kept) << "the kept monster is handed out";
        EXPECT_EQ(pool().CountKept(type), 0u);
        const std::vector<std::string> reused = life(again.get(), 29, 420);
        retire(again->GetMonster());

        // The way monsters were made before there was a pool.
        Monster* monster = spawner->CreateMonster(type);
        engine::RefPtr<AIAgent> fresh =
            AIAgent::create(monster, AIBehavior::createBehavior(monster->getBehavior()));
        const std::vector<std::string> made = life(fresh.get(), 29, 420);
        retire(monster);

        ASSERT_EQ(reused.size(), made.size());
        for (size_t frame = 0; frame < made.size(); ++frame)
            ASSERT_EQ(reused[frame], made[frame]) << "frame " << frame;
        pool().Clear();
    }
}

TEST_F(MonsterPoolTest, HandsOutOnlyWhatNothingElseHoldsAndKeepsOnlyItsOwnKinds)
{
    engine::RefPtr<AIAgent> ghost = pool().Take(*spawner, 0);
    enter(ghost.get(), Vec2(1200, 1200));
    for (int i = 0; i < 130; ++i)
        step(); // let go by its circle
    // While anything else holds the dead monster (a slash mark still to land, the
    // circle still bringing it in; here the test) it is kept but not handed out.
    engine::RefPtr<Monster> holder = ghost->GetMonster();
    retire(ghost->GetMonster());
    EXPECT_EQ(pool().CountKept(0), 1u);
    const AIAgent* kept = ghost.get();
    ghost = nullptr;
    engine::RefPtr<AIAgent> other = pool().Take(*spawner, 0);
    EXPECT_NE(other.get(), kept);
    holder = nullptr;
    EXPECT_EQ(pool().Take(*spawner, 0).get(), kept);

    // Given back twice, kept once; a kind holds at most kPerKind.
    pool().Give(other.get());
    pool().Give(other.get());
    EXPECT_EQ(pool().CountKept(0), 1u);
    for (size_t i = 0; i < MonsterPool::kPerKind + 3; ++i)
        pool().Give(pool().Take(*spawner, 1).get());
    EXPECT_LE(pool().CountKept(1), MonsterPool::kPerKind);

    // Let go: bosses, agents the pool did not build, trees swapped for another,
    // monsters still on the floor.
    engine::RefPtr<AIAgent> boss = pool().Take(*spawner, Monster::kGhostBoss);
    ASSERT_TRUE(boss);
    EXPECT_FALSE(boss->IsPooled());
    pool().Give(boss.get());
    Monster* loose = spawner->CreateMonster(2);
    engine::RefPtr<AIAgent> outsider =
        AIAgent::create(loose, AIBehavior::createBehavior(loose->getBehavior()));
    pool().Give(outsider.get());
    engine::RefPtr<AIAgent> swapped = pool().Take(*spawner, 2);
    swapped->ChangeBehavior(AIBehavior::createBehavior("ghost_coward"));
    pool().Give(swapped.get());
    engine::RefPtr<AIAgent> standing = pool().Take(*spawner, 2);
    layer->addChild(standing->GetMonster());
    pool().Give(standing.get());
    EXPECT_EQ(pool().CountKept(Monster::kGhostBoss), 0u);
    EXPECT_EQ(pool().CountKept(2), 0u);

    // A room's names: the entry's behaviour must match too.
    engine::RefPtr<AIAgent> corner = pool().Take(*spawner, std::string("wisp1_tl"));
    ASSERT_TRUE(corner && corner->IsPooled());
    EXPECT_EQ(corner->GetMonster()->getBehavior(), "wisp1_tl");
    pool().Give(corner.get());
    const AIAgent* cornered = corner.get();
    corner = nullptr;
    engine::AutoreleasePool::get().clear();
    EXPECT_NE(pool().Take(*spawner, std::string("wisp1")).get(), cornered);
    engine::RefPtr<AIAgent> back = pool().Take(*spawner, std::string("wisp1_tl"));
    EXPECT_EQ(back.get(), cornered);

    // A new floor starts with an empty pool.
    pool().Give(back.get());
    back = nullptr;
    game()->CleanUp();
    EXPECT_EQ(pool().CountKept(), 0u);
}

} // namespace
