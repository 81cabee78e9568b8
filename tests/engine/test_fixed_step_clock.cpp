#include "engine/base/FixedStepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace engine;

namespace
{

struct Display
{
    const char* name;
    double refreshHz;   // 0: no vertical sync
    bool presentBlocks; // false: the driver reports a rate but returns at once
    double drawSeconds; // the machine's cost of one drawn frame
};

struct Played
{
    double gameSeconds = 0;
    int frames = 0;
    int doubledFrames = 0; // frames that ran more than one step
};

// The desktop host's loop against a simulated display and machine: ask the clock,
// sleep (in whole milliseconds, one short, then poll) while no step is owed, else
// run the steps owed (0.3 ms each), draw once and present, which under a blocking
// vertical sync waits for the next refresh. Sleeps oversleep and refreshes jitter a
// little, as real ones do.
Played play(const Display& d, double wallSeconds)
{
    FixedStepClock clock;
    Played out;
    double now = 0, last = 0;
    uint32_t seed = 1;
    auto jitter = [&seed](double amount)
    {
        seed = seed * 1664525u + 1013904223u;
        return amount * static_cast<double>(seed >> 8) / 16777216.0;
    };
    while (now < wallSeconds)
    {
        const int steps = clock.advance(now - last);
        last = now;
        if (steps == 0)
        {
            const double wait = clock.untilNextStep();
            if (wait > 0.002)
                now += std::floor((wait - 0.001) * 1000) / 1000 + jitter(0.0008);
            else
                now += 0.00005; // one pass of polling events
            continue;
        }
        now += steps * 0.0003 + d.drawSeconds;
        if (d.refreshHz > 0 && d.presentBlocks)
        {
            const double period = 1 / d.refreshHz;
            now = (std::floor(now / period) + 1) * period + jitter(0.0003);
        }
        out.gameSeconds += steps * clock.step();
        ++out.frames;
        if (steps > 1) ++out.doubledFrames;
    }
    return out;
}

TEST(FixedStepClockTest, TenWallSecondsAreTenGameSecondsOnEveryDisplay)
{
    const Display displays[] = {
        {"30 Hz", 30, true, 0.004},
        {"50 Hz", 50, true, 0.004},
        {"60 Hz", 60, true, 0.004},
        {"60 Hz reported, vsync not blocking", 60, false, 0.004},
        {"75 Hz", 75, true, 0.004},
        {"120 Hz", 120, true, 0.004},
        {"144 Hz", 144, true, 0.004},
        {"vsync off", 0, false, 0.004},
        {"a machine drawing 40 frames a second, vsync off", 0, false, 0.025},
        {"a machine drawing 40 frames a second on a 60 Hz display", 60, true, 0.025},
    };
    for (const Display& d : displays)
    {
        SCOPED_TRACE(d.name);
        const Played p = play(d, 10.0);
        EXPECT_NEAR(p.gameSeconds, 10.0, 0.1);
        // No more drawn frames than the display shows, nor than there are steps.
        const double shown = d.refreshHz > 0 && d.presentBlocks ? std::min(d.refreshHz, 60.0) : 60.0;
        EXPECT_LE(p.frames, shown * 10 + 1);
        if (d.drawSeconds < 0.01)
        {
            EXPECT_GE(p.frames, shown * 10 * 0.97);
        }
    }
}

TEST(FixedStepClockTest, AtTheGamesOwnRateEveryFrameIsOneStep)
{
    // Doubled steps show as a stutter; at 60 Hz they should be rare accidents of jitter.
    const Played blocking = play({"60 Hz", 60, true, 0.004}, 10.0);
    EXPECT_LE(blocking.doubledFrames, 6);
    const Played sleeping = play({"vsync off", 0, false, 0.004}, 10.0);
    EXPECT_LE(sleeping.doubledFrames, 6);
}

TEST(FixedStepClockTest, AStallCatchesUpAFewStepsThenDropsTheRest)
{
    FixedStepClock clock(1.0 / 60, 4);
    EXPECT_EQ(clock.advance(0.010), 0);
    EXPECT_NEAR(clock.untilNextStep(), 1.0 / 60 - 0.010, 1e-9);
    EXPECT_EQ(clock.advance(0.010), 1);
    EXPECT_EQ(clock.advance(2.0), 4);
    EXPECT_NEAR(clock.droppedSeconds(), 2.0 + 0.020 - 5.0 / 60, 1e-9);
    EXPECT_EQ(clock.advance(0), 0) << "the dropped time is gone, not owed";
    EXPECT_EQ(clock.advance(-1), 0) << "a clock stepping back owes nothing";
    EXPECT_EQ(clock.advance(1.0 / 60), 1);
    clock.advance(0.01);
    clock.reset();
    EXPECT_NEAR(clock.untilNextStep(), 1.0 / 60, 1e-12);
}

} // namespace
