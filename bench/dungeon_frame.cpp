// A dungeon room in play, as the game runs it (GameScene on the first level): a dozen
// monsters of every kind chase, shoot at and buff themselves around the hero, who
// draws slash paths and dashes back and forth through them, while every pool is kept
// busy far away (slash marks, the three fireball pools, dropped sweets, health
// pickups, chests, smoke, death smoke, damage numbers). Neither side can die, so the
// fight holds. Reports the heap allocations per steady frame (global operator new is
// counted; target 0) and the game logic's cost per frame -- the scheduler step that
// runs the scene, the game manager, the AI, the hero and every pooled object -- as a
// fraction of a 1/60 s frame. The null renderer's walk of the tree is reported beside it.
#include "game/ai/AIAgent.h"
#include "game/ai/AIBehavior.h"
#include "game/ai/AIDirector.h"
#include "game/app/AppStartOptions.h"
#include "game/core/Helper.h"
#include "game/entities/AnimatedItem.h"
#include "game/entities/Chest.h"
#include "game/entities/Item.h"
#include "game/entities/Player.h"
#include "game/entities/VFXNumberMgr.h"
#include "game/entities/VFXProjectile.h"
#include "game/entities/VFXSlash.h"
#include "game/entities/VFXSmoke.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/input/Touch.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

#include "AllocationCounter.h"

using bench::gAllocations;

