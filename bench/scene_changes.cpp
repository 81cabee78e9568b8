// Scene changes as the desktop game draws them, frame by frame: the built-in player
// plays from the splash (splash, title, hub, dungeon), from the boss arena (boss, then
// the dungeon's next stage) and in the endless arena, drawn into a 1280 x 720 OpenGL window
// (needs a display: xvfb-run -a with SDL_VIDEODRIVER=x11; without one the offscreen
// software renderer at 1920 x 1080 stands in and the report says so). Every frame's wall
// time is kept beside the scene on screen and the texture memory (atlas pages and
// whole pictures, 4 bytes a pixel). Reported: the most texture MiB at any frame of each
// scene (target: 48), and the worst frame of each scene change, from the frame the next
// scene is asked for to a second after it runs on its own (target: 1/60 s).
// Each route runs in a fresh child process, as a player's start would.
#include "common/HostOptions.h"
#include "common/HostRunner.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr float kStep = 1.0f / 60;
constexpr unsigned kSettleFrames = 60; // a change lasts until its scene has run this long alone

struct Route
{
    const char* name;
    const char* start;
    unsigned frames;
    const char* lastScene; // the route ends a second after this scene comes
};

// What a child reports: flat records, as they go through a pipe.
struct Record
{
    char kind;      // 'S': a scene's texture peak; 'C': a change's worst frame; 'P': the same without
                    // presenting (the driver drawing the frame); 'U': the main thread's CPU time
                    // in its busiest frame; 'W': window or not
    char what[120]; // the scene, or "from -> to"
    double value;   // MiB, or milliseconds
    double extra;   // frames in the change
};

// The main thread's own CPU time: what a loaded machine's other work does not add to.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string nameOf(const engine::Scene* scene)
{
    return HostRunner::sceneClassName(scene);
}

std::vector<Record> playRoute(const Route& route, const std::string& saveDir)
{
    std::vector<Record> out;
    auto add = [&](char kind, const std::string& what, double value, double extra = 0)
    {
        Record r{};
        r.kind = kind;
        std::snprintf(r.what, sizeof r.what, "%s", what.c_str());
        r.value = value;
        r.extra = extra;
        out.push_back(r);
    };
    const char* argv[] = {"bench",  "--start", route.start,  "--autoplay",
                          "--seed", "1",       "--save-dir", saveDir.c_str()};
    HostOptions options;
    std::string error;
    if (!HostOptions::parse(HostOptions::Program::Headless, static_cast<int>(std::size(argv)), argv, options,
                            error))
        return out;
    engine::setLogToStderr(false);
    HostRunner runner(options);
    if (!runner.setUp()) return out;
    engine::Director& director = engine::Director::get();

    SDL_Window* window = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 &&
        (window = SDL_CreateWindow("scene changes", 0, 0, 1280, 720, 0)) != nullptr)
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer = engine::SdlRenderer::createForWindow(window, false);
    }
    const bool inWindow = renderer != nullptr;
    if (inWindow)
        director.setFrameSize(1280, 720);
    else
    {
        director.setFrameSize(1920, 1080);
        renderer = engine::SdlRenderer::createOffscreen(1920, 1080);
    }
    if (!renderer) return out;
    director.setRenderer(std::move(renderer));
    add('W', inWindow ? "opengl window 1280x720" : "offscreen software 1920x1080", inWindow ? 1 : 0);
    runner.launch();
    director.setFrameTimesKept(true);

    std::map<std::string, double> peakBytes;
    std::map<std::string, std::vector<double>> sceneFrames, scenePresents; // frames outside changes
    // The change in progress: its name, worst frame and length.
    std::string change;
    double changeWorst = 0, changeWorstOwn = 0, changeWorstCpu = 0;
    std::string overBudget; // where each frame over 1/60 s spent its time
    auto breakdown = [&](unsigned frameOfChange, double ms)
    {
        const engine::Director::FrameTimes& t = director.getLastFrameTimes();
        const engine::Renderer::BackendTimes& u = director.getRenderer().getLastFrameBackendTimes();
        char text[400];
        std::snprintf(text, sizeof text,
                      "%.1f ms at frame %u of the change: bot %.1f, update %.1f (change asked at %.1f), "
                      "scene change %.1f, draw %.1f (present %.1f); pictures: %u files %.1f MiB, wait %.1f, "
                      "decode %.1f, upload %.1f, cover %.1f; %u texts %.1f",
                      ms, frameOfChange, ms - t.hook - t.update - t.sceneChange - t.draw, t.update,
                      t.changeAsked, t.sceneChange, t.draw, u.presentMs, u.files, u.bytes / (1024.0 * 1024.0),
                      u.waitMs, u.decodeMs, u.uploadMs, u.coverMs, u.texts, u.textMs);
        return std::string(text);
    };
    unsigned changeFrames = 0, alone = 0;
    const engine::Scene* running = director.getRunningScene();
    std::string shown = nameOf(running);
    unsigned endAt = route.frames;
    for (unsigned frame = 0; frame < endAt && !director.isQuitRequested(); ++frame)
    {
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = threadCpuMs();
        runner.step(kStep);
        const double cpuMs = threadCpuMs() - cpu0;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

        const engine::Scene* now = director.getRunningScene();
        const auto* fade = dynamic_cast<const engine::TransitionFade*>(now);
        const std::string name = nameOf(now);
        if (now != running)
        {
            // A new scene or fade: a change starts, or the one under way goes on.
            if (change.empty() && name != shown) change = shown + " -> " + name;
            running = now;
            alone = 0;
        }
        if (!fade && name != shown && !change.empty()) shown = name;
        if (!change.empty())
        {
            if (ms > 1000.0 / 60) overBudget += "\n  " + breakdown(changeFrames, ms);
            changeWorst = std::max(changeWorst, ms);
            changeWorstOwn =
                std::max(changeWorstOwn, ms - director.getRenderer().getLastFrameBackendTimes().presentMs);
            changeWorstCpu = std::max(changeWorstCpu, cpuMs);
            ++changeFrames;
            if (!fade && ++alone >= kSettleFrames)
            {
                add('C', change, changeWorst, changeFrames);
                add('P', change, changeWorstOwn, changeFrames);
                add('U', change, changeWorstCpu, changeFrames);
                std::fprintf(stderr, "%s: worst frame %.1f ms; frames over 1/60 s:%s\n", change.c_str(),
                             changeWorst, overBudget.empty() ? " none" : overBudget.c_str());
                overBudget.clear();
                if (endAt == route.frames && name == route.lastScene) endAt = frame + 1 + kSettleFrames;
                change.clear();
                changeWorst = changeWorstOwn = changeWorstCpu = 0;
                changeFrames = 0;
            }
        }
        if (change.empty())
        {
            sceneFrames[name].push_back(ms);
            scenePresents[name].push_back(director.getRenderer().getLastFrameBackendTimes().presentMs);
        }
        const std::string holder = fade ? nameOf(fade->getOutScene()) + " -> " + name : name;
        double& peak = peakBytes[holder];
        peak = std::max(peak, static_cast<double>(director.getTextureCache().getLoadedBytes()));
    }
    if (!change.empty()) add('C', change + " (cut short)", changeWorst, changeFrames);
    auto median = [](std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    for (const auto& [scene, times] : sceneFrames)
        std::fprintf(stderr, "%s on its own: median frame %.1f ms (present %.1f), worst %.1f, %zu frames\n",
                     scene.c_str(), median(times), median(scenePresents[scene]),
                     *std::max_element(times.begin(), times.end()), times.size());
    for (const auto& [scene, bytes] : peakBytes)
        add('S', scene, bytes / (1024.0 * 1024.0));
    runner.shutDown();
    if (window) SDL_DestroyWindow(window);
    return out;
}

