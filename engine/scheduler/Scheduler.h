#pragma once

#include "engine/base/PointerMap.h"

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine
{

class Node;

// Per-node per-frame updates and timers. Every delta the scheduler hands out is the
// frame time multiplied by the global time scale; actions are stepped from here too
// (before node updates), so they see the scale as well.
//
// Updates run in (priority, registration) order. Timers of a paused target do not
// advance. Scheduling and unscheduling from inside a callback is safe; a timer
// unscheduled during the frame does not fire again that frame, and anything
// scheduled during a frame starts with the next one.
//
// Timers: the first firing comes once `delay` has passed (or, with no delay, one
// `interval`), later ones every `interval`. A timer fires at most once per frame:
// the period is subtracted and the remainder kept, so timing does not drift, but a
// frame longer than the period drops the firings it missed instead of bursting.
// Interval 0 fires every frame. `repeat` counts the firings after the first, so
// scheduleOnce is repeat 0 with the delay. The callback receives the period that
// elapsed (the frame's scaled delta for every-frame timers).
class Scheduler
{
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN; // the action manager

    Scheduler();
    ~Scheduler();

    void update(float dt);
    void setTimeScale(float scale) { mTimeScale = scale; }
    float getTimeScale() const { return mTimeScale; }

    // `target->update(dt)` every frame.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);

    // A callback every `interval` seconds (0: every frame), `repeat` extra times after
    // the first (REPEAT_FOREVER for no end), first firing after `delay`. A key already
    // scheduled for the target has its interval updated instead.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // A system-level per-frame function (used for the action manager); runs first.
    void setSystemUpdate(Callback callback) { mSystemUpdate = std::move(callback); }

private:
    struct UpdateEntry;
    struct TimerEntry;
    // What one target has scheduled, so every call about a target (each node runs
    // several as it enters and leaves the tree) costs the same however many are scheduled.
    struct TargetRecord
    {
        UpdateEntry* update = nullptr;
        TimerEntry* timers = nullptr; // linked through TimerEntry::nextForTarget
        bool paused = false;
    };

    void dropUpdate(UpdateEntry* entry);
    void dropTimer(TargetRecord& record, TimerEntry* timer);
    void forgetIfEmpty(const void* target, const TargetRecord& record);
    void compactIfMostlyDead();
    void compact();

    // By priority, each list in registration order: a registration appends to its
    // priority's list, so the walk runs in (priority, registration) order unsorted.
    // Removed entries are marked dead and dropped in one pass later.
    std::map<int, std::vector<UpdateEntry*>> mUpdates;
    std::vector<UpdateEntry*> mSpareUpdates; // dropped entries, for the next scheduleUpdate
    std::vector<TimerEntry*> mTimers;
    PointerMap<TargetRecord> mTargets;
    Callback mSystemUpdate;
    size_t mUpdateSlots = 0; // entries in mUpdates, dead ones included
    size_t mDeadUpdates = 0;
    size_t mDeadTimers = 0;
    unsigned mNextOrder = 0;
    float mTimeScale = 1;
    bool mUpdating = false;
};

} // namespace engine
