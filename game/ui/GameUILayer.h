#pragma once

#include "game/core/EventStream.h"
#include "game/ui/OnScreenLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <array>
#include <deque>
#include <string>

namespace engine
{
class Action;
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Node;
class Scale9Sprite;
class Sprite;
class WidgetGroup;
} // namespace engine

class GameManager;

class ConfirmationLayer;
class EquipmentEvent;
class GameEvent;
class HUDLayer;
class PromptLayer;
class Subscription;

// The interface over a dungeon, boss or endless run: the objective, the stage banner,
// the combo counter, the toasts for finds and checkpoints, the exit button with its
// confirmation, the sign-in prompt, the white flash, the loading cover, the roadmap,
// the score screen, and the HUD. It reacts to UI events and reads the game every
// frame.
class GameUILayer : public engine::Layer, public OnScreenLayer
{
public:
    static constexpr int kHUDZ = 10;
    static constexpr int kDialogZ = 20;
    static constexpr int kToastZ = 1000;
    static constexpr int kComboDigits = 4;
    static constexpr int kFadeTag = 1; // the combo's fading out
    static constexpr float kToastStay = 2.5f;
    static constexpr float kToastSlide = 0.3f;

    static GameUILayer* create(GameManager& game);
    bool init(GameManager& game);
    ~GameUILayer() override;

    // The back button opens the inventory when nothing else is open.
    void RegOpenInventory();

    void update(float dt) override;
    void onExit() override;
    void describeState(engine::ValueMap& ui) const override;

    void onUIEvent(GameEvent* event);
    void onEquipmentEvent(EquipmentEvent* event);

    // The exit button and its confirmation.
    void onExitButton(engine::Ref* sender);
    void onExitCancel(engine::Ref* sender);
    void onExitConfirm(engine::Ref* sender);
    void onSigninOk(engine::Ref* sender);

    // The stage number as the banner shows it: "∞" for 0, else two digits.
    static void formatStage(int stage, char (&out)[16]);
    // Where digit `i` (0 the units) of an `n`-digit combo goes, from the combo's centre.
    static float comboDigitOffset(int i, int n, float digitWidth);

    HUDLayer* getHUD() const { return mHUD.get(); }
    engine::Label* getStageNumber() const { return mStageNumber.get(); }
    engine::Label* getStageTitle() const { return mStageTitle.get(); }
    engine::Label* getObjectiveLabel() const { return mObjectiveLabel.get(); }
    engine::Node* getComboLayer() const { return mComboLayer.get(); }
    engine::Sprite* getComboDigit(int i) const { return mDigits[static_cast<size_t>(i)].get(); }
    engine::Sprite* getComboLabel() const { return mComboLabel.get(); }
    engine::MenuItem* getExitButton() const { return mExitButton.get(); }
    ConfirmationLayer* getExitConfirmation() const { return mExitConfirmation.get(); }
    PromptLayer* getSigninPrompt() const { return mSigninPrompt.get(); }
    engine::WidgetGroup* getToastGroup() const { return mToastGroup.get(); }
    engine::Node* getCurrentToast() const { return mCurrentToast.get(); }
    size_t getPendingToastCount() const { return mPendingToasts.size(); }
    engine::Sprite* getRoadmap() const { return mRoadmap.get(); }
    engine::LayerColor* getBlackScreen() const { return mBlackScreen.get(); }
    engine::LayerColor* getWhiteFlash() const { return mWhiteFlash.get(); }
    engine::Layer* getScoreLayer() const { return mScoreLayer.get(); }
    // The endless arena's running score and wave (none in a dungeon run).
    engine::Label* getEndlessScore() const { return mEndlessScore.get(); }
    engine::Label* getEndlessWave() const { return mEndlessWave.get(); }
    int getShownCombo() const { return mShownCombo; }

protected:
    GameUILayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    GameManager* mGame = nullptr; // handed in at create
    void buildObjective();
    void buildBanner();
    void buildCombo();
    void buildToasts();
    void buildExit();
    void buildCovers();
    void buildRoadmap();
    void buildEndlessCounters();

    void updateStage();
    void updateObjective();
    void updateCombo();
    void updateEndlessCounters();
    void placeEndlessCounters();
    void showComboNumber(int combo);
    void findComboWord();
    void comboStarted();
    void comboEnded();
    void checkpointToastIn();
    void showNextToast();
    void showGameUI(bool shown);
    void setBagTouchable(bool touchable);
    void publish(const char* name);

    engine::RefPtr<HUDLayer> mHUD;
    engine::RefPtr<engine::Sprite> mObjectivePanel;
    engine::RefPtr<engine::Label> mObjectiveLabel;
    engine::RefPtr<engine::Sprite> mObjectiveIcon;
    engine::RefPtr<engine::Scale9Sprite> mObjectiveBadge; // frames the icon
    engine::RefPtr<engine::Label> mStageTitle;
    engine::RefPtr<engine::Label> mStageNumber;
    int lastStageShown = -1;
    bool bannerPending = false;
    engine::RefPtr<engine::Node> mComboLayer;
    engine::RefPtr<engine::Sprite> mComboLabel;
    std::array<engine::RefPtr<engine::Sprite>, kComboDigits> mDigits;
    std::array<engine::RefPtr<engine::Action>, kComboDigits + 1> mGrows; // the digits', then the word's
    bool mGameUIShown = true;
    bool comboTracking = false;
    bool comboShown = false;
    int mShownCombo = 0;
    engine::RefPtr<engine::WidgetGroup> mToastGroup;
    engine::RefPtr<engine::Node> mCurrentToast;
    std::deque<engine::RefPtr<engine::Node>> mPendingToasts;
    engine::RefPtr<engine::Sprite> mCheckpointPicture;
    engine::RefPtr<engine::Label> mCheckpointLabel;
    engine::RefPtr<engine::Layer> mScoreLayer;
    engine::RefPtr<engine::Menu> mExitMenu;
    engine::RefPtr<engine::MenuItem> mExitButton;
    engine::RefPtr<ConfirmationLayer> mExitConfirmation;
    engine::RefPtr<PromptLayer> mSigninPrompt;
    engine::RefPtr<engine::LayerColor> mWhiteFlash;
    engine::RefPtr<engine::LayerColor> mBlackScreen;
    engine::RefPtr<engine::Sprite> mRoadmap;
    engine::RefPtr<engine::Label> mEndlessScore;
    engine::RefPtr<engine::Label> mEndlessWave;
    int mShownScore = -1;
    int mShownWave = -1;

    // What the objective was read for, so its text is looked up only when it changes.
    const void* mObjectiveRoom = nullptr;
    int mObjectiveStage = -1;
    std::string mObjectiveLanguage;
    bool mObjectiveCleared = false;
    bool mObjectiveDrawn = false;

    // Made once: published while the combo stays at 1.
    engine::RefPtr<GameEvent> mComboStartedEvent;
    // Kept so the destructor needs no game manager.
    engine::RefPtr<EventStream> mUIStream;
    engine::RefPtr<EventStream> mEquipmentStream;
    engine::RefPtr<Subscription> mUISubscription;
    engine::RefPtr<Subscription> mEquipmentSubscription;
};
