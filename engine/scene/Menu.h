#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <initializer_list>
#include <vector>

namespace engine
{

class MenuItem;
class Touch;
class TouchListenerOneByOne;

// A container of menu items that takes touches one by one at its priority (-128
// unless set; dialogs use -129/-130 to come first) and swallows the touches it
// claims. A touch that begins on an enabled, visible item selects it; moving off
// unselects it (and selects the item moved onto); lifting the finger on the
// selected item activates it. Hit testing is done in each item's own space, so
// rotated and scaled items work.
//
// The menu fills the visible area with its origin at the visible centre (it
// ignores its anchor), so items placed at (0, 0) sit in the middle of the screen.
// Opacity cascades to the items. The touch listener is registered only while the
// menu is running.
class Menu : public Node
{
public:
    static constexpr int DEFAULT_TOUCH_PRIORITY = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    // Stacks the items top to bottom (left to right), centred on the origin, with
    // `padding` points between neighbours.
    void alignItemsVertically(float padding = 5);
    void alignItemsVerticallyWithPadding(float padding) { alignItemsVertically(padding); }
    void alignItemsHorizontally(float padding = 5);
    void alignItemsHorizontallyWithPadding(float padding) { alignItemsHorizontally(padding); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return mPriority; }

    // The item under a point in world space (topmost first), if it may be touched.
    MenuItem* getItemAt(const Vec2& worldPoint) const;
    MenuItem* getSelectedItem() const { return mSelectedItem.get(); }

    void onEnter() override;
    void onExit() override;

    // Every menu between its onEnter and onExit, in no particular order: tools find the
    // buttons on screen without walking the whole scene.
    static const std::vector<Menu*>& getRunningMenus();

protected:
    Menu() = default;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void resetTracking();

    RefPtr<TouchListenerOneByOne> mListener;
    RefPtr<MenuItem> mSelectedItem;
    int mTrackedTouch = -1;
    int mPriority = DEFAULT_TOUCH_PRIORITY;
    bool mEnabled = true;
    bool mRegistered = false;
    bool mListedRunning = false;
};

} // namespace engine
