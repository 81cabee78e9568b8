#include "engine/actions/Action.h"

#include <algorithm>

namespace engine
{

void Action::startWithTarget(Node* target)
{
    mOriginalTarget = mTarget = target;
}

void Action::stop()
{
    mTarget = nullptr;
}

void Action::update(float) {}

bool Action::isDone() const
{
    return true;
}

bool ActionInterval::initWithDuration(float duration)
{
    mDuration = std::max(0.f, duration);
    mElapsed = 0;
    mFirstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0;
    mFirstTick = true;
}

// The first step only applies the start state: an action started part-way through a
// frame does not jump by that frame's whole delta.
void ActionInterval::step(float dt)
{
    if (mFirstTick)
        mFirstTick = false;
    else
        mElapsed += dt;
    const float t = mDuration > 0 ? std::clamp(mElapsed / mDuration, 0.f, 1.f) : 1.f;
    update(t);
}

bool ActionInterval::isDone() const
{
    return !mFirstTick && mElapsed >= mDuration;
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    mDone = false;
}

void ActionInstant::step(float)
{
    // Done before the work, so an action that stops or restarts itself from inside
    // update() (a CallFunc) sees a consistent state.
    mDone = true;
    update(1);
}

} // namespace engine
