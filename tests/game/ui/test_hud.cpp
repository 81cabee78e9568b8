// The heads-up display: the health bar's segments, counters that follow the game the
// frame it changes, and the bag and shop that open only when they may, with buttons
// that take their touches.
#include "game/support/TestFloor.h"

#include "game/entities/Player.h"
#include "game/progression/EquipmentManager.h"
#include "game/ui/FadeLayer.h"
#include "game/ui/InventoryLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

TEST(HealthBar, SegmentsOfFiftyWithTheTopOneShownAlone)
{
    struct Case
    {
        int maxHP, currHP;
        float topSegment, ratio;
        int extra;
    } cases[] = {
        {120, 95, 1.0f, 0.9f, 1},  // below the top segment: a full-length frame
        {120, 110, 0.4f, 0.5f, 2}, // in the top segment of 20
        {100, 100, 1.0f, 1.0f, 1}, // full at a multiple of 50: no 0 / 0
        {150, 150, 1.0f, 1.0f, 2}, {100, 75, 1.0f, 0.5f, 1},
        {100, 50, 1.0f, 0.0f, 1},  {100, 49, 1.0f, 0.98f, 0},
        {40, 10, 0.8f, 0.25f, 0}, // 50 or less: no extra segments
        {50, 50, 1.0f, 1.0f, 0},   {100, 0, 1.0f, 0.0f, 0},
        {0, 0, 1.0f, 0.0f, 0}, // nothing to show a share of: an empty bar
        {0, 5, 1.0f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.currHP) + "/" + std::to_string(c.maxHP));
        const HUDLayer::HealthBar bar = HUDLayer::computeHealthBar(c.currHP, c.maxHP);
        EXPECT_FLOAT_EQ(bar.topSegment, c.topSegment);
        EXPECT_FLOAT_EQ(bar.ratio, c.ratio);
        EXPECT_EQ(bar.extra, c.extra);
    }
    EXPECT_FLOAT_EQ(HUDLayer::computeStaminaRatio(30, 60), 0.5f);
    EXPECT_FLOAT_EQ(HUDLayer::computeStaminaRatio(90, 60), 1.0f);
    EXPECT_FLOAT_EQ(HUDLayer::computeStaminaRatio(10, 0), 0.0f); // no stamina at all: empty
}

class HUD : public PlayFixture
{
};

TEST_F(HUD, BarsAndCountersShowTheGameTheFrameItChanges)
{
    ASSERT_NE(start(), nullptr);
    HUDLayer* h = hud();
    ASSERT_NE(h, nullptr);
    Player* hero = GameManager::GetInstance()->GetPlayer();
    hero->SetMaxHP(120);
    hero->SetCurrHp(110);
    step(1);
    const float length = h->getBarLength();
    EXPECT_FLOAT_EQ(length, 1920 * 0.2f);
    EXPECT_NEAR(h->getHealthFrame()->getContentSize().width, 0.4f * length, 0.01);
    EXPECT_NEAR(h->getHealthFill()->getContentSize().width, 0.5f * 0.4f * length, 0.01);
    EXPECT_NEAR(h->getHealthCap()->getPositionX(), -0.4f * length, 0.01);
    EXPECT_EQ(h->getExtraHealthLabel()->getString(), "+2");
    EXPECT_TRUE(h->getExtraHealthLabel()->isVisible());
    hero->SetMaxHP(40);
    hero->SetCurrHp(10);
    step(1);
    EXPECT_FALSE(h->getExtraHealthLabel()->isVisible());

    // A counter is set the frame its value changes, and only then.
    GameManager* game = GameManager::GetInstance();
    game->GetProfile().AddSweets(7);
    game->GetProfile().AddGems(3);
    step(1);
    EXPECT_EQ(h->getSweetLabel()->getString(), std::to_string(game->GetProfile().GetSweets()));
    EXPECT_EQ(h->getGemLabel()->getString(), std::to_string(game->GetProfile().GetGems()));
    h->getSweetLabel()->setString("unchanged");
    step(3);
    EXPECT_EQ(h->getSweetLabel()->getString(), "unchanged");

    engine::ValueMap ui;
    h->describeState(ui);
    const engine::ValueMap& shown = ui["hud"].asValueMap();
    EXPECT_EQ(shown.at("hp").asInt(), 10);
    EXPECT_EQ(shown.at("maxHp").asInt(), 40);
    EXPECT_EQ(shown.at("gems").asInt(), game->GetProfile().GetGems());
}

