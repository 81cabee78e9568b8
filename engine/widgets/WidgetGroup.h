#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine
{

class Touch;
class TouchListenerOneByOne;
class Widget;

// The root of a widget tree: takes touches at its priority (one at a time,
// swallowing those that land on a touch-enabled widget) and routes them to the
// topmost visible, touch-enabled widget under the finger.
class WidgetGroup : public Node
{
public:
    static WidgetGroup* create();
    bool init() override;

    void setTouchPriority(int priority);
    int getTouchPriority() const { return mPriority; }
    void setTouchEnabled(bool enabled) { mEnabled = enabled; }
    bool isTouchEnabled() const { return mEnabled; }
    // The widget that would receive a touch at this world point, or null.
    Widget* widgetAt(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;

private:
    bool began(Touch* touch);
    void moved(Touch* touch);
    void ended(Touch* touch, bool cancelled);

    RefPtr<TouchListenerOneByOne> mListener;
    int mPriority = 0;
    bool mEnabled = true;
    RefPtr<Widget> mTarget;   // receives the touch
    RefPtr<Widget> mScroller; // page view ancestor that may take the touch over
    bool mIntercepted = false;
    int mTouchId = -1;
};

} // namespace engine
