#pragma once

namespace engine
{

// Game time in fixed steps that follow the wall clock, for a host loop that draws
// once per display frame whatever the display's rate: the wall time that passes is
// owed as steps (an accumulator), a frame runs the steps owed and draws once. After
// a stall (a slow frame, a window being dragged) at most `maxCatchUp` steps are run
// at once and the rest of the time is dropped, so the game does not race to catch up.
// The steps themselves stay the same fixed size, so whatever ran in a window replays
// step for step in the headless host.
class FixedStepClock
{
public:
    explicit FixedStepClock(double step = 1.0 / 60, int maxCatchUp = 4);

    // Hands over the wall seconds since the previous call; returns the steps to run now.
    int advance(double wallSeconds);
    // Wall seconds until the next step is owed (0 when one is owed now).
    double untilNextStep() const;
    // Forgets the time owed (back from the background, or at the start).
    void reset() { mOwed = 0; }

    double step() const { return mStep; }
    double droppedSeconds() const { return mDropped; }

private:
    double mStep;
    int mMaxCatchUp;
    double mOwed = 0;
    double mDropped = 0;
};

} // namespace engine
