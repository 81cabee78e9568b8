// The endless mode at its peak: 64 summoning circles busy bringing monsters in, 64
// more monsters chasing and shooting, the boss fireball pool (128) kept in flight, 96
// sweets flying to the hero, in an arena drawn by the software renderer at
// 1920 x 1080. Each frame is stepped as the director does it, with the game logic (the
// scheduler: the scene's step, the game manager's pools and AI, every armature) and
// the rendering timed apart; both are reported as fractions of a 1/60 s frame.
// Heap allocations are counted by replacing the global operator new, for the logic
// and the drawing separately (target: 0 in steady state). The same run measures the
// arena with only the hero in it, so the peak's cost reads against that baseline.
//
// The load is held steady by hand: a circle that has finished summons its monster
// again, free fireballs are fired again from a ring around the hero, sweets are
// dropped again as the hero collects them, and the hero cannot die. New waves build
// new monsters (that allocates by nature, and only every 8 s), so the steady frames
// keep the budget at 0 and one real wave at the top budget is measured on its own:
// first while all are alive (it builds its monsters), then after every monster on the
// floor has died (it takes them from the monster pool), with the deaths measured too.
#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/core/Helper.h"
#include "game/entities/Item.h"
#include "game/entities/MagicCircle.h"
#include "game/entities/Player.h"
#include "game/entities/VFXProjectile.h"
#include "game/monsters/Monster.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/scenes/InfinityScene.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "AllocationCounter.h"

using bench::gAllocations;

using engine::Vec2;

namespace
{

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSweets = 96;
constexpr int kWarmUpFrames = 240;
// Who chases and who shoots: ghosts, pumpkins, tombstones and presents chase;
// wisps and skull-copters shoot.
constexpr std::array<int, 16> kActiveKinds{0, 3, 9, 6, 1, 4, 11, 14, 2, 5, 7, 10, 16, 8, 15, 11};

uint64_t allocations()
{
    return gAllocations.load(std::memory_order_relaxed);
}

class Peak
{
public:
    // `load` false: the arena and the hero alone, the baseline the peak is set against.
    // `window`: drawn into a 1280 x 720 OpenGL window (the desktop game) instead of
    // the offscreen software surface; false (with `problem` said) where there is none.
    bool setUp(bool load = true, bool window = false)
    {
        quiet = !load;
        engine::setLogToStderr(false);
        saveDir =
            std::filesystem::temp_directory_path() / ("tarvolin-endless-peak-" + std::to_string(::getpid()));
        std::filesystem::create_directories(saveDir);
        engine::FileUtils::get().setWritablePath(saveDir.string());
        engine::Bridge::get().setServices(&services);
        srand48(20261031);
        // The game's wall clock (AI intervals) keeps time with the frames, as in the game.
        engine::setClock(&clock);

        engine::Director& director = engine::Director::get();
        director.reset();
        if (window)
        {
            if (!openWindow()) return false;
        }
        else
        {
            director.setFrameSize(1920, 1080);
            director.setDesignResolutionSize(1920, 1080, engine::ResolutionPolicy::FIXED_WIDTH);
            director.setRenderer(engine::SdlRenderer::createOffscreen(1920, 1080));
        }
        Helper::InitAllArmatures();

        GameManager* game = GameManager::GetInstance();
        game->GetProfile().SetTutorialBit(InfinityScene::kTutorialBit);
        engine::Scene* scene = InfinityScene::scene(*GameManager::GetInstance());
        if (!scene) return false;
        director.runWithScene(scene);
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<InfinityScene*>(child)) arena = layer;
        if (!arena || !arena->GetPlayer()) return false;
        hero = arena->GetPlayer();
        hero->SetMaxHP(1000000);
        hold();
        frame();
        if (!load)
        {
            for (int i = 0; i < kWarmUpFrames; ++i)
                step();
            return true;
        }

