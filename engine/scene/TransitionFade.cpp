#include "engine/scene/TransitionFade.h"

#include "engine/assets/TextureCache.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>
#include <chrono>

namespace engine
{

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    if (transition->init(duration, scene, color))
    {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color)
{
    if (!scene || !Scene::init()) return false;
    mDuration = std::max(0.f, duration);
    mInScene = scene;
    mCurtain = LayerColor::create(Color4B(color, 0));
    if (!mCurtain) return false;
    addChild(mCurtain);
    return true;
}

void TransitionFade::setOutScene(Scene* scene)
{
    // Fading a scene into itself has nothing to cover.
    mOutScene = scene == mInScene.get() ? nullptr : scene;
}

// Exit comes before cleanup, and the outgoing reference is dropped so that this fade's own onExit
// and cleanup do not repeat them. mPassedOn makes both leave the incoming scene alone.
Scene* TransitionFade::passOnInScene()
{
    if (mOutScene)
    {
        if (mOutScene->isRunning()) mOutScene->onExit();
        mOutScene->setVisible(true);
        mOutScene->cleanup();
        mOutScene = nullptr;
    }
    mInScene->setVisible(true);
    mPassedOn = true;
    return mInScene.get();
}

void TransitionFade::onEnter()
{
    Scene::onEnter();
    Director::get().getTouchDispatcher().setDispatchEnabled(false);
    mElapsed = 0;
    mSwapped = false;
    mFinished = false;
    mHandsOver = false;
    mPassedOn = false;
    mInScene->setVisible(false);
    if (mOutScene) mOutScene->onExitTransitionDidStart();
    if (!mInScene->isRunning()) mInScene->onEnter();
    scheduleUpdate();
}

// mHandsOver must be set before this runs: it decides whether the incoming scene finishes its
// entrance or, after a cut-short fade, is taken down again.
void TransitionFade::onExit()
{
    Scene::onExit();
    if (mOutScene)
    {
        if (mOutScene->isRunning()) mOutScene->onExit();
        mOutScene->setVisible(true);
    }
    mInScene->setVisible(true);
    // A passed-on incoming scene belongs to the newer fade now.
    if (mHandsOver && !mPassedOn)
        mInScene->onEnterTransitionDidFinish();
    else if (!mPassedOn && mInScene->isRunning())
    {
        mInScene->onExitTransitionDidStart();
        mInScene->onExit();
    }
    Director::get().getTouchDispatcher().setDispatchEnabled(true);
}

void TransitionFade::cleanup()
{
    Scene::cleanup();
    if (mOutScene) mOutScene->cleanup();
    if (!mHandsOver && !mPassedOn) mInScene->cleanup();
}

void TransitionFade::update(float dt)
{
    if (mFinished) return;
    mElapsed += dt;
    const float t = mDuration > 0 ? std::min(1.f, mElapsed / mDuration) : 1.f;
    if (t < 0.5f)
    {
        mCurtain->setOpacity(static_cast<uint8_t>(255.f * t * 2.f + 0.5f));
        prepareInScene();
        return;
    }
    if (!mSwapped)
    {
        mSwapped = true;
        // Hidden for good: what only the leaving scene showed can go now, before the
        // incoming scene's pages arrive, so the two scenes' pages are never all loaded.
        if (mOutScene)
        {
            mOutScene->setVisible(false);
            Director::get().getTextureCache().releasePages(mOutScene.get());
        }
        mInScene->setVisible(true);
    }
    mCurtain->setOpacity(static_cast<uint8_t>(255.f * (1.f - t) * 2.f + 0.5f));
    if (t >= 1.f) finish();
}

// While the incoming scene is hidden, a few milliseconds a frame of what its first
// drawn frame would otherwise do all at once: a page upload (as far as the texture
// budget allows beside the leaving scene's pages) and its labels' pixels. What is not
// done by the midpoint is done as it is drawn. Only time is spent here, never a picture
// or a game state changed, so a host that draws nothing skips it.
void TransitionFade::prepareInScene()
{
    Director& director = Director::get();
    if (!director.isDrawing()) return;
    const auto until = std::chrono::steady_clock::now() + kPrepareBudget;
    auto timeLeft = [&until] { return std::chrono::steady_clock::now() < until; };
    director.getTextureCache().loadHeldPageAhead(mInScene.get());
    Label::rasterisePending(mInScene.get(), timeLeft);
}

void TransitionFade::finish()
{
    mFinished = true;
    unscheduleUpdate();
    // A fade that is itself being faded out by a newer transition hands nothing over:
    // the newer one decides what runs next.
    Director& director = Director::get();
    if (director.getRunningScene() == this) director.replaceScene(mInScene.get());
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!mVisible) return;
    // Both are visited throughout; the visibility set in onEnter and update picks the one that
    // shows.
    if (mOutScene) mOutScene->visit(renderer, parentTransform);
    mInScene->visit(renderer, parentTransform);
    Scene::visit(renderer, parentTransform); // the curtain on top
}

} // namespace engine