std::vector<Record> routeInChild(const Route& route)
{
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("tarvolin-bench-scenes-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(saves, ignored);
    int pipeEnds[2];
    std::vector<Record> result;
    if (pipe(pipeEnds) != 0) return result;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        for (const Record& r : playRoute(route, saves.string()))
            (void)!write(pipeEnds[1], &r, sizeof r);
        _exit(0); // the measurement is all the child is for
    }
    close(pipeEnds[1]);
    Record r;
    while (child > 0 && read(pipeEnds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r))
        result.push_back(r);
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    std::filesystem::remove_all(saves, ignored);
    return result;
}

std::string counterName(const std::string& text)
{
    std::string name;
    for (char c : text)
        name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : (c == '>' ? '>' : '_');
    return name;
}

void BM_SceneChanges(benchmark::State& state, Route route)
{
    std::vector<Record> records;
    for (auto _ : state)
        records = routeInChild(route);
    if (records.empty())
    {
        state.SkipWithError("the game did not start");
        return;
    }
    double worstChange = 0, peakMiB = 0;
    for (const Record& r : records)
    {
        if (r.kind == 'W')
            state.SetLabel(r.what);
        else if (r.kind == 'S')
        {
            state.counters["MiB " + counterName(r.what)] = r.value;
            peakMiB = std::max(peakMiB, r.value);
        }
        else if (r.kind == 'P')
            state.counters["own ms " + counterName(r.what)] = r.value;
        else if (r.kind == 'U')
            state.counters["cpu ms " + counterName(r.what)] = r.value;
        else if (r.kind == 'C')
        {
            state.counters["ms " + counterName(r.what)] = r.value;
            worstChange = std::max(worstChange, r.value);
        }
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["target_MiB"] = 48;
    state.counters["worst_change_frame_ms"] = worstChange;
    state.counters["target_frame_ms"] = 1000.0 / 60;
}
BENCHMARK_CAPTURE(BM_SceneChanges, splash_title_hub_dungeon, Route{"splash", "splash", 7200, "GameScene"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SceneChanges, boss_dungeon, Route{"boss", "boss", 14400, "GameScene"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SceneChanges, endless, Route{"endless", "endless", 1200, "InfinityScene"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
