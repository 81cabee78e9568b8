// The built-in player's eye for the interface: floor touches keep off the HUD's
// buttons, and a bag or question left open is answered (closed, or "no") after a
// moment, by tapping the screen's own buttons; the options are left by way of their
// page of controls.
#include "common/AutoPlayerScreens.h"
#include "common/HostRunner.h"

#include "game/core/FileOperation.h"
#include "game/core/SaveData.h"
#include "game/core/SceneRegistry.h"
#include "game/run/GameManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/HUDLayer.h"
#include "game/ui/HomeUILayer.h"
#include "game/ui/InventoryLayer.h"
#include "game/ui/OptionsLayer.h"
#include "game/ui/UIState.h"

#include "engine/assets/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
using engine::Vec2;

// Runs the real dungeon scene through HostRunner and sends the bot's taps into the game's own
// touch dispatcher, so a tap works just when it lands on a live button. Back presses are counted
// but not performed, so a bot that relied on them would get nowhere here.
class BotScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/tarvolin-bot-screens-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // A player past the tutorials.
        engine::FileUtils::get().setWritablePath(dir + "/");
        sSaveData record;
        FileOperation::InitSaveData(record);
        // The bits are added to whatever InitSaveData set. The record has to be on disk before the
        // runner launches on the same directory, for the run to start from it.
        record.tutorialFlags |= 2 | 4 | 32;
        FileOperation::Save(record);

        HostOptions options;
        options.saveDir = dir;
        options.start = "dungeon";
        options.hasSeed = true;
        options.seed = 5;
        runner = std::make_unique<HostRunner>(options);
        ASSERT_TRUE(runner->setUp());
        runner->launch();
        step(2);
        screens = std::make_unique<AutoPlayerScreens>(
            [this](const Vec2& at)
            {
                ++taps;
                engine::TouchDispatcher& touches = engine::Director::get().getTouchDispatcher();
                // Both phases carry the same touch id and point and go out in one call, so a tap
                // is whole before the next frame runs.
                touches.handleTouch(engine::TouchPhase::Began, 71, at);
                touches.handleTouch(engine::TouchPhase::Ended, 71, at);
            },
            [this] { ++backs; });
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion stopped SetUp before the runner existed, hence the
        // null check. The directory goes last, after the game that saves into it.
        screens.reset();
        if (runner) runner->shutDown();
        runner.reset();
        engine::AutoreleasePool::get().clear();
        std::filesystem::remove_all(dir);
    }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            runner->step(1.0f / 60);
    }
    // Lets the bot look before each of `frames` frames; true if it held the game on any.
    bool play(int frames)
    {
        bool held = false;
        for (int i = 0; i < frames; ++i)
        {
            // The |= doesn't short-circuit, so the bot is asked on each frame even after it has
            // held the game. Its frame number rises only here: it doesn't see the frames run
            // directly through step().
            held |= screens->answer(++frame);
            step(1);
        }
        return held;
    }
    // Gives the first GameUILayer among the running scene's interface layers, or null when there
    // is none, so the tests assert on it before use.
    GameUILayer* ui() const
    {
        std::vector<UIState::Entry> layers;
        UIState::collect(engine::Director::get().getRunningScene(), layers);
        for (const UIState::Entry& e : layers)
            if (auto* found = dynamic_cast<GameUILayer*>(e.node)) return found;
        return nullptr;
    }

    std::string dir;
    std::unique_ptr<HostRunner> runner;
    std::unique_ptr<AutoPlayerScreens> screens;
    unsigned frame = 0;
    int taps = 0, backs = 0;
};
} // namespace

