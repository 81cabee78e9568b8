#include "engine/input/Touch.h"

namespace engine
{

Touch* Touch::create(int id, const Vec2& location)
{
    // By hand: the constructor is private, so only create() makes touches.
    auto* touch = new Touch();
    touch->init(id, location);
    touch->autorelease();
    return touch;
}

bool Touch::init(int id, const Vec2& location)
{
    mId = id;
    mLocation = mPrevious = mStart = location;
    return true;
}

void Touch::setLocation(const Vec2& location)
{
    mPrevious = mLocation;
    mLocation = location;
}

} // namespace engine
