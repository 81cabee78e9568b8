#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

#include <chrono>

namespace engine
{

class LayerColor;

// A scene that fades the running scene out to a colour over half the duration,
// swaps in the new scene and fades back in. Callbacks follow the usual order:
// outgoing onExitTransitionDidStart, incoming onEnter, (the fade), outgoing onExit,
// incoming onEnterTransitionDidFinish. Touches are not dispatched meanwhile. When
// it is over, the director runs the incoming scene.
class TransitionFade : public Scene
{
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool init(float duration, Scene* scene, const Color3B& color);

    Scene* getInScene() const { return mInScene.get(); }
    Scene* getOutScene() const { return mOutScene.get(); }
    float getDuration() const { return mDuration; }

    // Called by the director: the scene being covered, set as the transition starts.
    void setOutScene(Scene* scene);
    // Called by the director as the transition is replaced: true when the next scene
    // is the incoming one (it then stays running), false when the fade was cut short.
    void setHandsOverToInScene(bool handsOver) { mHandsOver = handsOver; }
    // Called by the director when a newer fade replaces this one before it is over:
    // the covered scene leaves at once and the incoming one is passed on, still
    // running, for the newer fade to cover. Fades never nest.
    Scene* passOnInScene();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    TransitionFade() = default;

private:
    // Each frame of the first half spends at most about this on the incoming scene.
    static constexpr std::chrono::milliseconds kPrepareBudget{4};
    void prepareInScene();
    void finish();

    RefPtr<Scene> mInScene;
    RefPtr<Scene> mOutScene;
    LayerColor* mCurtain = nullptr; // a child
    float mDuration = 0;
    float mElapsed = 0;
    bool mSwapped = false;
    bool mFinished = false;
    bool mHandsOver = false;
    bool mPassedOn = false;
};

} // namespace engine
