/*
 * Turns an action's normalised progress into a frame of the animation and shows it on the target
 * sprite. init fixes the length, startWithTarget resets the run, each update picks a frame, and
 * stop puts the earlier frame back if the animation asks for that.
 */
#include "engine/actions/Animate.h"

#include "engine/actions/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace engine
{

Animate* Animate::create(Animation* animation)
{
    auto* animate = new Animate();
    animate->init(animation);
    animate->autorelease();
    return animate;
}

bool Animate::init(Animation* animation)
{
    // A null animation plays nothing rather than crashing its caller.
    mAnimation = animation ? animation : Animation::create();
    // The length is worked out once here; frames or delays changed on the animation later do not
    // alter it.
    initWithDuration(mAnimation->getDuration() * static_cast<float>(mAnimation->getLoops()));
    return true;
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mCurrentIndex = -1;
    mOriginalFrame = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && mAnimation->getRestoreOriginalFrame())
        mOriginalFrame = sprite->getSpriteFrame();
}

void Animate::stop()
{
    if (auto* sprite = dynamic_cast<Sprite*>(mTarget); sprite && mAnimation->getRestoreOriginalFrame())
        sprite->setSpriteFrame(mOriginalFrame.get());
    mOriginalFrame = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t)
{
    // With 4 frames and 2 loops there are 8 units: t = 0.6 gives unit 4, frame 0 of the second
    // loop.
    const auto& frames = mAnimation->getFrames();
    auto* sprite = dynamic_cast<Sprite*>(mTarget);
    if (frames.empty() || !sprite) return;
    const size_t count = frames.size();
    const size_t units = count * mAnimation->getLoops();
    size_t unit = static_cast<size_t>(t * static_cast<float>(units));
    // At t = 1 the unit equals the count, so it is held on the last one.
    if (unit >= units) unit = units - 1;
    const int index = static_cast<int>(unit % count);
    if (index == mCurrentIndex) return;
    mCurrentIndex = index;
    sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
}

} // namespace engine
