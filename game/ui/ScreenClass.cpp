/*
 * Picks button scale and corner margins by a tablet test that reads the frame size afresh on each
 * call, so nothing is cached.
 */
#include "game/ui/ScreenClass.h"

#include "engine/scene/Director.h"

bool ScreenClass::isTablet()
{
    // Either side may match, so 1024x768 and 768x1024 both pass, while 2048x1536 does not.
    const engine::Size frame = engine::Director::get().getFrameSize();
    return frame.width == 1024 || frame.height == 1024;
}

float ScreenClass::buttonScale()
{
    return isTablet() ? 0.75f : 1.1f;
}

engine::Vec2 ScreenClass::bottomRightMargin()
{
    // x is negative so that adding the margin to a right-edge position moves it inward.
    return isTablet() ? engine::Vec2(-10, 10) : engine::Vec2(-30, 30);
}

engine::Vec2 ScreenClass::bottomLeftMargin()
{
    return isTablet() ? engine::Vec2(10, 10) : engine::Vec2(30, 30);
}
