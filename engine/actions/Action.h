#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine
{

class Node;

// Base of every timed action. The action manager calls startWithTarget once,
// then step(dt) each frame until isDone(); stop() ends it early.
class Action : public Ref
{
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // t in [0, 1] for finite actions.
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return mTarget; }
    Node* getOriginalTarget() const { return mOriginalTarget; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

protected:
    Action() = default;
    Node* mTarget = nullptr;
    Node* mOriginalTarget = nullptr;
    int mTag = INVALID_TAG;
};

// An action with a duration.
class FiniteTimeAction : public Action
{
public:
    float getDuration() const { return mDuration; }
    void setDuration(float d) { mDuration = d; }

protected:
    float mDuration = 0;
};

// Interval actions advance `elapsed` and call update(elapsed / duration).
class ActionInterval : public FiniteTimeAction
{
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return mElapsed; }

protected:
    float mElapsed = 0;
    bool mFirstTick = true;
};

// Instant actions do their work in update(1) on the first step.
class ActionInstant : public FiniteTimeAction
{
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return mDone; }

protected:
    bool mDone = false;
};

} // namespace engine