TEST_F(BotScreens, FloorTouchesKeepOffTheHUDsButtons)
{
    ASSERT_NE(ui(), nullptr);
    HUDLayer* hud = ui()->getHUD();
    const engine::MenuItemToggle* button = hud->getInventoryButton();
    const engine::Size size = button->getContentSize();
    ASSERT_GT(size.width, 0) << "the interface's pictures are loaded";
    const Vec2 onButton = button->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    EXPECT_TRUE(screens->coversPoint(onButton));
    EXPECT_FALSE(screens->coversPoint(Vec2(960, 540)));
    const Vec2 moved = screens->clearOfButtons(onButton);
    EXPECT_FALSE(screens->coversPoint(moved));
    // Leaving the button has to bring the point nearer to (960, 540), while a point on no button,
    // such as (700, 600), comes back as it was.
    EXPECT_LT(moved.distance(Vec2(960, 540)), onButton.distance(Vec2(960, 540))) << "towards the middle";
    EXPECT_EQ(screens->clearOfButtons(Vec2(700, 600)), Vec2(700, 600));
    // Nothing to answer while only the HUD is up.
    EXPECT_FALSE(play(40));
    EXPECT_EQ(taps + backs, 0);
}

TEST_F(BotScreens, AnOpenBagIsClosedAndTheExitQuestionDeclined)
{
    GameUILayer* layer = ui();
    ASSERT_NE(layer, nullptr);
    HUDLayer* hud = layer->getHUD();
    hud->openInventory(nullptr);
    EXPECT_TRUE(play(60));
    EXPECT_FALSE(hud->getInventoryLayer()->isShowing());
    EXPECT_EQ(taps, 1) << "with the bag's own button";
    step(20);

    hud->openInventory(nullptr);
    step(20);
    layer->onExitButton(nullptr);
    ASSERT_NE(layer->getExitConfirmation()->getParent(), nullptr);
    EXPECT_TRUE(play(45));
    EXPECT_EQ(layer->getExitConfirmation()->getParent(), nullptr) << "a keen player stays";
    // A "yes" could take the question down as well; that no transition has begun shows the answer
    // was "no".
    EXPECT_FALSE(GameManager::GetInstance()->getIsTransitioning());
    EXPECT_EQ(backs, 0);
}

TEST_F(BotScreens, TheOptionsAreLeftByWayOfTheirPageOfControls)
{
    // Every tutorial seen, so no lesson stands in front of the options.
    sSaveData record;
    FileOperation::InitSaveData(record);
    // 63 is the six lowest bits together, where SetUp adds just 2 + 4 + 32 = 38.
    record.tutorialFlags = 63;
    FileOperation::Save(record);
    // The game is already running on SetUp's record, so the new one has to be read in before the
    // home scene is created.
    GameManager::GetInstance()->ReLoad();
    engine::Director::get().replaceScene(SceneRegistry::get().create("home"));
    step(60);
    MainMenuScene* hub = nullptr;
    for (engine::Node* child : engine::Director::get().getRunningScene()->getChildren())
        if (!hub) hub = dynamic_cast<MainMenuScene*>(child);
    ASSERT_NE(hub, nullptr);
    // The bot taps the title away; the hub's room is then up.
    for (int i = 0; i < 600 && hub->IsTitleShowing(); ++i)
        play(1);
    step(120);
    HomeUILayer* home = hub->getInterfaceLayer();
    ASSERT_NE(home, nullptr);
    home->showOptionsMenu(nullptr);
    step(30);
    auto* options = dynamic_cast<OptionsLayer*>(home->GetOptionsScreen());
    ASSERT_NE(options, nullptr);
    bool pageSeen = false;
    // The page can open and close within this loop, so it is looked for after each frame. The
    // limit of 600 frames, 10 seconds of game time, turns a stuck bot into a failed check instead
    // of an endless run.
    for (int i = 0; i < 600 && home->IsOptionsShowing(); ++i)
    {
        play(1);
        pageSeen |= options->getControlsPage() != nullptr;
    }
    EXPECT_TRUE(pageSeen);
    EXPECT_EQ(options->getControlsPage(), nullptr) << "closed with its own button";
    EXPECT_FALSE(home->IsOptionsShowing());
    EXPECT_EQ(backs, 0);
}
