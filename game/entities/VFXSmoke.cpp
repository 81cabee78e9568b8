/*
 * Plays a puff of smoke after a delay and hides it again when its animation ends. Play only places
 * the node and arms startDelay; update counts the delay down, starts the animation, and later
 * hides the finished puff.
 */
#include "game/entities/VFXSmoke.h"

#include "engine/assets/SpriteFrameCache.h"

#include <cstdlib>

VFXSmoke* VFXSmoke::create()
{
    VFXSmoke* smoke = new VFXSmoke();
    if (smoke->initSmoke("smoke_v2"))
    {
        smoke->autorelease();
        return smoke;
    }
    delete smoke;
    return nullptr;
}

VFXSmoke* VFXSmoke::createV3()
{
    VFXSmoke* smoke = new VFXSmoke();
    if (smoke->initSmoke("smoke_v3"))
    {
        smoke->autorelease();
        return smoke;
    }
    delete smoke;
    return nullptr;
}

bool VFXSmoke::initSmoke(const std::string& armatureName)
{
    if (!Armature::init(armatureName)) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0));
    setVisible(false);
    getAnimation()->stop();
    startDelay = -1;
    return true;
}

void VFXSmoke::Play(const engine::Vec2& position, float delay)
{
    // A delay of 0 still starts the puff, on the next update with a positive dt; a negative one
    // leaves it idle.
    startDelay = delay;
    setPosition(position);
    if (getParent())
        getParent()->reorderChild(this, -static_cast<int>(position.y));
    else
        setLocalZOrder(-static_cast<int>(position.y));
}

void VFXSmoke::update(float dt)
{
    if (startDelay >= 0)
    {
        startDelay -= dt;
        if (startDelay < 0)
        {
            setVisible(true);
            getAnimation()->playWithIndex(static_cast<int>(lrand48() % 2));
        }
        // The animation first advances on the step after the one that starts it.
        return;
    }
    if (IsFree())
    {
        if (isVisible()) setVisible(false);
        return;
    }
    Armature::update(dt);
}
