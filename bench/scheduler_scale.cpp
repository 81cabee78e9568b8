// The scheduler as trees grow: tearing down a tree of N nodes that each have a
// per-frame update (what a scene change does: every node leaves the tree, is
// cleaned up and freed), cleaning up one unscheduled node beside many scheduled
// ones, and one scheduleUpdate/unscheduleUpdate pair beside many. Target: a tree of
// 8,000 scheduled nodes tears down in under 10 ms, and the other two do not grow
// with the number already scheduled.
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace
{

// A tree of `n` children with updates, entered as a running scene's would be.
Node* buildTree(int n)
{
    Node* root = Node::create();
    root->retain();
    for (int i = 0; i < n; ++i)
    {
        Node* child = Node::create();
        root->addChild(child);
        child->scheduleUpdate();
    }
    root->onEnter();
    AutoreleasePool::get().clear();
    return root;
}

void tearDown(Node* root)
{
    root->onExit();
    root->cleanup();
    root->release();
}

void BM_TearDownScheduledTree(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double total = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Node* root = buildTree(n);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        tearDown(root);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["teardown_ms"] = total / static_cast<double>(state.iterations());
    if (n == 8000) state.counters["target_ms"] = 10;
}
BENCHMARK(BM_TearDownScheduledTree)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

// One node that never scheduled anything, cleaned up beside `n` scheduled ones.
void BM_CleanupBesideScheduled(benchmark::State& state)
{
    Node* root = buildTree(static_cast<int>(state.range(0)));
    Node* loner = Node::create();
    loner->retain();
    AutoreleasePool::get().clear();
    for (auto _ : state)
        loner->cleanup();
    loner->release();
    tearDown(root);
}
BENCHMARK(BM_CleanupBesideScheduled)->Arg(16)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// A node registering and dropping its update beside `n` others.
void BM_ScheduleUpdateBesideScheduled(benchmark::State& state)
{
    Node* root = buildTree(static_cast<int>(state.range(0)));
    Node* extra = Node::create();
    extra->retain();
    AutoreleasePool::get().clear();
    for (auto _ : state)
    {
        extra->scheduleUpdate();
        extra->unscheduleUpdate();
    }
    extra->release();
    tearDown(root);
}
BENCHMARK(BM_ScheduleUpdateBesideScheduled)->Arg(16)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
