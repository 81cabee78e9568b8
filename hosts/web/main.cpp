// tarvolin in a browser: one game step per animation frame, touches as the phone's
// fingers (the mouse is touch 0), Backspace and the page's back button as the back
// key. The page (shell.html) turns its URL parameters into the command line, keeps
// the save folder on IndexedDB and shows what comes after quitting.
#include "common/FingerTouches.h"
#include "common/HostOptions.h"
#include "common/HostRunner.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/entities/Player.h"
#include "game/monsters/Monster.h"
#include "game/run/GameManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/FixedStepClock.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace
{

class WebHost
{
public:
    explicit WebHost(const HostOptions& options) : mOptions(options), mRunner(options) {}

    bool start()
    {
        if (!mRunner.setUp()) return false;
        if (!openCanvas()) return false;
        const engine::TimeOfDay now = engine::SystemClock().now();
        mStartMicros = now.seconds * 1000000LL + now.microseconds;
        mClock.set(now.seconds, now.microseconds);
        engine::setClock(&mClock);
        mRunner.launch();
        startClock();
        return true;
    }

    // One animation frame of the browser: the wall time since the last one is owed as
    // fixed 1/60 s steps (two on a 30 Hz display, none on every other frame at 120 Hz,
    // at most four after a stall), and only the last step of a frame is drawn, so game
    // time follows the wall clock at any frame rate while every step stays the
    // headless host's.
    void frame()
    {
        const double now = EM_ASM_DOUBLE({ return Module.frameTime || performance.now(); }) / 1000;
        const double wall = mLastFrame < 0 ? 0 : now - mLastFrame;
        mLastFrame = now;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handle(event);
        engine::Director& director = engine::Director::get();
        if (director.isQuitRequested())
        {
            quit();
            return;
        }
        if (mRunner.isInBackground()) return;
        const double dropped = mGameClock.droppedSeconds();
        int steps = mGameClock.advance(wall);
        if (mGameClock.droppedSeconds() != dropped) rephase(); // after a stall, as at the start
        // ?frames=N holds the picture after N frames, for comparing it with the headless host's.
        if (mOptions.hasFrames)
        {
            const unsigned left = mOptions.frames - std::min(mOptions.frames, mRunner.framesStepped());
            steps = static_cast<int>(std::min(static_cast<unsigned>(steps), left));
        }
        for (int i = 0; i < steps; ++i)
        {
            director.setDrawing(i + 1 == steps);
            mRunner.step(kStep);
            const long long micros =
                mStartMicros + static_cast<long long>(mRunner.framesStepped()) * 1000000LL / 60;
            mClock.set(micros / 1000000LL, micros % 1000000LL);
        }
        director.setDrawing(true);
    }

    void backPressed() { mRunner.backPressed(); }
    void setHidden(bool hidden)
    {
        if (hidden == mRunner.isInBackground()) return;
        if (hidden)
        {
            cancelInput();
            mRunner.enterBackground();
        }
        else
        {
            mRunner.enterForeground();
            startClock(); // the time away is not owed
        }
    }
    // Sounds arrive after the first screen: the audio engine starts once they are here.
    // The volumes the game set meanwhile carry over.
    void installAudio()
    {
        auto audio = engine::SdlAudioEngine::create();
        if (!audio) return; // logged; the silent engine stays
        const engine::AudioEngine& silent = engine::audio();
        audio->setBackgroundMusicVolume(silent.getBackgroundMusicVolume());
        audio->setEffectsVolume(silent.getEffectsVolume());
        engine::setAudioEngine(std::move(audio));
    }
    const std::string& state()
    {
        mState = mRunner.stateJson();
        return mState;
    }

    // Where on the page (CSS pixels) the hero, his ring and the living monsters are, so
    // that a test can draw a slash with its own finger: the path moves the hero as the
    // finger moves from the ring, so it runs through a monster drawn from the ring along
    // the hero-to-monster line.
    const std::string& aim()
    {
        mAim = "null";
        GameManager* game = GameManager::GetInstance();
        const Player* hero = game->GetPlayer();
        const engine::Node* floor = hero && hero->isRunning() ? hero->getParent() : nullptr;
        if (!floor) return mAim;
        auto point = [&](const engine::Vec2& roomPoint)
        {
            const engine::Vec2 css = toCss(floor->convertToWorldSpace(roomPoint));
            char text[48];
            std::snprintf(text, sizeof text, "[%.1f,%.1f]", css.x, css.y);
            return std::string(text);
        };
        mAim = "{\"hero\":" + point(hero->GetGamePos()) +
               ",\"ring\":" + point(hero->GetGamePos() + engine::Vec2(0, Player::kRingHeight)) +
               ",\"monsters\":[";
        bool first = true;
        if (const AIDirector* ai = game->GetAIDirector())
            for (const auto& agent : ai->GetAgents())
            {
                const Monster* monster = agent->GetMonster();
                if (!monster || monster->getParent() != floor || monster->GetIsDead() ||
                    monster->getHP() <= 0 || !monster->isVisible())
                    continue;
                const engine::Rect box = monster->getBoundingBox();
                mAim += (first ? "" : ",") + point({box.getMidX(), box.getMidY()});
                first = false;
            }
        mAim += "]}";
        return mAim;
    }

private:
    // The time before the next frame is not owed (the start, back from the background).
    void startClock()
    {
        rephase();
        mLastFrame = -1;
    }
    // Half a step owed: a display at the game's own rate then runs one step a frame even
    // when its frames come a few milliseconds early or late.
    void rephase()
    {
        mGameClock.reset();
        mGameClock.advance(kStep / 2);
    }

    engine::Vec2 toCss(const engine::Vec2& design) const
    {
        const engine::Director& director = engine::Director::get();
        const float scale = director.getDesignResolutionSize().width / static_cast<float>(mOutputWidth);
        return {design.x / scale / mPixelsPerCssX,
                (static_cast<float>(mOutputHeight) - design.y / scale) / mPixelsPerCssY};
    }

    bool openCanvas()
    {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Backspace and the rest stay the browser's unless we take them.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            engine::log("web: cannot start SDL video: %s", SDL_GetError());
            return false;
        }
        int width = 0, height = 0;
        cssSize(width, height);
        // A resizable high-DPI window follows the page's size at the device pixel ratio.
        mWindow = SDL_CreateWindow("Tarvolin", 0, 0, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!mWindow)
        {
            engine::log("web: cannot open the canvas: %s", SDL_GetError());
            return false;
        }
        auto renderer = engine::SdlRenderer::createForWindow(mWindow, true);
        if (!renderer) return false; // already logged
        mRenderer = renderer.get();
        engine::Director::get().setRenderer(std::move(renderer));
        updateFrameSize();
        engine::log("web: canvas of %dx%d pixels at ratio %.2f", mOutputWidth, mOutputHeight,
                    emscripten_get_device_pixel_ratio());
        return true;
    }

    void cssSize(int& width, int& height) const
    {
        if (mOptions.hasWindow)
        {
            width = mOptions.windowWidth;
            height = mOptions.windowHeight;
            return;
        }
        double w = 0, h = 0;
        emscripten_get_element_css_size("#canvas", &w, &h);
        width = std::max(1, static_cast<int>(w));
        height = std::max(1, static_cast<int>(h));
    }

    void updateFrameSize()
    {
        int pw = 0, ph = 0;
        SDL_GL_GetDrawableSize(mWindow, &pw, &ph);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(mWindow, &ww, &wh);
        if (pw <= 0 || ph <= 0) return;
        mPixelsPerCssX = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
        mPixelsPerCssY = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
        mOutputWidth = pw;
        mOutputHeight = ph;
        engine::Director::get().setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
    }

    void handle(const SDL_Event& event)
    {
        switch (event.type)
        {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                updateFrameSize();
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat && event.key.keysym.sym == SDLK_BACKSPACE) mRunner.backPressed();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            mMouse.handle(mRunner, event, [this](int x, int y) { return fromCss(x, y); });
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

    void handleFinger(const SDL_TouchFingerEvent& finger)
    {
        mFingers.handle(mRunner, finger,
                        engine::Director::get().convertToGL({finger.x * static_cast<float>(mOutputWidth),
                                                             finger.y * static_cast<float>(mOutputHeight)}));
    }

    void cancelInput()
    {
        mMouse.clear();
        mFingers.clear();
    }

    engine::Vec2 fromCss(int x, int y) const
    {
        return engine::Director::get().convertToGL(
            {static_cast<float>(x) * mPixelsPerCssX, static_cast<float>(y) * mPixelsPerCssY});
    }

    // No frozen canvas: the game shuts down and the page says goodbye.
    void quit()
    {
        emscripten_cancel_main_loop();
        mRunner.shutDown();
        engine::Director::get().setRenderer(nullptr);
        engine::setAudioEngine(nullptr);
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        engine::setClock(nullptr);
        EM_ASM({ Module.tarvolinQuit(); });
    }

    static constexpr float kStep = 1.0f / 60;

    HostOptions mOptions;
    HostRunner mRunner;
    engine::ManualClock mClock;
    engine::FixedStepClock mGameClock{kStep};
    double mLastFrame = -1; // wall seconds at the last animation frame; -1 before the first
    long long mStartMicros = 0;
    SDL_Window* mWindow = nullptr;
    engine::SdlRenderer* mRenderer = nullptr; // owned by the director
    float mPixelsPerCssX = 1, mPixelsPerCssY = 1;
    int mOutputWidth = 1280, mOutputHeight = 720;
    MouseTouch mMouse;
    FingerTouches mFingers;
    std::string mState, mAim;
};

// The page's one game: it outlives main(), which returns into the browser's loop.
std::unique_ptr<WebHost> gHost;

void frame(void*)
{
    gHost->frame();
}

} // namespace

