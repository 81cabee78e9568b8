#include "engine/scheduler/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine
{

struct Scheduler::UpdateEntry
{
    Node* target = nullptr;
    int priority = 0;
    unsigned order = 0;
    bool paused = false;
    bool dead = false;
};

struct Scheduler::TimerEntry
{
    Callback callback;
    void* target = nullptr;
    std::string key;
    float interval = 0;
    float delay = 0;
    float elapsed = 0;
    unsigned repeat = 0;  // extra firings after the first
    unsigned fired = 0;
    bool paused = false;
    bool dead = false;
};

Scheduler::Scheduler()
{
    mUpdates.reserve(64);
    mSpareUpdates.reserve(64);
    mTimers.reserve(64);
    mPausedTargets.reserve(16);
}

Scheduler::~Scheduler()
{
    for (auto* e : mUpdates) delete e;
    for (auto* e : mSpareUpdates)
        delete e;
    for (auto* t : mTimers) delete t;
}

namespace
{
unsigned gNextUpdateOrder = 0;

template <typename T> bool sortsBefore(const T* a, const T* b)
{
    return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
}

// Drops dead entries in place (no allocation); they are freed, or kept in `spare`
// when there is one.
template <typename T> void dropDead(std::vector<T*>& entries, std::vector<T*>* spare)
{
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!entries[i]->dead)
            entries[kept++] = entries[i];
        else if (spare)
            spare->push_back(entries[i]);
        else
            delete entries[i];
    }
    entries.resize(kept);
}

// After a frame (or an unschedule outside one): drop dead entries and put late
// registrations in their (priority, registration) place. std::sort on a total key
// does not allocate. Dead update entries are kept for the next registration: nodes
// that leave and come back (pooled monsters) then schedule without allocating.
template <typename U, typename T>
void compact(std::vector<U*>& updates, std::vector<U*>& spareUpdates, std::vector<T*>& timers, bool& needed)
{
    dropDead(updates, &spareUpdates);
    dropDead(timers, static_cast<std::vector<T*>*>(nullptr));
    std::sort(updates.begin(), updates.end(), sortsBefore<U>);
    needed = false;
}
} // namespace

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused)
{
    if (!target) return;
    for (auto* e : mUpdates)
    {
        if (e->target == target && !e->dead)
        {
            if (e->priority == priority) return;
            // A new priority re-registers the node so it moves to its new place.
            e->dead = true;
            mNeedsCompaction = true;
            break;
        }
    }
    UpdateEntry* entry = nullptr;
    if (mSpareUpdates.empty())
        entry = new UpdateEntry;
    else
    {
        entry = mSpareUpdates.back();
        mSpareUpdates.pop_back();
        *entry = UpdateEntry{};
    }
    entry->target = target;
    entry->priority = priority;
    entry->order = gNextUpdateOrder++;
    entry->paused = paused || isTargetPaused(target);
    if (mUpdating)
    {
        // The frame walks the list by index up to its length at the start; a late
        // registration goes to the end and is sorted into place after the frame.
        mUpdates.push_back(entry);
        mNeedsCompaction = true;
        return;
    }
    auto pos = std::upper_bound(mUpdates.begin(), mUpdates.end(), entry, sortsBefore<UpdateEntry>);
    mUpdates.insert(pos, entry);
}

void Scheduler::unscheduleUpdate(Node* target)
{
    for (auto* e : mUpdates)
    {
        if (e->target == target && !e->dead)
        {
            e->dead = true;
            mNeedsCompaction = true;
        }
    }
    if (!mUpdating) compact(mUpdates, mSpareUpdates, mTimers, mNeedsCompaction);
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key)
{
    if (!callback) return;
    for (auto* t : mTimers)
    {
        if (!t->dead && t->target == target && t->key == key)
        {
            t->interval = std::max(0.f, interval);
            return;
        }
    }
    auto* timer = new TimerEntry;
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    timer->paused = paused || isTargetPaused(target);
    mTimers.push_back(timer);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    for (auto* t : mTimers)
    {
        if (!t->dead && t->target == target && t->key == key)
        {
            t->dead = true;
            mNeedsCompaction = true;
        }
    }
    if (!mUpdating) compact(mUpdates, mSpareUpdates, mTimers, mNeedsCompaction);
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    for (auto* t : mTimers)
    {
        if (!t->dead && t->target == target)
        {
            t->dead = true;
            mNeedsCompaction = true;
        }
    }
    for (auto* e : mUpdates)
    {
        if (!e->dead && e->target == target)
        {
            e->dead = true;
            mNeedsCompaction = true;
        }
    }
    if (!mUpdating) compact(mUpdates, mSpareUpdates, mTimers, mNeedsCompaction);
}

void Scheduler::unscheduleAll()
{
    for (auto* t : mTimers) t->dead = true;
    for (auto* e : mUpdates) e->dead = true;
    mNeedsCompaction = true;
    if (!mUpdating) compact(mUpdates, mSpareUpdates, mTimers, mNeedsCompaction);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    for (auto* t : mTimers)
        if (!t->dead && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::pauseTarget(void* target)
{
    if (!target || isTargetPaused(target)) return;
    mPausedTargets.push_back(target);
    for (auto* t : mTimers)
        if (t->target == target) t->paused = true;
    for (auto* e : mUpdates)
        if (e->target == target) e->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    auto it = std::find(mPausedTargets.begin(), mPausedTargets.end(), target);
    if (it != mPausedTargets.end()) mPausedTargets.erase(it);
    for (auto* t : mTimers)
        if (t->target == target) t->paused = false;
    for (auto* e : mUpdates)
        if (e->target == target) e->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const
{
    return std::find(mPausedTargets.begin(), mPausedTargets.end(), target) != mPausedTargets.end();
}

void Scheduler::update(float dt)
{
    const float scaled = dt * mTimeScale;
    mUpdating = true;

    if (mSystemUpdate) mSystemUpdate(scaled);

    // Index loops over the lengths at the start of the frame: callbacks may append
    // entries (they start next frame) or mark any entry dead (skipped from then on);
    // nothing is freed until the frame is over.
    const size_t updateCount = mUpdates.size();
    for (size_t i = 0; i < updateCount; ++i)
    {
        UpdateEntry* e = mUpdates[i];
        if (e->dead || e->paused) continue;
        e->target->update(scaled);
    }

    const size_t timerCount = mTimers.size();
    for (size_t i = 0; i < timerCount; ++i)
    {
        TimerEntry* t = mTimers[i];
        if (t->dead || t->paused) continue;
        t->elapsed += scaled;
        const bool first = t->fired == 0;
        const float due = first && t->delay > 0 ? t->delay : t->interval;
        if (t->elapsed < due) continue;

        // Every-frame timers hand out the time since they last fired; interval
        // timers hand out the period that elapsed, so the values add up to real time.
        const float handed = due > 0 ? due : t->elapsed;
        t->elapsed -= due;
        if (t->interval <= 0)
            t->elapsed = 0;
        else if (t->elapsed >= t->interval)
            t->elapsed = std::fmod(t->elapsed, t->interval); // a long frame fires once, keeping the phase

        if (t->repeat != REPEAT_FOREVER && t->fired >= t->repeat)
        {
            t->dead = true;
            mNeedsCompaction = true;
        }
        ++t->fired;
        t->callback(handed);
    }

    mUpdating = false;
    if (mNeedsCompaction) compact(mUpdates, mSpareUpdates, mTimers, mNeedsCompaction);
}

} // namespace engine
