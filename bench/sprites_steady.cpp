// A steady scene of 1,000 sprites, each running repeat-forever rotate, move and
// fade actions, stepped through Director::mainLoop with the null renderer. Every
// heap allocation is counted by replacing the global operator new; after a warm-up
// the frame loop should allocate nothing ("allocs_per_frame" target: 0).
#include "engine/actions/ActionInterval.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Ref.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"

using bench::gAllocations;

using namespace engine;

namespace
{

// The grid in buildScene is laid out for this count: forty sprites to a row gives 25 full rows.
constexpr int kSprites = 1000;
// At kFrame a step this is 3 seconds. The slowest single leg of an action lasts 2.5 seconds, so
// the warm-up leaves time for the reverse moves to start once before counting begins.
constexpr int kWarmUpFrames = 180;
constexpr float kFrame = 1.0f / 60.0f;

Scene* buildScene()
{
    Director& director = Director::get();
    std::vector<uint8_t> pixels(128 * 128 * 4, 255);
    Texture* page = director.getRenderer().createTextureFromRGBA(pixels.data(), 128, 128, "bench_page");
    auto& frames = director.getSpriteFrameCache();
    // Both frames are cut from the one page, and they must be registered before the loop below
    // looks them up by name.
    frames.addSpriteFrame(SpriteFrame::create(page, Rect(0, 0, 32, 32)), "bench_a.png");
    frames.addSpriteFrame(SpriteFrame::create(page, Rect(32, 0, 48, 24), true), "bench_b.png");

    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i)
    {
        Sprite* sprite = Sprite::createWithSpriteFrameName(i % 2 ? "bench_a.png" : "bench_b.png");
        // The grid runs from (40, 40) to (1834, 1000): sprite 999 is in column 39 and row 24, so x
        // is 40 + 39 * 46 and y is 40 + 24 * 40.
        sprite->setPosition(static_cast<float>(40 + (i % 40) * 46), static_cast<float>(40 + (i / 40) * 40));
        sprite->setFlippedX(i % 3 == 0);
        // Seven periods from 1 to 2.5 seconds, so the loops do not all restart in the same frame.
        const float period = 1.0f + static_cast<float>(i % 7) * 0.25f;
        sprite->runAction(RepeatForever::create(RotateBy::create(period, 360)));
        // The reversed move undoes the first one, so a sprite ends each loop where it began
        // instead of drifting away.
        MoveBy* move = MoveBy::create(period, Vec2(30, 10));
        sprite->runAction(RepeatForever::create(Sequence::create({move, move->reverse()})));
        sprite->runAction(RepeatForever::create(
            Sequence::create({FadeTo::create(period * 0.5f, 64), FadeTo::create(period * 0.5f, 255)})));
        scene->addChild(sprite, i % 5);
    }
    // A heads-up counter whose text does not change keeps its cached texture.
    Label* counter = Label::create("1234", "ChelaOne-Regular.ttf", 48);
    counter->setPosition(960, 1040);
    scene->addChild(counter, 10);
    return scene;
}

void BM_SteadySpritesWithActions(benchmark::State& state)
{
    Director& director = Director::get();
    director.reset();
    director.setRenderer(std::make_unique<NullRenderer>());
    // The director owns the renderer. This pointer only borrows it, and its last use comes before
    // the reset at the end.
    auto* renderer = static_cast<NullRenderer*>(&director.getRenderer());
    renderer->setRecording(false);
    // Read before the scene is built, so the difference covers both the building and the warm-up.
    const uint64_t setUpStart = gAllocations.load(std::memory_order_relaxed);
    director.runWithScene(buildScene());
    for (int i = 0; i < kWarmUpFrames; ++i)
        director.mainLoop(kFrame);
    // Building the scene allocates plenty; a zero here would mean the counter is dead.
    const uint64_t setUpAllocations = gAllocations.load(std::memory_order_relaxed) - setUpStart;

    uint64_t allocations = 0, mallocs = 0, frames = 0;
    for (auto _ : state)
    {
        // Both counters are read right around mainLoop, which keeps the benchmark's own
        // bookkeeping out of the sums.
        const uint64_t before = gAllocations.load(std::memory_order_relaxed),
                       mallocsBefore = bench::mallocs();
        director.mainLoop(kFrame);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        mallocs += bench::mallocs() - mallocsBefore;
        ++frames;
    }
    // An average, so a rare allocation still shows: 3 in 600 frames gives 0.005. With no frames it
    // is 0 rather than a division by zero.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0);
    if (bench::kMallocsCounted)
        state.counters["mallocs_per_frame"] =
            benchmark::Counter(frames ? static_cast<double>(mallocs) / static_cast<double>(frames) : 0);
    state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(renderer->getLastFrameDrawCalls()));
    state.counters["sprites"] = benchmark::Counter(kSprites);
    state.counters["setup_allocs"] = benchmark::Counter(static_cast<double>(setUpAllocations));
    if (allocations > 0)
        std::fprintf(stderr, "sprites_steady: %llu allocations in %llu steady frames\n",
                     static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(frames));
    director.reset();
    AutoreleasePool::get().clear();
}
BENCHMARK(BM_SteadySpritesWithActions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
