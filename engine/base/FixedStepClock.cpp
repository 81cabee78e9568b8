#include "engine/base/FixedStepClock.h"

#include <algorithm>

namespace engine
{

FixedStepClock::FixedStepClock(double step, int maxCatchUp)
    : mStep(step > 0 ? step : 1.0 / 60), mMaxCatchUp(std::max(1, maxCatchUp))
{
}

int FixedStepClock::advance(double wallSeconds)
{
    if (wallSeconds > 0) mOwed += wallSeconds;
    // A hair under one step counts as one: the display's clock and ours drift by
    // rounding, and a frame that comes a microsecond early should not wait a whole one.
    constexpr double kSlack = 1e-6;
    int steps = static_cast<int>((mOwed + kSlack) / mStep);
    if (steps > mMaxCatchUp)
    {
        mDropped += mOwed - mMaxCatchUp * mStep;
        mOwed = mMaxCatchUp * mStep;
        steps = mMaxCatchUp;
    }
    mOwed = std::max(0.0, mOwed - steps * mStep);
    return steps;
}

double FixedStepClock::untilNextStep() const
{
    return std::max(0.0, mStep - mOwed);
}

} // namespace engine
