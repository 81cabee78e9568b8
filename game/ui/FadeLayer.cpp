/*
 * Builds a black, half-transparent cover that joins touch handling one touch at a time and claims
 * each touch, so that nothing under it reacts.
 */
#include "game/ui/FadeLayer.h"

#include "engine/base/Ref.h"

FadeLayer* FadeLayer::create()
{
    return engine::createAutoreleased<FadeLayer>();
}

bool FadeLayer::init()
{
    if (!initWithColor(engine::Color4B{0, 0, 0, kAlpha}, 0, 0)) return false;
    setTouchMode(engine::Touch::DispatchMode::ONE_BY_ONE);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool FadeLayer::onTouchBegan(engine::Touch*)
{
    return true;
}
