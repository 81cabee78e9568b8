#pragma once

#include "game/ui/OnScreenLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine
{
class Label;
class Menu;
class MenuItemToggle;
class Node;
class Scale9Sprite;
class Sprite;
} // namespace engine

class GameManager;

class FadeLayer;
class InventoryLayer;
class Player;

// The heads-up display: the hero's health and stamina bars, the sweet and gem
// counters, the inventory button with its panel, and the shop overlay. It reads the
// game every frame and shows a value the frame it changes, allocating nothing.
class HUDLayer : public engine::Layer, public OnScreenLayer
{
public:
    // Health is drawn in segments of this many points.
    static constexpr int kSegment = 50;
    static constexpr int kInventoryZ = 10;
    // Menus inside the shop overlay, ahead of its dimming cover (-129) and of every
    // ordinary menu (-128); the shop screen's own menus use kShopTouchPriority or lower.
    static constexpr int kShopCoverPriority = -129;
    static constexpr int kShopBackPriority = -130;
    static constexpr int kShopTouchPriority = -131;

    static HUDLayer* create(GameManager& game);
    bool init(GameManager& game);

    // The gem counter: a plain icon in a run, buttons that open the shop in the hub.
    void initGemIconGame();
    void initGemIconHome();

    InventoryLayer* getInventoryLayer() const { return mInventory.get(); }
    void updateSweetCounter();
    void updateGemCounter();
    void updateHPBar();
    void updateStaminaBar();
    void toggleInventory(engine::Ref* sender);
    void openInventory(engine::Ref* sender);
    void showShopLayer();
    void hideShopLayer(engine::Ref* sender);
    bool isShopShowing() const;

    void update(float dt) override;
    void onExit() override;
    void describeState(engine::ValueMap& ui) const override;

    // What the bars show for a hero of `currHP` out of `maxHP`.
    struct HealthBar
    {
        float topSegment = 1; // share of the bar length the frame spans
        float ratio = 0;      // share of that the fill covers
        int extra = 0;        // full segments below, shown as "+extra" when 1 or more
    };
    static HealthBar computeHealthBar(int currHP, int maxHP);
    static float computeStaminaRatio(float stamina, int maxStamina);

    float getBarLength() const { return mBarLength; }
    // Where the bars reach on screen at their full length (a hero of few points has a
    // shorter frame), so the texts beside them keep clear at any health.
    engine::Rect getBarsRect() const;
    // The right edge on screen of the sweet and gem counters as they read now.
    float getCountersRight() const;
    float getBarHeight() const { return mBarHeight; }
    engine::Label* getSweetLabel() const { return mSweetLabel.get(); }
    engine::Label* getGemLabel() const { return mGemLabel.get(); }
    engine::Label* getExtraHealthLabel() const { return mExtraHealth.get(); }
    engine::Label* getHealthNumber() const { return mHealthNumber.get(); }
    engine::Scale9Sprite* getHealthFill() const { return mHealthFill.get(); }
    engine::Scale9Sprite* getHealthFrame() const { return mHealthFrame.get(); }
    engine::Sprite* getHealthCap() const { return mHealthCap.get(); }
    engine::Scale9Sprite* getStaminaFill() const { return mStaminaFill.get(); }
    engine::Scale9Sprite* getStaminaFrame() const { return mStaminaFrame.get(); }
    engine::MenuItemToggle* getInventoryButton() const { return mInventoryButton.get(); }
    engine::Menu* getGemMenu() const { return mGemMenu.get(); }
    FadeLayer* getShopOverlay() const { return mShopOverlay.get(); }
    engine::Layer* getShopLayer() const { return mShopLayer.get(); }

protected:
    HUDLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    GameManager* mGame = nullptr; // handed in at create
    void buildCounters();
    void buildBars();
    engine::Node* buildBar(const char* fill, engine::RefPtr<engine::Sprite>& cap,
                           engine::RefPtr<engine::Scale9Sprite>& frame,
                           engine::RefPtr<engine::Scale9Sprite>& bar);
    void buildInventory();
    void buildShopOverlay();
    void placeGemLabel();
    void slideInventoryIn();
    void rebuildInventory();
    bool heroIsDown() const;

    float mBarLength = 0;
    float mBarHeight = 44;
    float mBarGap = 15;

    engine::RefPtr<engine::Sprite> mSweetIcon;
    engine::RefPtr<engine::Label> mSweetLabel;
    engine::RefPtr<engine::Node> mGemIcon; // a sprite, or the menu of the hub's buttons
    engine::RefPtr<engine::Menu> mGemMenu;
    engine::RefPtr<engine::Label> mGemLabel;

    engine::RefPtr<engine::Node> mBarGroup;
    engine::RefPtr<engine::Sprite> mHealthCap, mStaminaCap;
    engine::RefPtr<engine::Scale9Sprite> mHealthFrame, mHealthFill, mStaminaFrame, mStaminaFill;
    engine::RefPtr<engine::Label> mExtraHealth;
    engine::RefPtr<engine::Label> mHealthNumber; // on the health bar

    engine::RefPtr<InventoryLayer> mInventory;
    engine::RefPtr<engine::Menu> mInventoryMenu;
    engine::RefPtr<engine::MenuItemToggle> mInventoryButton;
    bool mInventoryOpening = false; // where the panel is, or is sliding to

    engine::RefPtr<FadeLayer> mShopOverlay;
    engine::RefPtr<engine::Layer> mShopLayer;

    // What is on screen, so a label is set only when its value changes.
    long long mShownSweets = -1;
    long long mShownGems = -1;
    int mShownExtra = -1;
    int mShownHP = 0, mShownMaxHP = 0;
    float mShownStamina = 0;
    bool mHealthDrawn = false, mStaminaDrawn = false;
    float mTopSegment = 0, mHealthRatio = 0, mStaminaRatio = 0;
};
