/*
 * Shows one menu item out of a list and moves on to the next when activated. The list holds a
 * reference to each item, but just the chosen one is attached as a child. Creation, addSubItem and
 * activate all go through setSelectedIndex, which swaps the child and takes over its size.
 */
#include "engine/scene/MenuItemToggle.h"

namespace engine
{

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, std::initializer_list<MenuItem*> items)
{
    return createWithCallback(std::move(callback), std::vector<MenuItem*>(items));
}

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items)
{
    auto* toggle = new MenuItemToggle();
    toggle->initWithItems(std::move(callback), items);
    toggle->autorelease();
    return toggle;
}

bool MenuItemToggle::initWithItems(Callback callback, const std::vector<MenuItem*>& items)
{
    initWithCallback(std::move(callback));
    mSubItems.reserve(items.size());
    for (MenuItem* item : items)
        if (item) mSubItems.emplace_back(item);
    // With an empty list the next call returns early and this out-of-range value stays until
    // addSubItem brings a first item.
    mSelectedIndex = ~0u;
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (!item) return;
    mSubItems.emplace_back(item);
    if (!mShown) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return mSelectedIndex < mSubItems.size() ? mSubItems[mSelectedIndex].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index)
{
    if (index >= mSubItems.size() || (index == mSelectedIndex && mShown)) return;
    mSelectedIndex = index;
    // No cleanup, so the hidden item keeps its actions and timers for its next turn.
    if (mShown) removeChild(mShown, false);
    mShown = mSubItems[index].get();
    // addChild refuses a child that still has a parent.
    if (mShown->getParent()) mShown->removeFromParentAndCleanup(false);
    addChild(mShown);
    const Size& size = mShown->getContentSize();
    setContentSize(size);
    mShown->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    for (auto& item : mSubItems)
        item->setEnabled(enabled);
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::activate()
{
    if (!mEnabled) return;
    // Wraps around: with three items, index 2 goes to (2 + 1) % 3 = 0. Switching first lets the
    // callback read the new index.
    if (!mSubItems.empty()) setSelectedIndex((mSelectedIndex + 1) % static_cast<unsigned>(mSubItems.size()));
    MenuItem::activate();
}

} // namespace engine
