// The shop and options screens against the real game manager, scripted platform
// answers and the manual clock: buying through the confirmation, the video box and
// its countdown, the German names, the shop stream and the sign-in selector outliving
// their screens, the switches and what they save.
#include "game/services/ServicesFixture.h"
#include "game/support/UIFrames.h"

#include "game/core/GenericEvent.h"
#include "game/core/UIEvent.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/services/AdsItem.h"
#include "game/services/AudioManager.h"
#include "game/services/GameShopItem.h"
#include "game/services/LocalisationManager.h"
#include "game/services/ShopManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/ControlsLayer.h"
#include "game/ui/FadeLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/OptionsLayer.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/ShopLayer.h"
#include "game/ui/UIState.h"
#include "game/ui/VolumeSlider.h"

#include "engine/base/Settings.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/TableView.h"

#include <algorithm>

using engine::ValueMap;
using engine::Vec2;

namespace
{
// Runs real screens in a scene of its own. Taps go through the touch dispatcher and platform
// answers through the bridge, so a test exercises the same routes as play does.
class ScreensTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        addDialogFrames();
        addUIFrames({{"UI_shop_sweets.png", {300, 400}},
                     {"UI_shop_present.png", {300, 400}},
                     {"UI_sweeticon.png", {60, 60}},
                     {"UI_iconGem.png", {60, 60}},
                     {"UI_ad_icon.png", {60, 60}},
                     {"UI_music_on.png", {200, 100}},
                     {"UI_music_off.png", {200, 100}},
                     {"UI_sfx_on.png", {200, 100}},
                     {"UI_sfx_off.png", {200, 100}},
                     {"UI_controls_hold.png", {200, 100}},
                     {"UI_controls_tap.png", {200, 100}},
                     {"UI_googleplay.png", {200, 100}},
                     {"UI_googleplay_logout.png", {200, 100}},
                     {"UI_facebook.png", {200, 100}},
                     {"UI_credits.png", {200, 100}},
                     {"UI_leaderboards.png", {200, 100}},
                     {"UI_trophy.png", {200, 100}}});
        scene = engine::Scene::create();
        // The scene is already running before a test adds anything, so a layer enters as soon as
        // it is opened.
        engine::Director::get().runWithScene(scene.get());
        frame();
    }
    void TearDown() override
    {
        // The screens leave while the game manager still exists (they ask it on the way out).
        scene->removeAllChildren();
        // The director lets go of the running scene before the fixture drops its own reference,
        // and the base class takes the game down last.
        engine::Director::get().reset();
        scene = nullptr;
        ServicesTest::TearDown();
    }
    // Adds the layer and runs one frame, so it has entered and been updated before the caller
    // looks at it. The scene then holds it; a caller that takes it out and still needs it must
    // keep a RefPtr.
    template <typename T> T* open(T* layer)
    {
        scene->addChild(layer);
        frame();
        return layer;
    }
    static void tap(const Vec2& at)
    {
        engine::TouchDispatcher& touches = engine::Director::get().getTouchDispatcher();
        touches.handleTouch(engine::TouchPhase::Began, 5, at);
        touches.handleTouch(engine::TouchPhase::Ended, 5, at);
    }
    // Aims at the middle of the node's content in world coordinates: a 200 by 100 button is
    // touched at its local point (100, 50). Whatever lies on top may take the touch instead, which
    // several tests rely on.
    static void tapNode(const engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    // Replaces the whole record, leaving unnamed fields at their defaults. The video stamp is
    // given as seconds before kNow: 5 means just watched, and the default of 1,000,000 is far past
    // the two-hour wait.
    void setRecord(int gems, long long stampedAgo = 1'000'000, unsigned sweets = 0)
    {
        sSaveData record;
        record.gems = gems;
        record.sweets = sweets;
        record.adSweetTime = static_cast<int32_t>(kNow - stampedAgo);
        useSaveData(record);
    }
    // Availability arrives as the text "1" or "0" in a platform message, so the shop learns of it
    // along the normal route.
    void setVideo(bool ready)
    {
        deliver("onRVAdAvailabilityChanged", {{"hasAvailableAds", ready ? "1" : "0"}});
    }
    // Builds an item that is not in the catalogue, so a test can choose the exact amount and
    // price. The callers keep it in a RefPtr for as long as the shop may refer to it.
    static GameShopItem* offer(int type, int amount, int cost, int tier = -1)
    {
        GameShopItem* item = GameShopItem::create();
        item->setType(type);
        item->setAmount(amount);
        item->setCost(cost);
        item->setTier(tier);
        return item;
    }
    // Reads the shop's own description of its state, which gives the tests the question's text and
    // whether a video is on offer.
    static engine::ValueMap shown(const ShopLayer* shop)
    {
        engine::ValueMap ui;
        shop->describeState(ui);
        return engine::valueAt(ui, "shop").asValueMap();
    }
    // The box of the row that sells `item` (the row puts what sweets buy first).
    static const engine::Sprite* boxOf(const ShopLayer* shop, const GameShopItem* item)
    {
        // Compares the item's address with the one stored on the box, so the answer does not
        // depend on the order of the row. An item without a box gives null.
        for (const auto& box : shop->getShopItemSprites())
            if (box->getUserObject() == item) return box.get();
        return nullptr;
    }
    static const GameShopItem* firstPack(const GameManager* game)
    {
        // This is the first entry of the catalogue, which need not be the first box: the row has
        // its own order and may start with the video.
        return game->GetShopManager()->getGameShopItems()[0].get();
    }
    static std::string boxText(const engine::Sprite* box)
    {
        // Takes the first label without a tag, passing over tagged ones such as the countdown. A
        // box with no such label gives a marker that cannot be mistaken for an empty text.
        for (const engine::Node* child : box->getChildren())
            if (auto* label = dynamic_cast<const engine::Label*>(child);
                label && child->getTag() == engine::Node::INVALID_TAG)
                return label->getString();
        return "<none>";
    }

    engine::RefPtr<engine::Scene> scene;
};
} // namespace

