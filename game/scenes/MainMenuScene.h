#pragma once

#include "game/scenes/PlayLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/OnScreenLayer.h"

#include "engine/base/RefPtr.h"

#include <array>

namespace engine
{
class Armature;
class DrawNode;
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Scene;
class Sprite;
} // namespace engine

class ConfirmationLayer;
class GameManager;
class HomeUILayer;
class InputPrompt;
class NPC;
class Portal;

// The home hub's room: it opens as the title screen over the hub's backdrop, a tap
// pans down into the room where the hero walks among the three characters, the camp
// fire and the portals; walking into a portal pans back up and starts the run.
// The interface (HomeUILayer) lies above it in the same scene.
class MainMenuScene : public PlayLayer, public OnScreenLayer
{
public:
    // Tutorial bits of the save record the hub runs.
    static constexpr unsigned kWalkTutorialBit = 1;
    static constexpr unsigned kLevelUpTutorialBit = 8;
    static constexpr float kPanTime = 2.0f;
    // The title takes no tap before the loading cover has gone.
    static constexpr float kCoverWait = 0.25f;
    static constexpr float kCoverFade = 0.5f;
    static constexpr uint8_t kTutorialShown = 225; // above this the picture has faded in

    enum eToGame
    {
        TO_NEW_RUN = 0,
        TO_CHECKPOINT = 1,
        TO_ENDLESS = 2,
        TO_HARDER_NIGHT = 3 // after a completion: the next night, from stage 1
    };
    enum eCharacter
    {
        RED = 0,
        MECHANIC = 1,
        BUCKET = 2
    };

    // One hub at a time.
    static float mTimer;
    static bool mIsToGame;
    static int mToGameType;

    static engine::Scene* scene(GameManager& game);
    static MainMenuScene* create(GameManager& game);
    bool init(GameManager& game);
    ~MainMenuScene() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    // A tap on the title leaves it; in the room touches go to the hero.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    // The portals' target: data points at one of the hub's portal targets (null: the
    // hub on stage, a new run).
    static void GoToGame(void* data);
    // Walking into the portal of `value` (one of eToGame): saves, reports the run's
    // start and pans up to leave.
    void EnterPortal(int value);
    // The level a run of `type` starts at: 0 for a new run, the stage before the
    // current checkpoint for a checkpoint run (or 0 without one).
    static int StartLevelFor(int type, int checkpointStage);

    void PanDown();
    void PanUp();
    void showUILayer();
    void hideUILayer();
    void showExitConfirmation(engine::Ref* object);
    void CancelExit(engine::Ref* object);
    void CloseTutorial(engine::Ref* object);
    void PrintTutorialOverlayAndText(const std::string& text);

    void setInterfaceLayer(HomeUILayer* layer) { interfaceLayer = layer; }
    HomeUILayer* getInterfaceLayer() const { return interfaceLayer; }

    // --- what tools, tests and the built-in player read ---
    bool isOnScreen() const override { return titleShowing || tutorialShowing; }
    void describeState(engine::ValueMap& ui) const override;
    bool IsTitleShowing() const { return titleShowing; }
    bool IsTapAllowed() const { return tapAllowed; }
    bool IsTutorialShowing() const { return tutorialShowing; }
    bool IsExitPromptShowing() const { return exitPromptShowing; }
    bool IsLeavingForGame() const { return leavingForGame; }
    engine::Sprite* GetTutorialPicture() const { return tutorialPicture.get(); }
    engine::MenuItem* GetCloseTutorialButton() const { return closeTutorialButton.get(); }
    engine::Menu* GetCloseTutorialMenu() const { return closeTutorialMenu.get(); }
    ConfirmationLayer* GetExitConfirmation() const { return exitConfirmation.get(); }
    Portal* GetCheckpointPortal() const { return checkpointPortal; }
    Portal* GetEndlessPortal() const { return endlessPortal; }
    // Stands where the checkpoint portal would while a finished night offers the next.
    Portal* GetHarderNightPortal() const { return harderNightPortal; }
    Portal* GetNewRunPortal() const;
    NPC* GetCharacter(int which) const { return characters[which]; }
    engine::MenuItem* GetSpeechButton(int which) const { return speechButtons[which]; }
    // The layer's position with the room on screen (after the pan down), and on the title.
    engine::Vec2 GetRoomViewPosition() const;
    engine::Vec2 GetTitleViewPosition() const;

protected:
    MainMenuScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void buildTitle();
    void buildCompletionMark(const engine::Vec2& titlePosition);
    void chooseTutorial();
    void buildPortals();
    void buildCharacters();
    void buildExitConfirmation();
    void buildCloseTutorialButton();
    void buildLoadingCover();
    void leaveTitle();
    void endPan();
    void startRun();
    void onSpeechButton(int which, engine::Ref* sender);
    void keepBubblesOnScreen();
    // Nothing reaches the hero on the title; a lifted finger always lets go of him
    // (see GameScene).
    bool forwardsTouch(TouchPhase phase) const override;

    HomeUILayer* interfaceLayer = nullptr; // sibling in the same scene
    bool titleShowing = true;
    bool tapAllowed = false;
    bool tutorialShowing = false;
    bool exitPromptShowing = false;
    // A portal was entered: nothing may register on the back queue any more, since
    // the next scene empties it while this one is still fading out.
    bool leavingForGame = false;
    engine::Vec2 viewPosition;
    engine::Vec2 roomOrigin; // the room point at the screen's bottom-left after the pan down
    struct PortalTarget
    {
        MainMenuScene* hub;
        int value;
    };
    std::array<PortalTarget, 4> portalTargets{};

    engine::Sprite* background = nullptr; // children
    engine::Armature* title = nullptr;
    InputPrompt* tapPrompt = nullptr;
    engine::Label* titleLoadingLabel = nullptr;
    engine::Label* noticeLabel = nullptr;
    engine::Node* completionMark = nullptr; // the trophy and the nights survived, once completed
    engine::RefPtr<engine::Sprite> tutorialPicture;
    engine::RefPtr<engine::Label> tutorialLabel;
    GBUIHelper::CaptionFit tutorialFit;
    engine::RefPtr<engine::Sprite> darkOverlay;
    engine::RefPtr<engine::Menu> closeTutorialMenu;
    engine::RefPtr<engine::MenuItem> closeTutorialButton;
    engine::RefPtr<ConfirmationLayer> exitConfirmation;
    engine::LayerColor* loadingCover = nullptr;
    Portal* checkpointPortal = nullptr; // children
    Portal* endlessPortal = nullptr;
    Portal* harderNightPortal = nullptr;
    std::array<NPC*, 3> characters{};
    std::array<engine::MenuItem*, 3> speechButtons{};
};
