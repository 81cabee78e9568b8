// tarvolin: the game in a desktop window. The mouse is touch 0, fingers are
// further touches, Esc is the back button, F11 or Alt+Enter toggles full screen, F12
// saves a screenshot into the writable directory and F3 shows the frame rate
// (--fps-log also logs it every 10 s); with --developer F10 is the memory warning.
#include "DesktopInput.h"
#include "DesktopSettings.h"
#include "FrameRateMeter.h"
#include "QuietStderr.h"
#include "common/FingerTouches.h"
#include "common/HostOptions.h"
#include "common/HostRunner.h"
#include "game/run/GameManager.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FixedStepClock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <utility>

namespace
{

class DesktopHost
{
public:
    explicit DesktopHost(const HostOptions& options)
        : mOptions(options), mRunner(options), mMeter(options.fpsLog),
          mSettings(DesktopSettings::defaultPath())
    {
    }

    int run()
    {
        mSettings.load();
        engine::setSettings(&mSettings);
        const int status = runGame();
        mSettings.saveIfChanged();
        engine::setSettings(nullptr);
        return status;
    }

private:
    int runGame()
    {
        if (const char* missing = missingDisplay())
        {
            std::fprintf(stderr, "tarvolin: %s\n", missing);
            return 1;
        }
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
        const bool closed = close();
        engine::setClock(nullptr);
        return stateWritten && closed ? 0 : 1;
    }

    // Without a display SDL would quietly fall back to drawing off screen, and the game
    // would run where nobody can see it. A driver asked for by name is taken as meant.
    static const char* missingDisplay()
    {
        const auto set = [](const char* name) { return std::getenv(name) && std::getenv(name)[0]; };
        if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return nullptr;
        return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a "
               "desktop session, or set SDL_VIDEODRIVER=offscreen to run without one";
    }

    bool openWindow()
    {
        // Finger and mouse events stay apart, so one press never arrives twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0)
        {
            engine::log("desktop: cannot start SDL video: %s", SDL_GetError());
            return false;
        }
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER"))
        {
            engine::log("desktop: no display could be opened (SDL fell back to its %s driver)",
                        driver.c_str());
            return false;
        }
        // The command line wins over the settings file.
        const int width =
            mOptions.hasWindow ? mOptions.windowWidth : mSettings.getInt("window_width", 1280, 320, 16384);
        const int height =
            mOptions.hasWindow ? mOptions.windowHeight : mSettings.getInt("window_height", 720, 240, 16384);
        const int x = mSettings.getInt("window_x", SDL_WINDOWPOS_CENTERED, -16384, 16384);
        const int y = mSettings.getInt("window_y", SDL_WINDOWPOS_CENTERED, -16384, 16384);
        const bool fullscreen = mOptions.fullscreen || mSettings.getBool("fullscreen", false);
        // No high-DPI drawable: the game's tablet rule counts the window's own pixels.
        Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        mWindow = SDL_CreateWindow("Tarvolin", x, y, width, height, flags);
        if (!mWindow)
        {
            engine::log("desktop: cannot open a window: %s", SDL_GetError());
            return false;
        }
        setIcon();
        mInput.setPauseListener(
            [this](bool paused)
            { SDL_SetWindowTitle(mWindow, paused ? "Tarvolin (paused: P to go on)" : "Tarvolin"); });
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
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate == 0)
            return true;
        return mode.refresh_rate >= 58 && mode.refresh_rate <= 62;
    }

    void installAudio()
    {
        // Without a device the engine has logged why, and the silent engine stays.
        QuietStderr quiet;
        if (auto audio = engine::SdlAudioEngine::create()) engine::setAudioEngine(std::move(audio));
    }

