// The camera of the scenes that host play: it keeps the hero at the centre of the
// screen, glides to a new offset when the inventory opens or closes, and shakes when
// the hero is hit. Its state lives on the game manager so that every floor shares it
// and CleanUp resets it.
#include "game/core/SceneRegistry.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <cstdlib>

namespace
{
// Closer than this (squared points) the offset snaps onto its target.
constexpr float kSnapDistanceSq = 1000;
// Each frame the offset travels this share of the whole jump.
constexpr float kStepShare = 0.1f;
} // namespace

void GameManager::SetCameraOffset(const engine::Vec2& offset)
{
    mCameraPrevious = mCameraOffset;
    mCameraTarget = offset;
}

void GameManager::ComputeCameraOffSet()
{
    const engine::Vec2 d = mCameraOffset - mCameraTarget;
    const engine::Vec2 step = (mCameraTarget - mCameraPrevious) * kStepShare;
    // A step that gets no nearer, or would carry the offset past its target, lands on
    // it instead: the travel must end even if the offset was moved off its line.
    const engine::Vec2 left = mCameraTarget - mCameraOffset;
    const bool travels = step.dot(left) > 0 && (left - step).dot(left) >= 0;
    if (d.lengthSquared() > kSnapDistanceSq && travels)
    {
        mCameraOffset += step;
        return;
    }
    mCameraOffset = mCameraTarget;
    mCameraPrevious = mCameraTarget;
}

void GameManager::UpdateCamera(engine::Node* layer, float dt, bool fixed, const engine::Vec2& point)
{
    engine::Vec2 shake;
    if (!mPause && mShakeTime > 0)
    {
        mShakeTime -= dt;
        if (mShakeMagnitude > 0)
        {
            const float r = static_cast<float>(static_cast<unsigned long>(lrand48()) % mShakeMagnitude);
            shake = engine::Vec2(0, mShakeUp ? r : -r);
        }
        if (mShakeTime <= 0) shake = engine::Vec2::ZERO;
    }

    ComputeCameraOffSet();

    if (!layer) return;
    if (fixed)
    {
        layer->setPosition(point + shake + mCameraOffset);
        return;
    }
    if (!mPlayer) return;
    engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    layer->setPosition(-(mPlayer->GetGamePos() + shake) + engine::Vec2(visible.width, visible.height) * 0.5f +
                       mCameraOffset + director.getVisibleOrigin());
}

void GameManager::GoToBoss()
{
    SceneRegistry& scenes = SceneRegistry::get();
    if (scenes.has("boss")) engine::Director::get().replaceScene(scenes.create("boss"));
}
