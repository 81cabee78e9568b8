// The dungeon scene as the director runs it: its set-up, the slashing and costume
// tutorials with the back button (on screen and the device's), and touches reaching
// the hero only while no tutorial shows.
#include "game/core/GameEvent.h"
#include "game/core/SceneRegistry.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/BossScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/InfinityScene.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using engine::Vec2;
constexpr float kFrame = 1.0f / 60;

// Runs real scenes through the director singleton, with scripted services and a temporary
// directory. start() brings the dungeon up, frames() moves time on, and the names of interface
// events gather in uiEvents through the whole test for count() to look up.
class DungeonScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The directory and the services are set before the first GetInstance call here, so a game
        // manager made by that call already works with this test's own.
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        // The run reaches the arena by name; the application registers it.
        SceneRegistry::get().add("boss", [](const std::string&)
                                 { return BossScene::scene(*GameManager::GetInstance()); });
        GameManager* game = GameManager::GetInstance();
        // The callback holds a raw pointer to the fixture, so it must be unsubscribed before the
        // fixture goes. Events of other types are passed over.
        mSubscription = game->getUIEventStream()->Subscribe(this,
                                                            [this](engine::Ref* event)
                                                            {
                                                                if (auto* e = dynamic_cast<GameEvent*>(event))
                                                                    uiEvents.push_back(e->getEventName());
                                                            });
    }
    // The order matters: the subscription ends while the manager still exists, and the director
    // drops its scenes before the manager they were built with is destroyed. The bridge is reset
    // because the services it points to are a member of this fixture, and the pool is cleared last
    // to free what was autoreleased.
    void TearDown() override
    {
        GameManager::GetInstance()->getUIEventStream()->Unsubscribe(mSubscription.get());
        mSubscription = nullptr;
        SceneRegistry::get().clear();
        engine::Director::get().reset();
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        // The scheduler belongs to a singleton, so a changed time scale would carry over into the
        // next test.
        engine::Director::get().getScheduler().setTimeScale(1);
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }

    // Runs one frame to bring the scene up, so the tests begin with a frame already gone. Gives
    // null when the running scene is empty or its first child is not a GameScene, which callers
    // must check.
    GameScene* start(int level = 0)
    {
        engine::Director& director = engine::Director::get();
        director.runWithScene(GameScene::scene(*GameManager::GetInstance(), level));
        director.mainLoop(kFrame);
        const engine::Scene* scene = director.getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<GameScene*>(scene->getChildren().front())
                                                      : nullptr;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Director::get().mainLoop(kFrame);
    }
    void pressBack()
    {
        // Posts the selector and delivers it in the same call, so the press has taken effect on
        // return without a frame passing.
        engine::Bridge::get().postSelector("onBackPressed");
        engine::Bridge::get().deliverQueued();
    }
    // A finger on the hero's ring, where it is on screen: the hero starts a path.
    void touchRing(GameScene* scene, engine::TouchPhase phase = engine::TouchPhase::Began)
    {
        const Player* hero = scene->GetPlayer();
        // The point is converted to world space because the touch is given where the ring shows on
        // screen, not where it lies in the layer. Began and Ended share the touch id 5, so the
        // second ends the touch of the first.
        const Vec2 ring = scene->convertToWorldSpace(hero->GetGamePos() + Vec2(0, Player::kRingHeight));
        engine::Director::get().getTouchDispatcher().handleTouch(phase, 5, ring);
    }
    size_t count(const std::string& name) const
    {
        return static_cast<size_t>(std::count(uiEvents.begin(), uiEvents.end(), name));
    }

    LogCapture log; // the floor's pictures are not loaded here
    TempDir dir;
    engine::ScriptedServices services;
    std::vector<std::string> uiEvents;

private:
    engine::RefPtr<Subscription> mSubscription;
};
} // namespace

