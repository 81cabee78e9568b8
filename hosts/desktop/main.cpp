// tarvolin: the game in a desktop window. The mouse is touch 0, fingers are
// further touches, Esc is the back button, F10 (or M) the memory warning, F11
// toggles full screen, F12 saves a screenshot into the writable directory and F3
// shows the frame rate (--fps-log also logs it every 10 s).
#include "common/HostOptions.h"
#include "common/HostRunner.h"
#include "FrameRateMeter.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <utility>

namespace
{

class DesktopHost
{
public:
    explicit DesktopHost(const HostOptions& options) : mOptions(options), mRunner(options), mMeter(options.fpsLog)
    {
    }

    int run()
    {
        if (!mRunner.setUp()) return 1;
        if (!openWindow()) return 1;
        installAudio();
        // The game's wall clock keeps time with the fixed step, as in the headless host,
        // so a recorded session replays there the same.
        const engine::TimeOfDay start = engine::SystemClock().now();
        mStartMicros = start.seconds * 1000000LL + start.microseconds;
        mClock.set(start.seconds, start.microseconds);
        engine::setClock(&mClock);
        mRunner.recordClock(start.seconds, start.microseconds);
        mRunner.launch();
        loop();
        const bool stateWritten = mOptions.stateFile.empty() || mRunner.writeState(mOptions.stateFile);
        close();
        engine::setClock(nullptr);
        return stateWritten ? 0 : 1;
    }

private:
    bool openWindow()
    {
        // Finger and mouse events stay apart, so one press never arrives twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        {
            engine::log("desktop: cannot start SDL video: %s", SDL_GetError());
            return false;
        }
        const int width = mOptions.hasWindow ? mOptions.windowWidth : 1280;
        const int height = mOptions.hasWindow ? mOptions.windowHeight : 720;
        // No high-DPI drawable: the game's tablet rule counts the window's own pixels.
        Uint32 flags = SDL_WINDOW_RESIZABLE | (mOptions.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        mWindow = SDL_CreateWindow("Tarvolin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!mWindow)
        {
            engine::log("desktop: cannot open a window: %s", SDL_GetError());
            return false;
        }
        mVsync = vsyncMatchesFrameRate();
        auto renderer = engine::SdlRenderer::createForWindow(mWindow, mVsync);
        if (!renderer) return false; // already logged
        mRenderer = renderer.get();
        engine::Director::get().setRenderer(std::move(renderer));
        updateFrameSize();
        engine::log("desktop: window of %dx%d pixels, %s renderer", mOutputWidth, mOutputHeight,
                    mRenderer->isSoftware() ? "software" : "hardware");
        return true;
    }

    // Vertical sync paces the loop by itself only on a display refreshing at about the
    // game's 60 Hz; elsewhere the loop sleeps to the frame interval on its own.
    bool vsyncMatchesFrameRate() const
    {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(mWindow);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate == 0) return true;
        return mode.refresh_rate >= 58 && mode.refresh_rate <= 62;
    }

    void installAudio()
    {
        // Without a device the engine has logged why, and the silent engine stays.
        if (auto audio = engine::SdlAudioEngine::create()) engine::setAudioEngine(std::move(audio));
    }

    void updateFrameSize()
    {
        int pw = 0, ph = 0;
        mRenderer->getOutputSize(pw, ph);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(mWindow, &ww, &wh);
        if (pw <= 0 || ph <= 0) return; // minimised
        mPixelsPerWindowX = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
        mPixelsPerWindowY = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
        mOutputWidth = pw;
        mOutputHeight = ph;
        engine::Director::get().setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
    }

    void loop()
    {
        engine::Director& director = engine::Director::get();
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 start = SDL_GetPerformanceCounter();
        Uint64 last = start;
        while (!mQuit && !director.isQuitRequested())
        {
            SDL_Event event;
            if (mRunner.isInBackground() && SDL_WaitEventTimeout(&event, 100)) handle(event);
            while (SDL_PollEvent(&event)) handle(event);

            const Uint64 now = SDL_GetPerformanceCounter();
            const double sinceStart = static_cast<double>(now - start) / static_cast<double>(frequency);
            if (mOptions.quitAfter > 0 && sinceStart >= mOptions.quitAfter) break;

            mMeter.tick(sinceStart);
            const double interval = director.getAnimationInterval();
            const double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
            // Under vsync a frame that comes a hair early (jitter) goes now: waiting for the
            // exact interval would miss the refresh and halve the frame rate.
            const double due = mVsync ? interval * 0.9 : interval;
            if (elapsed < due)
            {
                const double wait = due - elapsed;
                if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
                continue;
            }
            last = now;
            // Every frame steps the game by the same fixed 1/60 s the headless host uses
            // (a slow machine plays slower rather than differently), so a recording
            // replays to the same state.
            mRunner.step(kStep);
            const long long micros =
                mStartMicros + static_cast<long long>(mRunner.framesStepped()) * 1000000LL / 60;
            mClock.set(micros / 1000000LL, micros % 1000000LL);
            if (director.isAnimating() && !mRunner.isInBackground()) mMeter.frameDone(sinceStart);
        }
    }

