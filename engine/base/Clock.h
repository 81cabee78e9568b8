#pragma once

#include <cstdint>

namespace engine
{

struct TimeOfDay
{
    long long seconds = 0;
    long long microseconds = 0;
};

// Time of day. The game's wall-clock rules (AI reset decorators, shooting timers,
// the rewarded-sweets stamp) read it, so tests swap in a ManualClock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() const = 0;

    // Seconds * 1000 + microseconds / 1000, wrapping in 32 bits.
    uint32_t milliseconds32() const
    {
        TimeOfDay t = now();
        return static_cast<uint32_t>(static_cast<uint64_t>(t.seconds) * 1000u +
                                     static_cast<uint64_t>(t.microseconds / 1000));
    }
    long long seconds() const { return now().seconds; }
};

class SystemClock : public Clock
{
public:
    TimeOfDay now() const override;
};

class ManualClock : public Clock
{
public:
    TimeOfDay now() const override { return mNow; }
    void set(long long seconds, long long microseconds = 0) { mNow = {seconds, microseconds}; }
    void advanceSeconds(double s);
    void advanceMilliseconds(long long ms);

private:
    TimeOfDay mNow{1000000, 0};
};

// The process-wide clock (a SystemClock unless replaced). Not owned.
Clock& clock();
void setClock(Clock* clock); // nullptr restores the system clock

} // namespace engine
