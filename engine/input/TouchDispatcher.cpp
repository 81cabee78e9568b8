#include "engine/input/TouchDispatcher.h"

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>

namespace engine
{

TouchListenerOneByOne* TouchListenerOneByOne::create()
{
    return createAutoreleased<TouchListenerOneByOne>();
}

TouchListenerAllAtOnce* TouchListenerAllAtOnce::create()
{
    return createAutoreleased<TouchListenerAllAtOnce>();
}

struct TouchDispatcher::Entry
{
    RefPtr<Ref> listener; // keeps the handlers alive while they run
    TouchListenerOneByOne* oneByOne = nullptr;
    TouchListenerAllAtOnce* allAtOnce = nullptr;
    int priority = 0;
    unsigned arrival = 0;
    Node* owner = nullptr; // not retained: owners remove their listeners when they exit
    bool removed = false;
    bool pending = false;        // added during a dispatch: joins at the next event
    std::vector<Touch*> claimed; // one-by-one: touches this listener took in onTouchBegan
};

namespace
{
// Ascending priority, then order of registration.
template <typename E> bool servedBefore(const E* a, const E* b)
{
    return a->priority != b->priority ? a->priority < b->priority : a->arrival < b->arrival;
}

// One scratch list per nesting level of handleTouch/cancelAll (a handler may feed
// touches or cancel them), reused so steady input does not allocate.
int gNesting = 0;
std::array<std::vector<Touch*>, 4> gScratch;

struct ScratchList
{
    std::vector<Touch*> own;
    std::vector<Touch*>* list;
    ScratchList() : list(gNesting < static_cast<int>(gScratch.size()) ? &gScratch[gNesting] : &own)
    {
        ++gNesting;
        list->clear();
    }
    ~ScratchList()
    {
        list->clear();
        --gNesting;
    }
};

// Skipped while the owner is off stage or hidden (itself or any ancestor).
template <typename E> bool gated(const E* e)
{
    if (!e->owner) return false;
    if (!e->owner->isRunning()) return true;
    for (const Node* n = e->owner; n; n = n->getParent())
        if (!n->isVisible()) return true;
    return false;
}

template <typename E> bool claims(const E* e, const Touch* touch)
{
    return std::find(e->claimed.begin(), e->claimed.end(), touch) != e->claimed.end();
}

template <typename E> void dropClaim(E* e, const Touch* touch)
{
    auto it = std::find(e->claimed.begin(), e->claimed.end(), touch);
    if (it != e->claimed.end()) e->claimed.erase(it);
}
} // namespace

TouchDispatcher::TouchDispatcher()
{
    mOneByOne.reserve(32);
    mAllAtOnce.reserve(16);
}

TouchDispatcher::~TouchDispatcher()
{
    // Releasing a listener may run destructors that call back in; let them find
    // empty lists.
    std::vector<Entry*> all;
    all.swap(mOneByOne);
    all.insert(all.end(), mAllAtOnce.begin(), mAllAtOnce.end());
    mAllAtOnce.clear();
    mActive.clear();
    for (Entry* e : all)
        delete e;
}

void TouchDispatcher::addListener(TouchListenerOneByOne* listener, int priority, Node* owner)
{
    if (!listener) return;
    for (Entry* e : mOneByOne)
    {
        if (e->oneByOne == listener && !e->removed)
        {
            e->owner = owner;
            setPriority(listener, priority);
            return;
        }
    }
    auto* entry = new Entry;
    entry->listener = listener;
    entry->oneByOne = listener;
    entry->priority = priority;
    entry->arrival = mArrival++;
    entry->owner = owner;
    entry->claimed.reserve(2);
    if (mDispatching > 0)
    {
        entry->pending = true;
        mDirty = true;
        mOneByOne.push_back(entry);
        return;
    }
    mOneByOne.insert(std::upper_bound(mOneByOne.begin(), mOneByOne.end(), entry, servedBefore<Entry>), entry);
}

void TouchDispatcher::addListener(TouchListenerAllAtOnce* listener, int priority, Node* owner)
{
    if (!listener) return;
    for (Entry* e : mAllAtOnce)
    {
        if (e->allAtOnce == listener && !e->removed)
        {
            e->owner = owner;
            setPriority(listener, priority);
            return;
        }
    }
    auto* entry = new Entry;
    entry->listener = listener;
    entry->allAtOnce = listener;
    entry->priority = priority;
    entry->arrival = mArrival++;
    entry->owner = owner;
    if (mDispatching > 0)
    {
        entry->pending = true;
        mDirty = true;
        mAllAtOnce.push_back(entry);
        return;
    }
    mAllAtOnce.insert(std::upper_bound(mAllAtOnce.begin(), mAllAtOnce.end(), entry, servedBefore<Entry>),
                      entry);
}

void TouchDispatcher::removeListener(Ref* listener)
{
    if (!listener) return;
    for (auto* list : {&mOneByOne, &mAllAtOnce})
    {
        for (Entry* e : *list)
        {
            if (e->listener.get() == listener && !e->removed)
            {
                e->removed = true;
                mDirty = true;
            }
        }
    }
    if (mDispatching == 0) applyPending();
}

void TouchDispatcher::removeListenersForOwner(const Node* owner)
{
    if (!owner) return;
    for (auto* list : {&mOneByOne, &mAllAtOnce})
    {
        for (Entry* e : *list)
        {
            if (e->owner == owner && !e->removed)
            {
                e->removed = true;
                mDirty = true;
            }
        }
    }
    if (mDispatching == 0) applyPending();
}

void TouchDispatcher::removeAllListeners()
{
    for (auto* list : {&mOneByOne, &mAllAtOnce})
        for (Entry* e : *list)
            e->removed = true;
    mDirty = true;
    if (mDispatching == 0) applyPending();
}

void TouchDispatcher::setPriority(Ref* listener, int priority)
{
    for (auto* list : {&mOneByOne, &mAllAtOnce})
    {
        for (Entry* e : *list)
        {
            if (e->listener.get() == listener && !e->removed && e->priority != priority)
            {
                e->priority = priority;
                mDirty = true;
            }
        }
    }
    if (mDispatching == 0) applyPending();
}

bool TouchDispatcher::hasListener(const Ref* listener) const
{
    for (auto* list : {&mOneByOne, &mAllAtOnce})
        for (const Entry* e : *list)
            if (e->listener.get() == listener && !e->removed) return true;
    return false;
}

// Runs once no dispatch is under way: frees removed listeners, admits those added
// during a dispatch and restores the serving order.
void TouchDispatcher::applyPending()
{
    while (mDirty)
    {
        mDirty = false;
        std::vector<Entry*> dead;
        for (auto* list : {&mOneByOne, &mAllAtOnce})
        {
            size_t kept = 0;
            for (size_t i = 0; i < list->size(); ++i)
            {
                Entry* e = (*list)[i];
                if (e->removed)
                {
                    dead.push_back(e);
                    continue;
                }
                e->pending = false;
                (*list)[kept++] = e;
            }
            list->resize(kept);
            std::sort(list->begin(), list->end(), servedBefore<Entry>);
        }
        // The lists are consistent now. A destructor run by these releases may add or
        // remove listeners; it only marks them, and the loop goes round again.
        ++mDispatching;
        for (Entry* e : dead)
            delete e;
        --mDispatching;
    }
}

void TouchDispatcher::handleTouch(TouchPhase phase, int id, const Vec2& location)
{
    auto it = mActive.find(id);
    if (phase == TouchPhase::Began)
    {
        if (it != mActive.end())
        {
            // The host lost an end; finish the old touch before the new one begins.
            RefPtr<Touch> old = it->second;
            mActive.erase(it);
            ScratchList scratch;
            scratch.list->push_back(old.get());
            dispatch(TouchPhase::Cancelled, *scratch.list);
        }
        if (!mEnabled) return;
        RefPtr<Touch> touch = Touch::create(id, location);
        mActive[id] = touch;
        ScratchList scratch;
        scratch.list->push_back(touch.get());
        dispatch(TouchPhase::Began, *scratch.list);
        return;
    }

    if (it == mActive.end()) return;
    RefPtr<Touch> touch = it->second; // alive through the dispatch whatever handlers do
    touch->setLocation(location);
    if (phase == TouchPhase::Moved)
    {
        if (!mEnabled) return;
        ScratchList scratch;
        scratch.list->push_back(touch.get());
        dispatch(TouchPhase::Moved, *scratch.list);
        return;
    }

    mActive.erase(it);
    ScratchList scratch;
    scratch.list->push_back(touch.get());
    // With dispatch off, whoever holds the touch still hears that it is over.
    dispatch(mEnabled ? phase : TouchPhase::Cancelled, *scratch.list);
}

void TouchDispatcher::cancelAll()
{
    if (mActive.empty()) return;
    // `held` keeps the touches alive (a handler may begin a new touch with the same
    // id); `touches` is the list the dispatch consumes as listeners swallow.
    ScratchList held;
    for (auto& [id, touch] : mActive)
    {
        touch->retain();
        held.list->push_back(touch.get());
    }
    mActive.clear();
    {
        ScratchList touches;
        touches.list->assign(held.list->begin(), held.list->end());
        dispatch(TouchPhase::Cancelled, *touches.list);
    }
    for (Touch* touch : *held.list)
        touch->release();
}

void TouchDispatcher::dispatch(TouchPhase phase, std::vector<Touch*>& touches)
{
    ++mDispatching;

    // One-by-one listeners, touch by touch. Lists are walked by index up to their
    // length at the start: additions wait (pending), removals are skipped at once.
    const size_t oneCount = mOneByOne.size();
    for (size_t i = 0; i < touches.size();)
    {
        Touch* touch = touches[i];
        bool swallowed = false;
        for (size_t k = 0; k < oneCount && !swallowed; ++k)
        {
            Entry* e = mOneByOne[k];
            if (e->removed || e->pending) continue;
            TouchListenerOneByOne* l = e->oneByOne;
            const bool blocked = !l->enabled || gated(e);
            if (phase == TouchPhase::Began)
            {
                if (blocked || !l->onTouchBegan) continue;
                if (l->onTouchBegan(touch) && !e->removed)
                {
                    e->claimed.push_back(touch);
                    swallowed = l->swallow;
                }
                continue;
            }
            if (!claims(e, touch)) continue;
            if (phase != TouchPhase::Moved || blocked) dropClaim(e, touch);
            if (blocked)
            {
                // Hidden, off stage or disabled while holding a touch: it hears the
                // touch is over and nothing more.
                if (l->onTouchCancelled) l->onTouchCancelled(touch);
                continue;
            }
            if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(touch);
            if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch);
            if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch);
            swallowed = l->swallow;
        }
        if (swallowed)
            touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }

    // All-at-once listeners get what is left, together.
    const size_t allCount = mAllAtOnce.size();
    for (size_t k = 0; k < allCount && !touches.empty(); ++k)
    {
        Entry* e = mAllAtOnce[k];
        if (e->removed || e->pending) continue;
        TouchListenerAllAtOnce* l = e->allAtOnce;
        if (!l->enabled || gated(e)) continue;
        const TouchListenerAllAtOnce::Handler* handler = nullptr;
        switch (phase)
        {
        case TouchPhase::Began:
            handler = &l->onTouchesBegan;
            break;
        case TouchPhase::Moved:
            handler = &l->onTouchesMoved;
            break;
        case TouchPhase::Ended:
            handler = &l->onTouchesEnded;
            break;
        case TouchPhase::Cancelled:
            handler = &l->onTouchesCancelled;
            break;
        }
        if (*handler) (*handler)(touches);
    }

    --mDispatching;
    if (mDispatching == 0 && mDirty) applyPending();
}

} // namespace engine
