// The interface's building helpers: buttons and what goes on them, the two dialogs
// taking their touches ahead of everything below, the roadmap's placing and the
// screen class.
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/support/UIFrames.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/UIState.h"
#include "game/world/TileMapManager.h"

#include "engine/actions/ActionInterval.h"
#include "engine/assets/FileUtils.h"
#include "engine/bridge/Bridge.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using engine::Vec2;
// The tests advance the main loop by hand in steps of this length, so their timing does not depend
// on the real clock.
constexpr float kFrame = 1.0f / 60;

// Builds the helpers' nodes in a bare scene, without starting a game. The managers are singletons
// shared by the whole process, so each test sets them up and takes them down again.
class UIHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the GameManager is first asked for, so that anything it writes goes into this
        // test's own temporary directory.
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        addDialogFrames();
        // Called only for its effect: the first call makes the instance that TearDown() destroys.
        GameManager::GetInstance();
    }
    void TearDown() override
    {
        // The director goes first, so the scene lets go of its nodes while the managers still
        // exist. The autorelease pool is emptied last, to catch what the earlier steps leave in
        // it.
        engine::Director::get().reset();
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }
    // Runs a scene holding `nodes` (first at the bottom).
    engine::Scene* show(std::initializer_list<engine::Node*> nodes)
    {
        engine::Scene* scene = engine::Scene::create();
        for (engine::Node* node : nodes)
            scene->addChild(node);
        engine::Director::get().runWithScene(scene);
        // One frame is run so that the scene is in place before a test taps on it.
        engine::Director::get().mainLoop(kFrame);
        return scene;
    }
    // A whole press and release of one finger at one point. Both phases need the same touch id to
    // belong together, and both are handled before this returns, so callers can check counters
    // without running a frame.
    static void tap(const Vec2& at)
    {
        engine::TouchDispatcher& touches = engine::Director::get().getTouchDispatcher();
        touches.handleTouch(engine::TouchPhase::Began, 3, at);
        touches.handleTouch(engine::TouchPhase::Ended, 3, at);
    }
    // Converting to world space brings in the node's own scale and the places of its parents, so
    // the result can be given to tap() for a button at any depth.
    static Vec2 middleOf(const engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // An ordinary menu with one standard button in the middle of the screen.
    engine::Layer* ordinaryButton(int* presses)
    {
        engine::Layer* layer = engine::Layer::create();
        engine::MenuItemSprite* button = GBUIHelper::createButton([presses](engine::Ref*) { ++*presses; });
        layer->addChild(engine::Menu::createWithItem(button));
        below = button;
        return layer;
    }

    LogCapture log;
    TempDir dir;
    // Not owned: the button belongs to its menu, and the pointer is good only while that menu
    // exists.
    engine::MenuItemSprite* below = nullptr;
};
} // namespace

