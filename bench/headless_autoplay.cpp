// The headless game as tools and tests run it: a seeded ten-minute dungeon played by
// the built-in player at the fixed 1/60 s step, no screenshot asked for (so nothing is
// drawn), the game's wall clock keeping time with the step. Reports how many times
// faster than real time the 36,000 frames run (target: 1000 or more), with the mean
// frame. Start-up is left out: it is measured by bench_startup.
#include "common/HostOptions.h"
#include "common/HostRunner.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr unsigned kFrames = 10 * 60 * 60; // ten minutes at 60 frames a second
constexpr float kStep = 1.0f / 60;

void BM_HeadlessDungeonAutoplay(benchmark::State& state)
{
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("tarvolin-bench-autoplay-" + std::to_string(::getpid()));
    double seconds = 0;
    unsigned frames = 0, runs = 0;
    for (auto _ : state)
    {
        std::error_code ignored;
        std::filesystem::remove_all(saves, ignored);
        const std::string saveDir = saves.string(), frameCount = std::to_string(kFrames);
        const char* argv[] = {"bench",    "--start",  "dungeon:0",        "--autoplay", "--seed",
                              "20261031", "--frames", frameCount.c_str(), "--save-dir", saveDir.c_str()};
        HostOptions options;
        std::string error;
        if (!HostOptions::parse(HostOptions::Program::Headless, static_cast<int>(std::size(argv)), argv,
                                options, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::setLogToStderr(false);
        HostRunner runner(options);
        if (!runner.setUp())
        {
            state.SkipWithError("the host could not be set up");
            return;
        }
        engine::Director& director = engine::Director::get();
        director.setFrameSize(1920, 1080);
        engine::ManualClock clock;
        engine::setClock(&clock);
        runner.launch();
        const auto t0 = std::chrono::steady_clock::now();
        unsigned frame = 0;
        for (; frame < kFrames && !director.isQuitRequested(); ++frame)
        {
            director.setDrawing(false); // no screenshot is due
            runner.step(kStep);
            const long long now = 1000000LL * (frame + 1) / 60;
            clock.set(1000000 + now / 1000000, now % 1000000);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += frame;
        ++runs;
        runner.shutDown();
        engine::setClock(nullptr);
        engine::setLogToStderr(true);
        std::filesystem::remove_all(saves, ignored);
    }
    const double played = static_cast<double>(frames) * kStep;
    state.counters["times_real_time"] = seconds > 0 ? played / seconds : 0;
    state.counters["target_times_real_time"] = 1000;
    state.counters["mean_frame_us"] = frames ? seconds * 1e6 / frames : 0;
    state.counters["frames_per_run"] = runs ? static_cast<double>(frames) / runs : 0;
}
BENCHMARK(BM_HeadlessDungeonAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
