/*
 * Provides wall time from the system or from a manually advanced clock, and holds the pointer
 * behind clock(); a clock passed to setClock must outlive its use there.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

namespace engine
{

TimeOfDay SystemClock::now() const
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<long long>(tv.tv_sec), static_cast<long long>(tv.tv_usec)};
}

void ManualClock::advanceMilliseconds(long long ms)
{
    long long total = mNow.microseconds + ms * 1000;
    mNow.seconds += total / 1000000;
    mNow.microseconds = total % 1000000;
    // The remainder keeps its sign: stepping back 1 ms from exactly 5 s leaves -1000, which
    // becomes 4 s and 999000 microseconds.
    if (mNow.microseconds < 0)
    {
        mNow.microseconds += 1000000;
        mNow.seconds -= 1;
    }
}

void ManualClock::advanceSeconds(double s)
{
    // The signed half rounds to the nearest millisecond in both directions, so -0.0016 s becomes
    // -2 ms.
    advanceMilliseconds(static_cast<long long>(s * 1000.0 + (s >= 0 ? 0.5 : -0.5)));
}

namespace
{
SystemClock gSystemClock;
Clock* gClock = &gSystemClock;
} // namespace

Clock& clock()
{
    return *gClock;
}

void setClock(Clock* c)
{
    gClock = c ? c : &gSystemClock;
}

} // namespace engine