TEST_F(UIHelper, TheScreenClassSetsButtonScaleAndCornerMargins)
{
    struct Case
    {
        float width, height;
        bool tablet;
    } cases[] = {{1024, 768, true},   {768, 1024, true},   {1024, 600, true},
                 {1920, 1080, false}, {2048, 1536, false}, {1023, 768, false}};
    for (const Case& c : cases)
    {
        engine::Director::get().setFrameSize(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(GBUIHelper::isTablet(), c.tablet);
        EXPECT_FLOAT_EQ(GBUIHelper::buttonScale(), c.tablet ? 0.75f : 1.1f);
        EXPECT_EQ(GBUIHelper::getBROffset(), c.tablet ? Vec2(-10, 10) : Vec2(-30, 30));
        EXPECT_EQ(GBUIHelper::getBLOffset(), c.tablet ? Vec2(10, 10) : Vec2(30, 30));
        EXPECT_FLOAT_EQ(GBUIHelper::createButton(nullptr)->getScale(), c.tablet ? 0.75f : 1.1f);
    }
}

TEST_F(UIHelper, AButtonCarriesItsLabelAndIconOnAllThreePictures)
{
    engine::MenuItemSprite* button = GBUIHelper::createButtonLong(nullptr);
    EXPECT_EQ(button->getChildByTag(GBUIHelper::kNormalTag), button->getNormalImage());
    EXPECT_EQ(button->getChildByTag(GBUIHelper::kPressedTag), button->getSelectedImage());
    ASSERT_EQ(button->getChildByTag(GBUIHelper::kDisabledTag), button->getDisabledImage());
    EXPECT_EQ(button->getDisabledImage()->getOpacity(), 128);

    // A label asked for before there is one is made first.
    EXPECT_EQ(GBUIHelper::getButtonLabel(button), nullptr);
    GBUIHelper::updateButtonLabel(button, "x%s", "3");
    for (engine::Node* image :
         {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()})
    {
        auto* label = dynamic_cast<engine::Label*>(image->getChildByTag(GBUIHelper::kLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "x3");
        EXPECT_EQ(label->getPosition(), Vec2(200, 50));
        EXPECT_EQ(label->getTextColor().r, 0);
    }
    // A format that does not fit the text is not handed to printf.
    GBUIHelper::updateButtonLabel(button, "%d%n", "3");
    EXPECT_EQ(GBUIHelper::getButtonLabel(button)->getString(), "3");
    GBUIHelper::updateButtonFontSize(button, 70);
    EXPECT_FLOAT_EQ(GBUIHelper::getButtonLabel(button)->getFontSize(), 70);

    // An icon on the left pushes the label right; a second one replaces the first.
    GBUIHelper::addIconToButton(button, "UI_Backbutton.png", true);
    GBUIHelper::updateButtonIcon(button, "UI_Backbutton.png", true);
    for (engine::Node* image :
         {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()})
    {
        int icons = 0;
        for (engine::Node* child : image->getChildren())
            icons += child->getTag() == GBUIHelper::kIconTag;
        EXPECT_EQ(icons, 1);
        EXPECT_EQ(image->getChildByTag(GBUIHelper::kIconTag)->getPosition(), Vec2(100, 50));
        EXPECT_FLOAT_EQ(image->getChildByTag(GBUIHelper::kLabelTag)->getPositionX(), 240);
    }
    // In the middle it takes the label's place.
    GBUIHelper::updateButtonIcon(button, "UI_Backbutton.png", false);
    EXPECT_EQ(GBUIHelper::getButtonLabel(button), nullptr);
    EXPECT_EQ(button->getNormalImage()->getChildByTag(GBUIHelper::kIconTag)->getPosition(), Vec2(200, 50));
}

TEST_F(UIHelper, TheConfirmationTakesItsTouchesAheadOfTheMenusBelow)
{
    int belowPresses = 0, yes = 0, no = 0;
    engine::Layer* under = ordinaryButton(&belowPresses);
    ConfirmationLayer* dialog =
        GBUIHelper::createConfirmationLayer([&](engine::Ref*) { ++yes; }, [&](engine::Ref*) { ++no; });
    GBUIHelper::updateConfirmationText(dialog, "Leave?");
    show({under, dialog});

    EXPECT_EQ(dialog->getTouchPriority(), GBUIHelper::kDialogPriority);
    auto* menu = dynamic_cast<engine::Menu*>(dialog->getChildByTag(GBUIHelper::kConfirmationMenuTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTouchPriority(), GBUIHelper::kDialogMenuPriority);
    EXPECT_EQ(GBUIHelper::getConfirmationLabel(dialog)->getString(), "Leave?");
    engine::MenuItem* yesButton = GBUIHelper::getConfirmationButton(dialog, GBUIHelper::kYesTag);
    engine::MenuItem* noButton = GBUIHelper::getConfirmationButton(dialog, GBUIHelper::kNoTag);
    ASSERT_TRUE(yesButton && noButton);
    // The buttons on the box's bottom edge, the text above them inside the box.
    const engine::Rect box = GBUIHelper::screenRect(dialog->getChildByTag(GBUIHelper::kBoxTag));
    const engine::Rect buttons = GBUIHelper::screenRect(yesButton);
    const engine::Rect text = GBUIHelper::screenRect(GBUIHelper::getConfirmationLabel(dialog));
    EXPECT_EQ(menu->getPosition(), Vec2(960, box.getMinY()));
    EXPECT_GT(text.getMinY(), buttons.getMaxY());
    EXPECT_LT(text.getMaxY(), box.getMaxY());
    // Side by side, 100 apart, yes on the left.
    EXPECT_NEAR(noButton->getPositionX() - yesButton->getPositionX(), 220 + 100, 0.01);
    EXPECT_EQ(GBUIHelper::getButtonLabel(dynamic_cast<engine::MenuItemSprite*>(yesButton))->getString(),
              "Yes");

    tap(middleOf(yesButton));
    tap(middleOf(noButton));
    tap(middleOf(below)); // the backdrop swallows what the dialog's buttons do not take
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(belowPresses, 0);

    // Re-targeted, with the thing to confirm on both buttons.
    int other = 0;
    GBUIHelper::updateConfirmationCallbacks(
        dialog, [&](engine::Ref*) { other += 10; }, [&](engine::Ref*) { ++other; });
    engine::Ref* item = engine::Layer::create();
    GBUIHelper::updateConfirmationUserObject(dialog, item);
    EXPECT_EQ(yesButton->getUserObject(), item);
    EXPECT_EQ(noButton->getUserObject(), item);
    tap(middleOf(yesButton));
    tap(middleOf(noButton));
    EXPECT_EQ(other, 11);
    EXPECT_EQ(yes, 1);

    // Hidden, it lets the screen below work again.
    GBUIHelper::updateConfirmationVisibility(dialog, false);
    tap(middleOf(below));
    EXPECT_EQ(belowPresses, 1);
}

TEST_F(UIHelper, ThePromptsOkButtonWorksOverTheMenusBelow)
{
    int belowPresses = 0, ok = 0;
    engine::Layer* under = ordinaryButton(&belowPresses);
    // The callback holds a reference to ok, which works because the prompt is only tapped inside
    // this test.
    PromptLayer* prompt = GBUIHelper::createPromptLayer([&](engine::Ref*) { ++ok; });
    GBUIHelper::updatePromptText(prompt, "Sign in");
    show({under, prompt});
    engine::MenuItem* button = GBUIHelper::getPromptButton(prompt);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GBUIHelper::getPromptLabel(prompt)->getString(), "Sign in");
    EXPECT_EQ(button->getTag(), GBUIHelper::kOkTag);
    tap(middleOf(button));
    // Lands outside the prompt's button, and the prompt keeps it from the menu below.
    tap(middleOf(below));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(belowPresses, 0);
    GBUIHelper::updatePromptCallback(prompt, [&](engine::Ref*) { ok += 10; });
    tap(middleOf(button));
    // The count goes from 1 to 11. If the first callback still ran as well, it would be 12.
    EXPECT_EQ(ok, 11);
}

TEST_F(UIHelper, TheRoadmapPlacesItsMarkerBetweenCheckpoints)
{
    // The marker moves from 0.05 to 0.9 of the roadmap's length. Between checkpoints the share is
    // 0.05 + 0.85 * (stage - checkpoint - 1) / (next - checkpoint - 1). Stage 7 between 5 and 10
    // gives 0.05 + 0.85 * 1 / 4 = 0.2625. When the two checkpoints are consecutive the divisor is
    // 0, and the marker stays at 0.05.
    struct Case
    {
        int stage, checkpoint, next;
        double share;
        // The checkpoint to name on the label. It is the next one, except when standing on a
        // reached checkpoint, which is then named itself, and 0 when there is none left.
        int shown;
    } cases[] = {
        {7, 5, 10, 0.2625, 10}, // the second stage of four between 5 and 10
        {6, 5, 10, 0.05, 10},   // the first stage of the stretch
        {9, 5, 10, 0.6875, 10}, // the last stage before the next checkpoint
        {10, 5, 10, 0.9, 10},   // the next checkpoint, before it counts as reached
        {5, 5, 10, 0.9, 5},     // standing on a checkpoint: on the flag
        {3, 0, 5, 0.475, 5},    // no checkpoint yet
        {1, 0, 1, 0.05, 1},     // the first checkpoint at stage 1: nothing to divide
        {6, 5, 6, 0.05, 6},     // consecutive checkpoints: nothing to divide
        {12, 10, 0, 0.05, 0},   // no further checkpoint: hidden
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stage);
        const GBUIHelper::RoadmapPlace place = GBUIHelper::placeOnRoadmap(c.stage, c.checkpoint, c.next);
        EXPECT_NEAR(place.markerShare, c.share, 1e-9);
        EXPECT_EQ(place.shown, c.shown);
    }
}

TEST_F(UIHelper, TheRoadmapShowsTheNextCheckpointAndHidesInTheEndlessMode)
{
    engine::Sprite* roadmap = GBUIHelper::createRoadmap();
    EXPECT_EQ(roadmap->getContentSize(), engine::Size(400, 40));
    auto* label = dynamic_cast<engine::Label*>(roadmap->getChildByTag(GBUIHelper::kRoadmapLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), " 1/4");
    GameManager* game = GameManager::GetInstance();
    game->SetGameMode(0);
    game->GetStage().Set(1);
    GBUIHelper::updateRoadmap(roadmap);
    const int next = game->GetStage().NextCheckpoint(0);
    ASSERT_GT(next, 1) << "the data's first checkpoint";
    EXPECT_EQ(label->getString(), " Stage " + std::to_string(next));
    EXPECT_FLOAT_EQ(roadmap->getChildByTag(GBUIHelper::kRoadmapMarkerTag)->getPositionX(), 400 * 0.05f);
    EXPECT_TRUE(roadmap->isVisible());
    game->SetGameMode(1);
    GBUIHelper::updateRoadmap(roadmap);
    EXPECT_FALSE(roadmap->isVisible());
}

// The play HUD and the revive screen each have a roadmap, both looked at every frame: what
// each shows must follow the stage and the language as a roadmap made afresh shows them.
TEST_F(UIHelper, TwoRoadmapsFollowTheStageAndTheLanguage)
{
    GameManager* game = GameManager::GetInstance();
    game->SetGameMode(0);
    engine::Sprite* roadmaps[2] = {GBUIHelper::createRoadmap(), GBUIHelper::createRoadmap()};
    auto words = [](engine::Node* roadmap) {
        return dynamic_cast<engine::Label*>(roadmap->getChildByTag(GBUIHelper::kRoadmapLabelTag))
            ->getString();
    };
    const int first = game->GetStage().NextCheckpoint(0);
    const struct
    {
        const char* language;
        int stage;
    } steps[] = {{"en", 1}, {"en", 1}, {"en", first + 1}, {"fr", first + 1}, {"fr", 1}, {"en", 1}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.language) + " " + std::to_string(step.stage));
        ASSERT_TRUE(game->GetLocalisationManager()->setLanguage(step.language));
        game->GetStage().Set(step.stage);
        for (engine::Sprite* roadmap : roadmaps)
            GBUIHelper::updateRoadmap(roadmap);
        engine::Sprite* fresh = GBUIHelper::createRoadmap();
        GBUIHelper::updateRoadmap(fresh);
        EXPECT_NE(words(fresh), " 1/4");
        for (engine::Sprite* roadmap : roadmaps)
            EXPECT_EQ(words(roadmap), words(fresh));
    }
    // Words put there by anyone else are written over.
    dynamic_cast<engine::Label*>(roadmaps[0]->getChildByTag(GBUIHelper::kRoadmapLabelTag))->setString("x");
    GBUIHelper::updateRoadmap(roadmaps[0]);
    EXPECT_EQ(words(roadmaps[0]), words(roadmaps[1]));
}

