// The home hub as the director runs it: the title's tap window, which portals and
// tutorials a save gets, the run a portal starts, the tutorial's close, the login
// notice, buying stat points with sweets, the panels and the back queue.
#include "game/app/GameScenes.h"
#include "game/core/FileOperation.h"
#include "game/core/GameEvent.h"
#include "game/core/Nights.h"
#include "game/core/SceneRegistry.h"
#include "game/entities/NPC.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/CutScene1.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/InfinityScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/PlayScreens.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/HomeUILayer.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/ScreenMakers.h"
#include "game/world/Portal.h"
#include "game/world/TileMapManager.h"
#include "game/world/WorldHooks.h"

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

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
using engine::Vec2;
// Runs the hub from a save file written for each case, steps it by frames, and checks the
// resulting state, the interface events and the file on disk. The usual path is start(), which
// writes the save, remakes the game manager and puts the hub on stage, then enterRoom(), which
// gets past the title, then a portal, panel or back press. Fades to other scenes and event names
// are collected by the fixture as they happen. Table tests tear down and set up again between
// cases, while the temporary directory lasts for the whole test.
constexpr float kFrame = 1.0f / 60;

// Tests fill this by position, so the order of the fields matters. For example {1, 8, 1 | 8} means
// one death, deepest stage 8 and tutorial bits 1 and 8, with flags and sweets left at zero.
struct SaveSetup
{
    uint32_t deaths = 0;
    uint32_t deepestStage = 0;
    uint32_t tutorialFlags = 0;
    uint32_t flags = 0;
    uint32_t sweets = 0;
};

// Table tests call TearDown and SetUp by hand after a case. Such a loop has to finish with SetUp,
// because the test framework calls TearDown once more at the end.
class HomeHub : public ::testing::Test
{
protected:
    // The game manager is not fetched here: start() has to write the save first and only then
    // create the manager that reads it.
    void SetUp() override
    {
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        engine::Director::get().setSceneChangeObserver(
            [this](engine::Scene* scene)
            {
                if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene))
                    fadesTo.push_back(fade->getInScene());
            });
    }
    void TearDown() override
    {
        // Comes first because it needs the game manager whose stream was subscribed to, and that
        // manager is destroyed further down.
        unsubscribe();
        engine::Director::get().setSceneChangeObserver(nullptr);
        // Lets go of the collected scenes before the managers they were built on are destroyed.
        fadesTo.clear();
        uiEvents.clear();
        engine::Director::get().reset();
        ScreenMakers::Shop() = nullptr;
        ScreenMakers::Options() = nullptr;
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }
    void unsubscribe()
    {
        // A test that never started a hub has no subscription. Returning here keeps it from
        // fetching a game manager merely to leave its stream.
        if (!mSubscription) return;
        GameManager::GetInstance()->getUIEventStream()->Unsubscribe(mSubscription.get());
        mSubscription = nullptr;
    }

    // A save on disk, then a hub on stage (with no fade in, as a start scene).
    MainMenuScene* start(const SaveSetup& setup = {})
    {
        sSaveData record;
        record.deaths = setup.deaths;
        record.deepestStage = setup.deepestStage;
        record.tutorialFlags = setup.tutorialFlags;
        record.flags = setup.flags;
        record.sweets = setup.sweets;
        // Save answers 1 on success. A failure here would mean that the hub runs on some other
        // record than the test asked for.
        EXPECT_EQ(FileOperation::Save(record), 1);
        // A manager that already exists would go on with the profile it holds. Destroying it makes
        // the next GetInstance() start from the record just written.
        GameManager::DestroyInstance();
        GameManager* game = GameManager::GetInstance();
        // Subscribed after the manager is remade, since the stream belongs to that manager, and
        // before the scene is built, so that events published during building are recorded too.
        mSubscription = game->getUIEventStream()->Subscribe(this,
                                                            [this](engine::Ref* event)
                                                            {
                                                                if (auto* e = dynamic_cast<GameEvent*>(event))
                                                                    uiEvents.push_back(e->getEventName());
                                                            });
        engine::Scene* scene = MainMenuScene::scene(*GameManager::GetInstance());
        engine::Director::get().runWithScene(scene);
        // The hub is expected as the scene's first child. With any other layer there, both
        // pointers become null and the caller's assertion stops the test.
        hub = dynamic_cast<MainMenuScene*>(scene->getChildren().front());
        ui = hub ? hub->getInterfaceLayer() : nullptr;
        return hub;
    }
    // The title left, the pan over: the hero stands in the room.
    void enterRoom()
    {
        frames(50); // past the loading cover
        tap();
        // The pan takes 2 s, which is 120 frames; the five extra leave room for rounding and for
        // what starts once it is over.
        frames(125);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Director::get().mainLoop(kFrame);
    }
    void tap(const Vec2& at = Vec2(900, 500))
    {
        auto& touches = engine::Director::get().getTouchDispatcher();
        touches.handleTouch(engine::TouchPhase::Began, 3, at);
        touches.handleTouch(engine::TouchPhase::Ended, 3, at);
    }
    // Posts the message and delivers it at once, so the effect of a back press can be checked
    // without running a frame.
    void pressBack()
    {
        engine::Bridge::get().postSelector("onBackPressed");
        engine::Bridge::get().deliverQueued();
    }
    // Counts since the last teardown, not since the last call. A test that expects 1 is therefore
    // also saying that nothing earlier published the event.
    size_t count(const std::string& name) const
    {
        return static_cast<size_t>(std::count(uiEvents.begin(), uiEvents.end(), name));
    }
    // Reads the file again instead of asking the profile in memory, so it proves that a change was
    // really saved.
    sSaveData onDisk() const
    {
        sSaveData record;
        FileOperation::Load(record);
        return record;
    }

    // Lives as long as the fixture object, so a save outlasts a TearDown and SetUp called within a
    // test. Tests that imitate a restart depend on this.
    TempDir dir;
    engine::ScriptedServices services;
    engine::RefPtr<Subscription> mSubscription;
    std::vector<std::string> uiEvents;
    std::vector<engine::RefPtr<engine::Scene>> fadesTo;
    // Neither pointer owns anything. Both belong to the scene on stage, so after a TearDown they
    // may be used only once start() has set them again.
    MainMenuScene* hub = nullptr;
    HomeUILayer* ui = nullptr;
};

