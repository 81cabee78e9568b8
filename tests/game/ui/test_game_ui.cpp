// The in-game interface: the stage banner, the combo counter's digits, the queue of
// toasts for finds, the exit button with its confirmation (taking its touches ahead of
// the HUD) and the sign-in prompt.
#include "game/support/TestFloor.h"

#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/progression/EquipmentEvent.h"
#include "game/progression/EquipmentManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/InventoryLayer.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/UIState.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ImageView.h"

#include <cmath>

using engine::Vec2;

TEST(GameUIFormat, StageNumbersAndComboDigits)
{
    // Stage 0 gets a symbol of its own, one digit is padded to two, and three digits are kept
    // whole.
    struct Case
    {
        int stage;
        const char* shown;
    } stages[] = {{0, "\xE2\x88\x9E"}, {7, "07"}, {12, "12"}, {123, "123"}};
    for (const Case& c : stages)
    {
        char text[16];
        GameUILayer::formatStage(c.stage, text);
        EXPECT_STREQ(text, c.shown);
    }
    // 123 with 92-point digits: centred, the units on the right.
    EXPECT_FLOAT_EQ(GameUILayer::comboDigitOffset(0, 3, 92), 92);
    EXPECT_FLOAT_EQ(GameUILayer::comboDigitOffset(1, 3, 92), 0);
    EXPECT_FLOAT_EQ(GameUILayer::comboDigitOffset(2, 3, 92), -92);
    // With two digits neither is in the middle: the units sit half a digit to the right, 91 / 2 =
    // 45.5, cut to 45.
    EXPECT_FLOAT_EQ(GameUILayer::comboDigitOffset(0, 2, 91), 45); // truncated
}

class GameUI : public PlayFixture
{
protected:
    void publishUI(const char* name)
    {
        GameManager::GetInstance()->getUIEventStream()->Publish(UIEvent::create(name));
    }
    // Goes through the equipment manager and not the interface, so a toast appears only if the
    // interface reacts to the manager's change.
    void find(int eqID)
    {
        EquipmentManager* equipment = GameManager::GetInstance()->GetEquipmentManager();
        equipment->AddEquipment(eqID, 1, false);
    }
};

TEST_F(GameUI, TheBannerNamesTheStageAndTheDumpShowsIt)
{
    GameUILayer* ui = start();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->getStageNumber()->getString(), "01");
    EXPECT_EQ(ui->getStageTitle()->getString(), GameManager::GetInstance()->getText("UI_LEVEL_COUNTER"));
    seconds(0.5f);
    EXPECT_GT(ui->getStageNumber()->getOpacity(), 200) << "faded in";
    // About 3.7 s since start() by now, time for the banner to come and go without any input.
    seconds(3.2f);
    EXPECT_EQ(ui->getStageNumber()->getOpacity(), 0) << "and out again";

    const engine::ValueMap dump = UIState::dump(engine::Director::get().getRunningScene());
    const engine::ValueVector& layers = dump.at("layers").asValueVector();
    // More layers may lie above these two, so only a minimum is asked for; the assertion also
    // guards the indexing below.
    ASSERT_GE(layers.size(), 2u);
    EXPECT_EQ(layers[0].asString(), "GameUILayer");
    EXPECT_EQ(layers[1].asString(), "HUDLayer");
    const engine::ValueMap& hud = dump.at("hud").asValueMap();
    EXPECT_EQ(hud.at("stage").asString(), "01");
    EXPECT_EQ(hud.at("combo").asInt(), 0);
    EXPECT_EQ(hud.at("hp").asInt(), GameManager::GetInstance()->GetPlayer()->GetCurrHP());
}

