#pragma once

#include "game/ui/OnScreenLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Widget.h"

#include <string>
#include <vector>

namespace engine
{
class ImageView;
class Layout;
class PageView;
class Text;
class WidgetGroup;
} // namespace engine

class GameManager;

class Equipment;

// The bag: the owned costume pieces as pages of a 4 x 3 grid. A tap puts a piece on
// or takes it off at once (the hero's look changes, the game is saved) and shows
// its name, level, description and bonuses. The panel slides in from the left edge;
// the HUD slides it and builds a new one when the store changes.
class InventoryLayer : public engine::Layer, public OnScreenLayer
{
public:
    static constexpr int kTouchPriority = -138;
    static constexpr int kCollectionTotal = 72; // pieces a player can collect
    static constexpr float kCellSize = 192;
    static constexpr float kSlideTime = 0.25f;

    static InventoryLayer* create(GameManager& game);
    bool init(GameManager& game);
    ~InventoryLayer() override;

    void slideIn();
    void slideOut();
    bool isShowing() const { return showing; }
    bool isSliding() const { return sliding; }
    void toggleSlideState();

    engine::ImageView* createItemIcon(Equipment* item);
    static std::string formatItemStatString(int value);
    // The costume picture of a piece: its set followed by the piece name ("dino_head.png").
    static std::string costumeFrameName(const Equipment* item);
    void onItemIconTouched(engine::Ref* widget, engine::Widget::TouchEventType event);
    void onEquipButtonTouched(engine::Ref* widget, engine::Widget::TouchEventType event);

    void update(float dt) override;
    void onExit() override;
    bool isOnScreen() const override { return showing || sliding; }
    void describeState(engine::ValueMap& ui) const override;

    int getPageCount() const { return pageCount; }
    Equipment* getSelectedItem() const { return selectedItem.get(); }
    const std::vector<engine::RefPtr<engine::ImageView>>& getIcons() const { return icons; }
    engine::WidgetGroup* getGroup() const { return mGroup.get(); }
    engine::PageView* getPageView() const { return mPageView.get(); }
    engine::Layout* getDetails() const { return mDetails.get(); }
    engine::Layout* getPageDots() const { return mDots.get(); }
    engine::Text* getCounterLabel() const { return mCounterLabel.get(); }
    // How far a slide moves the panel.
    float getSlideDistance() const { return mSlideDistance; }

protected:
    InventoryLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    GameManager* mGame = nullptr; // handed in at create
    void buildDetails();
    void buildPages();
    void buildPageDots();
    void buildCounter();
    void refresh();
    void endSlide();

    std::vector<engine::RefPtr<Equipment>> store;
    int rows = 3;
    int columns = 4;
    int pageCount = 1;
    engine::RefPtr<Equipment> selectedItem;
    bool needsRefresh = true;
    bool showing = false;
    bool sliding = false;
    std::vector<engine::RefPtr<engine::ImageView>> icons;
    float dotSpacing = 10;

    engine::RefPtr<engine::WidgetGroup> mGroup;
    engine::RefPtr<engine::ImageView> mPanel;
    engine::RefPtr<engine::Layout> mDetails;
    engine::RefPtr<engine::PageView> mPageView;
    engine::RefPtr<engine::Layout> mDots;
    engine::RefPtr<engine::ImageView> mPageOn;
    engine::RefPtr<engine::ImageView> mCounter;
    engine::RefPtr<engine::Text> mCounterLabel;
    float mSlideDistance = 0;
};
