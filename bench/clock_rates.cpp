// Game time against the wall clock, on the real clock: the desktop host's loop (ask the
// fixed-step clock, sleep while no step is owed, run the steps owed, draw once) with
// the drawing and the display stood in for: a frame costs `drawSeconds` of busy work,
// and a blocking vertical sync sleeps to the next refresh. Reported: game seconds per
// wall second over five seconds (target: 1 within 1 %) and the frames drawn per second.
#include "engine/base/FixedStepClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

struct Display
{
    double refreshHz;   // 0: no vertical sync
    bool presentBlocks; // false: the driver reports a rate but returns at once
    double drawSeconds; // the machine's cost of one drawn frame
};

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void busyFor(double seconds)
{
    const auto t0 = Clock::now();
    while (since(t0) < seconds)
    {
    }
}

void BM_GameTimeAgainstWallClock(benchmark::State& state, Display d)
{
    constexpr double kWallSeconds = 5.0;
    double ratio = 0, fps = 0;
    for (auto _ : state)
    {
        engine::FixedStepClock clock;
        const auto start = Clock::now();
        auto last = start;
        double game = 0, lastFrame = 0;
        int frames = 0;
        while (since(start) < kWallSeconds)
        {
            const auto now = Clock::now();
            const int steps = clock.advance(std::chrono::duration<double>(now - last).count());
            last = now;
            if (steps == 0)
            {
                const double wait = clock.untilNextStep();
                if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.001));
                continue;
            }
            busyFor(d.drawSeconds);
            if (d.refreshHz > 0 && d.presentBlocks)
            {
                const double period = 1 / d.refreshHz, t = since(start);
                std::this_thread::sleep_for(
                    std::chrono::duration<double>((std::floor(t / period) + 1) * period - t));
            }
            game += steps * clock.step();
            ++frames;
            lastFrame = since(start);
        }
        // Against the wall clock at the last drawn frame: the time after it is owed to
        // the next one (the step of lag the first step's wait leaves is 0.3 % of a run).
        ratio = lastFrame > 0 ? game / lastFrame : 0;
        fps = frames / since(start);
    }
    state.counters["game_per_wall"] = ratio;
    state.counters["frames_per_s"] = fps;
}
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, hz30, Display{30, true, 0.004})->Iterations(1);
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, hz50, Display{50, true, 0.004})->Iterations(1);
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, hz60, Display{60, true, 0.004})->Iterations(1);
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, hz60_not_blocking, Display{60, false, 0.004})->Iterations(1);
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, hz75, Display{75, true, 0.004})->Iterations(1);
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, hz120, Display{120, true, 0.004})->Iterations(1);
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, hz144, Display{144, true, 0.004})->Iterations(1);
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, vsync_off, Display{0, false, 0.004})->Iterations(1);
BENCHMARK_CAPTURE(BM_GameTimeAgainstWallClock, draws_40_fps, Display{0, false, 0.025})->Iterations(1);

} // namespace

BENCHMARK_MAIN();