TEST_F(DungeonScene, FinishedTutorialsLeaveTheFloorToTheHeroFromTheFirstFrame)
{
    // Both bits must be set before start(), as the scene decides at set-up which tutorials to
    // build. With both finished it has no picture, label or overlay.
    GameManager::GetInstance()->GetProfile().SetTutorialBit(GameScene::kSlashTutorialBit);
    GameManager::GetInstance()->GetProfile().SetTutorialBit(GameScene::kCostumeTutorialBit);
    GameScene* scene = start(2);
    ASSERT_NE(scene, nullptr);
    GameManager* game = GameManager::GetInstance();
    // Levels count from 0 and stages from 1, so level 2 is stage 3.
    EXPECT_EQ(game->GetStage().Get(), 3);
    EXPECT_EQ(game->GetGameMode(), 0);
    EXPECT_EQ(game->GetPlayer(), scene->GetPlayer());
    EXPECT_EQ(game->GetTileMapManager(), scene->GetTileMapManager());

    EXPECT_FALSE(scene->IsShowingTutorial());
    EXPECT_EQ(scene->GetSlashTutorial(), nullptr);
    EXPECT_EQ(scene->GetCostumeTutorial(), nullptr);
    EXPECT_EQ(scene->GetTutorialLabel(), nullptr);
    EXPECT_EQ(scene->GetTutorialOverlay(), nullptr);
    ASSERT_NE(scene->GetBackMenu(), nullptr);
    EXPECT_FALSE(scene->GetBackMenu()->isVisible());
    EXPECT_TRUE(game->isBackQueueEmpty());
    EXPECT_EQ(count("hideGameUI"), 0u);

    touchRing(scene);
    EXPECT_TRUE(scene->GetPlayer()->IsDrawingPath());
    touchRing(scene, engine::TouchPhase::Ended);
}

TEST_F(DungeonScene, TheSlashingTutorialHoldsTouchesUntilItIsClosed)
{
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    GameManager* game = GameManager::GetInstance();
    ASSERT_NE(scene->GetSlashTutorial(), nullptr);
    ASSERT_NE(scene->GetCostumeTutorial(), nullptr); // waiting for the first equipment
    EXPECT_EQ(scene->GetCostumeTutorial()->getOpacity(), 0);
    EXPECT_TRUE(scene->IsShowingTutorial());
    EXPECT_TRUE(scene->GetBackMenu()->isVisible());
    ASSERT_NE(scene->GetTutorialOverlay(), nullptr);
    EXPECT_TRUE(scene->GetTutorialOverlay()->isVisible());
    EXPECT_EQ(scene->GetTutorialLabel()->getString(), game->getText("TUTORIAL_SLASH"));
    EXPECT_EQ(game->GetBackQueue().Size(), 1u);
    EXPECT_TRUE(game->getPause()); // the room waits behind the picture

    // Touches stay away from the hero; the interface stays hidden frame after frame.
    touchRing(scene);
    EXPECT_FALSE(scene->GetPlayer()->IsDrawingPath());
    touchRing(scene, engine::TouchPhase::Ended);
    const size_t hidden = count("hideGameUI");
    frames(3);
    EXPECT_EQ(count("hideGameUI"), hidden + 3);

    // Still fading in: the press changes nothing, the tutorial keeps its queue entry.
    ASSERT_LE(scene->GetSlashTutorial()->getOpacity(), 225);
    pressBack();
    EXPECT_TRUE(scene->IsShowingTutorial());
    EXPECT_EQ(game->GetBackQueue().Size(), 1u);

    frames(15); // past the quarter second
    ASSERT_GT(scene->GetSlashTutorial()->getOpacity(), 225);
    // The close takes effect within the press: pause, profile bit, overlay and queue entry are
    // checked before another frame runs.
    pressBack();
    EXPECT_FALSE(scene->IsShowingTutorial());
    EXPECT_FALSE(game->getPause());
    EXPECT_TRUE(game->GetProfile().TutorialFinish(GameScene::kSlashTutorialBit));
    EXPECT_FALSE(game->GetProfile().TutorialFinish(GameScene::kCostumeTutorialBit));
    EXPECT_FALSE(scene->GetTutorialOverlay()->isVisible());
    EXPECT_EQ(count("showGameUI"), 1u);
    EXPECT_TRUE(game->isBackQueueEmpty());
    frames(1);
    EXPECT_FALSE(scene->GetBackMenu()->isVisible());
    // Counted after one more frame, by which the back menu is hidden. From here on the frames must
    // add no further event.
    const size_t hiddenAtClose = count("hideGameUI");
    frames(2);
    EXPECT_EQ(count("hideGameUI"), hiddenAtClose);

    // A second press finds nothing to close (and no entry to take away).
    scene->CloseTutorial(nullptr);
    EXPECT_TRUE(game->isBackQueueEmpty());

    touchRing(scene);
    EXPECT_TRUE(scene->GetPlayer()->IsDrawingPath());
    touchRing(scene, engine::TouchPhase::Ended);
}

