/*
 * Routes one touch at a time from the dispatcher to a widget in this node's subtree. began picks
 * the target and remembers its nearest drag-taking ancestor, moved may hand the touch over to that
 * ancestor, and ended sends the last event. mTarget doubles as the busy flag: while it is set, new
 * touches are refused, and moves or ends with another id are ignored.
 */
#include "engine/widgets/WidgetGroup.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Widget.h"

#include <cmath>

namespace engine
{

namespace
{
// Compared with horizontal travel only, and strictly: a drag of exactly 15 stays with the first
// widget.
constexpr float kDragThreshold = 15.0f;

bool visibleInTree(const Node* node, const Node* root)
{
    for (const Node* n = node; n && n != root; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Walks the subtree in reverse draw order, which relies on getChildren being sorted that way. A
// parent's bounds are not tested before its children, so a child sticking out of its parent can
// still be hit.
Widget* topmostAt(const Node* node, const Vec2& world)
{
    if (!node->isVisible()) return nullptr;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if ((*it)->getLocalZOrder() < 0) continue; // drawn under the node itself; checked below
        if (Widget* w = topmostAt(*it, world)) return w;
    }
    auto* widget = dynamic_cast<const Widget*>(node);
    if (widget && widget->isTouchEnabled() && widget->hitTest(world)) return const_cast<Widget*>(widget);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if ((*it)->getLocalZOrder() >= 0) continue;
        if (Widget* w = topmostAt(*it, world)) return w;
    }
    return nullptr;
}

} // namespace

WidgetGroup* WidgetGroup::create()
{
    return createAutoreleased<WidgetGroup>();
}

bool WidgetGroup::init()
{
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    mListener = TouchListenerOneByOne::create();
    mListener->swallow = true;
    // The callbacks capture a bare this and retain nothing, so they must not run once the group is
    // gone; onExit unregisters them.
    mListener->onTouchBegan = [this](Touch* t) { return began(t); };
    mListener->onTouchMoved = [this](Touch* t) { moved(t); };
    mListener->onTouchEnded = [this](Touch* t) { ended(t, false); };
    mListener->onTouchCancelled = [this](Touch* t) { ended(t, true); };
    return true;
}

void WidgetGroup::setTouchPriority(int priority)
{
    mPriority = priority;
    auto& dispatcher = Director::get().getTouchDispatcher();
    // Off the scene the listener is not registered, and the stored priority is applied by the next
    // onEnter.
    if (dispatcher.hasListener(mListener.get())) dispatcher.setPriority(mListener.get(), priority);
}

void WidgetGroup::onEnter()
{
    Node::onEnter();
    Director::get().getTouchDispatcher().addListener(mListener.get(), mPriority, this);
}

void WidgetGroup::onExit()
{
    Director::get().getTouchDispatcher().removeListener(mListener.get());
    // Frees the slot; a target left over from an unfinished touch would make began refuse touches
    // after the group enters again.
    mTarget = nullptr;
    mScroller = nullptr;
    Node::onExit();
}

Widget* WidgetGroup::widgetAt(const Vec2& worldPoint) const
{
    return topmostAt(this, worldPoint);
}

bool WidgetGroup::began(Touch* touch)
{
    // mEnabled is tested only here, so disabling the group does not stop a touch already in
    // progress.
    if (!mEnabled || mTarget) return false;
    Widget* target = widgetAt(touch->getLocation());
    if (!target) return false;
    mTarget = target;
    mTouchId = touch->getId();
    mIntercepted = false;
    mScroller = nullptr;
    // Starts at the parent, so a widget never becomes its own scroller, and stops at the nearest
    // match.
    for (Node* n = target->getParent(); n && n != this; n = n->getParent())
    {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->interceptsDrag() && visibleInTree(w, this))
        {
            mScroller = w;
            break;
        }
    }
    target->onTouch(Widget::TouchEventType::BEGAN, touch);
    return true;
}

void WidgetGroup::moved(Touch* touch)
{
    if (!mTarget || touch->getId() != mTouchId) return;
    // Started at x 100, a touch at 114 stays with the target. At 116 the target gets CANCELED,
    // then the scroller gets BEGAN and MOVED within this same call. mIntercepted keeps this from
    // happening twice.
    if (!mIntercepted && mScroller &&
        std::fabs(touch->getLocation().x - touch->getStartLocation().x) > kDragThreshold)
    {
        mTarget->onTouch(Widget::TouchEventType::CANCELED, touch);
        mTarget = mScroller;
        mIntercepted = true;
        mTarget->onTouch(Widget::TouchEventType::BEGAN, touch);
    }
    if (mTarget) mTarget->onTouch(Widget::TouchEventType::MOVED, touch);
}

void WidgetGroup::ended(Touch* touch, bool cancelled)
{
    if (!mTarget || touch->getId() != mTouchId) return;
    // The local reference keeps the widget alive through its handler, and the members are cleared
    // first so the handler finds the group ready for a new touch.
    RefPtr<Widget> target = mTarget;
    mTarget = nullptr;
    mScroller = nullptr;
    // A drag that was taken over ends normally wherever the finger lifts; otherwise lifting
    // outside the widget counts as a cancel.
    bool inside = !cancelled && (mIntercepted || target->hitTest(touch->getLocation()));
    target->onTouch(inside ? Widget::TouchEventType::ENDED : Widget::TouchEventType::CANCELED, touch);
}

} // namespace engine
