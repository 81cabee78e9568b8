#pragma once

#include "engine/base/Ref.h"

#include <functional>

// One handler on one stream. The target is not retained: a subscriber unsubscribes
// before it goes away. The stream keeps the subscription alive; a subscriber that
// will unsubscribe keeps a RefPtr to it, and unsubscribes only while it is active
// (a stream deactivates its subscriptions when it is destroyed, so an active
// subscription always has a live stream).
class Subscription : public engine::Ref
{
public:
    using Handler = std::function<void(engine::Ref* event)>;

    static Subscription* create(void* target, Handler handler);
    bool init(void* target, Handler handler);

    void* getTarget() const { return mTarget; }
    // False once unsubscribed; an inactive subscription is never called again.
    bool isActive() const { return mActive; }
    void deactivate() { mActive = false; }

    void deliver(engine::Ref* event) const
    {
        if (mActive && mHandler) mHandler(event);
    }

protected:
    Subscription() = default;

private:
    void* mTarget = nullptr;
    Handler mHandler;
    bool mActive = true;
};