TEST_F(GameUI, AComboOf123ShowsThreeDigitsCentredAndFadesWhenTheDashEnds)
{
    GameUILayer* ui = start();
    ASSERT_NE(ui, nullptr);
    GameManager* game = GameManager::GetInstance();
    // "comboEnded" with no combo shown does nothing.
    publishUI("comboEnded");
    EXPECT_EQ(ui->getComboDigit(0)->getNumberOfRunningActions(), 0u);

    game->setPause(true); // the dash stays as it is
    game->GetPlayer()->SetIsAttacking(true);
    game->GetRunScore().IncreaseCombo();
    // This frame must run while the combo is exactly 1, since that is when the start event is
    // sent.
    step(1);
    EXPECT_EQ(count("comboStarted"), 1);
    // Adds 122 to the 1 already there, making 123, with no frame run in between.
    for (int i = 1; i < 123; ++i)
        game->GetRunScore().IncreaseCombo();
    step(1);
    EXPECT_EQ(count("comboStarted"), 1) << "only while the combo stands at 1";
    EXPECT_TRUE(ui->getComboLayer()->isVisible());
    // The counter's centre is at x = 1600, so the digits 3, 2 and 1 stand at 1692, 1600 and 1508;
    // index 0 is the units.
    const float centre = 1920 - 320;
    EXPECT_FLOAT_EQ(ui->getComboDigit(0)->getPositionX(), centre + 92);
    EXPECT_FLOAT_EQ(ui->getComboDigit(1)->getPositionX(), centre);
    EXPECT_FLOAT_EQ(ui->getComboDigit(2)->getPositionX(), centre - 92);
    EXPECT_TRUE(ui->getComboDigit(2)->isVisible());
    EXPECT_FALSE(ui->getComboDigit(3)->isVisible());
    EXPECT_EQ(ui->getShownCombo(), 123);

    game->GetPlayer()->SetIsAttacking(false);
    step(1);
    // One is the event published by hand at the top of the test, which the fixture records as
    // well; the other comes from the dash ending.
    EXPECT_EQ(count("comboEnded"), 2);
    seconds(1.0f);
    EXPECT_EQ(ui->getComboDigit(0)->getOpacity(), 255) << "it waits 1.5 s";
    // Some 2.2 s after the dash ended, past both the wait and the fade.
    seconds(1.2f);
    EXPECT_EQ(ui->getComboDigit(0)->getOpacity(), 0);
}

