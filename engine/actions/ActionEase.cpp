/*
 * Wraps an interval action and bends its progress over time. The wrapper keeps the clock: the
 * inherited step turns elapsed time into t, update sends t through the curve's ease, and the
 * result goes straight to the inner action's update. The inner step is not called here, so the
 * inner elapsed time stays put. initWithAction has to succeed before a start or stop, since both
 * go through mInner.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine
{

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
}

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action) return false;
    // The duration is copied once, so a later change to the inner action's duration does not reach
    // the wrapper.
    mInner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop()
{
    mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    // Pin the ends so an inexact curve never spoils the end state.
    mInner->update(t <= 0 ? 0.f : t >= 1 ? 1.f : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    return createAutoreleased<EaseIn>(action, rate);
}

bool EaseIn::init(ActionInterval* action, float rate)
{
    // A rate of zero or less becomes 1, which leaves progress linear.
    mRate = rate > 0 ? rate : 1;
    return initWithAction(action);
}

float EaseIn::ease(float t) const
{
    return std::pow(t, mRate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    return createAutoreleased<EaseOut>(action, rate);
}

float EaseOut::ease(float t) const
{
    return std::pow(t, 1 / mRate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    return createAutoreleased<EaseInOut>(action, rate);
}

float EaseInOut::ease(float t) const
{
    // Each half gets its own curve, meeting at 0.5. With rate 2, 0.25 gives 0.125 and 0.75 gives
    // 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, mRate);
    return 1 - 0.5f * std::pow(2 - t, mRate);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    return createAutoreleased<EaseSineIn>(action);
}

float EaseSineIn::ease(float t) const
{
    return 1 - std::cos(t * kPi / 2);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    return createAutoreleased<EaseSineOut>(action);
}

float EaseSineOut::ease(float t) const
{
    return std::sin(t * kPi / 2);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action)
{
    return createAutoreleased<EaseSineInOut>(action);
}

float EaseSineInOut::ease(float t) const
{
    return 0.5f * (1 - std::cos(kPi * t));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action)
{
    return createAutoreleased<EaseBackOut>(action);
}

float EaseBackOut::ease(float t) const
{
    constexpr float overshoot = 1.70158f;
    // Overshoots before settling: halfway through, the result is already about 1.09.
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    return createAutoreleased<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period)
{
    mPeriod = period > 0 ? period : 0.3f;
    return initWithAction(action);
}

float EaseElasticOut::ease(float t) const
{
    // A quarter-period shift starts the sine at -1, so the curve begins at 0. At t = 1 a trace of
    // the swing remains, which the pin in update removes.
    const float shift = mPeriod / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - shift) * 2 * kPi / mPeriod) + 1;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action)
{
    return createAutoreleased<EaseBounceOut>(action);
}

float EaseBounceOut::ease(float t) const
{
    // Four parabolas joined end to end: the fall, then three shrinking bounces.
    constexpr float k = 7.5625f;
    // k is 2.75 squared, so the fall reaches exactly 1 at t = 1 / 2.75.
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f)
    {
        // Centres t on the bounce, which dips to 0.75 and is back at 1 on both edges.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

} // namespace engine
