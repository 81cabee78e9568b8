/*
 * Wraps a text node as a menu item and keeps the item's size in step with it. The text can change
 * without the item being told, so the size is checked again before each visit and each hit test.
 * Pressing zooms the item from a saved resting scale, which returns on release, activation or
 * disabling.
 */
#include "engine/scene/MenuItemLabel.h"

#include "engine/scene/Label.h"

namespace engine
{

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback)
{
    auto* item = new MenuItemLabel();
    item->initWithLabel(label, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback)
{
    initWithCallback(std::move(callback));
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label)
{
    if (label == mLabel.get()) return;
    if (mLabel) removeChild(mLabel.get(), true);
    mLabel = label;
    if (label)
    {
        if (label->getParent()) label->removeFromParentAndCleanup(false);
        addChild(label);
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label->setPosition(Vec2::ZERO);
        // The colour is saved before the grey goes on, so that enabling the item can bring it
        // back.
        mEnabledColor = label->getColor();
        if (!mEnabled) label->setColor(mDisabledColor);
    }
    followLabelSize();
}

void MenuItemLabel::setString(const std::string& text)
{
    if (auto* label = dynamic_cast<Label*>(mLabel.get())) label->setString(text);
    followLabelSize();
}

void MenuItemLabel::followLabelSize()
{
    Size size = mLabel ? mLabel->getContentSize() : Size::ZERO;
    if (size != mContentSize) setContentSize(size);
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // Disabling twice must stop here: a second pass would save the grey as the enabled colour, and
    // the text would stay grey for good.
    if (enabled == mEnabled) return;
    if (mLabel)
    {
        if (enabled)
            mLabel->setColor(mEnabledColor);
        else
        {
            mEnabledColor = mLabel->getColor();
            mLabel->setColor(mDisabledColor);
        }
    }
    if (!enabled) restoreScale();
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::selected()
{
    if (!mEnabled) return;
    MenuItem::selected();
    // The resting scale is saved only on the first of several calls. Otherwise a second call at
    // rest scale 1 would save 1.2 and zoom to 1.44.
    if (!mZoomed)
    {
        mRestScaleX = mScaleX;
        mRestScaleY = mScaleY;
        mZoomed = true;
    }
    setScale(mRestScaleX * SELECTED_ZOOM, mRestScaleY * SELECTED_ZOOM);
}

void MenuItemLabel::unselected()
{
    MenuItem::unselected();
    restoreScale();
}

void MenuItemLabel::activate()
{
    // The scale is restored first, so the callback sees the item at rest even when activate() is
    // called without unselected().
    restoreScale();
    MenuItem::activate();
}

void MenuItemLabel::restoreScale()
{
    if (!mZoomed) return;
    mZoomed = false;
    setScale(mRestScaleX, mRestScaleY);
}

Rect MenuItemLabel::getTouchRect()
{
    followLabelSize();
    return MenuItem::getTouchRect();
}

void MenuItemLabel::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    // The label's text may have changed since the last frame.
    followLabelSize();
    MenuItem::visit(renderer, parentTransform);
}

} // namespace engine
