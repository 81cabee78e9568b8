#pragma once

#include "game/entities/EntityEvents.h"
#include "game/scenes/PlayLayer.h"
#include "game/ui/GBUIHelper.h"

#include "engine/base/RefPtr.h"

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
class GameManager;
class TileMapManager;

// The layer a dungeon run is played on: it sets up the floor, the rooms and the hero,
// runs the slashing and costume tutorials with their back
// button, and every frame moves the camera and steps the game manager.
class GameScene : public PlayLayer, public CostumeTutorialHost
{
public:
    // Tutorial bits of the save record this scene runs.
    static constexpr unsigned kSlashTutorialBit = 2;
    static constexpr unsigned kCostumeTutorialBit = 4;

    // The level index a new dungeon scene starts at.
    static int mStartLevel;

    // The dungeon scene with the in-game interface and the second-chance screen above.
    static engine::Scene* scene(GameManager& game, int startLevel);
    static GameScene* create(GameManager& game);
    bool init(GameManager& game);

    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;
    void onExitTransitionDidStart() override;

    // The back button (on screen or the device's) while a tutorial is showing.
    void CloseTutorial(engine::Ref* sender);
    // The first equipment pickup of a player who has not seen the costume tutorial.
    void RunCostumeTutorial() override;
    void PrintTutorialOverlayAndText();

    TileMapManager* GetTileMapManager() const { return mRooms; }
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
    // A finger lifted while a tutorial shows still lets go of the hero: a path begun
    // just before it came would otherwise stay drawn, and the hero held, for good.
    bool forwardsTouch(TouchPhase phase) const override
    {
        return !mShowingTutorial || phase == TouchPhase::Ended;
    }

    engine::RefPtr<engine::Sprite> mSlashTutorial;
    engine::RefPtr<engine::Sprite> mCostumeTutorial;
    engine::RefPtr<engine::Label> mTutorialLabel;
    GBUIHelper::CaptionFit mTutorialFit;
    engine::RefPtr<engine::Sprite> mOverlay;
    bool mShowingTutorial = false;
    engine::RefPtr<engine::Layer> mBackLayer;
    engine::RefPtr<engine::Menu> mBackMenu;
    engine::RefPtr<engine::MenuItem> mBackButton;
    // Published every frame while a tutorial shows, so made once.
    engine::RefPtr<GameEvent> mHideGameUI;
};
