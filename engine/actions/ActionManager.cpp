#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine
{

// Targets and actions are retained by hand here rather than through RefPtr: their
// release must be deferred until the lists are consistent, because a destructor may
// call back into the manager.
struct ActionManager::Entry
{
    struct Slot
    {
        Action* action = nullptr; // retained
        bool removed = false;
    };
    Node* target = nullptr; // retained while the entry exists
    std::vector<Slot> actions;
    bool paused = false;
    bool dirty = false; // has removed slots
};

namespace
{
// Objects whose last release waits until the manager's lists are consistent.
// Function-local and reused, so steady frames do not allocate.
std::vector<Ref*>& releaseQueue()
{
    static std::vector<Ref*> queue = []
    {
        std::vector<Ref*> v;
        v.reserve(256);
        return v;
    }();
    return queue;
}

int gReleaseDepth = 0;

void drainReleaseQueue()
{
    if (gReleaseDepth > 0) return; // the outer drain picks up what we queued
    ++gReleaseDepth;
    auto& queue = releaseQueue();
    for (size_t i = 0; i < queue.size(); ++i)
        queue[i]->release();
    queue.clear();
    --gReleaseDepth;
}

// Frees removed slots; entries left without actions go to `spares` for the next
// target that starts one, so a node that runs an action now and then (a summoning
// circle, a damage number) costs no allocation. Nothing outside the manager runs
// until the lists are consistent again; the releases come last.
template <typename E> void compactEntries(std::vector<E*>& entries, std::vector<E*>& spares)
{
    auto& queue = releaseQueue();
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        E* e = entries[i];
        if (e->dirty)
        {
            size_t live = 0;
            for (size_t k = 0; k < e->actions.size(); ++k)
            {
                if (e->actions[k].removed)
                    queue.push_back(e->actions[k].action);
                else
                    e->actions[live++] = e->actions[k];
            }
            e->actions.resize(live);
            e->dirty = false;
        }
        if (e->actions.empty())
        {
            queue.push_back(e->target);
            e->target = nullptr;
            e->paused = false;
            spares.push_back(e);
        }
        else
        {
            entries[kept++] = e;
        }
    }
    entries.resize(kept);
    drainReleaseQueue();
}
} // namespace

ActionManager::ActionManager()
{
    mEntries.reserve(256);
    mSpareEntries.reserve(256);
}

ActionManager::~ActionManager()
{
    // Destructors run by the releases below may call back in; they find nothing.
    std::vector<Entry*> entries;
    entries.swap(mEntries);
    auto& queue = releaseQueue();
    for (Entry* e : entries)
    {
        for (auto& slot : e->actions)
            queue.push_back(slot.action);
        queue.push_back(e->target);
        delete e;
    }
    for (Entry* e : mSpareEntries)
        delete e;
    mSpareEntries.clear();
    drainReleaseQueue();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    Entry* entry = nullptr;
    for (Entry* e : mEntries)
    {
        if (e->target == target) entry = e;
        for (const auto& slot : e->actions)
        {
            if (slot.action == action && !slot.removed)
            {
                // One action object keeps one target's start state; a second run would
                // steal it from the first.
                log("ActionManager: an action that is already running was run again; build a new one");
                return;
            }
        }
    }
    if (!entry)
    {
        if (mSpareEntries.empty())
        {
            entry = new Entry;
            entry->actions.reserve(4);
        }
        else
        {
            entry = mSpareEntries.back();
            mSpareEntries.pop_back();
        }
        entry->target = target;
        target->retain();
        entry->paused = paused;
        mEntries.push_back(entry);
    }
    action->retain();
    entry->actions.push_back({action, false});
    action->startWithTarget(target);
}

// Marks and, outside a frame, tidies at once. Inside a frame the tidy-up waits for
// the end of the frame: the action being stepped (and its target) must stay alive.
void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    for (Entry* e : mEntries)
    {
        for (auto& slot : e->actions)
        {
            if (slot.action == action && !slot.removed)
            {
                slot.removed = true;
                e->dirty = true;
                if (!mUpdating) compactEntries(mEntries, mSpareEntries);
                return;
            }
        }
    }
}

void ActionManager::removeAllActions()
{
    for (Entry* e : mEntries)
    {
        for (auto& slot : e->actions)
            slot.removed = true;
        e->dirty = true;
    }
    if (!mUpdating) compactEntries(mEntries, mSpareEntries);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    for (Entry* e : mEntries)
    {
        if (e->target != target) continue;
        for (auto& slot : e->actions)
            slot.removed = true;
        e->dirty = true;
        break;
    }
    if (!mUpdating) compactEntries(mEntries, mSpareEntries);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (Entry* e : mEntries)
    {
        if (e->target != target) continue;
        for (auto& slot : e->actions)
        {
            if (!slot.removed && slot.action->getTag() == tag)
            {
                slot.removed = true;
                e->dirty = true;
                break;
            }
        }
        break;
    }
    if (!mUpdating) compactEntries(mEntries, mSpareEntries);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    for (Entry* e : mEntries)
    {
        if (e->target != target) continue;
        for (auto& slot : e->actions)
        {
            if (!slot.removed && slot.action->getTag() == tag)
            {
                slot.removed = true;
                e->dirty = true;
            }
        }
        break;
    }
    if (!mUpdating) compactEntries(mEntries, mSpareEntries);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const Entry* e : mEntries)
    {
        if (e->target != target) continue;
        for (const auto& slot : e->actions)
            if (!slot.removed && slot.action->getTag() == tag) return slot.action;
        break;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    for (const Entry* e : mEntries)
    {
        if (e->target != target) continue;
        return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                                 [](const Entry::Slot& s) { return !s.removed; }));
    }
    return 0;
}

void ActionManager::pauseTarget(Node* target)
{
    for (Entry* e : mEntries)
        if (e->target == target) e->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    for (Entry* e : mEntries)
        if (e->target == target) e->paused = false;
}

void ActionManager::update(float dt)
{
    const bool outer = !mUpdating;
    mUpdating = true;
    // Index loops over the lengths at the start: steps may append entries and
    // actions (they start next frame) and mark any slot removed (skipped from then
    // on). Entries and actions stay alive until compact().
    const size_t entryCount = mEntries.size();
    for (size_t i = 0; i < entryCount; ++i)
    {
        Entry* e = mEntries[i];
        const size_t actionCount = e->actions.size();
        for (size_t k = 0; k < actionCount && !e->paused; ++k)
        {
            if (e->actions[k].removed) continue;
            Action* action = e->actions[k].action;
            action->step(dt);
            // Re-read the slot: the step may have grown the vector.
            if (!e->actions[k].removed && action->isDone())
            {
                e->actions[k].removed = true;
                e->dirty = true;
                action->stop();
            }
        }
    }
    if (outer)
    {
        mUpdating = false;
        compactEntries(mEntries, mSpareEntries);
    }
}

} // namespace engine
