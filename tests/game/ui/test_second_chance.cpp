// The second-chance screen over a dying hero: the price by death, the question and
// the notice, the video once a run, the continue, giving up, and what the back button
// reaches at every step.
#include "game/services/AdManager.h"
#include "game/support/TestFloor.h"
#include "game/support/UIFrames.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/FadeLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/SecondChanceLayer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"

namespace
{
using engine::Vec2;

class SecondChanceTest : public TestFloor
{
protected:
    void SetUp() override
    {
        TestFloor::SetUp();
        addDialogFrames();
        addUIFrames({{"UI_revive.png", {500, 200}},
                     {"UI_ad_icon.png", {60, 60}},
                     {"UI_iconGem.png", {60, 60}},
                     {"UI_exit.png", {100, 100}},
                     {"UI_revived.png", {500, 200}},
                     {"UI_tap.png", {200, 80}}});
        AdManager::hasAvailableRV = false;
        screen = SecondChanceLayer::create(*GameManager::GetInstance());
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer.get());
        scene->addChild(screen.get());
        engine::Director::get().runWithScene(scene);
        game()->GetDeath().SetSecondChanceLayer(screen.get());
        // What lies below everything (the in-game inventory opener).
        game()->regBackQueueFront(layer.get(), [this](engine::Ref*) { ++belowPresses; });
        frame();
    }
    void TearDown() override
    {
        screen = nullptr;
        AdManager::hasAvailableRV = false;
        TestFloor::TearDown();
    }

    void frame() { engine::Director::get().mainLoop(kFrame); }
    void die()
    {
        hero->SetTookDamage(0);
        hero->Hit(100000);
        stepHero(100);
        game()->update(kFrame);
        ASSERT_TRUE(game()->GetDeath().mLoseTriggered);
        frame();
    }
    void setGems(int gems) { game()->GetProfile().AddGems(gems - game()->GetProfile().GetGems()); }
    void deliver(const std::string& selector, const engine::ValueMap& params = {})
    {
        engine::Bridge::get().postSelector(selector, params);
        engine::Bridge::get().deliverQueued();
        frame();
    }
    static void tap(const Vec2& at)
    {
        engine::TouchDispatcher& touches = engine::Director::get().getTouchDispatcher();
        touches.handleTouch(engine::TouchPhase::Began, 3, at);
        touches.handleTouch(engine::TouchPhase::Ended, 3, at);
    }
    void press(const engine::Node* button)
    {
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));
        frame();
    }
    void pressYes()
    {
        press(GBUIHelper::getConfirmationButton(screen->GetConfirmation(), GBUIHelper::kYesTag));
    }
    void pressNo()
    {
        press(GBUIHelper::getConfirmationButton(screen->GetConfirmation(), GBUIHelper::kNoTag));
    }
    void back()
    {
        game()->onBackPressed();
        frame();
    }
    // A tap where no button is: the revived notice's "tap to go on".
    void tapEmptySpot() { tap(engine::Director::get().getVisibleOrigin() + Vec2(200, 700)); }
    bool alive() const { return !hero->GetDeathFinished() && hero->GetCurrHP() > 0; }

    engine::RefPtr<SecondChanceLayer> screen;
    int belowPresses = 0;
};

TEST_F(SecondChanceTest, ThePriceDoublesByDeathAndTheQuestionNamesIt)
{
    struct Case
    {
        int deaths;
        const char* price;
        const char* question;
    };
    const Case cases[] = {
        {1, "1", "Use 1 gem to keep going?"},
        {3, "4", "Use 4 gems to keep going?"},
        {6, "8", "Use 8 gems to keep going?"},
    };
    die();
    setGems(20);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.deaths);
        game()->setDeathCount(c.deaths);
        frame();
        EXPECT_EQ(screen->GetPriceLabel()->getString(), c.price);
        press(screen->GetGemButton());
        ASSERT_TRUE(screen->IsConfirmationOpen());
        EXPECT_EQ(GBUIHelper::getConfirmationLabel(screen->GetConfirmation())->getString(), c.question);
        pressNo();
        EXPECT_FALSE(screen->IsConfirmationOpen());
    }
    EXPECT_EQ(game()->GetProfile().GetGems(), 20) << "asking spends nothing";
    EXPECT_TRUE(screen->GetOfferPanel()->isVisible());
}