TEST_F(HomeHub, StartsOnTheTitleWithTheInterfaceHiddenAndTheHeroOnTheSpawnPoint)
{
    ASSERT_NE(start(), nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(hub->IsTitleShowing());
    EXPECT_FALSE(ui->isVisible());
    EXPECT_EQ(hub->getPosition(), hub->GetTitleViewPosition());
    EXPECT_EQ(hub->GetPlayer(), GameManager::GetInstance()->GetPlayer());
    EXPECT_EQ(hub->GetPlayer()->GetGamePos(), TileMapManager::GetInstance()->GetFixSpawnPoint(-1));
    // The running scene must be the hub's own and not a fade around it, whose first child would be
    // something else.
    EXPECT_EQ(typeid(*engine::Director::get().getRunningScene()->getChildren().front()),
              typeid(MainMenuScene));
}

// The loading cover waits 0.25 s and fades for 0.5 s; only then does a tap count.
TEST_F(HomeHub, TheTitleIgnoresTapsUntilTheLoadingCoverHasGone)
{
    // The cover is gone after 0.75 s, or 45 frames. The cases sit on both sides of that: 44 frames
    // are about 0.73 s and the tap is ignored, 47 are about 0.78 s and it counts.
    const struct
    {
        int framesBefore;
        bool leaves;
    } cases[] = {{0, false}, {30, false}, {44, false}, {47, true}, {120, true}};
    for (const auto& c : cases)
    {
        ASSERT_NE(start(), nullptr);
        frames(c.framesBefore);
        tap();
        // Checked straight after the tap, with no frame between: the title is given up at once and
        // only the pan takes time.
        EXPECT_EQ(!hub->IsTitleShowing(), c.leaves) << c.framesBefore << " frames";
        if (c.leaves)
        {
            frames(125);
            EXPECT_EQ(hub->getPosition(), hub->GetRoomViewPosition());
            EXPECT_TRUE(ui->isVisible());
            EXPECT_FALSE(hub->GetPlayer()->GetInputLocked());
        }
        TearDown();
        SetUp();
    }
}

// Which portals and which tutorial a save gets (the first checkpoint is stage 6).
TEST_F(HomeHub, PortalsAndTutorialsFollowTheSave)
{
    // The rows mark the limits. Deepest stage 5 gives no checkpoint portal and 6 does; one death
    // is enough for the endless portal. With tutorial bit 1 set, a first death brings the sweets
    // tutorial until bit 8 is set as well. The last row has deaths but no bits, and there the
    // walking tutorial comes first.
    const struct
    {
        SaveSetup save;
        bool checkpoint, endless;
        const char* tutorial; // the text shown, or null for none
    } cases[] = {
        {{0, 0, 0}, false, false, "TUTORIAL_MOVE"}, {{0, 0, 1}, false, false, nullptr},
        {{0, 5, 1}, false, false, nullptr},         {{0, 6, 1}, true, false, nullptr},
        {{1, 0, 1}, false, true, "TUTORIAL_SWEET"}, {{1, 7, 1 | 8}, true, true, nullptr},
        {{2, 3, 0}, false, true, "TUTORIAL_MOVE"},
    };
    for (const auto& c : cases)
    {
        const std::string what = "deaths " + std::to_string(c.save.deaths) + ", deepest " +
                                 std::to_string(c.save.deepestStage) + ", tutorials " +
                                 std::to_string(c.save.tutorialFlags);
        ASSERT_NE(start(c.save), nullptr);
        EXPECT_EQ(hub->GetCheckpointPortal() != nullptr, c.checkpoint) << what;
        EXPECT_EQ(hub->GetEndlessPortal() != nullptr, c.endless) << what;
        // The portal for a new run is there whatever the save says.
        EXPECT_NE(hub->GetNewRunPortal(), nullptr) << what;
        EXPECT_EQ(hub->IsTutorialShowing(), c.tutorial != nullptr) << what;
        EXPECT_EQ(hub->GetTutorialPicture() != nullptr, c.tutorial != nullptr) << what;
        TearDown();
        SetUp();
    }
}

TEST_F(HomeHub, ACheckpointRunStartsAtTheStageBeforeTheCheckpoint)
{
    // The level is one below the checkpoint and does not go under zero: 5 gives 4, 12 gives 11 and
    // 0 gives 0. A new run ignores the checkpoint, so 5 still gives 0.
    const struct
    {
        int type, checkpoint, level;
    } cases[] = {{MainMenuScene::TO_NEW_RUN, 5, 0},
                 {MainMenuScene::TO_NEW_RUN, 0, 0},
                 {MainMenuScene::TO_CHECKPOINT, 5, 4},
                 {MainMenuScene::TO_CHECKPOINT, 12, 11},
                 {MainMenuScene::TO_CHECKPOINT, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MainMenuScene::StartLevelFor(c.type, c.checkpoint), c.level)
            << c.type << " " << c.checkpoint;
}

// Through the portals' callback, the pan up and the fade, into the run's scene.
TEST_F(HomeHub, EachPortalLeadsToItsRun)
{
    const struct
    {
        int value;
        bool endless;
        int startLevel;
    } cases[] = {{MainMenuScene::TO_NEW_RUN, false, 0},
                 {MainMenuScene::TO_CHECKPOINT, false, 5},
                 {MainMenuScene::TO_ENDLESS, true, 0}};
    for (const auto& c : cases)
    {
        // One save that offers all three ways: a death opens the endless run and deepest stage 8
        // is past the first checkpoint. That checkpoint is stage 6, hence the start level of 5 in
        // the table.
        ASSERT_NE(start({1, 8, 1 | 8}), nullptr);
        enterRoom();
        int value = c.value;
        hub->EnterPortal(value);
        // Input is locked by the call itself, before any frame, so the hero cannot be sent
        // elsewhere during the pan.
        EXPECT_TRUE(hub->GetPlayer()->GetInputLocked());
        frames(60);
        EXPECT_TRUE(fadesTo.empty()) << "the pan up takes 2 s";
        EXPECT_FALSE(ui->isVisible());
        // Makes 130 frames, about 2.17 s, so the 2 s pan has ended and the fade has begun.
        frames(70);
        ASSERT_EQ(fadesTo.size(), 1u) << c.value;
        const engine::Node* next = fadesTo[0]->getChildren().front();
        if (c.endless)
        {
            EXPECT_NE(dynamic_cast<const InfinityScene*>(next), nullptr);
        }
        else
        {
            EXPECT_NE(dynamic_cast<const GameScene*>(next), nullptr);
            // A static member, which outlives the scene that set it. It is compared only for the
            // runs that go through GameScene.
            EXPECT_EQ(GameScene::mStartLevel, c.startLevel);
        }
        EXPECT_TRUE(hub->IsLeavingForGame());
        TearDown();
        SetUp();
    }
}

// A finished night: the title shows it, and the next night stands where the
// checkpoint portal would (it would only lead back to the last room).
TEST_F(HomeHub, AFinishedNightOffersTheNextOneFromStageOne)
{
    // Flags that have nothing to do with the nights. They are set here to show that moving to the
    // next night leaves them alone.
    constexpr uint32_t kOneTimeBits = 1 | 2 | 16;
    ASSERT_NE(start({3, 48, 1 | 8, kOneTimeBits | Nights::kCompletedBit | Nights::kNightDoneBit}), nullptr);
    // Inside this test the name hides the fixture's interface pointer.
    engine::ValueMap ui;
    hub->describeState(ui);
    EXPECT_TRUE(ui["hub"].asValueMap()["completionMark"].asBool());
    EXPECT_NE(hub->GetHarderNightPortal(), nullptr);
    EXPECT_EQ(hub->GetCheckpointPortal(), nullptr);
    EXPECT_NE(hub->GetEndlessPortal(), nullptr);

    enterRoom();
    int value = MainMenuScene::TO_HARDER_NIGHT;
    hub->EnterPortal(value);
    // Read before any frame has run, so the new night has to be saved inside EnterPortal, not when
    // the pan or the fade is over.
    const sSaveData saved = onDisk();
    // Moving on sets the night to 1 and the deepest stage back to 0. The completed bit stays for
    // good, while the bit for this night being done is cleared, since the new night has yet to be
    // finished.
    EXPECT_EQ(Nights::Current(saved), 1);
    EXPECT_EQ(saved.deepestStage, 0u);
    EXPECT_TRUE(Nights::IsCompleted(saved));
    EXPECT_FALSE(Nights::IsNightDone(saved));
    EXPECT_EQ(saved.flags & kOneTimeBits, kOneTimeBits);
    EXPECT_EQ(saved.deaths, 3u);
    frames(130);
    ASSERT_EQ(fadesTo.size(), 1u);
    EXPECT_NE(dynamic_cast<const GameScene*>(fadesTo[0]->getChildren().front()), nullptr);
    EXPECT_EQ(GameScene::mStartLevel, 0);
    // Exact comparison is fine here, because 1.5 has an exact value as a float.
    EXPECT_EQ(GameManager::GetInstance()->GetNights().GetMonsterToughness().health, 1.5f);
    TearDown();
    SetUp();

    // Not finished: no mark, no offer.
    ASSERT_NE(start({3, 48, 1 | 8, kOneTimeBits}), nullptr);
    // Emptied so that the mark described by the first hub cannot be mistaken for this one's.
    ui.clear();
    hub->describeState(ui);
    EXPECT_FALSE(ui["hub"].asValueMap()["completionMark"].asBool());
    EXPECT_EQ(hub->GetHarderNightPortal(), nullptr);
    EXPECT_NE(hub->GetCheckpointPortal(), nullptr);
}

TEST_F(HomeHub, ANewRunReportsTheFirstPlayOnce)
{
    ASSERT_NE(start({0, 0, 1}), nullptr);
    enterRoom();
    int value = MainMenuScene::TO_NEW_RUN;
    hub->EnterPortal(value);
    // No frame runs between entering the portal and reading the file, so the flag must be written
    // during the call.
    EXPECT_TRUE(onDisk().flags & Profile::FLAG_FIRST_PLAY_REPORTED);
}

// The fading-out hub must not put itself back on a queue the next scene has emptied.
TEST_F(HomeHub, LeavingForARunRegistersNothingOnTheBackQueue)
{
    ASSERT_NE(start({0, 0, 1}), nullptr);
    enterRoom();
    GameManager* game = GameManager::GetInstance();
    // Makes sure the hub had an entry to begin with. Otherwise the empty queue at the end would
    // prove nothing.
    EXPECT_FALSE(game->isBackQueueEmpty());
    int value = MainMenuScene::TO_NEW_RUN;
    hub->EnterPortal(value);
    // What the next scene does when it is built during the fade.
    game->CleanUp();
    // One more update of the hub that is on its way out: the moment at which it could register
    // itself again.
    hub->update(kFrame);
    EXPECT_TRUE(game->isBackQueueEmpty());
    pressBack();
    EXPECT_FALSE(hub->IsExitPromptShowing());
}

// The picture fades in over 0.25 s once the pan is over; until it is above 225 the
// close button and the back button do nothing.
TEST_F(HomeHub, TheTutorialClosesOnlyOnceItHasFadedIn)
{
    ASSERT_NE(start(), nullptr);
    frames(50);
    tap();
    // enterRoom() is not used because its 125 frames would run into the fade. Here 120 frames
    // cover the 2 s pan and one more starts the picture.
    frames(121); // the pan is over: the picture starts fading in
    engine::Sprite* picture = hub->GetTutorialPicture();
    ASSERT_NE(picture, nullptr);
    GameManager* game = GameManager::GetInstance();
    // Taken while the tutorial is showing, so it includes the entry that the tutorial itself
    // holds.
    const size_t queued = game->GetBackQueue().Size();
    // A fade of 0.25 s is 15 frames, so about 14 of them bring the opacity above 225. The limit of
    // 20 ends the loop even if the picture never fades in.
    for (int i = 0; i < 20 && picture->getOpacity() <= MainMenuScene::kTutorialShown; ++i)
    {
        hub->CloseTutorial(nullptr);
        pressBack();
        EXPECT_TRUE(hub->IsTutorialShowing()) << "opacity " << int(picture->getOpacity());
        frames(1);
    }
    // The refused back presses must leave the queue as it was. A lost entry would mean the
    // tutorial could no longer be closed with back.
    EXPECT_EQ(game->GetBackQueue().Size(), queued);
    frames(20);
    EXPECT_TRUE(hub->GetCloseTutorialMenu()->isVisible());
    pressBack();
    EXPECT_FALSE(hub->IsTutorialShowing());
    // Closing takes away the tutorial's own entry and nothing more.
    EXPECT_EQ(game->GetBackQueue().Size(), queued - 1);
    EXPECT_TRUE(game->GetProfile().TutorialFinish(MainMenuScene::kWalkTutorialBit));
    EXPECT_EQ(count("showGameUI"), 1u);
}

// Every character's bubble shows from the start, so a new player sees who can be
// talked to, and stays inside the screen wherever the character stands.
TEST_F(HomeHub, BubblesShowFromAfarInsideTheScreen)
{
    // 63 sets the six lowest tutorial bits, 1 and 8 among them, so neither the walking nor the
    // sweets tutorial is in the way.
    ASSERT_NE(start({1, 0, 63, 0, 500}), nullptr);
    enterRoom();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    const engine::Size visible = engine::Director::get().getVisibleSize();
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        engine::MenuItem* bubble = hub->GetSpeechButton(i);
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(bubble->isVisible());
        // The bubble's rectangle is taken in screen coordinates, so that it can be compared with
        // the visible area wherever the room has been panned to.
        const engine::Rect shown = GBUIHelper::screenRect(bubble);
        EXPECT_GE(shown.getMinX(), origin.x);
        EXPECT_GE(shown.getMinY(), origin.y);
        EXPECT_LE(shown.getMaxX(), origin.x + visible.width);
        EXPECT_LE(shown.getMaxY(), origin.y + visible.height);
    }
}

// Sent straight at a character, the hero stops at its feet; sent past one, he goes
// round it instead of through it.
TEST_F(HomeHub, TheHeroWalksRoundTheCharacters)
{
    ASSERT_NE(start({1, 0, 63, 0, 500}), nullptr);
    enterRoom();
    Player* hero = hub->GetPlayer();
    const NPC* red = hub->GetCharacter(MainMenuScene::RED);
    ASSERT_TRUE(hero && red);
    const Vec2 feet = red->getPosition();
    // Larger than any distance in the room, so the first frame replaces it.
    float nearest = 1e9f;
    // Adds twice the way from the hero to the character. With the hero at 0 and the feet at 100
    // the target is 200, which puts the character halfway along the straight line.
    hero->MoveTo(hero->GetGamePos() + (feet - hero->getPosition()) * 2, true); // beyond him, through him
    // Ends when the hero stops, or after 600 frames, which is 10 s, if he never does.
    for (int i = 0; i < 600 && hero->GetIsMoving(); ++i)
    {
        frames(1);
        // Measured after each frame, because the closest point lies somewhere along the way and
        // not at the end of it.
        nearest = std::min(nearest, hero->getPosition().distance(feet));
    }
    EXPECT_GT(nearest, 60.0f) << "walked through the red fellow";
}

TEST_F(HomeHub, CharactersIgnoreTheirButtonsWhileATutorialShows)
{
    ASSERT_NE(start({1, 0, 1, 0, 500}), nullptr); // the level-up tutorial is due
    enterRoom();
    ASSERT_TRUE(hub->IsTutorialShowing());
    // Activating the item calls its handler without a touch, so the handler has to refuse by
    // itself. Characters without a button are passed over.
    for (int i = 0; i < 3; ++i)
        if (engine::MenuItem* button = hub->GetSpeechButton(i)) button->activate();
    EXPECT_FALSE(ui->isOverlayed());
    EXPECT_FALSE(GameManager::GetInstance()->getPause());
}

// Shown on the first showing of the interface after the first play, while the bonus
// is unclaimed; never again for that save.
TEST_F(HomeHub, TheLoginNoticeShowsOncePerSave)
{
    // The notice needs the first play to be reported and both the claimed and the shown bit to be
    // clear. Each row but the second breaks one of these conditions.
    const struct
    {
        uint32_t flags;
        bool shown;
    } cases[] = {{0, false},
                 {Profile::FLAG_FIRST_PLAY_REPORTED, true},
                 {Profile::FLAG_FIRST_PLAY_REPORTED | Profile::FLAG_LOGIN_BONUS_CLAIMED, false},
                 {Profile::FLAG_FIRST_PLAY_REPORTED | Profile::FLAG_LOGIN_NOTICE_SHOWN, false}};
    for (const auto& c : cases)
    {
        ASSERT_NE(start({0, 0, 1, c.flags}), nullptr);
        enterRoom();
        EXPECT_EQ(ui->GetLoginNotice() != nullptr, c.shown) << c.flags;
        // The bitwise test binds before the logical one. Where the notice was shown, its bit must
        // already be on disk; where it was not, the line passes whatever the file holds.
        EXPECT_TRUE(onDisk().flags & Profile::FLAG_LOGIN_NOTICE_SHOWN || !c.shown) << c.flags;
        // A second showing (the quit confirmation cancelled) shows nothing more.
        hub->hideUILayer();
        hub->showUILayer();
        EXPECT_EQ(ui->GetLoginNotice() != nullptr, c.shown) << c.flags;
        if (c.shown)
        {
            TearDown();
            SetUp();
            // The directory has survived the teardown, so this gives the new hub the flags that
            // the first one saved.
            ASSERT_NE(start({0, 0, 1, onDisk().flags}), nullptr);
            enterRoom();
            EXPECT_EQ(ui->GetLoginNotice(), nullptr) << "a second hub on the same save";
        }
        TearDown();
        SetUp();
    }
}

// The price goes up with every level bought; exactly the price leaves nothing.
TEST_F(HomeHub, AStatPointCostsItsPriceInSweets)
{
    // The last row is one sweet short of the price, the nearest case that must be refused.
    const struct
    {
        int box;
        int extraSweets; // over the price
        bool bought;
    } cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, true}, {0, 7, true}, {1, -1, false}};
    for (const auto& c : cases)
    {
        ASSERT_NE(start({0, 0, 1}), nullptr);
        enterRoom();
        GameManager* game = GameManager::GetInstance();
        // Asked of the profile instead of written into the test, so the cases hold whatever the
        // price is.
        const int cost = game->GetProfile().LevelUpPrice();
        ASSERT_GT(cost, 0);
        game->GetProfile().AddSweets(cost + c.extraSweets);
        ui->showLevelUpMenu(nullptr);
        ASSERT_TRUE(ui->IsLevelUpShowing());
        // Box positions and stat numbers are separate things; this table leads from one to the
        // other.
        const int type = HomeUILayer::kStatTypes[c.box];
        const int level = hub->GetPlayer()->GetStat(type);
        const std::string line = ui->GetLineLabel()->getString();
        ui->GetStatBox(c.box)->activate();
        // With 7 sweets over the price, 7 remain after buying. One short, the whole sum of price
        // minus 1 has to be untouched.
        const long long left = c.bought ? c.extraSweets : cost + c.extraSweets;
        EXPECT_EQ(static_cast<long long>(game->GetProfile().GetSweets()), left) << c.box;
        EXPECT_EQ(hub->GetPlayer()->GetStat(type), level + (c.bought ? 1 : 0)) << c.box;
        // The teardown empties the event list, so this counts the present case alone.
        EXPECT_EQ(count("onLevelUp"), c.bought ? 1u : 0u);
        EXPECT_EQ(ui->GetSplashLayer()->isVisible(), c.bought);
        if (c.bought)
        {
            EXPECT_EQ(static_cast<long long>(onDisk().sweets), left) << "saved at once";
            EXPECT_GT(game->GetProfile().LevelUpPrice(), cost);
        }
        else
        {
            const auto lines = game->getTextArray("NPC_NOT_ENOUGH_SWEETS");
            // Any line from the list will do, since the test does not fix which one is picked.
            EXPECT_NE(std::find(lines.begin(), lines.end(), ui->GetLineLabel()->getString()), lines.end());
        }
        // Lets the labels catch up with the profile before they are read. They are checked after a
        // refusal too, when price and level are the old ones.
        frames(1);
        EXPECT_EQ(ui->GetCostLabel(c.box)->getString(), std::to_string(game->GetProfile().LevelUpPrice()));
        EXPECT_EQ(ui->GetLevelLabel(c.box)->getString(),
                  "+" + std::to_string(hub->GetPlayer()->GetStat(type)));
        TearDown();
        SetUp();
    }
}

