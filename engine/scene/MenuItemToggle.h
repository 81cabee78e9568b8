#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

#include <initializer_list>
#include <vector>

namespace engine
{

// Cycles through sub-items (one shown at a time) each time it is activated, then
// calls its callback; getSelectedIndex() tells the state the tap led to.
class MenuItemToggle : public MenuItem
{
public:
    static MenuItemToggle* createWithCallback(Callback callback, std::initializer_list<MenuItem*> items);
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return mSubItems; }
    unsigned getSelectedIndex() const { return mSelectedIndex; }
    // Out-of-range indices are ignored.
    void setSelectedIndex(unsigned index);
    MenuItem* getSelectedItem() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void activate() override;

protected:
    MenuItemToggle() = default;

    std::vector<RefPtr<MenuItem>> mSubItems;
    unsigned mSelectedIndex = 0;
    MenuItem* mShown = nullptr; // the sub-item currently a child
};

} // namespace engine
