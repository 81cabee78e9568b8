#include "game/run/RunCamera.h"

#include "game/world/GameObject.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <cstdlib>

namespace
{
// Closer than this (squared points) the offset snaps onto its target.
constexpr float kSnapDistanceSq = 1000;
// Each frame the offset travels this share of the whole jump.
constexpr float kStepShare = 0.1f;
} // namespace

void RunCamera::SetOffset(const engine::Vec2& offset)
{
    mPrevious = mOffset;
    mTarget = offset;
}

void RunCamera::ComputeOffset()
{
    const engine::Vec2 d = mOffset - mTarget;
    const engine::Vec2 step = (mTarget - mPrevious) * kStepShare;
    // A step that gets no nearer, or would carry the offset past its target, lands on
    // it instead: the travel must end even if the offset was moved off its line.
    const engine::Vec2 left = mTarget - mOffset;
    const bool travels = step.dot(left) > 0 && (left - step).dot(left) >= 0;
    if (d.lengthSquared() > kSnapDistanceSq && travels)
    {
        mOffset += step;
        return;
    }
    mOffset = mTarget;
    mPrevious = mTarget;
}

void RunCamera::Update(engine::Node* layer, float dt, bool paused, bool fixed, const engine::Vec2& point,
                       const GameObject* hero)
{
    engine::Vec2 shake;
    if (!paused && mShakeTime > 0)
    {
        mShakeTime -= dt;
        if (mShakeMagnitude > 0)
        {
            const float r = static_cast<float>(static_cast<unsigned long>(lrand48()) % mShakeMagnitude);
            shake = engine::Vec2(0, mShakeUp ? r : -r);
        }
        if (mShakeTime <= 0) shake = engine::Vec2::ZERO;
    }

    ComputeOffset();

    if (!layer) return;
    if (fixed)
    {
        layer->setPosition(point + shake + mOffset);
        return;
    }
    if (!hero) return;
    engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    layer->setPosition(-(hero->GetGamePos() + shake) + engine::Vec2(visible.width, visible.height) * 0.5f +
                       mOffset + director.getVisibleOrigin());
}

void RunCamera::Shake(float seconds, unsigned magnitude)
{
    mShakeTime = seconds;
    mShakeMagnitude = magnitude;
    mShakeUp = (lrand48() & 1) != 0;
}

void RunCamera::Reset()
{
    mTarget = mPrevious = mOffset = engine::Vec2::ZERO;
    mShakeTime = 0;
    mShakeMagnitude = 0;
}
