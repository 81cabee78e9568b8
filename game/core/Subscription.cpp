/*
 * Creates subscriptions that start active and autoreleased, so whoever needs one beyond the
 * current autorelease pool must retain it.
 */
#include "game/core/Subscription.h"

Subscription* Subscription::create(void* target, Handler handler)
{
    auto* subscription = new Subscription();
    subscription->init(target, std::move(handler));
    subscription->autorelease();
    return subscription;
}

bool Subscription::init(void* target, Handler handler)
{
    mTarget = target;
    mHandler = std::move(handler);
    return true;
}
