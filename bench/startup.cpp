// Start-up to the first frame, against decoding the same PNG files one after the
// other in one thread (target: 0.9 or less). Each start runs in a fresh child
// process, as a player's would: the host is set up, the game launched (settings,
// data, every atlas and armature, the start scene) and the first frame drawn by the
// offscreen software renderer at 1920 x 1080. The child then decodes every image file
// the start made into a texture, one by one, and reports both times. Measured for the
// dungeon and the endless start; one start beforehand warms the file cache.
//
// Beside the figure, each phase of the main thread up to the first frame (the marks
// the engine and the game set at start-up): its wall time and the main thread's CPU
// time in it, as counters "<phase>_ms" and "<phase>_cpu_ms". Where the wall is longer
// than the CPU the main thread waited (for a decode) or was not given a core.
#include "common/HostOptions.h"
#include "common/HostRunner.h"

#include "engine/base/Log.h"
#include "engine/base/StartupMarks.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr size_t kMaxMarks = 16;

// Sent whole through a pipe from the child; a mark's name is a literal, at the same
// address in the parent, which is the same program.
struct StartTimes
{
    double startSeconds = 0, serialDecodeSeconds = 0;
    double files = 0;
    double uploadMs = 0, waitMs = 0, decodeMs = 0, textMs = 0; // the first frame's, on the main thread
    size_t marks = 0;
    engine::StartupMark mark[kMaxMarks]{};
    bool ok = false;
};

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// In the child: start, draw one frame, then decode the same files serially.
StartTimes startOnce(const std::string& start, const std::string& saveDir)
{
    StartTimes out;
    const auto t0 = std::chrono::steady_clock::now();
    engine::StartupMarks::begin();
    const char* argv[] = {"bench", "--start", start.c_str(), "--seed", "1", "--save-dir", saveDir.c_str()};
    HostOptions options;
    std::string error;
    if (!HostOptions::parse(HostOptions::Program::Headless, static_cast<int>(std::size(argv)), argv, options,
                            error))
        return out;
    engine::setLogToStderr(false);
    HostRunner runner(options);
    if (!runner.setUp()) return out;
    engine::StartupMarks::mark("host_set_up");
    engine::Director& director = engine::Director::get();
    director.setFrameSize(1920, 1080);
    auto made = engine::SdlRenderer::createOffscreen(1920, 1080);
    if (!made) return out;
    engine::SdlRenderer* renderer = made.get();
    director.setRenderer(std::move(made));
    engine::StartupMarks::mark("renderer");
    runner.launch();
    runner.step(1.0f / 60); // the first frame, drawn
    out.startSeconds = secondsSince(t0);
    const engine::Renderer::BackendTimes& backend = renderer->getLastFrameBackendTimes();
    out.uploadMs = backend.uploadMs;
    out.waitMs = backend.waitMs;
    out.decodeMs = backend.decodeMs;
    out.textMs = backend.textMs;
    const std::vector<engine::StartupMark>& marks = engine::StartupMarks::all();
    out.marks = std::min(marks.size(), kMaxMarks);
    std::copy_n(marks.begin(), out.marks, out.mark);

    const std::vector<std::string> files = renderer->getDecodedFiles();
    const auto t1 = std::chrono::steady_clock::now();
    for (const std::string& file : files)
        if (SDL_Surface* surface = IMG_Load(file.c_str())) SDL_FreeSurface(surface);
    out.serialDecodeSeconds = secondsSince(t1);
    out.files = static_cast<double>(files.size());
    out.ok = !files.empty();
    return out;
}

StartTimes startInChild(const std::string& start)
{
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("tarvolin-bench-startup-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(saves, ignored);
    int pipeEnds[2];
    StartTimes result;
    if (pipe(pipeEnds) != 0) return result;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        const StartTimes times = startOnce(start, saves.string());
        (void)!write(pipeEnds[1], &times, sizeof times);
        _exit(0); // the measurement is all the child is for
    }
    close(pipeEnds[1]);
    if (child < 0 || read(pipeEnds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result))
        result = StartTimes{};
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    std::filesystem::remove_all(saves, ignored);
    return result;
}

void BM_StartUpToFirstFrame(benchmark::State& state, const char* start)
{
    startInChild(start); // warms the file cache
    double startSeconds = 0, decodeSeconds = 0, files = 0, uploadMs = 0, waitMs = 0, hereDecodeMs = 0,
           textMs = 0;
    std::vector<std::pair<std::string, std::pair<double, double>>> phases; // name, summed wall and CPU
    int runs = 0;
    for (auto _ : state)
    {
        const StartTimes times = startInChild(start);
        if (!times.ok)
        {
            state.SkipWithError("the game did not start");
            return;
        }
        startSeconds += times.startSeconds;
        decodeSeconds += times.serialDecodeSeconds;
        files = times.files;
        uploadMs += times.uploadMs;
        waitMs += times.waitMs;
        hereDecodeMs += times.decodeMs;
        textMs += times.textMs;
        double wall = 0, cpu = 0;
        for (size_t i = 0; i < times.marks; ++i)
        {
            const engine::StartupMark& m = times.mark[i];
            if (phases.size() <= i) phases.push_back({m.what, {0, 0}});
            phases[i].second.first += m.wallMs - wall;
            phases[i].second.second += m.cpuMs - cpu;
            wall = m.wallMs;
            cpu = m.cpuMs;
        }
        ++runs;
    }
    state.counters["startup_ms"] = startSeconds / runs * 1000;
    state.counters["serial_decode_ms"] = decodeSeconds / runs * 1000;
    state.counters["ratio"] = decodeSeconds > 0 ? startSeconds / decodeSeconds : 0;
    state.counters["target_ratio"] = 0.9;
    double mainCpu = 0;
    for (const auto& [name, times] : phases)
    {
        state.counters[name + "_ms"] = times.first / runs;
        state.counters[name + "_cpu_ms"] = times.second / runs;
        mainCpu += times.second / runs;
    }
    state.counters["main_cpu_ms"] = mainCpu;
    state.counters["png_files"] = files;
    // Inside the first frame: making textures of the decoded pages, waiting for a
    // decoder, decoding on the main thread and drawing labels' text into textures; the
    // rest of the frame is drawing.
    state.counters["first_frame_upload_ms"] = uploadMs / runs;
    state.counters["first_frame_wait_ms"] = waitMs / runs;
    state.counters["first_frame_decode_ms"] = hereDecodeMs / runs;
    state.counters["first_frame_text_ms"] = textMs / runs;
}
BENCHMARK_CAPTURE(BM_StartUpToFirstFrame, dungeon, "dungeon:0")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_StartUpToFirstFrame, endless, "endless")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
