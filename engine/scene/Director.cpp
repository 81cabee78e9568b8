/*
 * Owns the engine's shared services, switches scenes and runs each frame. While a scene is
 * running, a change is only noted in mNextScene; mainLoop carries it out after the scheduler
 * update and before drawing, so a scene is not torn down in the middle of its own update. The
 * viewport depends on the design size, the frame size and the renderer, so it is set again
 * whenever one of them changes. A reset closes the running scene first and then empties the
 * services and restores the default settings.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Ref.h"
#include "engine/base/StartupMarks.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/MenuFocus.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scheduler/Scheduler.h"

namespace engine
{

Director& Director::get()
{
    // Never destroyed: nodes released during static destruction still find their
    // scheduler, action manager and dispatcher.
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : mRenderer(std::make_unique<NullRenderer>()), mScheduler(std::make_unique<Scheduler>()),
      mActionManager(std::make_unique<ActionManager>()),
      mTouchDispatcher(std::make_unique<TouchDispatcher>()), mMenuFocus(std::make_unique<MenuFocus>()),
      mTextureCache(std::make_unique<TextureCache>()), mSpriteFrameCache(std::make_unique<SpriteFrameCache>())
{
    // Actions advance only through the scheduler's update, so skipping that update while paused
    // stops them too.
    mScheduler->setSystemUpdate([this](float dt) { mActionManager->update(dt); });
    mRenderer->setViewport(getVisibleSize(), mFrameSize);
}

Director::~Director() = default;

// --- backends ---

void Director::setRenderer(std::unique_ptr<Renderer> renderer)
{
    // Read before the old renderer is destroyed, so that the new one continues with the same line
    // width.
    const float lineWidth = mRenderer->getLineWidth();
    // Cached textures belong to the old backend.
    mSpriteFrameCache->removeSpriteFrames();
    mTextureCache->removeAllTextures();
    // A null argument installs a NullRenderer, so mRenderer stays non-null and getRenderer can
    // dereference it.
    mRenderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
    mRenderer->setViewport(getVisibleSize(), mFrameSize);
    mRenderer->setLineWidth(lineWidth);
}

Renderer& Director::getRenderer()
{
    return *mRenderer;
}

Scheduler& Director::getScheduler()
{
    return *mScheduler;
}

ActionManager& Director::getActionManager()
{
    return *mActionManager;
}

TouchDispatcher& Director::getTouchDispatcher()
{
    return *mTouchDispatcher;
}

MenuFocus& Director::getMenuFocus()
{
    return *mMenuFocus;
}

TextureCache& Director::getTextureCache()
{
    return *mTextureCache;
}

SpriteFrameCache& Director::getSpriteFrameCache()
{
    return *mSpriteFrameCache;
}

// --- view ---

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy)
{
    if (width <= 0 || height <= 0) return;
    mDesignSize = {width, height};
    mRenderer->setViewport(getVisibleSize(), mFrameSize);
}

void Director::setFrameSize(float pixelWidth, float pixelHeight)
{
    // A zero width must not get through, because getVisibleSize and convertToGL divide by it.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    mFrameSize = {pixelWidth, pixelHeight};
    mRenderer->setViewport(getVisibleSize(), mFrameSize);
}

Size Director::getWinSize() const
{
    return getVisibleSize();
}

// The design height plays no part here: a design width of 1920 in a 2400 x 1080 frame gives 1920 x
// 864.
Size Director::getVisibleSize() const
{
    // Fixed width: the design width fills the frame; the height follows its aspect.
    return {mDesignSize.width, mDesignSize.width * mFrameSize.height / mFrameSize.width};
}

Vec2 Director::getVisibleOrigin() const
{
    return Vec2::ZERO;
}

// Scales by width and flips y, since pixels count down from the top. With a design width of 1920
// and a 960 x 540 frame the scale is 2, and pixel (100, 40) becomes (200, 1000).
Vec2 Director::convertToGL(const Vec2& pixel) const
{
    const float scale = mDesignSize.width / mFrameSize.width;
    return {pixel.x * scale, (mFrameSize.height - pixel.y) * scale};
}

// --- scenes ---

void Director::runWithScene(Scene* scene)
{
    if (!scene) return;
    if (mRunningScene)
    {
        replaceScene(scene);
        return;
    }
    // The first scene is entered at once, inside this call, because no running scene has to be
    // left first.
    holdPagesFor(scene);
    mNextScene = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) return;
    if (!mRunningScene)
    {
        runWithScene(scene);
        return;
    }
    holdPagesFor(scene);
    // A second request before the change is applied overwrites the first, so only the last scene
    // is entered.
    mNextScene = scene;
    // A negative value means no change was asked for yet, so the time of the frame's first request
    // is kept.
    if (mKeepFrameTimes && mTimes.changeAsked < 0)
        mTimes.changeAsked =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mUpdateStart)
                .count();
}

void Director::holdPagesFor(Scene* scene)
{
    if (!mScenePages) return;
    // A fade holds nothing itself: the scene it leads to does.
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) scene = fade->getInScene();
    if (scene) mTextureCache->holdPages(scene, mScenePages(scene));
}

void Director::setNextScene()
{
    // Taken out before the callbacks run, so a replaceScene made from onEnter or onExit is stored
    // afresh and waits for a later check in mainLoop.
    RefPtr<Scene> next = std::move(mNextScene);
    if (!next || next == mRunningScene) return;
    // This reference keeps the leaving scene alive after mRunningScene is reassigned.
    RefPtr<Scene> old = mRunningScene;

    auto* oldTransition = dynamic_cast<TransitionFade*>(old.get());
    auto* nextTransition = dynamic_cast<TransitionFade*>(next.get());
    // A finished fade hands its incoming scene over: that scene is already running
    // and gets its onEnterTransitionDidFinish from the fade's onExit.
    const bool handOver = oldTransition && oldTransition->getInScene() == next.get();

    // Touches in progress belong to the scene that is leaving.
    mTouchDispatcher->cancelAll();
    if (nextTransition && oldTransition)
    {
        // A fade arriving while another is on screen: the older one ends here and the
        // newer covers its incoming scene, so at most one fade is ever in flight.
        RefPtr<Scene> passedOn = oldTransition->passOnInScene();
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old = passedOn;
    }
    if (nextTransition)
        nextTransition->setOutScene(old.get()); // the fade exits it when it is over
    else if (old)
    {
        // Set before onExit, so the fade knows while exiting whether its incoming scene carries on
        // running.
        if (oldTransition) oldTransition->setHandsOverToInScene(handOver);
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }

    mRunningScene = next;
    // A handed-over scene was entered under the fade, and entering it again would repeat its
    // setup.
    if (!handOver)
    {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (mSceneObserver) mSceneObserver(next.get());
}

// --- loop ---

namespace
{
// Moves the mark to the present, so successive laps join up without gaps or overlaps.
double msSince(std::chrono::steady_clock::time_point& mark)
{
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    return ms;
}
} // namespace

void Director::mainLoop(float dt)
{
    // A negative step counts as zero, so scheduled time does not run backwards.
    mDeltaTime = dt > 0 ? dt : 0;
    mTimes = {};
    auto mark = mKeepFrameTimes ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    auto lap = [&](double& phase)
    {
        if (mKeepFrameTimes) phase = msSince(mark);
    };
    if (mBetweenFrames) mBetweenFrames();
    lap(mTimes.hook);
    mUpdateStart = mark;
    // Pausing skips only this update. Scene changes and drawing still go on.
    if (!mPaused) mScheduler->update(mDeltaTime);
    lap(mTimes.update);
    if (mNextScene) setNextScene();
    if (mTotalFrames == 0) StartupMarks::mark("scene_entered");
    lap(mTimes.sceneChange);
    if (mAnimating && mDrawing) drawScene();
    // Emptied once per frame and after drawing, so an object autoreleased during the update still
    // exists when the scene is drawn. Its cost counts as draw time.
    AutoreleasePool::get().clear();
    lap(mTimes.draw);
    mLastTimes = mTimes;
    ++mTotalFrames;
    if (mAfterFirstFrame)
    {
        // Moved out and cleared before the call, so the work can register a new callback without
        // it being wiped afterwards.
        const std::function<void()> work = std::move(mAfterFirstFrame);
        mAfterFirstFrame = nullptr;
        work();
    }
}

void Director::drawScene()
{
    mRenderer->beginFrame(mClearColor);
    if (mRunningScene) mRunningScene->visit(*mRenderer, AffineTransform::IDENTITY);
    if (mTotalFrames == 0) StartupMarks::mark("scene_drawn");
    // Drawn after the scene and before the host overlay, so the overlay ends up on top of both.
    mMenuFocus->draw(*mRenderer);
    if (mHostOverlay) mHostOverlay->visit(*mRenderer, AffineTransform::IDENTITY);
    mRenderer->endFrame();
    if (mTotalFrames == 0) StartupMarks::stop();
}

void Director::setHostOverlay(Node* overlay)
{
    mHostOverlay = overlay;
}

void Director::pause()
{
    mPaused = true;
}

void Director::resume()
{
    mPaused = false;
}

void Director::setLineWidth(float width)
{
    mRenderer->setLineWidth(width);
}

float Director::getLineWidth() const
{
    return mRenderer->getLineWidth();
}

void Director::reset()
{
    mNextScene = nullptr;
    mHostOverlay = nullptr;
    if (mRunningScene)
    {
        // The scene leaves while the scheduler, actions and caches are still filled, so its exit
        // callbacks can use them. The local reference keeps it alive until they have run.
        RefPtr<Scene> old = mRunningScene;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        mRunningScene = nullptr;
    }
    // Comes after the scene's exit, so anything its callbacks scheduled is removed as well.
    mScheduler->unscheduleAll();
    mScheduler->setTimeScale(1);
    mActionManager->removeAllActions();
    mTouchDispatcher->removeAllListeners();
    mTouchDispatcher->cancelAll();
    mTouchDispatcher->setDispatchEnabled(true);
    mMenuFocus->clear();
    mSpriteFrameCache->removeSpriteFrames();
    mTextureCache->removeAllTextures();
    mTextureCache->removeAllPages();

    mSceneObserver = nullptr;
    mScenePages = nullptr;
    mBetweenFrames = nullptr;
    mDesignSize = {1920, 1080};
    mFrameSize = {1920, 1080};
    mAnimationInterval = 1.0 / 60.0;
    mClearColor = {0, 0, 0, 255};
    // Must follow the two size assignments above, from which the viewport is computed.
    mRenderer->setViewport(getVisibleSize(), mFrameSize);
    mRenderer->setLineWidth(1);
    mPaused = false;
    mAnimating = true;
    mDrawing = true;
    mQuitRequested = false;
    // At zero, the next mainLoop counts as a first frame again and sets the startup marks.
    mTotalFrames = 0;
    mDeltaTime = 0;
    mAfterFirstFrame = nullptr;
    // What the dropped scene autoreleased on its way out goes now.
    AutoreleasePool::get().clear();
}

} // namespace engine