TEST_F(UIHelper, TheAttentionActionsLoop)
{
    engine::Sprite* node = engine::Sprite::create();
    engine::Scene* scene = show({node});
    (void)scene;
    node->setOpacity(0);
    node->runAction(GBUIHelper::createBlinkingAction());
    engine::Sprite* grower = engine::Sprite::create();
    node->addChild(grower);
    grower->runAction(GBUIHelper::createExpandingAction());
    engine::Sprite* floater = engine::Sprite::create();
    node->addChild(floater);
    floater->runAction(GBUIHelper::createFloatingAction());
    auto advance = [](float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            engine::Director::get().mainLoop(kFrame);
    };
    advance(0.5f); // in the wait after the fade in, the growth and the rise
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(grower->getScale(), 1.25f);
    EXPECT_NEAR(floater->getPositionY(), 15, 1); // within a frame
    advance(0.7f);                               // 1.2 s: faded out, shrunk back, on the way down
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(grower->getScale(), 1.0f);
    advance(0.8f); // 2 s: the second round is under way
    EXPECT_NEAR(floater->getPositionY(), 0, 1);
    EXPECT_GT(node->getOpacity(), 0);
}

TEST_F(UIHelper, TheStateListsTheInterfaceLayersOnScreenBottomFirst)
{
    // No callbacks are needed, as nothing is tapped in this test.
    ConfirmationLayer* lower = GBUIHelper::createConfirmationLayer(nullptr, nullptr);
    PromptLayer* upper = GBUIHelper::createPromptLayer(nullptr);
    GBUIHelper::updatePromptText(upper, "Hello");
    engine::Layer* plain = engine::Layer::create();
    // The prompt sits one level down, inside a plain layer. The dump has to look through that
    // layer to find it, and does not list the plain layer itself.
    plain->addChild(upper, 5);
    engine::Scene* scene = show({lower, plain});
    engine::ValueMap ui = UIState::dump(scene);
    const engine::ValueVector& layers = ui["layers"].asValueVector();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].asString(), "ConfirmationLayer");
    EXPECT_EQ(layers[1].asString(), "PromptLayer");
    EXPECT_EQ(ui["prompt"].asString(), "Hello");
    // There is no HUD in this scene, and looking up the missing key gives a null value.
    EXPECT_TRUE(ui["hud"].isNull());

    // Hidden with a parent, a layer is off the list.
    plain->setVisible(false);
    // A dump is a snapshot, so it has to be taken again. Assigning it replaces what the layers
    // reference points into, which is why the list is looked up afresh from here on.
    ui = UIState::dump(scene);
    ASSERT_EQ(ui["layers"].asValueVector().size(), 1u);
    EXPECT_EQ(ui["layers"].asValueVector()[0].asString(), "ConfirmationLayer");
}
