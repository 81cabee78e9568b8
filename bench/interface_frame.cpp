// The in-game interface over a dungeon room as the game builds it (GameUILayer with its
// HUD, the second-chance screen hidden): steady frames with the hero standing, and
// frames where the hero's health changes every frame (the bars resize), and a dash
// holding a combo of 1 (the counter restarts its grow every frame).
// Reports heap allocations per frame for both (global operator new is counted; target
// 0: a bar or counter that only moves costs nothing), and the interface's share of the
// logic step.
#include "game/app/GameScenes.h"
#include "game/core/Helper.h"
#include "game/core/SceneRegistry.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PlayScreens.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "AllocationCounter.h"

using bench::gAllocations;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

enum class Moving
{
    Nothing,
    Health,
    ComboAtOne
};

void InterfaceFrame(benchmark::State& state, Moving moving)
{
    engine::setLogToStderr(false);
    engine::ScriptedServices services;
    engine::Bridge::get().reset();
    engine::Bridge::get().setServices(&services);
    srand48(20261225);
    engine::ManualClock clock;
    engine::setClock(&clock);
    engine::Director& director = engine::Director::get();
    director.reset();
    director.setRenderer(std::make_unique<engine::NullRenderer>());
    static_cast<engine::NullRenderer*>(&director.getRenderer())->setRecording(false);
    director.setDesignResolutionSize(1920, 1080, engine::ResolutionPolicy::FIXED_WIDTH);
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("tarvolin-bench-ui-" + std::to_string(::getpid()));
    engine::FileUtils::get().setWritablePath(saves.string());
    Helper::InitAllArmatures();
    registerGameScenes(SceneRegistry::get());

    GameManager* game = GameManager::GetInstance();
    game->GetProfile().SetTutorialBit(GameScene::kSlashTutorialBit);
    game->GetProfile().SetTutorialBit(GameScene::kCostumeTutorialBit);
    director.runWithScene(GameScene::scene(*GameManager::GetInstance(), 0));
    auto frame = [&]
    {
        clock.advanceMilliseconds(17);
        director.getScheduler().update(kFrame);
        director.drawScene();
        engine::AutoreleasePool::get().clear();
    };
    for (int i = 0; i < 240; ++i)
        frame(); // the banner has come and gone
    Player* hero = game->GetPlayer();
    if (!hero)
    {
        state.SkipWithError("no hero");
        return;
    }
    game->setPause(true); // the room stands still: only the interface moves
    hero->SetMaxHP(120);
    int hp = 120;
    if (moving == Moving::ComboAtOne)
    {
        // A dash that has hit once: the combo counter restarts its grow every frame.
        hero->SetIsAttacking(true);
        game->GetRunScore().IncreaseCombo();
        for (int i = 0; i < 5; ++i)
            frame();
    }
    uint64_t allocations = 0, frames = 0;
    bench::traceAllocations(true);
    for (auto _ : state)
    {
        if (moving == Moving::Health)
        {
            hp = hp > 1 ? hp - 1 : 120;
            hero->SetCurrHp(hp);
        }
        const uint64_t before = gAllocations.load(std::memory_order_relaxed);
        frame();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    bench::traceAllocations(false);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0);
    if (allocations > 0)
        std::fprintf(stderr, "interface_frame: %llu allocations in %llu frames (target 0)\n",
                     static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(frames));

    director.reset();
    PlayScreens::Get() = nullptr;
    SceneRegistry::get().clear();
    GameManager::DestroyInstance();
    TileMapManager::Destroy();
    engine::AutoreleasePool::get().clear();
    engine::Bridge::get().reset();
    engine::setClock(nullptr);
    std::filesystem::remove_all(saves);
    engine::setLogToStderr(true);
}
} // namespace

BENCHMARK_CAPTURE(InterfaceFrame, steady, Moving::Nothing)->Iterations(600);
BENCHMARK_CAPTURE(InterfaceFrame, health_changing, Moving::Health)->Iterations(600);
BENCHMARK_CAPTURE(InterfaceFrame, combo_at_one, Moving::ComboAtOne)->Iterations(600);
BENCHMARK_MAIN();