namespace
{
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 240;
// Ghosts, big ghosts, pumpkins, tombstones and presents chase; wisps and
// skull-copters shoot.
constexpr int kFighters[] = {0, 3, 9, 14, 1, 4, 10, 16, 6, 11, 7, 2};

// What a monster is to its slash marks, far from the hero so nothing else reacts.
class Dummy : public engine::Node, public SlashTarget
{
public:
    static Dummy* create() { return engine::createAutoreleased<Dummy>(); }
    void DealDmg() override { ++dealt; }
    int dealt = 0;
};

// Plays the hero: a path from the ring, 40 steps one way, release, dash; then back.
class Driver
{
public:
    explicit Driver(Player* hero) : mHero(hero)
    {
        mTouch = engine::Touch::create(7, Vec2());
        mTouches.reserve(1);
        mTouches.push_back(mTouch.get());
    }
    void frame()
    {
        if (mHero->GetIsAttacking() || mHero->GetCurrHP() <= 0) return;
        const Vec2 layer = mHero->getParent()->getPosition();
        const Vec2 ring = mHero->GetGamePos() + Vec2(0, Player::kRingHeight);
        const Vec2 end = ring + Vec2(mDirection * mHero->GetMinLineLength() * 40, 0);
        mTouch->setLocation(ring + layer);
        mHero->TouchesBegan(mTouches, layer);
        mTouch->setLocation(end + layer);
        mHero->TouchesMoved(mTouches, layer);
        mHero->TouchesEnded(mTouches, layer);
        mDirection = -mDirection;
        ++mDashes;
    }
    int dashes() const { return mDashes; }

private:
    Player* mHero;
    engine::RefPtr<engine::Touch> mTouch;
    std::vector<engine::Touch*> mTouches;
    float mDirection = 1;
    int mDashes = 0;
};

// Keeps every pool busy, as a crowded room would, far away from the hero.
class Crowd
{
public:
    explicit Crowd(const Vec2& far) : mFar(far) { mTarget = Dummy::create(); }
    void frame(GameManager* game)
    {
        mTarget->setPosition(mFar);
        while (VFXSlash* slash = game->GetSlash())
            slash->PlaySlash(mTarget.get(), static_cast<float>(lrand48() % 20) / 100);
        for (int type : {0, 1, 2, 3, 4})
            while (VFXProjectile* p = game->GetProjectile(type))
                p->Fire(mFar, Vec2(0, 0), 1);
        while (Item* sweet = game->GetSweet())
            sweet->Drop(mFar + Vec2(static_cast<float>(lrand48() % 400), 0));
        while (AnimatedItem* health = game->GetHealth())
            health->place(mFar + Vec2(0, 600));
        while (Chest* chest = game->GetChest())
            chest->Place(mFar + Vec2(600, 0));
        while (VFXSmoke* smoke = game->GetSmoke())
            smoke->Play(mFar, 0);
        while (VFXSmoke* smoke = game->GetDeadSmoke())
            smoke->Play(mFar, 0.1f);
        while (VFXNumberMgr* number = game->GetNumberMgr(105))
        {
            if (number->GetDigits().empty()) break; // digits ran out
            number->Play(mFar);
        }
        // Fireballs that stay put would stay busy for ever; recycle a few so firing
        // is part of every frame.
        const auto& wisps = game->GetPools().GetWispFireballs();
        for (size_t i = 0; i < 8 && i < wisps.size(); ++i)
            wisps[(mTick * 8 + i) % wisps.size()]->ResetProjectile();
        ++mTick;
    }
    int dealt() const { return mTarget->dealt; }

private:
    Vec2 mFar;
    engine::RefPtr<Dummy> mTarget;
    size_t mTick = 0;
};

// Brings a dozen monsters into the hero's room around him, each with its AI, as the
// room's own spawning does; none of them can die.
int spawnFighters(GameManager* game, Player* hero)
{
    AIDirector* ai = game->GetAIDirector();
    MonsterSpawner* spawner = ai ? ai->getMonsterSpawner() : nullptr;
    engine::Node* floor = hero->getParent();
    if (!spawner || !ai || !floor) return 0;
    int n = 0;
    for (int kind : kFighters)
    {
        Monster* monster = spawner->CreateMonster(kind);
        if (!monster) continue;
        const float a = static_cast<float>(n) * 0.5236f;
        monster->SetGamePos(hero->GetGamePos() + Vec2(std::cos(a) * 260, std::sin(a) * 160));
        monster->setHP(1 << 28);
        monster->setMaxHP(1 << 28);
        ai->AddAgent(AIAgent::create(monster, AIBehavior::createBehavior(monster->getBehavior())));
        floor->addChild(monster, -static_cast<int>(monster->getPositionY()));
        ++n;
    }
    return n;
}

int fightingMonsters(GameManager* game)
{
    int n = 0;
    for (const auto& agent : game->GetAIDirector()->GetAgents())
        n += agent->GetMonster() && agent->GetMonster()->GetIsActive() && !agent->GetMonster()->GetIsDead()
                 ? 1
                 : 0;
    return n;
}

void BM_DungeonFrame(benchmark::State& state)
{
    engine::setLogToStderr(false);
    engine::ScriptedServices services;
    engine::Bridge::get().setServices(&services);
    srand48(20261031);
    // The game's wall clock (AI intervals) keeps time with the frames, as in the game.
    engine::ManualClock clock;
    engine::setClock(&clock);
    unsigned tick = 0;
    engine::Director& director = engine::Director::get();
    director.reset();
    director.setRenderer(std::make_unique<engine::NullRenderer>());
    static_cast<engine::NullRenderer*>(&director.getRenderer())->setRecording(false);
    director.setDesignResolutionSize(1920, 1080, engine::ResolutionPolicy::FIXED_WIDTH);
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("tarvolin-bench-" + std::to_string(::getpid()));
    engine::FileUtils::get().setWritablePath(saves.string());
    Helper::InitAllArmatures();

    GameManager* game = GameManager::GetInstance();
    game->GetProfile().SetTutorialBit(GameScene::kSlashTutorialBit);
    game->GetProfile().SetTutorialBit(GameScene::kCostumeTutorialBit);
    director.runWithScene(GameScene::scene(*GameManager::GetInstance(), 0));
    for (int i = 0; i < 30; ++i)
    {
        clock.advanceMilliseconds(tick++ % 3 == 2 ? 18 : 16);
        director.mainLoop(kFrame);
    } // the scene enters, the room's monsters arrive
    Player* hero = game->GetPlayer();
    if (!hero || !hero->getParent())
    {
        state.SkipWithError("no hero on the floor");
        return;
    }
    hero->setMaxPossibleHP(1 << 20);
    hero->SetMaxHP(1 << 20);
    hero->SetCurrHp(1 << 20);
    for (const auto& agent : game->GetAIDirector()->GetAgents())
        if (Monster* monster = agent->GetMonster()) monster->setHP(1 << 28);
    const int spawned = spawnFighters(game, hero);
    Driver driver(hero);
    Crowd crowd(hero->GetGamePos() + Vec2(4000, 4000));

    double heroDamage = 0; // the monsters' hits, healed every frame
    auto frame = [&](double* logicSeconds, double* drawSeconds)
    {
        heroDamage += (1 << 20) - hero->GetCurrHP();
        hero->SetCurrHp(1 << 20);
        driver.frame();
        crowd.frame(game);
        clock.advanceMilliseconds(tick++ % 3 == 2 ? 18 : 16); // 1/60 s on average
        const auto t0 = std::chrono::steady_clock::now();
        director.getScheduler().update(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        director.drawScene();
        const auto t2 = std::chrono::steady_clock::now();
        engine::AutoreleasePool::get().clear();
        if (logicSeconds) *logicSeconds += std::chrono::duration<double>(t1 - t0).count();
        if (drawSeconds) *drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame(nullptr, nullptr);

    uint64_t allocations = 0, frames = 0, worst = 0;
    double logic = 0, draw = 0, fighting = 0;
    bench::traceAllocations(true);
    for (auto _ : state)
    {
        const uint64_t before = gAllocations.load(std::memory_order_relaxed);
        frame(&logic, &draw);
        const uint64_t n = gAllocations.load(std::memory_order_relaxed) - before;
        allocations += n;
        worst = std::max(worst, n);
        fighting += fightingMonsters(game);
        ++frames;
    }
    bench::traceAllocations(false);
    const double perFrame = frames ? 1.0 / static_cast<double>(frames) : 0;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) * perFrame);
    state.counters["allocs_worst_frame"] = benchmark::Counter(static_cast<double>(worst));
    state.counters["logic_frame_fraction"] = benchmark::Counter(logic * perFrame / kFrame);
    state.counters["draw_walk_frame_fraction"] = benchmark::Counter(draw * perFrame / kFrame);
    state.counters["monsters_fighting"] = benchmark::Counter(fighting * perFrame);
    state.counters["monsters_added"] = benchmark::Counter(spawned);
    state.counters["dashes"] = benchmark::Counter(driver.dashes());
    state.counters["hero_damage_taken"] = benchmark::Counter(heroDamage);
    if (allocations > 0)
        std::fprintf(stderr, "dungeon_frame: %llu allocations in %llu steady frames (target 0)\n",
                     static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(frames));

    director.reset();
    GameManager::DestroyInstance();
    TileMapManager::Destroy();
    engine::AutoreleasePool::get().clear();
    engine::Bridge::get().reset();
    engine::setLogToStderr(true);
    engine::setClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
}
BENCHMARK(BM_DungeonFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