TEST_F(DungeonScene, TheCostumeTutorialPausesThePlayUntilItsButtonIsPressed)
{
    GameManager::GetInstance()->GetProfile().SetTutorialBit(GameScene::kSlashTutorialBit);
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    GameManager* game = GameManager::GetInstance();
    ASSERT_NE(scene->GetCostumeTutorial(), nullptr);
    EXPECT_FALSE(scene->IsShowingTutorial());
    EXPECT_FALSE(scene->GetTutorialOverlay()->isVisible());

    // The hero moves before the tutorial is called, so the position check below tells a picture
    // placed at the call from one placed at set-up.
    scene->GetPlayer()->SetGamePos(scene->GetPlayer()->GetGamePos() + Vec2(64, 32));
    scene->RunCostumeTutorial();
    scene->RunCostumeTutorial(); // a second pickup at once queues nothing more
    EXPECT_TRUE(scene->IsShowingTutorial());
    EXPECT_TRUE(game->getPause());
    EXPECT_EQ(game->GetBackQueue().Size(), 1u);
    EXPECT_EQ(count("stopSFX"), 1u);
    EXPECT_EQ(scene->GetCostumeTutorial()->getPosition(), scene->GetPlayer()->GetGamePos());
    EXPECT_EQ(scene->GetTutorialLabel()->getString(), game->getText("TUTORIAL_BAG"));
    EXPECT_TRUE(scene->GetTutorialOverlay()->isVisible());

    // 20 frames are 0.33 s, longer than the fade. If the pause held the fade too, the opacity
    // would stay too low for the button to close the tutorial.
    frames(20); // the picture fades in while the play stands still
    EXPECT_GT(scene->GetCostumeTutorial()->getOpacity(), 225);
    EXPECT_TRUE(scene->IsShowingTutorial());

    // What the on-screen button does.
    scene->GetBackButton()->activate();
    EXPECT_FALSE(scene->IsShowingTutorial());
    EXPECT_FALSE(game->getPause());
    EXPECT_TRUE(game->GetProfile().TutorialFinish(GameScene::kCostumeTutorialBit));
    EXPECT_TRUE(game->isBackQueueEmpty());
    EXPECT_EQ(count("showGameUI"), 1u);

    // Once finished, later pickups show nothing.
    scene->RunCostumeTutorial();
    EXPECT_FALSE(game->getPause());
}

TEST_F(DungeonScene, AFingerLiftedUnderATutorialLetsGoOfTheHero)
{
    GameManager::GetInstance()->GetProfile().SetTutorialBit(GameScene::kSlashTutorialBit);
    GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    // A path begun, then an equipment pickup brings the tutorial up before the finger lifts.
    touchRing(scene);
    ASSERT_TRUE(scene->GetPlayer()->IsDrawingPath());
    scene->RunCostumeTutorial();
    ASSERT_TRUE(scene->IsShowingTutorial());
    // Under a tutorial the start of a touch is kept from the hero, but the end of one must still
    // get through.
    touchRing(scene, engine::TouchPhase::Ended);
    EXPECT_FALSE(scene->GetPlayer()->IsDrawingPath()); // else no walk or path would ever start again
    // Lets the picture fade in past 225. Pressed earlier, the button would leave the tutorial
    // open.
    frames(20);
    scene->GetBackButton()->activate();
    ASSERT_FALSE(scene->IsShowingTutorial());
    touchRing(scene);
    EXPECT_TRUE(scene->GetPlayer()->IsDrawingPath());
    touchRing(scene, engine::TouchPhase::Ended);
}

