#pragma once

#include "game/core/EventStream.h"
#include "game/ui/OnScreenLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <rapidjson/document.h>

#include <array>
#include <string>
#include <vector>

namespace engine
{
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Sprite;
} // namespace engine

class GameManager;

class CreditsLayer;
class GameEvent;
class HUDLayer;
class PromptLayer;
class Subscription;

// The home hub's interface over its room: the HUD, the publisher's button, the red
// character's level-up panel (stat points for sweets), the options and shop screens
// the other two characters open, the credits page, and the one-button prompts.
class HomeUILayer : public engine::Layer, public OnScreenLayer
{
public:
    static constexpr int kLoginBonus = 1000; // sweets of the publisher's login bonus
    static constexpr int kStatBoxes = 3;
    // The boxes left to right: health, damage, speed (the hero's stat types).
    static constexpr std::array<int, kStatBoxes> kStatTypes{1, 3, 2};

    static HomeUILayer* create(GameManager& game);
    bool init(GameManager& game);
    ~HomeUILayer() override;

    void update(float dt) override;

    void showLevelUpMenu(engine::Ref* object);
    void showOptionsMenu(engine::Ref* object);
    void showShopLayer(engine::Ref* object);
    void hideLevelUpMenu(engine::Ref* object);
    void hideOptionsMenu(engine::Ref* object);
    void hideShopLayer(engine::Ref* object);
    void showCreditsLayer(engine::Ref* object);
    void hideCreditsLayer(engine::Ref* object);
    bool isOverlayed() const;

    // A stat box was pressed (its tag is the box's index).
    void onStatBox(engine::Ref* sender);
    void showLevelUpSplash();
    void hideLevelUpSplash();
    void showMorvantaLoginNotice();
    void onUIEvent(GameEvent* event);

    // A line of the localised array `key` at random, or empty when it has none.
    static std::string PickLine(const std::vector<std::string>& lines);
    // The splash's opacity after one more frame of its rise (never below 0).
    static uint8_t FadeSplashStep(uint8_t opacity);

    // --- what tools, tests and the built-in player read ---
    void describeState(engine::ValueMap& ui) const override;
    bool IsLevelUpShowing() const;
    bool IsOptionsShowing() const;
    bool IsShopShowing() const;
    bool IsCreditsShowing() const;
    engine::Layer* GetLevelUpPanel() const { return levelUpPanel; }
    engine::MenuItem* GetStatBox(int i) const { return statBoxes[i]; }
    engine::MenuItem* GetBackButton(int panel) const { return backButtons[panel]; }
    engine::Label* GetLineLabel() const { return lineLabel; }
    engine::Label* GetLevelLabel(int i) const { return levelLabels[i]; }
    engine::Label* GetCostLabel(int i) const { return costLabels[i]; }
    engine::Label* GetSweetLabel() const { return sweetLabel; }
    engine::Sprite* GetSplashSprite() const { return splashSprite; }
    engine::Layer* GetSplashLayer() const { return splashLayer; }
    float GetSplashTimer() const { return splashTimer; }
    engine::Menu* GetPublisherMenu() const { return publisherMenu; }
    engine::Sprite* GetSweetBadge() const { return sweetBadge; }
    engine::Sprite* GetLoginNotice() const { return loginNotice; }
    PromptLayer* GetPrompt() const { return prompt.get(); }
    engine::Layer* GetOptionsScreen() const { return optionsScreen.get(); }
    engine::Layer* GetShopScreen() const { return shopScreen.get(); }
    CreditsLayer* GetCreditsPage() const { return creditsPage; }
    engine::LayerColor* GetDimLayer() const { return dimLayer; }
    HUDLayer* GetHUD() const { return mHud; }

    enum ePanel
    {
        LEVEL_UP = 0,
        OPTIONS = 1,
        SHOP = 2,
        CREDITS = 3
    };

protected:
    HomeUILayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    GameManager* mGame = nullptr; // handed in at create
    void buildPublisherButton();
    void buildLevelUpPanel();
    void buildStatBox(int i);
    void buildBackButtons();
    void buildSplash();
    void setHudVisible(bool visible);
    // Steps 1. and 4. of every opening: HUD off, dim on; pause; the back queue.
    void openPanel();
    void closePanel();
    void showPrompt(const std::string& text, void (HomeUILayer::*onClose)(engine::Ref*));
    void sayLine(const std::string& line);
    void closePrompt(engine::Ref* object);
    void onPromptBack(engine::Ref* object);
    void closeEarnedSweetsPrompt(engine::Ref* object);

    rapidjson::Document uiData;
    engine::RefPtr<EventStream> uiStream; // kept so the destructor needs no game manager
    engine::RefPtr<Subscription> subscription;
    HUDLayer* mHud = nullptr; // child
    engine::Menu* publisherMenu = nullptr;
    engine::MenuItem* publisherButton = nullptr;
    engine::Sprite* sweetBadge = nullptr;
    engine::Sprite* loginNotice = nullptr;
    engine::LayerColor* dimLayer = nullptr;
    engine::Layer* levelUpPanel = nullptr;
    engine::RefPtr<engine::Layer> optionsScreen; // child when it exists
    engine::RefPtr<engine::Layer> shopScreen;    // attached only while open
    engine::Layer* shopHolder = nullptr;         // the shop's back button while it is open
    CreditsLayer* creditsPage = nullptr;
    engine::Layer* splashLayer = nullptr;
    engine::Sprite* splashSprite = nullptr;
    float splashTimer = 0;
    std::array<engine::MenuItem*, kStatBoxes> statBoxes{};
    std::array<engine::Label*, kStatBoxes> levelLabels{};
    std::array<engine::Label*, kStatBoxes> costLabels{};
    std::array<engine::MenuItem*, 4> backButtons{};
    engine::Label* sweetLabel = nullptr;
    engine::Label* lineLabel = nullptr;
    engine::RefPtr<PromptLayer> prompt;
    void (HomeUILayer::*promptClose)(engine::Ref*) = nullptr; // what its button does now
    // Made once: the per-frame labels are set only when their value changes.
    std::array<int, kStatBoxes> shownLevels{-1, -1, -1};
    int shownCost = -1;
    long long shownSweets = -1;
};
