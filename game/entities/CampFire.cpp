/*
 * Builds a sprite that loops its flame frames through a repeating action, so nothing has to step
 * it by hand.
 */
#include "game/entities/CampFire.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/assets/SpriteFrameCache.h"

CampFire* CampFire::create()
{
    return engine::createAutoreleased<CampFire>();
}

bool CampFire::init()
{
    // Sprite's own set-up, then the picture: initWithSpriteFrameName would call this
    // very init again.
    if (!Sprite::init()) return false;
    setSpriteFrame("environment_fire_1.png");
    setAnchorPoint(engine::Vec2(0, 0));
    engine::Animation* flames = engine::Animation::create();
    for (const char* name : {"environment_fire_1.png", "environment_fire_2.png", "environment_fire_3.png",
                             "environment_fire_4.png"})
        flames->addSpriteFrameWithName(name);
    flames->setDelayPerUnit(0.1f);
    // With no frames there is nothing to animate, so the loop is skipped and init still succeeds.
    if (!flames->getFrames().empty())
        runAction(engine::RepeatForever::create(engine::Animate::create(flames)));
    return true;
}

void CampFire::PlaceCampFire(const engine::Vec2& point)
{
    // The anchor is the bottom left corner, so the sprite moves 80 left: a point at x 500 puts
    // that corner at 420.
    setPosition(point - engine::Vec2(80, 0));
}
