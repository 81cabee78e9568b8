#pragma once

#include "game/entities/EntityEvents.h"
#include "game/ui/GBUIHelper.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine
{
class DrawNode;
class Label;
class Menu;
class MenuItem;
class Scene;
class Sprite;
} // namespace engine

class GameEvent;
class Player;
class TileMapManager;

// The layer a dungeon run is played on: it sets up the floor, the rooms and the hero,
// hands touches to the hero, runs the slashing and costume tutorials with their back
// button, and every frame moves the camera and steps the game manager.
class GameScene : public engine::Layer, public CostumeTutorialHost
{
public:
    // Tutorial bits of the save record this scene runs.
    static constexpr unsigned kSlashTutorialBit = 2;
    static constexpr unsigned kCostumeTutorialBit = 4;
    // Over the floor objects, the pickups and the presentation nodes.
    static constexpr int kTutorialZ = 99999999;
    static constexpr int kOverlayZ = 99999950;

    // The level index a new dungeon scene starts at.
    static int mStartLevel;

    // The dungeon scene with the in-game interface and the second-chance screen above.
    static engine::Scene* scene(int startLevel);
    static GameScene* create();
    bool init() override;

    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;

    // The back button (on screen or the device's) while a tutorial is showing.
    void CloseTutorial(engine::Ref* sender);
    // The first equipment pickup of a player who has not seen the costume tutorial.
    void RunCostumeTutorial() override;
    void PrintTutorialOverlayAndText();

    Player* GetPlayer() const { return mPlayer; }
    TileMapManager* GetTileMapManager() const { return mTileMapManager; }
    bool IsShowingTutorial() const { return mShowingTutorial; }
    engine::Sprite* GetSlashTutorial() const { return mSlashTutorial.get(); }
    engine::Sprite* GetCostumeTutorial() const { return mCostumeTutorial.get(); }
    engine::Label* GetTutorialLabel() const { return mTutorialLabel.get(); }
    engine::Sprite* GetTutorialOverlay() const { return mOverlay.get(); }
    engine::Menu* GetBackMenu() const { return mBackMenu.get(); }
    engine::MenuItem* GetBackButton() const { return mBackButton.get(); }

protected:
    GameScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    engine::Sprite* createTutorialPicture(const char* frame);
    void createBackButton();
    // The label sits under the picture it explains, the overlay on it.
    void placeTutorialText(const engine::Sprite* picture);
    void placeBackButton();
    void forwardTouches(const std::vector<engine::Touch*>& touches, int phase);

    Player* mPlayer = nullptr;                 // child of this layer
    TileMapManager* mTileMapManager = nullptr; // the live singleton
    engine::RefPtr<engine::Sprite> mSlashTutorial;
    engine::RefPtr<engine::Sprite> mCostumeTutorial;
    engine::RefPtr<engine::Label> mTutorialLabel;
    GBUIHelper::CaptionFit mTutorialFit;
    engine::RefPtr<engine::Sprite> mOverlay;
    bool mShowingTutorial = false;
    engine::RefPtr<engine::Layer> mBackLayer;
    engine::RefPtr<engine::Menu> mBackMenu;
    engine::RefPtr<engine::MenuItem> mBackButton;
    engine::RefPtr<engine::DrawNode> mCanvas; // the planned slash path
    // Published every frame while a tutorial shows, so made once.
    engine::RefPtr<GameEvent> mHideGameUI;
};
