/*
 * Delivers events to subscribers that may subscribe, unsubscribe or publish again from inside a
 * handler. Publish counts its nesting depth in mDelivering; while that is above zero, Unsubscribe
 * only deactivates entries, and compact removes them once the outermost Publish ends.
 */
#include "game/core/EventStream.h"

#include "game/core/GameEvent.h"

#include <algorithm>

namespace
{
EventStream::PublishObserver& observer()
{
    static EventStream::PublishObserver o;
    return o;
}

const std::string& nameOf(engine::Ref* event)
{
    // Static because a reference to it is returned.
    static const std::string none;
    const auto* named = dynamic_cast<const GameEvent*>(event);
    return named ? named->getEventName() : none;
}
} // namespace

EventStream* EventStream::create(const std::string& name)
{
    auto* stream = new EventStream();
    stream->init(name);
    stream->autorelease();
    return stream;
}

bool EventStream::init(const std::string& name)
{
    mName = name;
    mSubscriptions.reserve(8);
    return true;
}

EventStream::~EventStream()
{
    // A subscription held elsewhere can outlive the stream, so it is switched off first.
    for (auto& s : mSubscriptions)
        s->deactivate();
}

Subscription* EventStream::Subscribe(void* target, Subscription::Handler handler)
{
    Subscription* subscription = Subscription::create(target, std::move(handler));
    mSubscriptions.emplace_back(subscription);
    return subscription;
}

void EventStream::Unsubscribe(Subscription* subscription)
{
    if (!subscription) return;
    const auto it = std::find_if(mSubscriptions.begin(), mSubscriptions.end(),
                                 [&](const auto& s) { return s.get() == subscription; });
    if (it == mSubscriptions.end()) return;
    subscription->deactivate();
    // Erasing during delivery would shift the list: of three entries, removing the first makes the
    // loop skip the second and read past the end.
    if (mDelivering > 0)
        mNeedsCompaction = true;
    else
        mSubscriptions.erase(it);
}

void EventStream::Publish(engine::Ref* event)
{
    // Runs before the empty check, so events without subscribers are observed too.
    if (observer()) observer()(mName.c_str(), nameOf(event));
    if (mSubscriptions.empty()) return;

    // A handler may drop the last outside reference to the stream or the event.
    const engine::RefPtr<EventStream> keepStream(this);
    const engine::RefPtr<engine::Ref> keepEvent(event);
    // Fixed up front: subscriptions added by a handler wait for the next Publish. Indexing
    // survives the reallocation they may cause.
    const size_t count = mSubscriptions.size();
    ++mDelivering;
    for (size_t i = 0; i < count; ++i)
    {
        // Held for the call: the handler may unsubscribe itself.
        const engine::RefPtr<Subscription> subscription = mSubscriptions[i];
        subscription->deliver(event);
    }
    if (--mDelivering == 0 && mNeedsCompaction) compact();
}

size_t EventStream::getSubscriptionCount() const
{
    // The list size would include entries awaiting compaction.
    return static_cast<size_t>(std::count_if(mSubscriptions.begin(), mSubscriptions.end(),
                                             [](const auto& s) { return s->isActive(); }));
}

void EventStream::setPublishObserver(PublishObserver o)
{
    // One observer serves all streams; an empty function turns it off.
    observer() = std::move(o);
}

void EventStream::compact()
{
    mNeedsCompaction = false;
    std::erase_if(mSubscriptions, [](const auto& s) { return !s->isActive(); });
}
