#include "engine/scene/MenuItem.h"

namespace engine
{

MenuItem* MenuItem::create()
{
    return create(Callback{});
}

MenuItem* MenuItem::create(Callback callback)
{
    auto* item = new MenuItem();
    item->initWithCallback(std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItem::init()
{
    return initWithCallback({});
}

bool MenuItem::initWithCallback(Callback callback)
{
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    mCallback = std::move(callback);
    mEnabled = true;
    mSelected = false;
    return true;
}

void MenuItem::setEnabled(bool enabled)
{
    mEnabled = enabled;
}

void MenuItem::selected()
{
    mSelected = true;
}

void MenuItem::unselected()
{
    mSelected = false;
}

void MenuItem::activate()
{
    if (!mEnabled || !mCallback) return;
    // The callback may remove this item (or its whole scene) from the tree.
    RefPtr<MenuItem> keepAlive(this);
    Callback callback = mCallback; // and may replace the callback while it runs
    callback(this);
}

Rect MenuItem::getTouchRect()
{
    return Rect(Vec2::ZERO, mContentSize);
}

} // namespace engine
