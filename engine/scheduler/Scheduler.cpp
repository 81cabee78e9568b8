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
    TimerEntry* nextForTarget = nullptr;
    std::string key;
    float interval = 0;
    float delay = 0;
    float elapsed = 0;
    unsigned repeat = 0; // extra firings after the first
    unsigned fired = 0;
    bool paused = false;
    bool dead = false;
};

Scheduler::Scheduler()
{
    mSpareUpdates.reserve(64);
    mTimers.reserve(64);
}

Scheduler::~Scheduler()
{
    for (auto& [priority, entries] : mUpdates)
        for (auto* e : entries)
            delete e;
    for (auto* e : mSpareUpdates)
        delete e;
    for (auto* t : mTimers)
        delete t;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused)
{
    if (!target) return;
    TargetRecord& record = mTargets.obtain(target);
    if (record.update)
    {
        if (record.update->priority == priority) return;
        // A new priority re-registers the node so it moves to its new place.
        dropUpdate(record.update);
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
    entry->order = mNextOrder++;
    entry->paused = paused || record.paused;
    record.update = entry;
    // During a frame the walk skips it by its order: it starts with the next frame.
    mUpdates[priority].push_back(entry);
    ++mUpdateSlots;
}

void Scheduler::unscheduleUpdate(Node* target)
{
    TargetRecord* record = mTargets.find(target);
    if (!record || !record->update) return;
    dropUpdate(record->update);
    record->update = nullptr;
    forgetIfEmpty(target, *record);
    compactIfMostlyDead();
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    if (!callback) return;
    TargetRecord& record = mTargets.obtain(target);
    for (TimerEntry* t = record.timers; t; t = t->nextForTarget)
    {
        if (t->key == key)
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
    timer->paused = paused || record.paused;
    timer->nextForTarget = record.timers;
    record.timers = timer;
    mTimers.push_back(timer);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    TargetRecord* record = mTargets.find(target);
    if (!record) return;
    for (TimerEntry* t = record->timers; t; t = t->nextForTarget)
    {
        if (t->key == key)
        {
            dropTimer(*record, t);
            break;
        }
    }
    forgetIfEmpty(target, *record);
    compactIfMostlyDead();
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    TargetRecord* record = mTargets.find(target);
    if (!record) return;
    while (record->timers)
        dropTimer(*record, record->timers);
    if (record->update) dropUpdate(record->update);
    record->update = nullptr;
    forgetIfEmpty(target, *record);
    compactIfMostlyDead();
}

void Scheduler::unscheduleAll()
{
    mTargets.retainIf(
        [this](TargetRecord& record)
        {
            while (record.timers)
                dropTimer(record, record.timers);
            if (record.update) dropUpdate(record.update);
            record.update = nullptr;
            return record.paused; // a paused target stays paused
        });
    if (!mUpdating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    const TargetRecord* record = mTargets.find(target);
    for (const TimerEntry* t = record ? record->timers : nullptr; t; t = t->nextForTarget)
        if (t->key == key) return true;
    return false;
}

void Scheduler::pauseTarget(void* target)
{
    if (!target) return;
    TargetRecord& record = mTargets.obtain(target);
    if (record.paused) return;
    record.paused = true;
    for (TimerEntry* t = record.timers; t; t = t->nextForTarget)
        t->paused = true;
    if (record.update) record.update->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    // Also for a target that was never paused: what it scheduled paused (before it
    // entered the tree) starts now.
    TargetRecord* record = mTargets.find(target);
    if (!record) return;
    record->paused = false;
    for (TimerEntry* t = record->timers; t; t = t->nextForTarget)
        t->paused = false;
    if (record->update) record->update->paused = false;
    forgetIfEmpty(target, *record);
}

bool Scheduler::isTargetPaused(const void* target) const
{
    const TargetRecord* record = mTargets.find(target);
    return record && record->paused;
}

void Scheduler::dropUpdate(UpdateEntry* entry)
{
    entry->dead = true;
    ++mDeadUpdates;
}

// Unlinks the timer from its target; the entry itself waits for the next compaction.
// Outside a frame its callback (and what it holds) goes at once; inside one the
// callback may be the one running.
void Scheduler::dropTimer(TargetRecord& record, TimerEntry* timer)
{
    TimerEntry** link = &record.timers;
    while (*link && *link != timer)
        link = &(*link)->nextForTarget;
    if (*link) *link = timer->nextForTarget;
    timer->nextForTarget = nullptr;
    timer->dead = true;
    ++mDeadTimers;
    if (!mUpdating) timer->callback = nullptr;
}

void Scheduler::forgetIfEmpty(const void* target, const TargetRecord& record)
{
    if (!record.update && !record.timers && !record.paused) mTargets.erase(target);
}

// Outside a frame, dead entries are dropped once they are most of the lists, so a
// tree of n nodes tears down in O(n) rather than one pass per node.
void Scheduler::compactIfMostlyDead()
{
    if (mUpdating) return;
    const size_t dead = mDeadUpdates + mDeadTimers;
    if (dead > 32 && dead * 2 > mUpdateSlots + mTimers.size()) compact();
}

namespace
{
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
} // namespace

// Dead update entries are kept for the next registration: nodes that leave and come
// back (pooled monsters) then schedule without allocating.
void Scheduler::compact()
{
    if (mDeadUpdates > 0)
    {
        mUpdateSlots = 0;
        for (auto& [priority, entries] : mUpdates)
        {
            dropDead(entries, &mSpareUpdates);
            mUpdateSlots += entries.size();
        }
    }
    if (mDeadTimers > 0) dropDead(mTimers, static_cast<std::vector<TimerEntry*>*>(nullptr));
    mDeadUpdates = 0;
    mDeadTimers = 0;
}

void Scheduler::update(float dt)
{
    const float scaled = dt * mTimeScale;
    mUpdating = true;

    if (mSystemUpdate) mSystemUpdate(scaled);

    // Index loops: callbacks may append entries (they start next frame, told apart by
    // their order) or mark any entry dead (skipped from then on); nothing is freed
    // until the frame is over.
    const unsigned frameOrder = mNextOrder;
    for (auto& [priority, entries] : mUpdates)
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            UpdateEntry* e = entries[i];
            if (e->dead || e->paused || e->order >= frameOrder) continue;
            e->target->update(scaled);
        }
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
            TargetRecord& record = mTargets.obtain(t->target);
            dropTimer(record, t);
            forgetIfEmpty(t->target, record);
        }
        ++t->fired;
        t->callback(handed);
    }

    mUpdating = false;
    compact();
}

} // namespace engine