TEST_F(HUD, TheBagOpensAndClosesOnceASlideAndNeverForAFallenHero)
{
    ASSERT_NE(start(), nullptr);
    HUDLayer* h = hud();
    GameManager* game = GameManager::GetInstance();
    InventoryLayer* bag = h->getInventoryLayer();
    ASSERT_NE(bag, nullptr);
    const size_t queue = game->GetBackQueue().Size(); // the bag's opener at the bottom
    engine::MenuItemToggle* button = h->getInventoryButton();

    tap(button);
    EXPECT_TRUE(bag->isSliding());
    EXPECT_EQ(game->GetBackQueue().Size(), queue + 1);
    // A second tap while it slides changes nothing, and the button stays in step.
    tap(button);
    EXPECT_EQ(game->GetBackQueue().Size(), queue + 1);
    EXPECT_EQ(button->getSelectedIndex(), 1u);
    seconds(0.3f);
    EXPECT_TRUE(bag->isShowing());
    EXPECT_TRUE(game->getPause());
    EXPECT_EQ(game->GetCamera().GetOffset().x, 1920 * 0.25f);

    tap(button);
    EXPECT_FALSE(bag->isShowing());
    EXPECT_TRUE(bag->isSliding()) << "sliding out until out of sight";
    EXPECT_FALSE(game->getPause());
    EXPECT_EQ(game->GetBackQueue().Size(), queue);
    tap(button); // halfway out: nothing
    EXPECT_EQ(game->GetBackQueue().Size(), queue);
    EXPECT_EQ(button->getSelectedIndex(), 0u);
    seconds(0.3f);
    EXPECT_FALSE(bag->isSliding());

    // The back button opens it when nothing else is open.
    engine::Bridge::get().postSelector("onBackPressed");
    engine::Bridge::get().deliverQueued();
    EXPECT_TRUE(bag->isSliding());
    seconds(0.3f);
    EXPECT_TRUE(bag->isShowing());
    engine::Bridge::get().postSelector("onBackPressed");
    engine::Bridge::get().deliverQueued();
    seconds(0.3f);
    EXPECT_FALSE(bag->isShowing());

    // A fallen hero opens neither the bag nor the shop.
    game->GetPlayer()->SetCurrHp(0);
    tap(button);
    h->openInventory(nullptr);
    h->showShopLayer();
    EXPECT_FALSE(bag->isSliding());
    EXPECT_FALSE(h->isShopShowing());
    EXPECT_EQ(button->getSelectedIndex(), 0u);
    EXPECT_EQ(game->GetBackQueue().Size(), queue);
}

// A shop that counts the taps on its one button, at the priority the HUD asks of it.
class StandInShop : public engine::Layer
{
public:
    static StandInShop* create() { return engine::createAutoreleased<StandInShop>(); }
    bool init() override
    {
        if (!Layer::init()) return false;
        button =
            engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("UI_statbutton.png"),
                                           engine::Sprite::createWithSpriteFrameName("UI_button_press.png"),
                                           [this](engine::Ref*) { ++presses; });
        engine::Menu* menu = engine::Menu::createWithItem(button);
        menu->setTouchPriority(HUDLayer::kShopTouchPriority);
        addChild(menu);
        return true;
    }
    engine::MenuItemSprite* button = nullptr;
    int presses = 0;
};