TEST_F(HomeHub, AnEmptyLineListSaysNothing)
{
    // An empty list has to be caught before a line is picked, as there is no valid index. A list
    // of one can give only that one.
    EXPECT_EQ(HomeUILayer::PickLine({}), "");
    EXPECT_EQ(HomeUILayer::PickLine({"only"}), "only");
}

// Two a frame, and it never wraps round to opaque however long the splash lasts.
TEST_F(HomeHub, TheLevelUpSplashFadesToTransparentAndStaysThere)
{
    // An opacity of 1 minus 2 would wrap to 255 in eight unsigned bits and make the splash flash
    // up again, so 1 and 2 both go to 0, and 0 stays there.
    const struct
    {
        uint8_t before, after;
    } steps[] = {{255, 253}, {3, 1}, {2, 0}, {1, 0}, {0, 0}};
    for (const auto& s : steps)
        EXPECT_EQ(HomeUILayer::FadeSplashStep(s.before), s.after) << int(s.before);

    ASSERT_NE(start({0, 0, 1}), nullptr);
    enterRoom();
    ui->showLevelUpSplash();
    engine::Sprite* splash = ui->GetSplashSprite();
    int lowest = 255;
    // At two a frame, 255 needs 128 frames to reach 0, so 150 cover the whole fade.
    for (int i = 0; i < 150 && ui->GetSplashLayer()->isVisible(); ++i)
    {
        frames(1);
        // Compared with the frame before, so any rise fails, including a wrap back to opaque.
        ASSERT_LE(splash->getOpacity(), lowest) << "frame " << i;
        lowest = splash->getOpacity();
    }
}