TEST_F(DungeonScene, ALevelPastTheLastStartsTheRunAtTheFirstWithOneLine)
{
    GameManager::GetInstance()->GetProfile().SetTutorialBit(GameScene::kSlashTutorialBit);
    // A level past the list falls back to 0, so the stage is 1. Asking for exactly one log line
    // also catches a warning that is repeated.
    GameScene* scene = start(100000);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GameScene::mStartLevel, 0);
    EXPECT_EQ(GameManager::GetInstance()->GetStage().Get(), 1);
    EXPECT_EQ(log.countContaining("there is no level 100000"), 1u);
}

TEST_F(DungeonScene, TheBossIndexLeadsIntoTheArenaAndItsPortalBackToTheFirstLevel)
{
    GameManager* game = GameManager::GetInstance();
    game->GetProfile().SetTutorialBit(GameScene::kSlashTutorialBit);
    // Starts at level 3, so the level 0 and stage 1 found at the end cannot be left over from this
    // start.
    ASSERT_NE(start(3), nullptr);

    TileMapManager::GetInstance()->SwitchMap(100);
    frames(1);
    engine::Director& director = engine::Director::get();
    ASSERT_FALSE(director.getRunningScene()->getChildren().empty());
    auto* arena = dynamic_cast<BossScene*>(director.getRunningScene()->getChildren().front());
    ASSERT_NE(arena, nullptr) << "replaced at once, without a fade";
    // The arena has its own hero, and the manager must have changed over to it from the floor's.
    EXPECT_EQ(game->GetPlayer(), arena->GetPlayer());
    EXPECT_NE(arena->GetGhostBoss(), nullptr);
    EXPECT_NE(arena->GetSkeletonBoss(), nullptr);
    ASSERT_NE(TileMapManager::GetInstance()->GetPortal(0), nullptr);

    arena->GoToGame(nullptr);
    arena->GoToGame(nullptr); // the portal fires once; a second call starts no second fade
    // 45 frames are 0.75 s, time for the fade to end and the floor to become the running scene.
    frames(45);
    const engine::Scene* running = director.getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    auto* floor = dynamic_cast<GameScene*>(running->getChildren().front());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(GameScene::mStartLevel, 0);
    EXPECT_EQ(game->GetStage().Get(), 1);
    EXPECT_EQ(game->GetPlayer(), floor->GetPlayer());
}

TEST_F(DungeonScene, AHeroGoneWithItsSceneIsNoLongerTheGameManagersHero)
{
    // The play scenes faded out to a scene without a hero (the hub, or its
    // placeholder) left the manager pointing at a destroyed hero.
    const std::vector<std::pair<const char*, std::function<engine::Scene*()>>> scenes = {
        {"dungeon", [] { return GameScene::scene(*GameManager::GetInstance(), 0); }},
        {"boss", [] { return BossScene::scene(*GameManager::GetInstance()); }},
        {"endless", [] { return InfinityScene::scene(*GameManager::GetInstance()); }},
    };
    engine::Director& director = engine::Director::get();
    // The list holds makers instead of scenes, so a scene and its hero are made when their turn
    // comes, after the one before has gone.
    for (const auto& [name, make] : scenes)
    {
        SCOPED_TRACE(name);
        director.runWithScene(make());
        frames(2);
        ASSERT_NE(GameManager::GetInstance()->GetPlayer(), nullptr);
        // The scene faded to is empty, so no new hero takes the old one's place in the manager and
        // hides a pointer left behind.
        director.replaceScene(engine::TransitionFade::create(0.5f, engine::Scene::create()));
        frames(60);
        // The 60 frames, 1 s, outlast the 0.5 s fade. Clearing the pool then drops references
        // still waiting there, so the old scene and its hero are gone before the manager's pointer
        // is read.
        engine::AutoreleasePool::get().clear();
        EXPECT_EQ(GameManager::GetInstance()->GetPlayer(), nullptr);
    }
}