    // The package's own icon, from beside the installed resources or the source tree.
    void setIcon()
    {
        const std::string root = engine::FileUtils::get().getResourceRoot();
        for (const char* relative :
             {"../icons/hicolor/64x64/apps/tarvolin.png", "../dist/icons/hicolor/64x64/apps/tarvolin.png"})
        {
            SDL_Surface* icon = IMG_Load((root + relative).c_str());
            if (!icon) continue;
            SDL_SetWindowIcon(mWindow, icon);
            SDL_FreeSurface(icon);
            return;
        }
        engine::log("desktop: no window icon found beside %s", root.c_str());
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
            while (SDL_PollEvent(&event))
                handle(event);

            const Uint64 now = SDL_GetPerformanceCounter();
            const double sinceStart = static_cast<double>(now - start) / static_cast<double>(frequency);
            if (mOptions.quitAfter > 0 && sinceStart >= mOptions.quitAfter) break;

            mMeter.tick(sinceStart);
            const int owed =
                mGameClock.advance(static_cast<double>(now - last) / static_cast<double>(frequency));
            last = now;
            if (owed == 0)
            {
                const double wait = mGameClock.untilNextStep();
                if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
                continue;
            }
            // Game time follows the wall clock in the same fixed 1/60 s steps the headless
            // host uses, so a recording replays to the same state; only the last step
            // of the ones owed is drawn. In the background one step per wake-up keeps the
            // game's clock ticking.
            const int steps = mRunner.isInBackground() ? 1 : owed;
            for (int i = 0; i < steps; ++i)
            {
                director.setDrawing(i + 1 == steps);
                mInput.step();
                mRunner.step(kStep);
                const long long micros =
                    mStartMicros + static_cast<long long>(mRunner.framesStepped()) * 1000000LL / 60;
                mClock.set(micros / 1000000LL, micros % 1000000LL);
            }
            if (director.isAnimating() && !mRunner.isInBackground()) mMeter.frameDone(sinceStart);
        }
    }

    void handle(const SDL_Event& event)
    {
        if (mInput.handle(event)) return;
        switch (event.type)
        {
        case SDL_QUIT:
            mQuit = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat) handleKey(event.key.keysym);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            mMouse.handle(mRunner, event, [this](int x, int y) { return fromWindow(x, y); });
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        default:
            break;
        }
    }

    void handleWindow(const SDL_WindowEvent& window)
    {
        switch (window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            rememberWindow();
            break;
        case SDL_WINDOWEVENT_MOVED:
            rememberWindow();
            break;
        // A window uncovered while the game stands still (paused, or in the background)
        // is drawn again, not left black.
        case SDL_WINDOWEVENT_EXPOSED:
            if (!engine::Director::get().isAnimating() || mRunner.isInBackground() || mInput.isPaused())
                engine::Director::get().drawScene();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            cancelInput();
            mRunner.enterBackground();
            mSettings.saveIfChanged();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            // A game the player paused stays paused when its window comes back.
            if (!(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) && !mInput.isPaused())
            {
                updateFrameSize();
                mRunner.enterForeground();
                mMeter.resume();
            }
            break;
        default:
            break;
        }
    }

    void handleKey(const SDL_Keysym& key)
    {
        switch (key.sym)
        {
        case SDLK_F10:
            if (mOptions.developer) mRunner.memoryWarning();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (key.mod & KMOD_ALT) toggleFullscreen();
            break;
        case SDLK_F11:
            toggleFullscreen();
            break;
        case SDLK_F12:
            screenshot();
            break;
        case SDLK_F3:
            mMeter.toggleOverlay();
            break;
        default:
            break;
        }
    }

    void handleFinger(const SDL_TouchFingerEvent& finger)
    {
        mFingers.handle(mRunner, finger,
                        fromPixels(finger.x * static_cast<float>(mOutputWidth),
                                   finger.y * static_cast<float>(mOutputHeight)));
    }

    // What was held down is forgotten on focus loss: the dispatcher cancels it too.
    void cancelInput()
    {
        mInput.releaseAll();
        mMouse.clear();
        mFingers.clear();
    }

    engine::Vec2 fromWindow(int x, int y) const
    {
        return fromPixels(static_cast<float>(x) * mPixelsPerWindowX,
                          static_cast<float>(y) * mPixelsPerWindowY);
    }

    engine::Vec2 fromPixels(float x, float y) const { return engine::Director::get().convertToGL({x, y}); }

    void toggleFullscreen()
    {
        const bool full = SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (SDL_SetWindowFullscreen(mWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            engine::log("desktop: cannot switch full screen: %s", SDL_GetError());
        else
            mSettings.setBool("fullscreen", !full);
        updateFrameSize();
    }

    // The size and place of the window (not of the full screen) for the next start.
    void rememberWindow()
    {
        if (SDL_GetWindowFlags(mWindow) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
            return;
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(mWindow, &w, &h);
        SDL_GetWindowPosition(mWindow, &x, &y);
        mSettings.setInt("window_width", w);
        mSettings.setInt("window_height", h);
        mSettings.setInt("window_x", x);
        mSettings.setInt("window_y", y);
    }

    void screenshot()
    {
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        const std::string path = engine::FileUtils::get().getWritablePath() + "screenshot-" + stamp + "-" +
                                 std::to_string(++mShots) + ".png";
        // Read from the next frame's back buffer before it is shown; the renderer logs it.
        mRenderer->captureNextFrame(path);
        showSavedToast();
    }

    // A small sign that the picture was taken: it comes in only after the frame the
    // picture is read from, so it is not in the picture.
    void showSavedToast()
    {
        engine::Scene* scene = engine::Director::get().getRunningScene();
        if (!scene) return;
        engine::Label* toast = engine::Label::createWithTTF(
            GameManager::GetInstance()->getText("DESKTOP_SCREENSHOT_SAVED"), "Arial", 40);
        const engine::Size visible = engine::Director::get().getVisibleSize();
        toast->setPosition(engine::Director::get().getVisibleOrigin() +
                           engine::Vec2(visible.width * 0.5f, 60));
        toast->setOpacity(0);
        toast->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::FadeIn::create(0.1f), engine::DelayTime::create(1.2f),
             engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
        scene->addChild(toast, 1 << 30);
    }

    // False when the recording could not be written.
    bool close()
    {
        if (mMeter.isOverlayShown()) mMeter.toggleOverlay(); // its text texture goes with the renderer
        const bool written = mRunner.shutDown();
        // Textures and the renderer go before the window they draw into.
        engine::Director::get().setRenderer(nullptr);
        mRenderer = nullptr;
        engine::setAudioEngine(nullptr);
        if (mWindow) SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        SDL_Quit();
        return written;
    }

    static constexpr float kStep = 1.0f / 60;

    const HostOptions& mOptions;
    HostRunner mRunner;
    engine::ManualClock mClock;
    engine::FixedStepClock mGameClock{kStep};
    long long mStartMicros = 0;
    FrameRateMeter mMeter;
    DesktopSettings mSettings;
    DesktopInput mInput{mRunner, mSettings};
    SDL_Window* mWindow = nullptr;
    engine::SdlRenderer* mRenderer = nullptr; // owned by the director
    float mPixelsPerWindowX = 1, mPixelsPerWindowY = 1;
    int mOutputWidth = 1280, mOutputHeight = 720;
    bool mQuit = false;
    bool mVsync = true;
    MouseTouch mMouse;
    FingerTouches mFingers;
    unsigned mShots = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const HostOptions options = HostOptions::parseOrExit(HostOptions::Program::Desktop, argc, argv);
    DesktopHost host(options);
    return host.run();
}