TEST_F(HomeHub, OnePanelAtATimeAndBackRestoresEverything)
{
    // Plain layers take the place of the real panels; only opening, closing and the back queue
    // matter here.
    ScreenMakers::Shop() = [](GameManager&) { return engine::Layer::create(); };
    ScreenMakers::Options() = [](GameManager&) { return engine::Layer::create(); };
    ASSERT_NE(start({0, 0, 1}), nullptr);
    enterRoom();
    GameManager* game = GameManager::GetInstance();
    // The queue already holds the hub's own entry, so the checks below count from this size and
    // not from zero.
    const size_t queued = game->GetBackQueue().Size();

    HomeUILayer* home = ui;
    const struct
    {
        const char* name;
        std::function<void()> open;
        std::function<bool()> showing;
        const char* event;
    } panels[] = {{"level-up", [home] { home->showLevelUpMenu(nullptr); },
                   [home] { return home->IsLevelUpShowing(); }, "onTalkToRedGuy"},
                  {"options", [home] { home->showOptionsMenu(nullptr); },
                   [home] { return home->IsOptionsShowing(); }, "onTalkToOptionsGuy"},
                  {"shop", [home] { home->showShopLayer(nullptr); }, [home] { return home->IsShopShowing(); },
                   "onTalkToShopGuy"}};
    for (const auto& panel : panels)
    {
        panel.open();
        EXPECT_TRUE(panel.showing()) << panel.name;
        EXPECT_TRUE(game->getPause());
        EXPECT_FALSE(ui->GetPublisherMenu()->isVisible());
        EXPECT_TRUE(ui->GetDimLayer()->isVisible());
        // Since counts run through the whole test, this also shows that the attempts refused in
        // earlier rounds published nothing: by its own turn, the shop has already been asked for
        // twice.
        EXPECT_EQ(count(panel.event), 1u);
        for (const auto& other : panels)
        {
            // Tries every panel, the open one included. Opening that one again must not add a
            // second entry to the queue either.
            other.open();
            // Both references run over the same array, so equal addresses mean the same panel.
            if (&other != &panel)
            {
                EXPECT_FALSE(other.showing()) << other.name << " over " << panel.name;
            }
        }
        EXPECT_EQ(game->GetBackQueue().Size(), queued + 1);
        // One press has to undo everything the panel changed: the pause, the dimming, the hidden
        // publisher menu and the queue entry.
        pressBack();
        EXPECT_FALSE(ui->isOverlayed()) << panel.name;
        EXPECT_FALSE(game->getPause());
        EXPECT_TRUE(ui->GetPublisherMenu()->isVisible());
        EXPECT_FALSE(ui->GetDimLayer()->isVisible());
        EXPECT_EQ(game->GetBackQueue().Size(), queued);
    }
}

