// The bag: pages and dots for what is owned, wearing and taking off by tap (the
// hero's look, the marks and the save follow), the details of a piece, and the
// slides with their events.
#include "game/support/TestFloor.h"

#include "game/entities/Player.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/ui/InventoryLayer.h"

#include "engine/widgets/ImageView.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/PageView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/WidgetGroup.h"

using engine::Vec2;

// These tests drive the bag the way a player does: pieces go into the game's equipment manager,
// the HUD rebuilds the bag on a frame, and taps on icons are checked against the hero's costume,
// the save data and the detail labels. The order matters: add pieces, step a frame, fetch the bag,
// open it, and only then tap. Equipment and save data live in the shared GameManager, so they
// carry over within a test unless the fixture is torn down.
TEST(InventoryText, BonusesCarryTheirSign)
{
    // Zero counts as a bonus and gets a plus. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int, so negating it would not give an int constant.
    struct Case
    {
        int value;
        const char* shown;
    } cases[] = {{5, "+5"}, {0, "+0"}, {-3, "-3"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases)
        EXPECT_EQ(InventoryLayer::formatItemStatString(c.value), c.shown);
}

class Bag : public PlayFixture
{
protected:
    // `n` pieces owned (EqIDs 0 .. n-1), then a fresh bag as the HUD builds it.
    InventoryLayer* bagWith(int n)
    {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns a pointer.
        EXPECT_NE(start(), nullptr);
        EquipmentManager* equipment = GameManager::GetInstance()->GetEquipmentManager();
        for (int id = 0; id < n; ++id)
            equipment->AddEquipment(id, 1, false); // a find: the bag is built anew
        step(1);                                   // the HUD builds the bag anew
        // Fetched after the step, because the rebuild replaces the layer and a pointer taken
        // earlier would be to the old bag.
        return hud()->getInventoryLayer();
    }
    void open()
    {
        hud()->openInventory(nullptr);
        // Longer than the 0.25 s slide, so the bag is at rest and showing when this returns.
        seconds(0.3f);
    }
    engine::ImageView* iconOf(InventoryLayer* bag, int eqID)
    {
        // Each icon carries its piece as user object, and the cast is unchecked, so nothing else
        // may be stored there. The pointer handed back does not own the icon and is good only as
        // long as this bag is.
        for (const auto& icon : bag->getIcons())
            if (static_cast<Equipment*>(icon->getUserObject())->getEqID() == eqID) return icon.get();
        return nullptr;
    }
    static bool marked(const engine::ImageView* icon)
    {
        return icon->getChildByName("equipped")->isVisible();
    }
    int wornSlot(int slot) const
    {
        // The slot holds the EqID of the worn piece, or -1 when nothing is worn there.
        return GameManager::GetInstance()->GetSaveData().equippedSlots[static_cast<size_t>(slot)];
    }
};

TEST_F(Bag, PagesAndDotsFollowWhatIsOwned)
{
    // A page holds 12 pieces: none owned still gives one page, 12 fill it exactly, and the 13th
    // starts a second.
    struct Case
    {
        int owned, pages;
    } cases[] = {{0, 1}, {12, 1}, {13, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.owned);
        InventoryLayer* bag = bagWith(c.owned);
        ASSERT_NE(bag, nullptr);
        EXPECT_EQ(bag->getPageCount(), c.pages);
        EXPECT_EQ(bag->getPageView()->getPageCount(), static_cast<size_t>(c.pages));
        EXPECT_EQ(bag->getIcons().size(), static_cast<size_t>(c.owned));
        // Every page is a full checkered grid; a dot per page and the one that is on.
        for (engine::Layout* page : bag->getPageView()->getPages())
            EXPECT_GE(page->getChildrenCount(), 12u);
        // The extra child is the lit dot: 13 pieces make 2 pages, so 3 children.
        EXPECT_EQ(bag->getPageDots()->getChildrenCount(), static_cast<size_t>(c.pages + 1));
        EXPECT_EQ(bag->getCounterLabel()->getString(), std::to_string(c.owned) + "/72");
        // Rebuilds the fixture by hand so the next case starts with no pieces; otherwise the 12 of
        // the second case would still be owned in the third. The last SetUp is matched by gtest's
        // own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(Bag, ATapWearsOrTakesOffAtOnceAndIsSaved)
{
    InventoryLayer* bag = bagWith(13);
    open();
    ASSERT_TRUE(bag->isShowing());
    // Two heads (EqIDs 0 and 3: sets 0 and 1, slot 0).
    engine::ImageView* dino = iconOf(bag, 0);
    engine::ImageView* other = iconOf(bag, 3);
    ASSERT_TRUE(dino && other);

    Player* hero = GameManager::GetInstance()->GetPlayer();
    // Read before the first tap, while nothing is worn, to compare with the look after taking off.
    const std::string plainHead = hero->GetCostume(Player::HEAD);
    tap(dino);
    step(1);
    EXPECT_EQ(hero->GetCostume(Player::HEAD), "dino_") << "worn at once";
    EXPECT_TRUE(marked(dino));
    EXPECT_EQ(wornSlot(0), 0) << "saved at once";
    EXPECT_TRUE(static_cast<Equipment*>(dino->getUserObject())->getIsEquipped());
    EXPECT_EQ(bag->getSelectedItem()->getEqID(), 0);
    EXPECT_TRUE(bag->getDetails()->isVisible());

    // Another head in the worn slot: both marks move on the next frame.
    tap(other);
    step(1);
    EXPECT_FALSE(marked(dino));
    EXPECT_TRUE(marked(other));
    // One slot holds one piece, so wearing the second head replaces the first in the save: slot 0
    // goes from 0 to 3, and to -1 below.
    EXPECT_EQ(wornSlot(0), 3);

    // Tapping the worn one takes it off.
    tap(other);
    step(1);
    EXPECT_FALSE(marked(other));
    EXPECT_EQ(wornSlot(0), -1);
    EXPECT_EQ(hero->GetCostume(Player::HEAD), plainHead) << "the default look is back";

    // A drag that leaves the icon changes nothing.
    engine::TouchDispatcher& touches = engine::Director::get().getTouchDispatcher();
    // Both phases carry touch id 6, so they are one finger: the press lights the icon, and the
    // release far away puts the light out without counting as a tap.
    touches.handleTouch(engine::TouchPhase::Began, 6, middleOf(dino));
    EXPECT_TRUE(dino->getChildByName("highlight")->isVisible());
    touches.handleTouch(engine::TouchPhase::Ended, 6, Vec2(1900, 1000));
    step(1);
    EXPECT_FALSE(dino->getChildByName("highlight")->isVisible());
    // The first head was already off before the drag, so a mark here would mean the drag had worn
    // it.
    EXPECT_FALSE(marked(dino));
}

TEST_F(Bag, TheDetailsShowTheNameLevelAndOnlyTheBonusesThereAre)
{
    InventoryLayer* bag = bagWith(3);
    EquipmentManager* equipment = GameManager::GetInstance()->GetEquipmentManager();
    Equipment* hood = equipment->GetStore().front().get();
    hood->setItemLevel(3);
    open();
    tap(iconOf(bag, hood->getEqID()));
    step(1);
    auto* name = dynamic_cast<engine::Text*>(engine::Widget::seekByName(bag->getDetails(), "ItemNameLabel"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), hood->getPartName() + " (+3)");
    // Read after the level is set, so the expected numbers belong to level 3. The order must match
    // the labels below: attack is shown in the one named StaminaLabel.
    const int bonuses[] = {hood->getComputedHP(), hood->getComputedAttack(), hood->getComputedSpeed()};
    const char* labels[] = {"HPLabel", "StaminaLabel", "SpeedLabel"};
    // Counts the labels seen so far, since visible ones close up to the left. With only HP and
    // speed above zero they stand at 655 and 785, leaving no gap for attack.
    int shown = 0;
    for (size_t i = 0; i < 3; ++i)
    {
        engine::Node* label = engine::Widget::seekByName(bag->getDetails(), labels[i]);
        EXPECT_EQ(label->isVisible(), bonuses[i] > 0) << labels[i];
        if (bonuses[i] <= 0) continue;
        EXPECT_FLOAT_EQ(label->getPositionX(), 655.0f + 130 * shown) << labels[i];
        EXPECT_EQ(static_cast<engine::Text*>(label)->getString(), "+" + std::to_string(bonuses[i]));
        ++shown;
    }
    // Without at least one bonus the loop would only have checked hidden labels.
    EXPECT_GT(shown, 0);
}

TEST_F(Bag, SlidesComeOneAtATimeWithTheirEvents)
{
    InventoryLayer* bag = bagWith(1);
    GameManager* game = GameManager::GetInstance();
    // The resting place out of sight, read before the slide; the open bag is measured from it and
    // the closed one must return to it.
    const float x = bag->getGroup()->getPositionX();
    bag->slideIn();
    bag->slideIn(); // ignored while the first runs
    EXPECT_EQ(count("onInventoryOpen"), 1);
    const int opened = firstFrameOf("onInventoryOpen");
    seconds(0.3f);
    EXPECT_EQ(count("showExitButton"), 1);
    // 0.25 s is 15 frames at 60 a second, with one frame of leeway. The exit button comes only
    // once the slide in has ended.
    EXPECT_NEAR(firstFrameOf("showExitButton") - opened, 15, 1) << "0.25 s later";
    EXPECT_NEAR(bag->getGroup()->getPositionX(), x + bag->getSlideDistance(), 0.5);
    EXPECT_TRUE(bag->isShowing());
    EXPECT_TRUE(game->getPause());
    EXPECT_EQ(bag->getGroup()->getTouchPriority(), InventoryLayer::kTouchPriority);
    bag->slideOut();
    // Closing is not the mirror of opening: the exit button goes on the very frame the slide out
    // begins.
    EXPECT_EQ(firstFrameOf("hideExitButton"), firstFrameOf("onInventoryClose"));
    seconds(0.3f);
    EXPECT_NEAR(bag->getGroup()->getPositionX(), x, 0.5);
    EXPECT_FALSE(bag->isShowing());
}
