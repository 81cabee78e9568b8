/*
 * Supplies what the widgets share: opacity and colour passed down to children, hit testing, name
 * search and touch callbacks. A touch handler that overrides onTouch() can call this one to notify
 * the listener.
 */
#include "engine/widgets/Widget.h"

#include "engine/widgets/Layout.h"

namespace engine
{

Widget* Widget::create()
{
    return createAutoreleased<Widget>();
}

bool Widget::init()
{
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    Vec2 local = convertToNodeSpace(worldPoint);
    if (!Rect(Vec2::ZERO, getContentSize()).containsPoint(local)) return false;
    // Parts cut off by a clipping layout are not drawn, so a point there must not hit. The walk
    // goes up to the root because clips nest.
    for (const Node* p = getParent(); p; p = p->getParent())
    {
        auto* layout = dynamic_cast<const Layout*>(p);
        if (layout && layout->isClippingEnabled())
        {
            Vec2 inParent = layout->convertToNodeSpace(worldPoint);
            if (!Rect(Vec2::ZERO, layout->getContentSize()).containsPoint(inParent)) return false;
        }
    }
    return true;
}

Node* Widget::seekByName(const Node* root, const std::string& name)
{
    if (!root) return nullptr;
    for (Node* child : root->getChildren())
    {
        if (child->getName() == name) return child;
        // A child's subtree is searched before its next sibling, so with duplicate names the first
        // in that order wins. The root's own name is not compared.
        if (Node* found = seekByName(child, name)) return found;
    }
    return nullptr;
}

Node* Widget::seekByName(const std::string& name) const
{
    return seekByName(this, name);
}

void Widget::onTouch(TouchEventType type, Touch*)
{
    if (mTouchCallback)
    {
        // The callback may release this widget or replace its listener, so the widget and a copy
        // of the function are kept until it returns.
        RefPtr<Widget> keep(this);
        auto callback = mTouchCallback;
        callback(this, type);
    }
}

} // namespace engine