TEST_F(HomeHub, TheCreditsTakeThePlaceOfTheOptionsUntilBack)
{
    ScreenMakers::Options() = [](GameManager&) { return engine::Layer::create(); };
    ASSERT_NE(start({0, 0, 1}), nullptr);
    enterRoom();
    GameManager* game = GameManager::GetInstance();
    ui->showOptionsMenu(nullptr);
    // Taken with the options open. The credits must end up at the same size, so back leads to the
    // options again and a later press can still close those.
    const size_t queued = game->GetBackQueue().Size();
    game->getUIEventStream()->Publish(GameEvent::create("showCredits"));
    // Checked without running a frame: Publish reaches the interface before it returns.
    EXPECT_TRUE(ui->IsCreditsShowing());
    EXPECT_FALSE(ui->IsOptionsShowing());
    pressBack();
    EXPECT_FALSE(ui->IsCreditsShowing());
    EXPECT_TRUE(ui->IsOptionsShowing());
    // The game stays paused, because the options are still open over the room.
    EXPECT_TRUE(game->getPause());
    EXPECT_EQ(game->GetBackQueue().Size(), queued);
}

TEST_F(HomeHub, BackInTheRoomAsksToQuitAndBackAgainStays)
{
    ASSERT_NE(start({0, 0, 1}), nullptr);
    pressBack(); // on the title: nothing
    EXPECT_FALSE(hub->IsExitPromptShowing());
    enterRoom();
    pressBack();
    EXPECT_TRUE(hub->IsExitPromptShowing());
    // The confirmation hangs on the hub and not on the interface layer, which is hidden while the
    // question is up.
    EXPECT_EQ(hub->GetExitConfirmation()->getParent(), hub);
    EXPECT_FALSE(ui->isVisible());
    pressBack();
    EXPECT_FALSE(hub->IsExitPromptShowing());
    // The layer is taken off the hub but still exists, so the getter stays valid and only the
    // missing parent tells that it is closed.
    EXPECT_EQ(hub->GetExitConfirmation()->getParent(), nullptr);
    EXPECT_TRUE(ui->isVisible());
    EXPECT_FALSE(engine::Director::get().isQuitRequested());
}

