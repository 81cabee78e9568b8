#pragma once

#include "game/core/Subscription.h"

#include "engine/base/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

// Publish/subscribe of named events, synchronous, on the main thread.
//
// Delivery rule: Publish calls the subscriptions that existed when it started, first
// to last. A subscription removed while an event is being delivered (by its own
// handler, or because a handler destroyed a subscriber that unsubscribes on its way
// out) is skipped if it has not been reached yet and never called again; it leaves
// the array once the outermost delivery has finished, so the walk never sees the
// array shrink. A subscription added during a delivery takes no part in it and
// receives the next event. A nested Publish (same stream or another) is delivered
// completely before the outer delivery goes on. The stream and the event stay alive
// until their delivery ends, even if a handler releases them.
class EventStream : public engine::Ref
{
public:
    // The name labels the stream in traces ("combat", "ui", "transition", ...).
    static EventStream* create(const std::string& name = {});
    bool init(const std::string& name);
    ~EventStream() override;

    // `handler` is a member function of `target` taking the event (engine::Ref* or a
    // more precise event class; an event of another class is not handed to it).
    template <typename T, typename E> Subscription* Subscribe(T* target, void (T::*handler)(E*))
    {
        return Subscribe(static_cast<void*>(target),
                         [target, handler](engine::Ref* event)
                         {
                             if (E* typed = dynamic_cast<E*>(event)) (target->*handler)(typed);
                         });
    }
    Subscription* Subscribe(void* target, Subscription::Handler handler);
    void Unsubscribe(Subscription* subscription);
    void Publish(engine::Ref* event);

    const std::string& getName() const { return mName; }
    // Subscriptions that are still active.
    size_t getSubscriptionCount() const;

    // One process-wide observer sees every event published on any stream, before it is
    // delivered (the headless host's trace). Events that are not GameEvents report an
    // empty name.
    using PublishObserver = std::function<void(const char* stream, const std::string& name)>;
    static void setPublishObserver(PublishObserver observer);

protected:
    EventStream() = default;

private:
    void compact();

    std::string mName;
    std::vector<engine::RefPtr<Subscription>> mSubscriptions;
    int mDelivering = 0;
    bool mNeedsCompaction = false;
};