// What the page calls (shell.html).
extern "C"
{
    EMSCRIPTEN_KEEPALIVE void tarvolin_back()
    {
        if (gHost) gHost->backPressed();
    }
    EMSCRIPTEN_KEEPALIVE void tarvolin_hidden(int hidden)
    {
        if (gHost) gHost->setHidden(hidden != 0);
    }
    EMSCRIPTEN_KEEPALIVE void tarvolin_sounds_arrived()
    {
        if (gHost) gHost->installAudio();
    }
    EMSCRIPTEN_KEEPALIVE const char* tarvolin_aim()
    {
        return gHost ? gHost->aim().c_str() : "null";
    }
    // The state dump as one line of JSON, for the page's tests.
    EMSCRIPTEN_KEEPALIVE const char* tarvolin_state()
    {
        return gHost ? gHost->state().c_str() : "null";
    }
}

int main(int argc, char** argv)
{
    HostOptions options;
    std::string error;
    // The headless host's options: the page passes only those a URL may set (page.js).
    if (!HostOptions::parse(HostOptions::Program::Headless, argc, argv, options, error))
    {
        engine::log("web: %s", error.c_str());
        EM_ASM({ Module.tarvolinFailed(); });
        return 2;
    }
    gHost = std::make_unique<WebHost>(options);
    if (!gHost->start())
    {
        EM_ASM({ Module.tarvolinFailed(); });
        return 1;
    }
    EM_ASM({ Module.tarvolinStarted(); });
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}
