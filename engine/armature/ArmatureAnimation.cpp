/*
 * Keeps the playback clock of one armature and reports its events. Starting or seeking sets the
 * index and time, advance moves the time on, and each of these marks the owner's pose dirty so
 * that it is recomputed when next needed. Events are fired last, once the state is settled,
 * because a callback may start another animation.
 */
#include "engine/armature/ArmatureAnimation.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureData.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
}

const AnimationData* ArmatureAnimation::current() const
{
    if (!mData || mIndex < 0 || mIndex >= static_cast<int>(mData->animations.size())) return nullptr;
    return &mData->animations[mIndex];
}

size_t ArmatureAnimation::getMovementCount() const
{
    return mData ? mData->animations.size() : 0;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const
{
    static const std::string none;
    const AnimationData* anim = current();
    return anim ? anim->name : none;
}

int ArmatureAnimation::getCurrentFrameIndex() const
{
    // Rounds to the nearest frame, so float error does not lose one: 0.5 s is frame 30.
    return static_cast<int>(std::lround(mTime / kFrame));
}

void ArmatureAnimation::playWithIndex(int index, int, int loop)
{
    // A bad index, including the -1 that play gets for an unknown name, leaves the current
    // playback as it was.
    if (!mData || index < 0 || index >= static_cast<int>(mData->animations.size())) return;
    mIndex = index;
    mTime = 0;
    const AnimationData& anim = mData->animations[index];
    mLoop = loop < 0 ? anim.loop : loop > 0;
    mPlaying = true;
    mPaused = false;
    mComplete = false;
    mOwner->mPoseDirty = true;
    fire(MovementEventType::Start);
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop)
{
    if (!mData) return;
    playWithIndex(mData->animationIndex(name), durationTo, loop);
}

void ArmatureAnimation::gotoAndPause(int frameIndex)
{
    if (!current()) return;
    // Frame 30 is 0.5 s; frames beyond either end are held at 0 or at the duration.
    mTime = std::clamp(frameIndex * kFrame, 0.f, current()->duration);
    mPlaying = true;
    mPaused = true;
    mOwner->mPoseDirty = true;
}

void ArmatureAnimation::gotoAndPlay(int frameIndex)
{
    gotoAndPause(frameIndex);
    mPaused = false;
    mComplete = false;
}

void ArmatureAnimation::pause()
{
    mPaused = true;
}

void ArmatureAnimation::resume()
{
    mPaused = false;
}

void ArmatureAnimation::stop()
{
    mPlaying = false;
    mPaused = false;
}

void ArmatureAnimation::advance(float dt)
{
    const AnimationData* anim = current();
    if (!anim || !mPlaying || mPaused) return;
    mTime += dt * mSpeedScale;
    mOwner->mPoseDirty = true;
    if (mTime < anim->duration) return;
    // A looping animation of zero length takes the other branch and completes, since fmod by zero
    // has no usable result.
    if (mLoop && anim->duration > 0)
    {
        // Keeps the overshoot so loops stay in time: 1.03 s in a 1 s animation continues at 0.03
        // s.
        mTime = std::fmod(mTime, anim->duration);
        fire(MovementEventType::LoopComplete);
    }
    else
    {
        mTime = anim->duration;
        mPlaying = false;
        mComplete = true;
        fire(MovementEventType::Complete);
    }
}

void ArmatureAnimation::fire(MovementEventType type)
{
    if (!mCallback) return;
    // The callback may remove the armature from its parent; keep it alive meanwhile.
    RefPtr<Armature> keep(mOwner);
    // The call runs on a copy, because the callback may set a new one and so destroy the function
    // being run.
    auto callback = mCallback;
    callback(mOwner, type, getCurrentMovementID());
}

} // namespace engine