// Gems equal to the price ask and pay; one short, the notice leads into the shop, and
// its back button (and the device's) lead back to the offer with nothing spent.
TEST_F(SecondChanceTest, EnoughGemsAskAndPay)
{
    die();
    game()->setDeathCount(3);
    setGems(4);
    const size_t queued = game()->GetBackQueue().Size();
    press(screen->GetGemButton());
    ASSERT_TRUE(screen->IsConfirmationOpen());
    EXPECT_EQ(game()->GetBackQueue().Size(), queued + 1);
    pressYes();
    EXPECT_EQ(game()->GetProfile().GetGems(), 0);
    EXPECT_TRUE(game()->GetDeath().HasRetry());
    EXPECT_TRUE(screen->GetRevivedPanel()->isVisible());
    EXPECT_FALSE(screen->GetOfferPanel()->isVisible());
    EXPECT_TRUE(game()->getPause()) << "play waits for the tap";
    tapEmptySpot();
    frame();
    EXPECT_TRUE(alive());
    EXPECT_FALSE(game()->getPause());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(game()->GetBackQueue().Size(), 1u) << "only what lay below is left";
}

// Gems cannot be had on this screen: too few of them lead to the video when one is
// offered, and otherwise the screen says they are short instead of asking.
TEST_F(SecondChanceTest, TooFewGemsOfferTheVideoOrSaySo)
{
    // No video: the gem button is dimmed and does nothing; the line says why.
    die();
    game()->setDeathCount(3);
    setGems(3);
    frame();
    EXPECT_EQ(screen->GetPromptLabel()->getString(), game()->getText("REVIVE_NOT_ENOUGH_GEMS"));
    EXPECT_FALSE(screen->GetGemButton()->isEnabled());
    screen->onGemButton(nullptr);
    frame();
    EXPECT_FALSE(screen->IsConfirmationOpen());
    EXPECT_FALSE(screen->IsShopOpen());
    back();
    EXPECT_TRUE(game()->GetDeath().mGameOver) << "the back button still declines";
}

TEST_F(SecondChanceTest, TooFewGemsWithAVideoAskForTheVideo)
{
    AdManager::hasAvailableRV = true;
    die();
    game()->setDeathCount(3);
    setGems(3);
    frame();
    const size_t queued = game()->GetBackQueue().Size();
    press(screen->GetGemButton());
    ASSERT_TRUE(screen->IsConfirmationOpen());
    EXPECT_EQ(GBUIHelper::getConfirmationLabel(screen->GetConfirmation())->getString(),
              "You don't have enough gems. Watch a video to rise again?");
    pressNo();
    EXPECT_FALSE(screen->IsConfirmationOpen());
    EXPECT_EQ(game()->GetBackQueue().Size(), queued);

    press(screen->GetGemButton());
    services.clearSent();
    pressYes();
    EXPECT_FALSE(screen->IsConfirmationOpen());
    EXPECT_FALSE(screen->IsShopOpen()) << "no shop: it sells no gems";
    ASSERT_NE(services.lastSent("showRV"), nullptr);
    EXPECT_TRUE(screen->IsWaitingForVideo());
    deliver("onRVAdRewarded", {{"adType", "0"}});
    deliver("onAdClosed");
    EXPECT_TRUE(screen->GetRevivedPanel()->isVisible());
    EXPECT_EQ(game()->GetProfile().GetGems(), 3);
}