// ---------------------------------------------------------------- the shop

TEST_F(ScreensTest, BuyingGoesThroughTheQuestionAndTakesExactlyThePrice)
{
    struct Case
    {
        const char* name;
        int gems;
        int type, amount, cost;
        bool asked;
        // Null for the presents that are bought, because the shopkeeper then says the name of the
        // part received, which the case cannot know beforehand.
        const char* line; // after the answer
        int gemsAfter;
        unsigned sweetsAfter;
        int ownedAfter;
        unsigned sweets = 0;
        bool inSweets = false; // the price is in sweets
    };
    // Prices are tried at the limit and one beyond it: 30 gems pay 30 and leave 0, while a price
    // of 31 leaves all 30. The sweets cases do the same with 600 owned and 599 owned, and their 3
    // gems stay untouched.
    const Case cases[] = {
        {"30 gems buy a 30-gem pack", 30, GameShopItem::TYPE_SWEETS, 14000, 30, true, "SHOP_NPC_TEXT", 0,
         14000, 0},
        {"31 is one too many", 30, GameShopItem::TYPE_SWEETS, 14000, 31, false, "SHOP_CANNOT_AFFORD", 30, 0,
         0},
        {"a present gives equipment", 2, GameShopItem::TYPE_PRESENT, 1, 2, true, nullptr, 0, 0, 1},
        {"600 sweets buy a 600-sweet present", 3, GameShopItem::TYPE_PRESENT, 1, 600, true, nullptr, 3, 0, 1,
         600, true},
        {"599 sweets are too few", 3, GameShopItem::TYPE_PRESENT, 1, 600, false, "SHOP_CANNOT_AFFORD_SWEETS",
         3, 599, 0, 599, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round gets a new manager, so purchases, worn equipment and queue entries of one
        // case cannot reach the next.
        GameManager::DestroyInstance();
        engine::AutoreleasePool::get().clear();
        FileOperation::Reset();
        game = GameManager::GetInstance();
        setRecord(c.gems, 1'000'000, c.sweets);
        uiEvents.clear();
        // The stream belongs to the new manager, so the test has to subscribe again before the
        // shop can publish anything.
        game->getUIEventStream()->Subscribe(this,
                                            [this](engine::Ref* e)
                                            {
                                                if (auto* named = dynamic_cast<GameEvent*>(e))
                                                    uiEvents.push_back(named->getEventName());
                                            });
        ShopLayer* shop = open(ShopLayer::create());
        engine::RefPtr<GameShopItem> item =
            offer(c.type, c.amount, c.cost, c.type == GameShopItem::TYPE_PRESENT ? 1 : -1);
        if (c.inSweets) item->setCurrency(GameShopItem::CURRENCY_SWEETS);

        shop->handleBuyGameItem(item.get());
        // An item that cannot be afforded is refused before the question, so there is no dialog to
        // answer. The check is fatal because the lines below look for its buttons.
        ASSERT_EQ(shop->isConfirming(), c.asked);
        if (c.asked)
        {
            // The question puts one entry on the back queue and must take it off once answered, or
            // a later press of the back button would act on a closed dialog.
            EXPECT_EQ(game->GetBackQueue().Size(), 1u);
            EXPECT_EQ(UIState::dump(scene.get()).at("layers").asValueVector().back().asString(),
                      "ConfirmationLayer");
            tapNode(GBUIHelper::getConfirmationButton(shop->getConfirmation(), GBUIHelper::kYesTag));
            EXPECT_FALSE(shop->isConfirming());
            EXPECT_EQ(game->GetBackQueue().Size(), 0u);
            // One accepted question announces one purchase; a second event would mean that
            // listeners hear of it twice.
            EXPECT_EQ(std::count(uiEvents.begin(), uiEvents.end(), "onShopItemPurchased"), 1);
        }
        if (c.line)
        {
            EXPECT_EQ(shop->getShopkeeperLine()->getString(), game->getText(c.line));
        }
        // The record is read from disk, so the price and the goods must both have been saved by
        // now, with no later save to rely on.
        const sSaveData disk = savedOnDisk();
        EXPECT_EQ(disk.gems, c.gemsAfter);
        EXPECT_EQ(disk.sweets, c.sweetsAfter);
        EXPECT_EQ(disk.inventoryCount, c.ownedAfter);
        if (c.ownedAfter > 0)
        {
            // The shopkeeper names what came out of the present.
            const auto& store = game->GetEquipmentManager()->GetStore();
            // The check is fatal because the next line reads the first element, which an empty
            // store does not have.
            ASSERT_EQ(store.size(), 1u);
            EXPECT_EQ(shop->getShopkeeperLine()->getString(), store[0]->getPartName());
            // Nothing was worn in its place, so it is worn at once.
            EXPECT_EQ(game->GetEquipmentManager()->GetEquippedCount(), 1);
        }
        // The shop leaves before the next round destroys the manager, because a screen asks the
        // manager for things on its way out.
        shop->removeFromParent();
    }
}

TEST_F(ScreensTest, NoAndTheBackButtonCloseTheQuestionWithoutPaying)
{
    setRecord(5);
    ShopLayer* shop = open(ShopLayer::create());
    engine::RefPtr<GameShopItem> item = offer(GameShopItem::TYPE_SWEETS, 500, 1);
    // The first pass answers with the No button and the second with the device's back button.
    // Reusing the same shop also shows that a declined question can be asked again.
    for (int way = 0; way < 2; ++way)
    {
        shop->handleBuyGameItem(item.get());
        ASSERT_TRUE(shop->isConfirming());
        if (way == 0)
            tapNode(GBUIHelper::getConfirmationButton(shop->getConfirmation(), GBUIHelper::kNoTag));
        else
            game->onBackPressed();
        EXPECT_FALSE(shop->isConfirming());
        EXPECT_TRUE(game->isBackQueueEmpty());
    }
    // Disk and memory are both checked: a price taken and not saved would show in the profile
    // alone.
    EXPECT_EQ(savedOnDisk().gems, 5);
    EXPECT_EQ(game->GetProfile().GetGems(), 5);
}

TEST_F(ScreensTest, AShopClosedByItsHolderWithTheQuestionOpenLeavesTheBackQueueAsItFoundIt)
{
    setRecord(5);
    // The reference keeps the shop alive after it is taken out of the scene, since its state is
    // still read then.
    engine::RefPtr<ShopLayer> shop = ShopLayer::create();
    int earlierEntry = 0;
    engine::RefPtr<engine::Layer> holder = engine::Layer::create();
    game->regBackQueue(holder.get(), [&](engine::Ref*) { ++earlierEntry; }); // from before the shop
    game->regBackQueue(holder.get(), [](engine::Ref*) {});                   // the holder's "close the shop"
    open(shop.get());
    engine::RefPtr<GameShopItem> item = offer(GameShopItem::TYPE_SWEETS, 500, 1);
    shop->handleBuyGameItem(item.get());
    // The three entries are the earlier one, the holder's and the question's.
    ASSERT_EQ(game->GetBackQueue().Size(), 3u);

    // The holder's own close, as its back button does it: its entry is taken from the top.
    game->popBackQueue();
    // On its way out the shop must close its open question and drop one entry itself. Three
    // entries less the holder's pop and this one leave 1, and the press below shows that the
    // survivor is the earliest.
    shop->removeFromParent();
    EXPECT_FALSE(shop->isConfirming());
    EXPECT_EQ(game->GetBackQueue().Size(), 1u);
    game->onBackPressed();
    EXPECT_EQ(earlierEntry, 1);
    EXPECT_EQ(savedOnDisk().gems, 5);
}

TEST_F(ScreensTest, TappingABoxOfTheRowBuysThatItem)
{
    setRecord(50);
    ShopLayer* shop = open(ShopLayer::create());
    const auto& boxes = shop->getShopItemSprites();
    ASSERT_EQ(boxes.size(), game->GetShopManager()->getGameShopItems().size()); // no video ready
    // The pack is chosen by its place in the catalogue and its box is then looked up, because the
    // two orders differ.
    const GameShopItem* pack = game->GetShopManager()->getGameShopItems()[1].get();
    const engine::Sprite* box = boxOf(shop, pack);
    ASSERT_NE(box, nullptr);
    tapNode(box);
    ASSERT_TRUE(shop->isConfirming());
    // The expected text is built from the pack's own figures, so a change in the catalogue does
    // not break the test. The gem's name is singular for a cost of 1 and plural from 2 on.
    EXPECT_EQ(shown(shop).at("question").asString(),
              game->GetLocalisationManager()->getFormattedText(
                  "SHOP_CONFIRM_PURCHASE_WITH_GEMS_FORMAT",
                  {pack->getAmount(), game->getText("RESOURCE_NAME_SWEET_PLURAL"), pack->getCost(),
                   game->getText(pack->getCost() < 2 ? "RESOURCE_NAME_GEM" : "RESOURCE_NAME_GEM_PLURAL")}));
    shop->setVisible(false);
    // The question still open from the first tap is closed here; otherwise the last check could
    // not tell a refused tap from an old dialog.
    shop->onCancelPurchase(nullptr);
    tapNode(box);
    EXPECT_FALSE(shop->isConfirming()); // a hidden shop takes no taps
}

TEST_F(ScreensTest, UnderTheCoverOfItsHolderTheRowAndTheQuestionStillTakeTaps)
{
    // The HUD and the second-chance screen show the shop on a cover that swallows
    // every touch at -129 or -128.
    for (int coverPriority : {-129, -128})
    {
        SCOPED_TRACE(coverPriority);
        // Three gems pay for the pack and leave 2, enough for the shop to ask again at the end of
        // the round.
        setRecord(3);
        FadeLayer* cover = FadeLayer::create();
        cover->setTouchPriority(coverPriority);
        ShopLayer* shop = ShopLayer::create();
        // The shop is a child of the cover, as it is under its real holders, so its boxes and
        // buttons have to receive touches ahead of their own parent.
        cover->addChild(shop);
        open(cover);
        const engine::Sprite* box = boxOf(shop, firstPack(game)); // 500 sweets for 1 gem
        ASSERT_NE(box, nullptr);
        tapNode(box);
        ASSERT_TRUE(shop->isConfirming());
        tapNode(box); // behind the question: nothing happens
        tapNode(GBUIHelper::getConfirmationButton(shop->getConfirmation(), GBUIHelper::kYesTag));
        EXPECT_FALSE(shop->isConfirming());
        // The single gem spent and the 500 sweets gained show that one purchase was made, although
        // the box was tapped twice before this point.
        EXPECT_EQ(savedOnDisk().gems, 2);
        EXPECT_EQ(savedOnDisk().sweets, 500u);
        tapNode(box);
        EXPECT_TRUE(shop->isConfirming()); // the row answers again once the question is gone
        shop->onCancelPurchase(nullptr);
        cover->removeFromParent();
    }
}

// A notice another screen puts over the shop takes the tap on its button, even where
// the button lies over a box of the row; once it is gone the row answers again.
TEST_F(ScreensTest, ANoticeOverTheShopTakesItsTaps)
{
    setRecord(3);
    ShopLayer* shop = open(ShopLayer::create());
    int closed = 0;
    // The callback just counts. The notice does not have to close itself, so the test removes it
    // by hand further down.
    PromptLayer* notice = GBUIHelper::createPromptLayer([&](engine::Ref*) { ++closed; });
    GBUIHelper::updatePromptText(notice, "Sweets earned!");
    open(notice);
    const engine::Node* box = boxOf(shop, firstPack(game));
    ASSERT_NE(box, nullptr);
    // Moved onto the box: the same place, whichever the layout.
    engine::Node* ok = GBUIHelper::getPromptButton(notice);
    ASSERT_NE(ok, nullptr);
    const engine::Rect boxRect = GBUIHelper::screenRect(box);
    // Moves the button's parent by the distance between the two centres on screen. With the box at
    // (400, 300) and the button at (500, 200), the parent moves by (-100, 100), which puts the
    // button on the box.
    ok->getParent()->setPosition(
        ok->getParent()->getPosition() +
        (Vec2(boxRect.getMidX(), boxRect.getMidY()) -
         ok->convertToWorldSpace(Vec2(ok->getContentSize().width, ok->getContentSize().height) * 0.5f)));
    frame();
    tapNode(ok);
    // The count shows that the button received the tap, so the closed question checked next is not
    // simply the result of a tap that missed.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(shop->isConfirming()) << "the box under the button was bought";
    notice->removeFromParent();
    frame();
    tapNode(box);
    EXPECT_TRUE(shop->isConfirming());
    shop->onCancelPurchase(nullptr);
}

TEST_F(ScreensTest, VideoBoxOnlyWithAReadyVideo_AndItCountsDownTwoHours)
{
    // The stamp is 5 seconds old, so the video is not due yet. The box must still appear once a
    // video is ready, because readiness and the countdown are separate conditions.
    setRecord(0, 5);
    ShopLayer* shop = open(ShopLayer::create());
    EXPECT_EQ(shop->getAdsBox(), nullptr);
    EXPECT_FALSE(shown(shop).at("video").asBool());

    // A video that becomes ready while the shop is open joins the row at once...
    setVideo(true);
    frame();
    EXPECT_NE(shop->getAdsBox(), nullptr);
    shop->removeFromParent();

    // ...and entering the screen again refills it from what is ready then.
    engine::RefPtr<ShopLayer> kept = open(ShopLayer::create());
    shop = kept.get();
    EXPECT_NE(shop->getAdsBox(), nullptr);
    // Taken out without cleanup, because this same object is going to be added again.
    shop->removeFromParentAndCleanup(false);
    setVideo(false);
    open(shop);
    EXPECT_EQ(shop->getAdsBox(), nullptr);
    shop->removeFromParentAndCleanup(false);
    setVideo(true);
    open(shop);
    ASSERT_NE(shop->getAdsBox(), nullptr);
    // The video box stands first in the row, before anything sold for sweets or gems.
    EXPECT_EQ(shop->getShopItemSprites().front().get(), shop->getAdsBox());
    EXPECT_NE(dynamic_cast<AdsItem*>(shop->getAdsBox()->getUserObject()), nullptr);
    EXPECT_TRUE(shown(shop).at("video").asBool());

    struct Case
    {
        long long stampedAgo;
        const char* countdown; // null: the offer shows
    };
    // The wait is 7200 seconds. After 5 seconds 7195 remain, which is 119 minutes and 55 seconds.
    // At exactly 7200 the countdown still shows zero, and the offer returns one second later. A
    // stamp 60 seconds in the future counts as due, so a clock set back does not lock the box.
    const Case cases[] = {{5, "119:55"}, {7199, "000:01"}, {7200, "000:00"}, {7201, nullptr}, {-60, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stampedAgo);
        setRecord(0, c.stampedAgo);
        frame();
        engine::Sprite* box = shop->getAdsBox();
        const auto* countdown = static_cast<engine::Label*>(box->getChildByTag(ShopLayer::kCountdownTag));
        EXPECT_EQ(countdown->isVisible(), c.countdown != nullptr);
        EXPECT_EQ(box->getChildByTag(ShopLayer::kAdTextTag)->isVisible(), c.countdown == nullptr);
        EXPECT_EQ(box->getChildByTag(ShopLayer::kAdIconTag)->isVisible(), c.countdown == nullptr);
        // The box is dimmed to about half while it counts down and has full opacity when the offer
        // shows.
        EXPECT_EQ(box->getOpacity(), c.countdown ? 128 : 255);
        if (c.countdown)
        {
            EXPECT_EQ(countdown->getString(), c.countdown);
        }
    }

    // Tapping the box asks for the sweets video only once it is due.
    services.clearSent();
    setRecord(0, 5);
    tapNode(shop->getAdsBox());
    EXPECT_EQ(services.countSent("showRV"), 0u);
    // The video pauses the game; closing it gives back the pause the shop had (the
    // HUD's shop keeps the floor paused behind it, the hub's may not).
    for (bool pausedBefore : {true, false})
    {
        SCOPED_TRACE(pausedBefore);
        services.clearSent();
        // The stamp is set again in each pass to one second past the wait, the earliest moment at
        // which the tap is accepted.
        setRecord(0, 7201);
        game->setPause(pausedBefore);
        tapNode(shop->getAdsBox());
        ASSERT_EQ(services.countSent("showRV"), 1u);
        EXPECT_EQ(services.lastSent("showRV")->params, (ValueMap{{"adType", 1}}));
        EXPECT_TRUE(game->getPause());
        // No reward is delivered, so this covers a video that merely closes: the pause must go
        // back to what it was, not simply be switched off.
        deliver("onAdClosed");
        EXPECT_EQ(game->getPause(), pausedBefore);
    }
}

TEST_F(ScreensTest, GermanBoxesShowTheAmountAloneButTheQuestionNamesTheSweets)
{
    setRecord(1);
    setVideo(true);
    // Made before the device language is known, as at start-up: the answer re-labels it.
    ShopLayer* shop = open(ShopLayer::create());
    deliver("onInitLocalisationManager", {{"langCode", "de"}});
    ASSERT_EQ(game->GetLocalisationManager()->GetCurrentLanguageCode(), "de");
    frame();
    const auto& boxes = shop->getShopItemSprites();
    ASSERT_GE(boxes.size(), 2u);
    ASSERT_GE(boxes.size(), 3u);
    // A box shows the amount, a space and a name. The German box name for sweets is empty, so the
    // space remains at the end of the text.
    EXPECT_EQ(boxText(boxes[0].get()), "1000 ");      // the video
    EXPECT_EQ(boxText(boxes[1].get()), "1 Geschenk"); // for sweets, in view beside the video
    EXPECT_EQ(boxText(boxes[2].get()), "500 ");
    EXPECT_EQ(boxText(boxes.back().get()), "12 Geschenke");

    // The present's question names its price in sweets.
    setRecord(1, 1'000'000, 600);
    shop->handleBuyGameItem(static_cast<GameShopItem*>(boxes[1]->getUserObject()));
    EXPECT_EQ(shown(shop).at("question").asString(), "1 Geschenk für 600 Süßigkeiten kaufen?");
    // Closes the first question with the back button, so the text read next belongs to the second
    // one.
    game->onBackPressed();
    shop->handleBuyGameItem(static_cast<GameShopItem*>(boxes[2]->getUserObject()));
    EXPECT_EQ(shown(shop).at("question").asString(), "500 Süßigkeiten für 1 Edelstein kaufen?");
    auto* yes = dynamic_cast<engine::MenuItemSprite*>(
        GBUIHelper::getConfirmationButton(shop->getConfirmation(), GBUIHelper::kYesTag));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(GBUIHelper::getButtonLabel(yes)->getString(), "Ja");
    EXPECT_EQ(shop->getShopkeeperLine()->getString(), game->getText("SHOP_NPC_TEXT"));

    struct Name
    {
        int type, amount;
        const char* box;
        const char* question;
    };
    // Type 0 is sweets and 2 is presents. The box leaves the sweets unnamed, while the question
    // always names the goods, in the singular for an amount of 1 and in the plural for 2.
    const Name names[] = {{0, 1, "", "Süßigkeit"},
                          {0, 2, "", "Süßigkeiten"},
                          {2, 1, "Geschenk", "Geschenk"},
                          {2, 2, "Geschenke", "Geschenke"}};
    for (const Name& n : names)
    {
        engine::RefPtr<GameShopItem> item = offer(n.type, n.amount, 1);
        EXPECT_EQ(shop->getItemName(item.get()), n.box);
        EXPECT_EQ(shop->getItemQuestionName(item.get()), n.question);
    }
}

TEST_F(ScreensTest, AShopThatIsGoneHearsNothingMoreFromTheShopStream)
{
    EventStream* stream = game->GetShopManager()->getShopEventStream();
    // Other listeners may already be subscribed, so the count is compared with this starting value
    // and not with zero.
    const size_t before = stream->getSubscriptionCount();
    {
        engine::RefPtr<ShopLayer> shop = ShopLayer::create();
        // The shop subscribes when it is created, not when it enters a scene, so one that was
        // never shown must unsubscribe too.
        EXPECT_EQ(stream->getSubscriptionCount(), before + 1);
        // Clearing the pool releases the reference left by create. The RefPtr is then the last
        // owner, and the shop is really destroyed at the end of the block.
        engine::AutoreleasePool::get().clear();
    }
    EXPECT_EQ(stream->getSubscriptionCount(), before);
    // Announcing the catalogue again must not reach the freed screen (ASan watches).
    stream->Publish(GenericEvent::create("onInitShopManager"));
}

// ---------------------------------------------------------------- the options

TEST_F(ScreensTest, SwitchesStartFromTheSaveAndEachTapSavesAndApplies)
{
    // The two switches are separate bits of one number, 1 for music and 2 for effects. Starting
    // from 2, switching music on gives 3, and switching effects off then leaves 1.
    sSaveData record;
    record.soundSettings = 2; // music off, effects on
    record.movementMode = 0;  // hold
    useSaveData(record);
    // Applies the new record to the audio first, so the silent music checked below comes from the
    // saved setting.
    game->GetAudioManager()->updateAudio();
    OptionsLayer* options = open(OptionsLayer::create());
    // For the sound switches index 0 is the on picture and 1 the off picture, the reverse of the
    // saved bit.
    EXPECT_EQ(options->getMusicButton()->getSelectedIndex(), 1u); // the off picture
    EXPECT_EQ(options->getSoundButton()->getSelectedIndex(), 0u);
    EXPECT_EQ(options->getMovementButton()->getSelectedIndex(), 0u);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0);

    uiEvents.clear();
    tapNode(options->getMusicButton());
    EXPECT_EQ(options->getMusicButton()->getSelectedIndex(), 0u);
    EXPECT_EQ(savedOnDisk().soundSettings, 3u);
    // With the switch on, music plays at its designed level of 0.25, not at full volume.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    EXPECT_EQ(uiEvents, std::vector<std::string>{"onButtonPress"});

    tapNode(options->getSoundButton());
    EXPECT_EQ(savedOnDisk().soundSettings, 1u);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);

    tapNode(options->getMovementButton());
    EXPECT_EQ(options->getMovementButton()->getSelectedIndex(), 1u); // the tap picture
    EXPECT_EQ(savedOnDisk().movementMode, 1);

    uiEvents.clear();
    tapNode(options->getCreditsButton());
    // The order is part of the check: the credits are requested before the press itself is
    // announced.
    EXPECT_EQ(uiEvents, (std::vector<std::string>{"showCredits", "onButtonPress"}));
    services.clearSent();
    tapNode(options->getFacebookButton());
    tapNode(options->getGooglePlayButton());
    EXPECT_EQ(services.countSent("showFacebookPage"), 1u);
    EXPECT_EQ(services.countSent("toggleGooglePlayService"), 1u);
}

