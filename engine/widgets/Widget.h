#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine
{

class Touch;

// Base of the UI widgets. A widget group (WidgetGroup) routes touches to the
// topmost touch-enabled widget under the finger and reports them as
// BEGAN 0, MOVED 1, ENDED 2 (released inside) and CANCELED 3 (released outside,
// or taken over by a scrolling page view).
class Widget : public Node
{
public:
    enum class TouchEventType
    {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELED = 3
    };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    void setTouchEnabled(bool enabled) { mTouchEnabled = enabled; }
    bool isTouchEnabled() const { return mTouchEnabled; }
    void addTouchEventListener(TouchCallback callback) { mTouchCallback = std::move(callback); }
    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }

    // True when the world point lies in the widget's content box (and inside every
    // clipping ancestor).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Depth-first search by name through the whole subtree.
    Node* seekByName(const std::string& name) const;
    static Node* seekByName(const Node* root, const std::string& name);

    // Called by the widget group.
    virtual void onTouch(TouchEventType type, Touch* touch);
    // A widget that scrolls (page view) may take a touch over from a child.
    virtual bool interceptsDrag() const { return false; }

protected:
    bool mTouchEnabled = false;
    TouchCallback mTouchCallback;
};

} // namespace engine