TEST_F(HUD, TheShopOverlaysButtonsTakeTheirTouchesAndTheBagStaysShut)
{
    ScreenMakers::Shop() = [](GameManager&) { return StandInShop::create(); };
    ASSERT_NE(start(), nullptr);
    HUDLayer* h = hud();
    GameManager* game = GameManager::GetInstance();
    auto* shop = dynamic_cast<StandInShop*>(h->getShopLayer());
    ASSERT_NE(shop, nullptr);
    const size_t queue = game->GetBackQueue().Size();

    h->showShopLayer();
    step(1);
    EXPECT_TRUE(h->isShopShowing());
    EXPECT_TRUE(game->getPause());
    EXPECT_EQ(game->GetBackQueue().Size(), queue + 1);
    tap(shop->button);
    EXPECT_EQ(shop->presses, 1);
    // The bag's button under the cover does nothing.
    tap(h->getInventoryButton());
    EXPECT_FALSE(h->getInventoryLayer()->isSliding());
    // The overlay's back button closes it.
    engine::Menu* back = nullptr;
    for (engine::Node* child : h->getShopOverlay()->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) back = menu;
    ASSERT_NE(back, nullptr);
    tap(back->getChildren().front());
    EXPECT_FALSE(h->isShopShowing());
    EXPECT_FALSE(game->getPause());
    EXPECT_EQ(game->GetBackQueue().Size(), queue);
    EXPECT_EQ(count("onButtonPress"), 2);

    // Not over an open bag.
    tap(h->getInventoryButton());
    h->showShopLayer();
    EXPECT_FALSE(h->isShopShowing());
}

TEST_F(HUD, AFindRebuildsTheBagOnlyWhileItIsShutAndStill)
{
    ASSERT_NE(start(), nullptr);
    HUDLayer* h = hud();
    EquipmentManager* equipment = GameManager::GetInstance()->GetEquipmentManager();
    InventoryLayer* before = h->getInventoryLayer();
    tap(h->getInventoryButton());
    equipment->AddEquipment(0, 1, false);
    step(2);
    EXPECT_EQ(h->getInventoryLayer(), before) << "not rebuilt under the player's finger";
    EXPECT_TRUE(equipment->HasChanged());
    seconds(0.3f);
    tap(h->getInventoryButton());
    step(2);
    EXPECT_EQ(h->getInventoryLayer(), before) << "nor while it slides out";
    seconds(0.3f);
    EXPECT_NE(h->getInventoryLayer(), before);
    EXPECT_FALSE(equipment->HasChanged());
    EXPECT_EQ(h->getInventoryLayer()->getIcons().size(), 1u);
}

TEST_F(HUD, InTheHubTheGemCounterOpensTheShop)
{
    ScreenMakers::Shop() = [](GameManager&) { return StandInShop::create(); };
    addUIFrames({{"UI_iconGem.png", {90, 90}}, {"UI_iconGem_plus.png", {40, 40}}});
    ASSERT_NE(start(), nullptr);
    HUDLayer* h = hud();
    h->initGemIconHome();
    step(1);
    // Nothing hurts the hero in the hub: no health or stamina bars.
    const auto shown = [h](const engine::Node* node)
    {
        for (; node && node != h; node = node->getParent())
            if (!node->isVisible()) return false;
        return node == h;
    };
    EXPECT_FALSE(shown(h->getHealthFill()));
    EXPECT_FALSE(shown(h->getStaminaFill()));
    engine::Menu* gems = h->getGemMenu();
    ASSERT_NE(gems, nullptr);
    ASSERT_EQ(gems->getChildrenCount(), 2u);
    for (engine::Node* button : {gems->getChildren()[0], gems->getChildren()[1]})
    {
        tap(button);
        EXPECT_TRUE(h->isShopShowing());
        h->hideShopLayer(nullptr);
    }
    // The icon's press and the shop's own opening each sound a press; closing one more.
    EXPECT_EQ(count("onButtonPress"), 6);
    // Back in a run the icon is a plain picture again.
    h->initGemIconGame();
    EXPECT_EQ(h->getGemMenu(), nullptr);
    EXPECT_TRUE(shown(h->getHealthFill()));
}
