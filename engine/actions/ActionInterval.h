#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

#include <initializer_list>
#include <vector>

namespace engine
{

// Timed actions. Each takes its start state from the target when it starts, so one
// action object runs on one target at a time. At t = 1 every action lands exactly on
// its end state (MoveTo ends on the target point, FadeTo on the opacity, ...).

class MoveTo : public ActionInterval
{
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 mStart, mEnd;
};

// Relative move. It composes with other movement of the target: whatever else moves
// the node during the action is kept, the move is added on top.
class MoveBy : public ActionInterval
{
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The opposite move over the same time (a new action).
    MoveBy* reverse() const;

protected:
    Vec2 mDelta, mStart, mPrevious;
};

// Opacity from the target's current value to `opacity`.
class FadeTo : public ActionInterval
{
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t mFrom = 0, mTo = 0;
};

// From fully transparent to opaque, whatever the opacity was before (so a fade-in on
// a visible node replays the whole fade).
class FadeIn : public FadeTo
{
public:
    static FadeIn* create(float duration);
    bool init(float duration);
    void startWithTarget(Node* target) override;
};

// From opaque to fully transparent, whatever the opacity was before.
class FadeOut : public FadeTo
{
public:
    static FadeOut* create(float duration);
    bool init(float duration);
    void startWithTarget(Node* target) override;
};

class ScaleTo : public ActionInterval
{
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float mStartX = 1, mStartY = 1, mEndX = 1, mEndY = 1;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo
{
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    float mFactorX = 1, mFactorY = 1;
};

// Degrees, clockwise positive.
class RotateBy : public ActionInterval
{
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float mDelta = 0, mStart = 0;
};

// Turns the short way round and ends with the rotation set to exactly `degrees`.
class RotateTo : public ActionInterval
{
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float mEnd = 0, mStart = 0, mDiff = 0;
};

class TintTo : public ActionInterval
{
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B mFrom, mTo;
};

class DelayTime : public ActionInterval
{
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

// Runs its actions one after another. Instant actions run as soon as the sequence
// reaches them, so a sequence of instant actions runs all of them on its first step;
// a long frame that jumps past several actions finishes each of them in order.
// Null entries are skipped.
class Sequence : public ActionInterval
{
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(FiniteTimeAction* const* actions, size_t count);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    std::vector<float> mStarts; // start time of each action
    size_t mNext = 0;           // first action not finished
    bool mNextStarted = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval
{
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(FiniteTimeAction* const* actions, size_t count);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    std::vector<bool> mFinished;
};

// Runs an action `times` times; each run starts from the state the previous one left.
class Repeat : public ActionInterval
{
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    RefPtr<FiniteTimeAction> mInner;
    unsigned mTimes = 1;
    unsigned mCompleted = 0;
    bool mInnerRunning = false;
};

// Restarts its action whenever it finishes, carrying over the time left in the frame.
// Never done: stop it by tag or with stopAllActions.
class RepeatForever : public ActionInterval
{
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

protected:
    RefPtr<ActionInterval> mInner;
};

} // namespace engine
