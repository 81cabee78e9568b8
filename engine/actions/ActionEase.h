#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine
{

// Wraps a timed action and reshapes its time: the inner action sees ease(t).
// ease(0) = 0 and ease(1) = 1 exactly, so end states stay exact; the back and
// elastic curves overshoot in between.
class ActionEase : public ActionInterval
{
public:
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return mInner.get(); }
    virtual float ease(float t) const = 0;

protected:
    RefPtr<ActionInterval> mInner;
};

// t^rate: slow start for rate > 1.
class EaseIn : public ActionEase
{
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float ease(float t) const override;

protected:
    float mRate = 1;
};

// t^(1/rate): slow end for rate > 1.
class EaseOut : public EaseIn
{
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

// The first half eases in, the second half eases out, both with `rate`.
class EaseInOut : public EaseIn
{
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

class EaseSineIn : public ActionEase
{
public:
    static EaseSineIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase
{
public:
    static EaseSineOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase
{
public:
    static EaseSineInOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
};

// Overshoots the end by about 10 % and settles back.
class EaseBackOut : public ActionEase
{
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
};

// Springs past the end and rings down; `period` is the length of one swing in t.
class EaseElasticOut : public ActionEase
{
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    float ease(float t) const override;

protected:
    float mPeriod = 0.3f;
};

// Lands and bounces three times, each lower.
class EaseBounceOut : public ActionEase
{
public:
    static EaseBounceOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
};

} // namespace engine
