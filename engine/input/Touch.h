#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine
{

// One finger (or the mouse, id 0). Locations are design points, y up.
class Touch : public Ref
{
public:
    enum class DispatchMode
    {
        ALL_AT_ONCE,
        ONE_BY_ONE
    };

    static Touch* create(int id, const Vec2& location);
    int getId() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getStartLocation() const { return mStart; }
    Vec2 getDelta() const { return mLocation - mPrevious; }

    // Used by the dispatcher: moves the touch, remembering the previous point.
    void setLocation(const Vec2& location);

private:
    Touch() = default;
    bool init(int id, const Vec2& location);
    int mId = 0;
    Vec2 mLocation, mPrevious, mStart;
};

} // namespace engine