// The volume sliders scale the designed levels and keep the player's setting; the
// switches still mute; the controls page asks the host for a key and closes with back.
TEST_F(ScreensTest, VolumeSlidersScaleTheLevelsAndTheControlsPageAsksForAKey)
{
    engine::MemorySettings settings;
    // Installed before the screen is created, so the sliders start from these empty settings and
    // read 1, the value used when nothing is stored.
    engine::setSettings(&settings);
    sSaveData record;
    record.soundSettings = 3;
    useSaveData(record);
    OptionsLayer* options = open(OptionsLayer::create());
    VolumeSlider* music = options->getMusicVolume();
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->getValue(), 1);
    uiEvents.clear();
    music->setValue(0.4f);
    // The setting is stored as text with two decimals, and it holds the slider's own value, not
    // the resulting loudness of 0.25 times 0.4, which is 0.1.
    EXPECT_EQ(settings.get("music_volume"), "0.40");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f * 0.4f);
    EXPECT_EQ(uiEvents, std::vector<std::string>{"onButtonPress"});
    options->getEffectsVolume()->setValue(-3); // held to the range
    EXPECT_EQ(settings.get("effects_volume"), "0.00");
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);
    tapNode(options->getMusicButton()); // off: silent whatever the slider says
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0);
    tapNode(options->getMusicButton());
    // Switching the music back on returns to 0.1 and not to 0.25, so muting did not lose the
    // slider's setting.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f * 0.4f);

    tapNode(options->getControlsButton());
    auto* page = dynamic_cast<ControlsLayer*>(options->getChildByName("controls"));
    ASSERT_NE(page, nullptr);
    page->rebind("key_slash");
    // The page does not read the key itself. It leaves the name of the wanted binding in the
    // settings, where the host can find it.
    EXPECT_EQ(settings.get(ControlsLayer::kCaptureKey), "key_slash");
    game->onBackPressed(); // the back button
    EXPECT_EQ(options->getChildByName("controls"), nullptr);
    // Closing the page withdraws the request. If it stayed, the host could still take the next key
    // press for a binding.
    EXPECT_EQ(settings.get(ControlsLayer::kCaptureKey), "");
    // The settings object is local to this test, so the global pointer to it has to be cleared
    // before it goes out of scope.
    engine::setSettings(nullptr);
}

