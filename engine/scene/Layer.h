#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine
{

// A full-screen container that can take touches. It cascades opacity and colour to
// its children. While running and touch-enabled it has one listener with the
// director's touch dispatcher (owned by the layer): one-by-one mode calls
// onTouchBegan/Moved/Ended/Cancelled (a touch is claimed when onTouchBegan returns
// true, and swallowed when the layer swallows); all-at-once mode calls
// onTouchesBegan/... with every touch of the phase.
class Layer : public Node
{
public:
    static Layer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    void setTouchMode(Touch::DispatchMode mode); // default: all at once
    Touch::DispatchMode getTouchMode() const { return mTouchMode; }
    void setTouchPriority(int priority); // default 0; lower is served first
    int getTouchPriority() const { return mTouchPriority; }
    void setSwallowsTouches(bool swallows); // one-by-one mode; default true
    bool isSwallowsTouches() const { return mSwallowsTouches; }

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches);

protected:
    Layer() = default;

private:
    void registerTouchListener();
    void unregisterTouchListener();

    bool mTouchEnabled = false;
    Touch::DispatchMode mTouchMode = Touch::DispatchMode::ALL_AT_ONCE;
    int mTouchPriority = 0;
    bool mSwallowsTouches = true;
    RefPtr<Ref> mTouchListener; // registered while running and enabled
};

} // namespace engine
