// A new player's first run: the slashing tutorial's button closes it by a tap, and
// texts already on screen change when the device's language answer arrives.
#include "game/support/TestFloor.h"

#include "game/services/LocalisationManager.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

class FirstRun : public PlayFixture
{
protected:
    FirstRun() { tutorialsSeen = false; }
    // Relies on the game scene's layer being the first child, and needs a scene with at least one
    // child; another type in that place gives null.
    GameScene* floor() const
    {
        const engine::Scene* scene = engine::Director::get().getRunningScene();
        return scene ? dynamic_cast<GameScene*>(scene->getChildren().front()) : nullptr;
    }
};

TEST_F(FirstRun, TheSlashingTutorialClosesByATapOnItsButton)
{
    ASSERT_NE(start(), nullptr);
    GameScene* scene = floor();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->IsShowingTutorial());
    // 24 frames, enough for the back button's menu to be visible and take the tap.
    seconds(0.4f); // faded in
    ASSERT_TRUE(scene->GetBackMenu()->isVisible());
    EXPECT_GT(scene->GetBackButton()->getContentSize().width, 0) << "the standard button, with its picture";
    EXPECT_FALSE(hud()->isVisible()) << "the interface waits behind the tutorial";
    tap(scene->GetBackButton());
    // Checked with no frame in between: the tap itself ends the tutorial and sends the event,
    // while the visibility checks below wait for the next frame.
    EXPECT_FALSE(scene->IsShowingTutorial());
    EXPECT_EQ(count("showGameUI"), 1);
    EXPECT_EQ(GameManager::GetInstance()->GetBackQueue().Size(), 1u) << "only the bag's opener is left";
    step(1);
    EXPECT_FALSE(scene->GetBackMenu()->isVisible());
    EXPECT_TRUE(hud()->isVisible());
}

TEST_F(FirstRun, TextsOnScreenFollowTheLanguageAnswer)
{
    GameUILayer* ui = start();
    ASSERT_NE(ui, nullptr);
    GameManager* game = GameManager::GetInstance();
    const std::string english = game->getText("TUTORIAL_SLASH");
    ASSERT_EQ(floor()->GetTutorialLabel()->getString(), english);
    // Hands over the language answer directly, in the form of a map with a language code, so the
    // test needs no device.
    game->GetLocalisationManager()->onInitLocalisationManager({{"langCode", engine::Value("fr")}});
    const std::string french = game->getText("TUTORIAL_SLASH");
    // Without a real difference between the two texts, the label check below would pass even if
    // the label had never changed.
    ASSERT_NE(french, english);
    EXPECT_EQ(floor()->GetTutorialLabel()->getString(), french);
    EXPECT_EQ(ui->getStageTitle()->getString(), game->getText("UI_LEVEL_COUNTER"));
    // The objective label is compared only after a frame, unlike the tutorial label and stage
    // title, which must have changed at once.
    step(1);
    EXPECT_EQ(ui->getObjectiveLabel()->getString(),
              game->GetObjective().Text(game->GetTileMapManager(), game->GetLocalisationManager()));
}