        // 64 monsters that will chase and shoot, then 64 more arriving through every circle.
        for (int i = 0; i < InfinityScene::kCircleCount; ++i)
            arena->SpawnAMonster(kActiveKinds[static_cast<size_t>(i) % kActiveKinds.size()]);
        for (int i = 0; i < 180; ++i)
            step();
        for (int i = 0; i < InfinityScene::kCircleCount; ++i)
            arena->SpawnAMonster(i % 2 ? 0 : 9);
        const auto& circles = arena->GetCircles();
        for (size_t i = 0; i < circles.size(); ++i)
        {
            arriving[i] = circles[i]->GetMonsterToSpawn();
            places[i] = circles[i]->getPosition();
        }
        for (int i = 0; i < kWarmUpFrames; ++i)
            step();
        return true;
    }

    bool openWindow()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
            !(sdlWindow = SDL_CreateWindow("endless peak", 0, 0, 1280, 720, 0)))
        {
            problem = std::string("no window: ") + SDL_GetError();
            return false;
        }
        // As the game has it: SDL picks the driver itself there, which keeps its batching on.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        auto renderer = engine::SdlRenderer::createForWindow(sdlWindow, false);
        SDL_RendererInfo info{};
        if (!renderer || SDL_GetRendererInfo(renderer->getSdlRenderer(), &info) != 0 ||
            std::string(info.name) != "opengl")
        {
            problem = "no OpenGL window renderer here (run under xvfb-run with SDL_VIDEODRIVER=x11)";
            return false;
        }
        engine::Director& director = engine::Director::get();
        director.setRenderer(std::move(renderer));
        director.setFrameSize(1280, 720);
        director.setDesignResolutionSize(1920, 1080, engine::ResolutionPolicy::FIXED_WIDTH);
        return true;
    }

    void tearDown()
    {
        arriving = {};
        engine::Director::get().reset();
        engine::AutoreleasePool::get().clear();
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::Bridge::get().reset();
        std::error_code ignored;
        std::filesystem::remove_all(saveDir, ignored);
        engine::setLogToStderr(true);
        engine::setClock(nullptr);
        engine::Director::get().setRenderer(std::make_unique<engine::NullRenderer>());
        if (sdlWindow) SDL_DestroyWindow(sdlWindow);
        sdlWindow = nullptr;
    }

    // Keeps the peak: circles summon again, fireballs fly again, sweets drop again.
    void hold()
    {
        arena->SetBudget(0); // waves build monsters; the steady frames send none
        hero->SetCurrHp(hero->GetMaxHP());
        if (quiet) return;
        const auto& circles = arena->GetCircles();
        for (size_t i = 0; i < circles.size(); ++i)
            if (circles[i]->IsFree() && arriving[i])
            {
                circles[i]->SetMonsterToSpawn(arriving[i].get());
                circles[i]->Place(places[i]);
            }
        GameManager* game = GameManager::GetInstance();
        const Vec2 at = hero->GetGamePos();
        for (const auto& shot : game->GetPools().GetBossFireballs())
            if (shot->IsFree())
            {
                const float a = static_cast<float>(lrand48() % 360) * 0.0174533f;
                const Vec2 from = at + Vec2(std::cos(a), std::sin(a)) * 900;
                shot->Fire(from, (at - from) / 900, 1.5f, 1);
            }
        int sweets = 0;
        for (const auto& item : game->GetPools().GetItems())
            sweets += item->GetInUse() ? 1 : 0;
        for (; sweets < kSweets; ++sweets)
            if (Item* sweet = game->GetSweet())
                sweet->Drop(at + Vec2(static_cast<float>(lrand48() % 800) - 400,
                                      static_cast<float>(lrand48() % 500) - 250));
        // The hero keeps walking, so the camera and his collision work every frame.
        if (!hero->GetIsMoving())
        {
            const float a = static_cast<float>(lrand48() % 360) * 0.0174533f;
            hero->MoveTo(at + Vec2(std::cos(a), std::sin(a)) * 300, true);
        }
    }

    void frame()
    {
        clock.advanceMilliseconds(16);
        engine::Director& director = engine::Director::get();
        director.getScheduler().update(kFrame);
        director.drawScene();
        engine::AutoreleasePool::get().clear();
    }

    // One measured frame, as the director runs it.
    void step()
    {
        hold();
        clock.advanceMilliseconds(frameCount++ % 3 == 2 ? 18 : 16); // 1/60 s on average
        engine::Director& director = engine::Director::get();
        const uint64_t a0 = allocations(), m0 = bench::mallocs();
        const auto t0 = std::chrono::steady_clock::now();
        director.getScheduler().update(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        const uint64_t a1 = allocations(), m1 = bench::mallocs();
        director.drawScene();
        const auto t2 = std::chrono::steady_clock::now();
        const uint64_t a2 = allocations(), m2 = bench::mallocs();
        engine::AutoreleasePool::get().clear();
        logicSeconds = std::chrono::duration<double>(t1 - t0).count();
        renderSeconds = std::chrono::duration<double>(t2 - t1).count();
        logicAllocations = a1 - a0;
        renderAllocations = a2 - a1;
        logicMallocs = m1 - m0;
        renderMallocs = m2 - m1;
    }

    int activeMonsters() const
    {
        int n = 0;
        for (const auto& agent : GameManager::GetInstance()->GetAIDirector()->GetAgents())
            n += agent->GetMonster() && agent->GetMonster()->GetIsActive() ? 1 : 0;
        return n;
    }
    int flyingShots() const
    {
        FloorPools& pools = GameManager::GetInstance()->GetPools();
        int n = 0;
        for (const auto* list :
             {&pools.GetWispFireballs(), &pools.GetSkullFireballs(), &pools.GetBossFireballs()})
            for (const auto& shot : *list)
                n += shot->GetIsFlying() ? 1 : 0;
        return n;
    }
    int sweetsInFlight() const
    {
        int n = 0;
        for (const auto& item : GameManager::GetInstance()->GetPools().GetItems())
            n += item->GetInUse() ? 1 : 0;
        return n;
    }

    // Allocations of one wave at the top of the squad table.
    uint64_t measureWave()
    {
        for (const auto& circle : arena->GetCircles())
            circle->Reset();
        arena->SetBudget(74);
        const uint64_t before = allocations();
        arena->SpawnWaveNew();
        return allocations() - before;
    }

    // Every monster on the floor dies the game's way (its last slash mark lands) and
    // the frames after retire them to the monster pool: allocations per death.
    double measureDeaths()
    {
        arriving = {};
        for (const auto& circle : arena->GetCircles())
            circle->Reset();
        step(); // as in play, no monster dies in the frame it was made
        const uint64_t before = allocations();
        int deaths = 0;
        for (const auto& agent : GameManager::GetInstance()->GetAIDirector()->GetAgents())
        {
            Monster* monster = agent->GetMonster();
            if (!monster || monster->GetIsDead()) continue;
            monster->setHP(0);
            monster->DealDmg();
            ++deaths;
        }
        for (int i = 0; i < 3; ++i)
            step();
        return deaths ? static_cast<double>(allocations() - before) / deaths : 0;
    }

    bool quiet = false;
    std::string problem = "the endless arena could not be built";
    SDL_Window* sdlWindow = nullptr;
    InfinityScene* arena = nullptr;
    Player* hero = nullptr;
    std::array<engine::RefPtr<GameObject>, InfinityScene::kCircleCount>
        arriving{}; // kept alive to summon again
    std::array<Vec2, InfinityScene::kCircleCount> places{};
    double logicSeconds = 0, renderSeconds = 0;
    uint64_t logicAllocations = 0, renderAllocations = 0;
    // Every C allocation too (ours through operator new, SDL's, libpng's, the driver's).
    uint64_t logicMallocs = 0, renderMallocs = 0;

private:
    std::filesystem::path saveDir;
    engine::ScriptedServices services;
    engine::ManualClock clock;
    unsigned frameCount = 0;
};