TEST_F(ScreensTest, TapModeSavedStartsOnTheTapPicture)
{
    sSaveData record;
    record.movementMode = 1;
    useSaveData(record);
    OptionsLayer* options = open(OptionsLayer::create());
    // Here index 1 stands for the saved value 1, unlike the sound switches, whose picture index
    // runs against the saved bit.
    EXPECT_EQ(options->getMovementButton()->getSelectedIndex(), 1u);
    ValueMap ui;
    options->describeState(ui);
    EXPECT_EQ(ui.at("options").asValueMap().at("movement").asString(), "tap");
}

TEST_F(ScreensTest, SignInAnswersShowOrHideTheServiceButtons)
{
    // Both service buttons start hidden and stay so until the platform answers that the player is
    // signed in.
    OptionsLayer* options = open(OptionsLayer::create());
    EXPECT_FALSE(options->getLeaderboardsButton()->isVisible());
    EXPECT_FALSE(options->getAchievementsButton()->isVisible());

    struct Case
    {
        engine::Value isConnected;
        bool signedIn;
    };
    // The answer may come as text, a whole number or a boolean, and a value other than 0 means
    // signed in, so "2" does too. "99999999999" does not fit in 32 bits and 1.0 is a
    // floating-point value, so both read as 0.
    const Case cases[] = {
        {"1", true},
        {"0", false},
        {1, true},
        {"2", true},
        {0, false},
        {true, true},
        // Anything that is not a whole number reads as 0.
        {"yes", false},
        {"1x", false},
        {"", false},
        {" 1", false},
        {"99999999999", false},
        {1.0, false},
        {engine::Value(), false},
    };
    // All cases run on one screen, so a signed-out answer after a signed-in one also has to undo
    // what that one showed.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.isConnected.toJson());
        ValueMap params;
        // For the null value the key is left out altogether, which covers an answer that says
        // nothing about the connection.
        if (!c.isConnected.isNull()) params["isConnected"] = c.isConnected;
        deliver("UpdateGooglePlayBtn", params);
        EXPECT_EQ(options->getLeaderboardsButton()->isVisible(), c.signedIn);
        EXPECT_EQ(options->getAchievementsButton()->isVisible(), c.signedIn);
        // The picture offers the opposite of the current state: signing out while signed in, and
        // signing in otherwise.
        EXPECT_EQ(options->getGooglePlayPicture(),
                  c.signedIn ? "UI_googleplay_logout.png" : "UI_googleplay.png");
    }

    // 1 then 0: both hidden again and the sign-in picture back.
    deliver("UpdateGooglePlayBtn", {{"isConnected", "1"}});
    deliver("UpdateGooglePlayBtn", {{"isConnected", "0"}});
    EXPECT_FALSE(options->getLeaderboardsButton()->isVisible());
    EXPECT_FALSE(options->getAchievementsButton()->isVisible());
    EXPECT_EQ(options->getGooglePlayPicture(), "UI_googleplay.png");
}

TEST_F(ScreensTest, ALateSignInAnswerAfterTheScreenIsGoneTouchesNothing)
{
    engine::RefPtr<OptionsLayer> first = OptionsLayer::create();
    // Both screens register for the same selector, and the later registration takes over from the
    // earlier one.
    engine::RefPtr<OptionsLayer> second = OptionsLayer::create(); // a hub built again
    engine::AutoreleasePool::get().clear();
    // A screen that goes away may remove just its own registration. If it removed the selector by
    // name alone, the newer screen would stop hearing answers.
    first = nullptr; // the older screen goes last: the newer keeps its answer
    ASSERT_TRUE(engine::Bridge::get().hasSelector("UpdateGooglePlayBtn"));
    deliver("UpdateGooglePlayBtn", {{"isConnected", "1"}});
    EXPECT_TRUE(second->getLeaderboardsButton()->isVisible());

    // With the last screen gone nothing is registered any more, so the answer delivered below
    // finds no receiver.
    second = nullptr;
    EXPECT_FALSE(engine::Bridge::get().hasSelector("UpdateGooglePlayBtn"));
    deliver("UpdateGooglePlayBtn", {{"isConnected", "1"}}); // ASan: no freed layer is called
}
