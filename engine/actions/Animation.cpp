/*
 * Fills the frame list and timing that Animate plays; both creation paths run init(), and each
 * frame added here passes through addSpriteFrame().
 */
#include "engine/actions/Animation.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace engine
{

Animation* Animation::create()
{
    return createWithSpriteFrames({});
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    auto* animation = new Animation();
    animation->init(frames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops)
{
    // Clearing first makes a repeated init() replace the old frames instead of appending to them.
    mFrames.clear();
    mFrames.reserve(frames.size());
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    // A null takes up no display time; a repeated frame is kept and shown again.
    if (frame) mFrames.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name)
{
    addSpriteFrame(Sprite::findSpriteFrame(name));
}

} // namespace engine