// A prompt over the shop: back answers the prompt first, then closes the shop.
TEST_F(HomeHub, BackClosesAPromptBeforeThePanelUnderIt)
{
    ScreenMakers::Shop() = [](GameManager&) { return engine::Layer::create(); };
    ASSERT_NE(start({0, 0, 1}), nullptr);
    enterRoom();
    GameManager* game = GameManager::GetInstance();
    const size_t queued = game->GetBackQueue().Size();
    ui->showShopLayer(nullptr);
    game->getUIEventStream()->Publish(GameEvent::create("showSweetsEarned"));
    // One entry for the shop and one for the prompt above it. The latest is answered first, so two
    // presses are needed to get back to the room.
    EXPECT_EQ(game->GetBackQueue().Size(), queued + 2);
    pressBack();
    EXPECT_EQ(ui->GetPrompt()->getParent(), nullptr);
    EXPECT_TRUE(ui->IsShopShowing());
    EXPECT_EQ(count("onSweetsEarned"), 1u);
    pressBack();
    EXPECT_FALSE(ui->IsShopShowing());
    EXPECT_EQ(game->GetBackQueue().Size(), queued);
}

// The earned-sweets prompt only announces: the ad manager credits the video's sweets.
TEST_F(HomeHub, PromptsAnnounceAndCloseWithTheirButton)
{
    ASSERT_NE(start({0, 0, 1, 0, 50}), nullptr);
    enterRoom();
    GameManager* game = GameManager::GetInstance();
    game->getUIEventStream()->Publish(GameEvent::create("showSweetsEarned"));
    ASSERT_NE(ui->GetPrompt()->getParent(), nullptr);
    GBUIHelper::getPromptButton(ui->GetPrompt())->activate();
    EXPECT_EQ(ui->GetPrompt()->getParent(), nullptr);
    // Still the 50 sweets from the save: neither showing nor closing the prompt adds any.
    EXPECT_EQ(game->GetProfile().GetSweets(), 50u);
    EXPECT_EQ(count("onSweetsEarned"), 1u);

    game->getUIEventStream()->Publish(GameEvent::create("showMorvantaLoginBonusClaimed"));
    EXPECT_NE(ui->GetPrompt()->getParent(), nullptr);
    ASSERT_NE(ui->GetSweetBadge(), nullptr);
    EXPECT_FALSE(ui->GetSweetBadge()->isVisible());
    EXPECT_EQ(count("onMorvantaLoginBonusClaimed"), 1u);
}
// The end of the last room: recorded in the flags word alone, kept through a restart,
// and the closing cut-scene only for the first end of the night.
TEST_F(HomeHub, TheClosingCutScenePlaysOncePerNight)
{
    // A run that ends looks for its next scene through this registry, which has to be filled
    // before the run is built.
    registerGameScenes(SceneRegistry::get());
    sSaveData before;
    before.deaths = 4;
    before.deepestStage = 47;
    before.tutorialFlags = 63;
    before.flags = 1 | 2 | 16;
    // The fields hold values other than zero so that one which is lost or reset on saving shows up
    // in the comparison below.
    before.sweets = 1234;
    before.gems = 7;
    before.highscore = 900;
    // Written once, before the loop. start() is not used, as it would replace the record and wipe
    // out what the first end saved.
    ASSERT_EQ(FileOperation::Save(before), 1);
    // Indexed by the round: the closing cut-scene the first time, straight to the hub the second.
    const std::type_info* expected[] = {&typeid(CutScene1), &typeid(MainMenuScene)};
    for (int end = 0; end < 2; ++end)
    {
        GameManager::DestroyInstance(); // a restart between the two ends
        // Not yet completed in the first round and completed in the second, which shows that the
        // bit came back from the file after the restart.
        EXPECT_EQ(Nights::IsCompleted(GameManager::GetInstance()->GetProfile().Record()), end > 0);
        engine::Scene* run = GameScene::scene(*GameManager::GetInstance(), 0);
        engine::Director::get().runWithScene(run);
        frames(2);
        WorldHooks::Complete(); // the last room left
        frames(3);
        ASSERT_FALSE(fadesTo.empty()) << end;
        EXPECT_EQ(typeid(*fadesTo.front()->getChildren().front()), *expected[end]) << end;
        // The expected record is the original with just two bits added. It is the same for both
        // rounds, since a second end has nothing left to change.
        sSaveData after = before;
        after.flags |= Nights::kCompletedBit | Nights::kNightDoneBit;
        EXPECT_EQ(onDisk(), after) << "every other byte as it was, end " << end;
        TearDown();
        SetUp();
    }
    // The teardown does not touch the registry or the two makers below, so they are emptied here
    // for the tests that follow.
    SceneRegistry::get().clear();
    PlayScreens::Get() = nullptr;
    ScreenMakers::Score() = nullptr;
}

