#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class ActionManager;
class Node;
class Renderer;
class Scene;
class Scheduler;
class SpriteFrameCache;
class TextureCache;
class TouchDispatcher;
class MenuFocus;

enum class ResolutionPolicy
{
    FIXED_WIDTH
};

// The frame loop's owner. Hosts call mainLoop(dt) once per frame; the director
// steps the scheduler (unless paused), delivers a pending scene change, draws the
// running scene and drains the autorelease pool.
//
// Design resolution with the fixed-width policy: the design width fills the frame
// width and the visible height follows the frame's aspect ratio; the visible origin
// is (0, 0) and the visible size is (design width, design width * frame h / frame w).
class Director
{
public:
    static Director& get();

    // --- backends ---
    void setRenderer(std::unique_ptr<Renderer> renderer); // default: a null renderer
    Renderer& getRenderer();
    Scheduler& getScheduler();
    ActionManager& getActionManager();
    TouchDispatcher& getTouchDispatcher();
    // Keyboard and pad focus over the menus on screen (drawn over the scene).
    MenuFocus& getMenuFocus();
    TextureCache& getTextureCache();
    SpriteFrameCache& getSpriteFrameCache();

    // --- view ---
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    void setFrameSize(float pixelWidth, float pixelHeight); // window size in pixels
    Size getFrameSize() const { return mFrameSize; }
    Size getWinSize() const; // == visible size under the fixed-width policy
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getDesignResolutionSize() const { return mDesignSize; }
    // Window pixels to design points (y flipped) for host input.
    Vec2 convertToGL(const Vec2& pixel) const;

    void setAnimationInterval(double seconds) { mAnimationInterval = seconds; }
    double getAnimationInterval() const { return mAnimationInterval; }
    void setClearColor(const Color4B& color) { mClearColor = color; }

    // --- scenes ---
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame (a transition scene is itself a Scene).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return mRunningScene.get(); }
    // The atlas pages a scene needs (the game's lists), asked as the scene is handed to
    // runWithScene or replaceScene: its pages start decoding while the old scene still
    // shows, and it holds them until it is destroyed (TextureCache::holdPages).
    using ScenePages = std::function<std::vector<std::string>(const Scene*)>;
    void setScenePages(ScenePages pages) { mScenePages = std::move(pages); }
    // Called after every scene change with the new scene (the headless trace uses it).
    void setSceneChangeObserver(std::function<void(Scene*)> observer)
    {
        mSceneObserver = std::move(observer);
    }

    // --- loop ---
    void mainLoop(float dt);
    void drawScene(); // draw only (screenshots)
    void pause();     // scheduler stops; drawing goes on
    void resume();
    bool isPaused() const { return mPaused; }
    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }
    // A host that shows nothing (the headless game between screenshots) turns the
    // drawing off; the frame's logic runs the same either way.
    void setDrawing(bool drawing) { mDrawing = drawing; }
    bool isDrawing() const { return mDrawing; }
    // A node of the host's own (the frame-rate overlay) drawn over every scene; it
    // takes no part in the game's frame. Null removes it.
    void setHostOverlay(Node* overlay);
    Node* getHostOverlay() const { return mHostOverlay.get(); }
    unsigned getTotalFrames() const { return mTotalFrames; }
    // Where the last frame's wall time went, in milliseconds (the scene-change bench
    // prints it for a change's worst frame). `changeAsked` is how far into the update a
    // scene was handed over (most of that is building it), or -1 when none was.
    struct FrameTimes
    {
        double hook = 0, update = 0, changeAsked = -1, sceneChange = 0, draw = 0;
    };
    const FrameTimes& getLastFrameTimes() const { return mLastTimes; }
    // Off by default: the times cost five clock readings a frame, each a call out to
    // JavaScript in the browser build.
    void setFrameTimesKept(bool keep) { mKeepFrameTimes = keep; }
    float getDeltaTime() const { return mDeltaTime; }
    // Asks the host to quit after this frame.
    void end() { mQuitRequested = true; }
    bool isQuitRequested() const { return mQuitRequested; }

    // Game-wide line width for drawn lines.
    void setLineWidth(float width);
    float getLineWidth() const;

    // Drops the running scene, timers, actions, listeners and caches (tests, shutdown).
    void reset();

    // Hook called between frames, before the scheduler (the message bridge uses it).
    void setBetweenFramesHook(std::function<void()> hook) { mBetweenFrames = std::move(hook); }
    // Start-up work a player need not wait for: run once, at the end of the frame
    // loop's next pass (the first frame is drawn by then, no input handled since).
    void setAfterFirstFrame(std::function<void()> work) { mAfterFirstFrame = std::move(work); }

private:
    Director();
    ~Director();
    void setNextScene();
    void holdPagesFor(Scene* scene);

    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<Scheduler> mScheduler;
    std::unique_ptr<ActionManager> mActionManager;
    std::unique_ptr<TouchDispatcher> mTouchDispatcher;
    std::unique_ptr<MenuFocus> mMenuFocus;
    std::unique_ptr<TextureCache> mTextureCache;
    std::unique_ptr<SpriteFrameCache> mSpriteFrameCache;

    Size mDesignSize{1920, 1080};
    Size mFrameSize{1920, 1080};
    double mAnimationInterval = 1.0 / 60.0;
    Color4B mClearColor{0, 0, 0, 255};

    RefPtr<Scene> mRunningScene;
    RefPtr<Scene> mNextScene;
    RefPtr<Node> mHostOverlay;
    std::function<void(Scene*)> mSceneObserver;
    ScenePages mScenePages;
    std::function<void()> mBetweenFrames;
    std::function<void()> mAfterFirstFrame;

    bool mPaused = false;
    bool mAnimating = true;
    bool mDrawing = true;
    bool mQuitRequested = false;
    unsigned mTotalFrames = 0;
    float mDeltaTime = 0;
    FrameTimes mTimes, mLastTimes;
    bool mKeepFrameTimes = false;
    std::chrono::steady_clock::time_point mUpdateStart;
};

} // namespace engine
