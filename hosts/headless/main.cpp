// tarvolin-headless: the game at a fixed step of 1/60 s, with scripted input, a
// trace, a state dump and screenshots; no window, no sound.
#include "common/HostOptions.h"
#include "common/HostRunner.h"
#include "common/InputScript.h"
#include "common/LineFile.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace
{
#ifdef __EMSCRIPTEN__
// A WebAssembly function runs in the tier it was entered with until it returns, and main
// never returns: a frame's code inlined into it (the optimiser inlines what has one
// caller) would run unoptimised for the whole run in node. A call through a pointer
// keeps the frame a function of its own, optimised once it is hot.
void (HostRunner::*volatile gStep)(float) = &HostRunner::step;
void stepFrame(HostRunner& runner, float dt)
{
    (runner.*gStep)(dt);
}
#else
void stepFrame(HostRunner& runner, float dt)
{
    runner.step(dt);
}
#endif
} // namespace

int main(int argc, char** argv)
{
    HostOptions options = HostOptions::parseOrExit(HostOptions::Program::Headless, argc, argv);
    InputScript input;
    if (!options.inputFile.empty() && !input.load(options.inputFile)) return 1;
    // A recording brings what its session started with; the command line still wins.
    const RecordedSession& session = input.session();
    const bool replaying = session.hasSeed;
    if (session.hasSeed && !options.hasSeed)
    {
        options.seed = session.seed;
        options.hasSeed = true;
    }
    if (!session.start.empty() && !options.hasStart) options.start = session.start;
    if (session.windowWidth > 0 && !options.hasWindow)
    {
        options.windowWidth = session.windowWidth;
        options.windowHeight = session.windowHeight;
        options.hasWindow = true;
    }
    if (session.hasEnd && !options.hasFrames) options.frames = session.endFrame;
    // A session that was killed never wrote its end line: replay what it did record.
    if (replaying && !session.hasEnd && !options.hasFrames)
    {
        options.frames = input.events().empty() ? 1 : input.events().back().frame + 1;
        engine::log("input: %s has no end line, so its session was cut short; replaying to its last input "
                    "(%u frames)",
                    options.inputFile.c_str(), options.frames);
    }
    const int width = options.hasWindow ? options.windowWidth : 1920;
    const int height = options.hasWindow ? options.windowHeight : 1080;

    HostRunner runner(options);
    if (!runner.setUp()) return 1;

    engine::Director& director = engine::Director::get();
    director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // Pictures need the software renderer; without them the null renderer is enough.
    if (!options.screenshots.empty())
    {
        auto renderer = engine::SdlRenderer::createOffscreen(width, height);
        if (!renderer) return 1; // already logged
        director.setRenderer(std::move(renderer));
    }
    else if (auto* null = dynamic_cast<engine::NullRenderer*>(&director.getRenderer()))
        null->setRecording(false); // nobody reads what it would keep

    std::vector<HostOptions::Screenshot> shots = options.screenshots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    size_t nextShot = 0;
    bool clean = true;

    // The game's wall clock (AI timers, the ad-sweets stamp) keeps time with the fixed
    // step, starting from now: a run replays the same however fast the machine draws.
    const engine::TimeOfDay start = session.hasClock
                                        ? engine::TimeOfDay{session.clockSeconds, session.clockMicros}
                                        : engine::SystemClock().now();
    const long long startMicros = start.seconds * 1000000LL + start.microseconds;
    engine::ManualClock frameClock;
    frameClock.set(start.seconds, start.microseconds);
    engine::setClock(&frameClock);

    // --samples: the state once a second of game time, for reports over a long run.
    LineFile samples;
    if (!options.samplesFile.empty() && !samples.open(options.samplesFile, "samples")) return 1;

    runner.launch();
    constexpr float kStep = 1.0f / 60;
    for (unsigned frame = 0; frame < options.frames && !director.isQuitRequested(); ++frame)
    {
        input.forEachAt(frame, [&](const InputEvent& event) { runner.apply(event); });
        // Nobody sees a frame without a screenshot, so only those are drawn.
        // A replay draws every frame as the window did: drawing sorts the floor's
        // children, and the game walks them in that order.
        director.setDrawing(replaying || (nextShot < shots.size() && shots[nextShot].frame == frame));
        stepFrame(runner, kStep);
        const long long now = startMicros + (static_cast<long long>(frame) + 1) * 1000000LL / 60;
        frameClock.set(now / 1000000LL, now % 1000000LL);
        if (samples.isOpen() && (frame + 1) % 60 == 0) samples.write(runner.stateJson() + "\n");
        for (; nextShot < shots.size() && shots[nextShot].frame == frame; ++nextShot)
            if (!director.getRenderer().saveScreenshot(shots[nextShot].file))
            {
                engine::log("headless: cannot write the screenshot %s", shots[nextShot].file.c_str());
                clean = false;
            }
    }
    for (; nextShot < shots.size(); ++nextShot)
    {
        engine::log("headless: frame %u never came; no screenshot %s", shots[nextShot].frame,
                    shots[nextShot].file.c_str());
        clean = false;
    }

    if (!options.stateFile.empty() && !runner.writeState(options.stateFile)) clean = false;
    if (!samples.close()) clean = false;
    if (!runner.shutDown()) clean = false;
    engine::setClock(nullptr);
    return clean ? 0 : 1;
}