TEST_F(GameUI, ThreeFindsShowThreeToastsOneAfterAnother)
{
    GameUILayer* ui = start();
    ASSERT_NE(ui, nullptr);
    find(0);
    find(1);
    find(0); // the same piece again: a level up
    // No frame has run since the finds: the first toast is shown at once and the other two wait in
    // the queue.
    EXPECT_NE(ui->getCurrentToast(), nullptr);
    EXPECT_EQ(ui->getPendingToastCount(), 2u);
    // Looks the label up anew on each call, because the current toast is replaced as the queue
    // moves on; a toast without a label gives null.
    auto toastText = [&]
    {
        for (engine::Node* child : ui->getCurrentToast()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        return static_cast<engine::Label*>(nullptr);
    };
    EXPECT_EQ(toastText()->getString(), GameManager::GetInstance()->getText("UI_EQUIPMENT_TOAST_NEWITEM"));
    EXPECT_EQ(toastText()->getTextColor().g, 0);
    // The checks fall at about 3.2, 6.3 and 9.5 s, each a little after one more toast has had its
    // time: first one is left waiting, then none, and at last no toast is on screen.
    seconds(3.2f);
    EXPECT_EQ(ui->getPendingToastCount(), 1u);
    seconds(3.1f);
    EXPECT_EQ(ui->getPendingToastCount(), 0u);
    ASSERT_NE(ui->getCurrentToast(), nullptr);
    EXPECT_EQ(toastText()->getString(), GameManager::GetInstance()->getText("UI_EQUIPMENT_TOAST_LEVELUP"));
    EXPECT_EQ(toastText()->getTextColor().g, 146) << "a level up is green";
    seconds(3.2f);
    EXPECT_EQ(ui->getCurrentToast(), nullptr);
}

TEST_F(GameUI, TheExitConfirmationTakesItsTouchesAheadOfTheHUD)
{
    GameUILayer* ui = start();
    ASSERT_NE(ui, nullptr);
    GameManager* game = GameManager::GetInstance();
    find(0);
    step(1); // the bag, built anew with the piece
    HUDLayer* h = hud();
    tap(h->getInventoryButton());
    seconds(0.3f);
    ASSERT_TRUE(ui->getExitButton()->isVisible());
    EXPECT_EQ(count("showExitButton"), 1);
    // Taken with the bag already open, so the dialog's own entry shows up as exactly one more, and
    // "no" must bring the count back to this.
    const size_t queue = game->GetBackQueue().Size();

    tap(ui->getExitButton());
    // The same pointer is used after the dialog has left the screen and been opened again, so the
    // interface has to keep this one dialog alive between uses.
    ConfirmationLayer* dialog = ui->getExitConfirmation();
    ASSERT_NE(dialog->getParent(), nullptr);
    EXPECT_EQ(GBUIHelper::getConfirmationLabel(dialog)->getString(),
              game->getText("CONFIRMATION_EXIT_TO_CAMP"));
    EXPECT_EQ(game->GetBackQueue().Size(), queue + 1);
    step(1);
    // The bag's button and its pieces under the dialog do nothing; "no" closes the
    // dialog only.
    tap(h->getInventoryButton());
    EXPECT_TRUE(h->getInventoryLayer()->isShowing());
    ASSERT_EQ(h->getInventoryLayer()->getIcons().size(), 1u);
    tap(h->getInventoryLayer()->getIcons().front().get());
    // -1 marks an empty slot. The piece found above has id 0, so the 0 expected later means
    // equipped, not empty.
    EXPECT_EQ(game->GetSaveData().equippedSlots[0], -1);
    tap(GBUIHelper::getConfirmationButton(dialog, GBUIHelper::kNoTag));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(game->GetBackQueue().Size(), queue);
    EXPECT_TRUE(h->getInventoryLayer()->isShowing());
    tap(h->getInventoryLayer()->getIcons().front().get());
    EXPECT_EQ(game->GetSaveData().equippedSlots[0], 0) << "the pieces work again";

    // The back button cancels it too.
    tap(ui->getExitButton());
    // Posting only queues the message; the next call delivers it at once, so no frame is needed
    // before the check.
    engine::Bridge::get().postSelector("onBackPressed");
    engine::Bridge::get().deliverQueued();
    EXPECT_EQ(dialog->getParent(), nullptr);

    // Yes: saved, the loading cover, and the next frame another scene.
    tap(ui->getExitButton());
    step(1);
    tap(GBUIHelper::getConfirmationButton(dialog, GBUIHelper::kYesTag));
    // The flag, the cover and its event are all there within the tap, before the scene is
    // replaced.
    EXPECT_TRUE(game->getIsTransitioning());
    EXPECT_TRUE(ui->getBlackScreen()->isVisible());
    EXPECT_EQ(count("showBlackScreen"), 1);
    // Kept only to compare addresses. After the next step the old scene may be gone, so neither
    // this pointer nor ui, h or dialog should be used to reach into it.
    const engine::Scene* before = engine::Director::get().getRunningScene();
    step(2);
    EXPECT_NE(engine::Director::get().getRunningScene(), before);
}

TEST_F(GameUI, TheSigninPromptComesOnceAndItsButtonClosesIt)
{
    GameUILayer* ui = start();
    ASSERT_NE(ui, nullptr);
    publishUI("showSigninGameCenterPrompt");
    // The second request arrives while the prompt is already up; one tap must still be enough to
    // take it off.
    publishUI("showSigninGameCenterPrompt");
    PromptLayer* prompt = ui->getSigninPrompt();
    ASSERT_EQ(prompt->getParent(), ui);
    step(1);
    tap(GBUIHelper::getPromptButton(prompt));
    EXPECT_EQ(prompt->getParent(), nullptr);
}

TEST_F(GameUI, TutorialsHideTheInterfaceAndItsRoadmap)
{
    GameUILayer* ui = start();
    ASSERT_NE(ui, nullptr);
    step(1);
    // Published by hand with no tutorial running. The HUD and the roadmap are checked separately,
    // each a frame after the event.
    publishUI("hideGameUI");
    step(1);
    EXPECT_FALSE(hud()->isVisible());
    EXPECT_FALSE(ui->getRoadmap()->isVisible());
    publishUI("showGameUI");
    step(1);
    EXPECT_TRUE(hud()->isVisible());
    EXPECT_TRUE(ui->getRoadmap()->isVisible());
}