void BM_EndlessPeak(benchmark::State& state)
{
    const bool load = state.range(0) != 0;
    const bool window = state.range(0) == 2;
    Peak peak;
    if (!peak.setUp(load, window))
    {
        state.SkipWithError(peak.problem.c_str());
        peak.tearDown();
        return;
    }
    double logic = 0, render = 0;
    uint64_t logicAllocs = 0, renderAllocs = 0, logicMallocs = 0, renderMallocs = 0, frames = 0;
    double busy = 0, active = 0, shots = 0, sweets = 0;
    // ENDLESS_PEAK_CAPTURE=DIR writes some of the window's frames there (the same
    // frames every run), to compare the picture before and after a renderer change.
    const char* captureDir = window ? std::getenv("ENDLESS_PEAK_CAPTURE") : nullptr;
    // The whole process's CPU time, the renderer's worker threads included (a software
    // OpenGL spreads a frame over many): what the frame costs on a busy machine.
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    bench::traceAllocations(true);
    for (auto _ : state)
    {
        if (captureDir && frames % 150 == 0)
        {
            auto& renderer = static_cast<engine::SdlRenderer&>(engine::Director::get().getRenderer());
            renderer.captureNextFrame(std::string(captureDir) + "/peak-" + std::to_string(frames) + ".png");
        }
        peak.step();
        logic += peak.logicSeconds;
        render += peak.renderSeconds;
        logicAllocs += peak.logicAllocations;
        renderAllocs += peak.renderAllocations;
        logicMallocs += peak.logicMallocs;
        renderMallocs += peak.renderMallocs;
        busy += peak.arena->CountBusyCircles();
        active += peak.activeMonsters();
        shots += peak.flyingShots();
        sweets += peak.sweetsInFlight();
        ++frames;
    }
    bench::traceAllocations(false);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double n = frames ? static_cast<double>(frames) : 1;
    state.counters["logic_frac"] = logic / n / kFrame;
    state.counters["render_frac"] = render / n / kFrame;
    // Holding 60 frames a second means the whole frame fits in 1/60 s.
    state.counters["frame_frac"] = (logic + render) / n / kFrame;
    if (window) state.counters["target_frame_frac"] = 1;
    state.counters["cpu_ms_per_frame"] =
        ((cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6) / n;
    state.counters["draw_calls"] =
        static_cast<double>(engine::Director::get().getRenderer().getLastFrameDrawCalls());
    // Megapixels a frame's triangles cover: what a software rasteriser's time follows.
    state.counters["covered_mpx"] = engine::Director::get().getRenderer().getLastFrameCoveredPixels() / 1e6;
    state.counters["logic_allocs_per_frame"] = static_cast<double>(logicAllocs) / n;
    state.counters["render_allocs_per_frame"] = static_cast<double>(renderAllocs) / n;
    if (bench::kMallocsCounted)
    {
        // What remains beside ours: SDL's and, in the window, the GL driver's.
        state.counters["logic_mallocs_per_frame"] = static_cast<double>(logicMallocs) / n;
        state.counters["render_mallocs_per_frame"] = static_cast<double>(renderMallocs) / n;
    }
    state.counters["busy_circles"] = busy / n;
    state.counters["active_monsters"] = active / n;
    state.counters["shots_in_flight"] = shots / n;
    state.counters["sweets_in_flight"] = sweets / n;
    if (load)
    {
        // A wave while every monster made so far is still alive has to build its own;
        // once monsters die the pool has them (the game's case: waves come as the
        // hero kills).
        state.counters["allocs_wave_none_died"] = static_cast<double>(peak.measureWave());
        // The first deaths of a run fill caches once (the kill event, the score table).
        state.counters["allocs_first_deaths"] = peak.measureDeaths();
        bench::traceAllocations(true);
        state.counters["allocs_per_wave"] = static_cast<double>(peak.measureWave());
        state.counters["allocs_per_death"] = peak.measureDeaths();
        bench::traceAllocations(false);
    }
    if (logicAllocs + renderAllocs > 0)
        std::fprintf(stderr, "endless_peak: %llu allocations in %llu steady frames\n",
                     static_cast<unsigned long long>(logicAllocs + renderAllocs),
                     static_cast<unsigned long long>(frames));
    peak.tearDown();
}
// Argument 0: the empty arena (baseline); 1: the peak; 2: the peak in a 1280 x 720
// OpenGL window, as the desktop game shows it (needs a display:
// SDL_VIDEODRIVER=x11 xvfb-run -a bench_endless_peak; skipped without one).
BENCHMARK(BM_EndlessPeak)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace

BENCHMARK_MAIN();
