/*
 * Implements the actions that run over time: tweens that write one property of a node, and
 * containers that drive other actions. A create function passes its arguments to init, which
 * stores the end state and the duration; startWithTarget then reads the start state from the node,
 * and update(t) writes the value for that moment. Sequence, Spawn and Repeat turn t back into
 * seconds and start, update and stop their children themselves. RepeatForever overrides step
 * instead and restarts its child whenever it is done. The start state is read again on every
 * start, so one action object can be run repeatedly.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// t == 1 lands exactly on the end value; eased curves may pass other values above 1.
uint8_t lerpByte(uint8_t from, uint8_t to, float t)
{
    if (t == 1) return to;
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // An overshooting curve can leave the byte range: from 0 to 255 at t = 1.1 rounds to 281,
    // which would wrap to 25 without the clamp.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The end value is returned as it is at t = 1, because from + (to - from) can miss it by a
// rounding error.
float lerp(float from, float to, float t)
{
    return t == 1 ? to : from + (to - from) * t;
}
} // namespace

// --- MoveTo ---

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    mEnd = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a move inside a sequence sets off from where the
    // earlier steps left the node.
    mStart = target->getPosition();
}

void MoveTo::update(float t)
{
    if (!mTarget) return;
    mTarget->setPosition(t == 1 ? mEnd : mStart + (mEnd - mStart) * t);
}

// --- MoveBy ---

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    mDelta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update finds no outside movement to add.
    mStart = mPrevious = target->getPosition();
}

void MoveBy::update(float t)
{
    if (!mTarget) return;
    // Keep whatever moved the node since our last update.
    const Vec2 current = mTarget->getPosition();
    // Example in one axis: start 100, delta 30, and the last update at t = 0.5 wrote 115. If
    // something else then moves the node to 120, the start shifts to 105, and t = 0.6 gives 105 +
    // 18 = 123. This is also what lets two MoveBy actions on one node add up.
    mStart += current - mPrevious;
    const Vec2 next = mStart + mDelta * t;
    mTarget->setPosition(next);
    mPrevious = next;
}

// Returns a new autoreleased action with the same duration. It carries over no start position and
// reads its own when it starts.
MoveBy* MoveBy::reverse() const
{
    return MoveBy::create(mDuration, -mDelta);
}

// --- fades ---

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity)
{
    mTo = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mFrom = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (mTarget) mTarget->setOpacity(lerpByte(mFrom, mTo, t));
}

FadeIn* FadeIn::create(float duration)
{
    return createAutoreleased<FadeIn>(duration);
}

bool FadeIn::init(float duration)
{
    return FadeTo::init(duration, 255);
}

// Fades from 0 whatever the node's opacity is. The base call has to come first, since it sets
// mFrom to the current opacity.
void FadeIn::startWithTarget(Node* target)
{
    FadeTo::startWithTarget(target);
    mFrom = 0;
}

FadeOut* FadeOut::create(float duration)
{
    return createAutoreleased<FadeOut>(duration);
}

bool FadeOut::init(float duration)
{
    return FadeTo::init(duration, 0);
}

// Fades from 255, so a half-transparent node jumps to opaque on the first update.
void FadeOut::startWithTarget(Node* target)
{
    FadeTo::startWithTarget(target);
    mFrom = 255;
}

// --- scale ---

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    mEndX = scaleX;
    mEndY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (mTarget) mTarget->setScale(lerp(mStartX, mEndX, t), lerp(mStartY, mEndY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return createAutoreleased<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY)
{
    mFactorX = scaleX;
    mFactorY = scaleY;
    // The end scales set here are only placeholders, as startWithTarget works out the real ones
    // from the factors.
    return ScaleTo::init(duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    mEndX = mStartX * mFactorX;
    mEndY = mStartY * mFactorY;
}

// --- rotation ---

RotateBy* RotateBy::create(float duration, float deltaDegrees)
{
    return createAutoreleased<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees)
{
    mDelta = deltaDegrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Taken afresh on each start, so a repeated turn carries on from the angle the last run
    // reached.
    mStart = target->getRotation();
}

void RotateBy::update(float t)
{
    if (mTarget) mTarget->setRotation(t == 1 ? mStart + mDelta : mStart + mDelta * t);
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    mEnd = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
    // Picks the shorter way round. From 350 to 10 the remainder is -340, which becomes +20; from
    // 10 to 350 it is 340, which becomes -20. A difference of exactly 180 or -180 keeps its sign.
    float diff = std::fmod(mEnd - mStart, 360.f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    mDiff = diff;
}

void RotateTo::update(float t)
{
    // The last update writes the requested angle itself: a turn from 350 to 10 climbs towards 370
    // and then ends on 10.
    if (mTarget) mTarget->setRotation(t == 1 ? mEnd : mStart + mDiff * t);
}

// --- tint ---

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b)
{
    return createAutoreleased<TintTo>(duration, Color3B{r, g, b});
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color)
{
    mTo = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mFrom = target->getColor();
}

void TintTo::update(float t)
{
    if (!mTarget) return;
    mTarget->setColor(
        {lerpByte(mFrom.r, mTo.r, t), lerpByte(mFrom.g, mTo.g, t), lerpByte(mFrom.b, mTo.b, t)});
}

// --- delay ---

DelayTime* DelayTime::create(float duration)
{
    return createAutoreleased<DelayTime>(duration);
}

// --- sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createAutoreleased<Sequence>(actions.begin(), actions.size());
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Sequence>(actions.data(), actions.size());
}

// Records when each child begins. Durations 1, 0.5 and 2 give starts 0, 1 and 1.5 and a total of
// 3.5. The starts are fixed here, so children need their final durations before they are passed
// in.
bool Sequence::init(FiniteTimeAction* const* actions, size_t count)
{
    mActions.reserve(count);
    mStarts.reserve(count);
    float total = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Null entries are skipped in both vectors, which keeps mStarts[i] matched to mActions[i].
        if (!actions[i]) continue;
        mActions.emplace_back(actions[i]);
        mStarts.push_back(total);
        total += actions[i]->getDuration();
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mNext = 0;
    mNextStarted = false;
}

void Sequence::stop()
{
    // Only the child at mNext can be running, as update stops each earlier one when it finishes.
    if (mNextStarted && mNext < mActions.size()) mActions[mNext]->stop();
    mNextStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    Node* target = mTarget;
    if (!target) return;
    const float now = t * mDuration;
    while (mNext < mActions.size())
    {
        FiniteTimeAction* action = mActions[mNext].get();
        const float start = mStarts[mNext];
        const float end = start + action->getDuration();
        // At t = 1 the start time is ignored, so rounding cannot leave a last child, such as an
        // instant one, unplayed.
        if (t < 1 && now < start) break;
        if (!mNextStarted)
        {
            action->startWithTarget(target);
            mNextStarted = true;
        }
        // With durations 1, 0 and 2 and a jump to 1.2 seconds, the first child finishes, the
        // instant one starts and finishes, and the third starts and gets 0.2 / 2 = 0.1, all in one
        // call.
        if (t >= 1 || now >= end)
        {
            // Finish it (a long frame may jump past several) and move on.
            action->update(1);
            action->stop();
            mNextStarted = false;
            ++mNext;
            continue;
        }
        // Reached only while start <= now < end, so the duration is above zero here.
        action->update((now - start) / action->getDuration());
        break;
    }
}

// --- spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createAutoreleased<Spawn>(actions.begin(), actions.size());
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Spawn>(actions.data(), actions.size());
}

// Lasts as long as its longest child. Null entries are dropped, and mFinished holds one flag for
// each child kept.
bool Spawn::init(FiniteTimeAction* const* actions, size_t count)
{
    mActions.reserve(count);
    float longest = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (!actions[i]) continue;
        mActions.emplace_back(actions[i]);
        longest = std::max(longest, actions[i]->getDuration());
    }
    mFinished.assign(mActions.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Every child starts before any is updated, so each reads the node's state before its siblings
    // change it.
    for (size_t i = 0; i < mActions.size(); ++i)
    {
        mFinished[i] = false;
        mActions[i]->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (size_t i = 0; i < mActions.size(); ++i)
    {
        if (!mFinished[i]) mActions[i]->stop();
        // The flag keeps a child from being stopped twice or updated after its stop.
        mFinished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    if (!mTarget) return;
    const float now = t * mDuration;
    for (size_t i = 0; i < mActions.size(); ++i)
    {
        if (mFinished[i]) continue;
        FiniteTimeAction* action = mActions[i].get();
        const float d = action->getDuration();
        // In a 2-second spawn at t = 0.5, a child of 0.5 seconds is capped at 1 and finishes,
        // while one of 2 seconds gets 0.5. A child without length completes on the first update,
        // which also avoids dividing by zero.
        const float local = t >= 1 || d <= 0 ? 1.f : std::min(1.f, now / d);
        action->update(local);
        if (local >= 1)
        {
            action->stop();
            mFinished[i] = true;
        }
    }
}

// --- repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action) return false;
    mInner = action;
    mTimes = times;
    // With zero times the duration is 0 and update never starts the inner action.
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mCompleted = 0;
    mInnerRunning = false;
}

void Repeat::stop()
{
    if (mInnerRunning) mInner->stop();
    mInnerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    Node* target = mTarget;
    if (!target) return;
    const float d = mInner->getDuration();
    // Example: four runs of 0.5 seconds at t = 0.6 put now at 1.2, so two runs are complete and
    // the third is updated with 0.2 / 0.5 = 0.4.
    const float now = t * mDuration;
    // Finish every run the time has passed (each one exactly, in order).
    while (mCompleted < mTimes && (t >= 1 || d <= 0 || now >= static_cast<float>(mCompleted + 1) * d))
    {
        // A run that a long frame skipped over has not been started yet. Starting it here lets it
        // read the state the run before it left behind.
        if (!mInnerRunning) mInner->startWithTarget(target);
        mInner->update(1);
        mInner->stop();
        mInnerRunning = false;
        ++mCompleted;
    }
    // Without this return the inner action would be started once more after its last run.
    if (mCompleted >= mTimes) return;
    if (!mInnerRunning)
    {
        mInner->startWithTarget(target);
        mInnerRunning = true;
    }
    // An inner action without length has completed all its runs in the loop above, so d is above
    // zero here.
    mInner->update(std::clamp((now - static_cast<float>(mCompleted) * d) / d, 0.f, 1.f));
}

// --- repeat forever ---

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action)
{
    if (!action) return false;
    mInner = action;
    return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The inner action has to be running before the first step, which advances it without
    // checking.
    mInner->startWithTarget(target);
}

void RepeatForever::stop()
{
    mInner->stop();
    ActionInterval::stop();
}

// Does not call the base step, so this action's own elapsed time stays at 0 and the inner action
// keeps the time.
void RepeatForever::step(float dt)
{
    Node* target = mTarget;
    if (!target) return;
    mInner->step(dt);
    if (!mInner->isDone()) return;
    const float d = mInner->getDuration();
    // Must be read before the restart sets the elapsed time back to 0. With a run of 1 second and
    // 2.3 elapsed, 0.3 is carried over; the whole run missed in between is dropped, not played.
    const float over = d > 0 ? std::fmod(std::max(0.f, mInner->getElapsed() - d), d) : 0.f;
    mInner->stop();
    mInner->startWithTarget(target);
    if (d <= 0) return; // a zero-length run happens once a frame
    // The next run starts now with the time left over (at most one restart a frame).
    mInner->step(0);
    // The zero step above used up the first tick, which ignores its delta. Without it this
    // leftover would be lost and the loop would fall behind a little on every run.
    mInner->step(over);
}

} // namespace engine