// The ways out of a run: the in-game exit straight to the hub, a finished level
// through the closing cut-scene (never straight into another run).
TEST_F(HomeHub, RunsEndInTheHubAndAFinishedLevelPassesTheCutScene)
{
    registerGameScenes(SceneRegistry::get());
    const struct
    {
        const char* name;
        std::function<void(engine::Scene*)> end;
        // A reference is enough: type information objects exist until the program ends.
        const std::type_info& first; // the main layer of the next scene
    } cases[] = {
        {"exit",
         [](engine::Scene* scene)
         {
             // The play interface is one of the scene's own children, so it is found by type and
             // its confirm handler is called without a touch.
             for (engine::Node* child : scene->getChildren())
                 if (auto* ui = dynamic_cast<GameUILayer*>(child)) ui->onExitConfirm(nullptr);
         },
         typeid(MainMenuScene)},
        {"complete", [](engine::Scene*) { WorldHooks::Complete(); }, typeid(CutScene1)},
    };
    for (const auto& c : cases)
    {
        GameManager::GetInstance();
        engine::Scene* run = GameScene::scene(*GameManager::GetInstance(), 0);
        engine::Director::get().runWithScene(run);
        // Lets the run get under way before it is ended.
        frames(2);
        c.end(run);
        frames(3);
        const engine::Scene* now = engine::Director::get().getRunningScene();
        // The next scene is the one the first fade brings in, or, when the change came without a
        // fade, the one that is now running.
        const engine::Scene* next = fadesTo.empty() ? now : fadesTo.front().get();
        ASSERT_NE(next, nullptr) << c.name;
        // Needed before the next line, which reads the first child and would be undefined on an
        // empty scene.
        ASSERT_FALSE(next->getChildren().empty()) << c.name;
        EXPECT_EQ(typeid(*next->getChildren().front()), c.first) << c.name;
        TearDown();
        SetUp();
    }
    // The registry fills process-wide makers: leave them as the other tests expect.
    SceneRegistry::get().clear();
    PlayScreens::Get() = nullptr;
    ScreenMakers::Score() = nullptr;
}
} // namespace