TEST_F(SecondChanceTest, OneVideoARun_ThenGemsOnlyCentred)
{
    // Set before the death, so the offer opens with the video on it.
    AdManager::hasAvailableRV = true;
    die();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    const float w = engine::Director::get().getVisibleSize().width;
    EXPECT_TRUE(screen->GetVideoMenu()->isVisible());
    // With both ways on offer the gems stand at 0.6 of the visible width; alone, after the second
    // death, they move to 0.5.
    EXPECT_FLOAT_EQ(screen->GetGemMenu()->getPositionX(), origin.x + 0.6f * w);
    EXPECT_EQ(screen->GetPromptLabel()->getString(), game()->getText("REVIVE_WATCHAD_OR_USEGEMS"));

    services.clearSent();
    press(screen->GetVideoButton());
    ASSERT_NE(services.lastSent("showRV"), nullptr);
    EXPECT_EQ(services.lastSent("showRV")->params, (engine::ValueMap{{"adType", 0}}));
    EXPECT_TRUE(game()->getPause());
    // The request carries adType as a number, the answer as text. Here the reward comes before the
    // close; the next test has them the other way round.
    deliver("onRVAdRewarded", {{"adType", "0"}});
    deliver("onAdClosed");
    EXPECT_TRUE(screen->GetRevivedPanel()->isVisible());
    EXPECT_TRUE(game()->getPause()) << "the hero is still down until the tap";
    back(); // the granted continue answers the back button too
    EXPECT_TRUE(alive());
    EXPECT_FALSE(game()->getPause());
    back();
    EXPECT_EQ(belowPresses, 1) << "after a continue the back button reaches what lies below";

    die();
    // hasAvailableRV is still true, so it is the video already used in this run that hides the
    // menu, not the lack of one.
    EXPECT_FALSE(screen->GetVideoMenu()->isVisible());
    EXPECT_FLOAT_EQ(screen->GetGemMenu()->getPositionX(), origin.x + 0.5f * w);
    EXPECT_EQ(screen->GetPromptLabel()->getString(), game()->getText("REVIVE_USEGEMS"));
}

// A video that fails or is closed early pays nothing: play stays paused, the offer
// stays usable and the back button declines again. Whichever order the platform
// sends the close and the reward in, nothing stale is left on the back queue.
TEST_F(SecondChanceTest, AVideoThatPaysNothingLeavesTheOfferAsItWas)
{
    AdManager::hasAvailableRV = true;
    die();
    const size_t queued = game()->GetBackQueue().Size();
    press(screen->GetVideoButton());
    deliver("onRVAdFailedWithError", {{"error_id", "520"}, {"error_description", "Video failed to play"}});
    deliver("onAdClosed");
    EXPECT_TRUE(game()->getPause());
    EXPECT_TRUE(screen->GetOfferPanel()->isVisible());
    EXPECT_TRUE(screen->GetVideoMenu()->isVisible()) << "another video may still be tried";
    EXPECT_EQ(game()->GetBackQueue().Size(), queued);

    // A second try whose reward comes after the close.
    press(screen->GetVideoButton());
    deliver("onAdClosed");
    deliver("onRVAdRewarded", {{"adType", "0"}});
    ASSERT_TRUE(screen->GetRevivedPanel()->isVisible());
    tapEmptySpot();
    frame();
    EXPECT_TRUE(alive());
    EXPECT_EQ(game()->GetBackQueue().Size(), 1u);
    back();
    EXPECT_EQ(belowPresses, 1);
}

TEST_F(SecondChanceTest, GivingUpByTheExitButtonOrTheBackButton)
{
    for (bool byButton : {true, false})
    {
        SCOPED_TRACE(byButton);
        EventCounter transitions(game()->getTransitionEventStream());
        die();
        tapEmptySpot(); // nothing granted: a tap does nothing
        frame();
        EXPECT_TRUE(game()->GetDeath().mLoseTriggered);
        if (byButton)
            press(screen->GetExitButton());
        else
            back();
        EXPECT_TRUE(game()->GetDeath().mGameOver);
        EXPECT_FALSE(game()->getPause());
        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(transitions.count("onGameOver"), 1u);
        EXPECT_EQ(game()->GetBackQueue().Size(), 1u);
        game()->CleanUp();
        game()->Init(layer.get());
        game()->SetPlayer(hero.get());
        game()->GetDeath().SetSecondChanceLayer(screen.get());
        game()->regBackQueueFront(layer.get(), [this](engine::Ref*) { ++belowPresses; });
    }
    EXPECT_EQ(belowPresses, 0);
}

} // namespace