    void handle(const SDL_Event& event)
    {
        switch (event.type)
        {
        case SDL_QUIT: mQuit = true; break;
        case SDL_WINDOWEVENT: handleWindow(event.window); break;
        case SDL_KEYDOWN:
            if (!event.key.repeat) handleKey(event.key.keysym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            {
                mMouseDown = true;
                mRunner.touch(engine::TouchPhase::Began, 0, fromWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mMouseDown && event.motion.which != SDL_TOUCH_MOUSEID)
                mRunner.touch(engine::TouchPhase::Moved, 0, fromWindow(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mMouseDown)
            {
                mMouseDown = false;
                mRunner.touch(engine::TouchPhase::Ended, 0, fromWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(event.tfinger); break;
        default: break;
        }
    }

    void handleWindow(const SDL_WindowEvent& window)
    {
        switch (window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED: updateFrameSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            cancelInput();
            mRunner.enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (!(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED))
            {
                updateFrameSize();
                mRunner.enterForeground();
                mMeter.resume();
            }
            break;
        default: break;
        }
    }

    void handleKey(const SDL_Keysym& key)
    {
        switch (key.sym)
        {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: mRunner.backPressed(); break;
        case SDLK_F10:
        case SDLK_m: mRunner.memoryWarning(); break;
        case SDLK_F11: toggleFullscreen(); break;
        case SDLK_F12: screenshot(); break;
        case SDLK_F3: mMeter.toggleOverlay(); break;
        default: break;
        }
    }

    void handleFinger(const SDL_TouchFingerEvent& finger)
    {
        const auto key = std::make_pair(finger.touchId, finger.fingerId);
        const engine::Vec2 at = fromPixels(finger.x * static_cast<float>(mOutputWidth),
                                           finger.y * static_cast<float>(mOutputHeight));
        if (finger.type == SDL_FINGERDOWN)
        {
            // Touch 0 is the mouse; fingers take the lowest free id above it.
            int id = 1;
            while (std::any_of(mFingers.begin(), mFingers.end(), [id](const auto& f) { return f.second == id; }))
                ++id;
            mFingers[key] = id;
            mRunner.touch(engine::TouchPhase::Began, id, at);
            return;
        }
        auto it = mFingers.find(key);
        if (it == mFingers.end()) return;
        if (finger.type == SDL_FINGERMOTION)
        {
            mRunner.touch(engine::TouchPhase::Moved, it->second, at);
            return;
        }
        mRunner.touch(engine::TouchPhase::Ended, it->second, at);
        mFingers.erase(it);
    }

    // What was held down is forgotten on focus loss: the dispatcher cancels it too.
    void cancelInput()
    {
        mMouseDown = false;
        mFingers.clear();
    }

    engine::Vec2 fromWindow(int x, int y) const
    {
        return fromPixels(static_cast<float>(x) * mPixelsPerWindowX, static_cast<float>(y) * mPixelsPerWindowY);
    }

    engine::Vec2 fromPixels(float x, float y) const { return engine::Director::get().convertToGL({x, y}); }

    void toggleFullscreen()
    {
        const bool full = SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (SDL_SetWindowFullscreen(mWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            engine::log("desktop: cannot switch full screen: %s", SDL_GetError());
        updateFrameSize();
    }

    void screenshot()
    {
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        const std::string path =
            engine::FileUtils::get().getWritablePath() + "screenshot-" + stamp + "-" + std::to_string(++mShots) + ".png";
        // Read from the next frame's back buffer before it is shown; the renderer logs it.
        mRenderer->captureNextFrame(path);
    }

    void close()
    {
        if (mMeter.isOverlayShown()) mMeter.toggleOverlay(); // its text texture goes with the renderer
        mRunner.shutDown();
        // Textures and the renderer go before the window they draw into.
        engine::Director::get().setRenderer(nullptr);
        mRenderer = nullptr;
        engine::setAudioEngine(nullptr);
        if (mWindow) SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        SDL_Quit();
    }

    static constexpr float kStep = 1.0f / 60;

    const HostOptions& mOptions;
    HostRunner mRunner;
    engine::ManualClock mClock;
    long long mStartMicros = 0;
    FrameRateMeter mMeter;
    SDL_Window* mWindow = nullptr;
    engine::SdlRenderer* mRenderer = nullptr; // owned by the director
    float mPixelsPerWindowX = 1, mPixelsPerWindowY = 1;
    int mOutputWidth = 1280, mOutputHeight = 720;
    bool mQuit = false;
    bool mVsync = true;
    bool mMouseDown = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> mFingers;
    unsigned mShots = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const HostOptions options = HostOptions::parseOrExit(HostOptions::Program::Desktop, argc, argv);
    DesktopHost host(options);
    return host.run();
}
