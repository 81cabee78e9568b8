/*
 * Drives menus with simulated touches and checks selection, activation, touch priority, layout and
 * the different kinds of item. Touches go straight to the Director's dispatcher, which offers them
 * to listeners in priority order; a running menu finds the item under the point, and lifting
 * inside it calls the item's callback. The fixture plays the part of a scene with one root node
 * that it enters and exits by hand. Sprite frames come from a texture made in memory, so no
 * picture files are needed.
 */
#include "engine/assets/SpriteFrameCache.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace
{

// The menu's origin is the visible centre (960, 540) of the default 1920 x 1080 frame.
constexpr float kCx = 960, kCy = 540;

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Director::get().reset();
        // Opaque white at 4 bytes a pixel. All three frames are cut from this one page: the small
        // one spans x from 100 to 120 and still fits in the width of 128.
        std::vector<uint8_t> pixels(128 * 64 * 4, 255);
        Texture* page =
            Director::get().getRenderer().createTextureFromRGBA(pixels.data(), 128, 64, "menu_test");
        // The cache belongs to the Director, so the frames are registered after the reset.
        auto& cache = Director::get().getSpriteFrameCache();
        cache.addSpriteFrame(SpriteFrame::create(page, Rect(0, 0, 100, 50)), "button.png");
        cache.addSpriteFrame(SpriteFrame::create(page, Rect(0, 0, 100, 50)), "button_press.png");
        cache.addSpriteFrame(SpriteFrame::create(page, Rect(100, 0, 20, 20)), "small.png");
        root = Node::create();
        // No scene owns the root, so the fixture holds its own reference; one test empties the
        // autorelease pool midway, which could otherwise free it.
        root->retain();
    }
    void TearDown() override
    {
        // Exit comes before release so that menus stop listening and leave the static running list
        // while they still exist. The check is needed because some tests never enter the root.
        if (root->isRunning()) root->onExit();
        root->release();
        Director::get().reset();
        AutoreleasePool::get().clear();
    }

    // A 100 x 50 button at `position` (menu space) that counts its activations.
    MenuItemImage* button(const Vec2& position, int* activations)
    {
        auto* item =
            MenuItemImage::create("button.png", "button_press.png", [activations](Ref*) { ++*activations; });
        item->setPosition(position);
        return item;
    }
    // Adds the menu and then enters the root, but only the first time, so onEnter is not run twice
    // on a tree that is already running.
    Menu* run(Menu* menu)
    {
        root->addChild(menu);
        if (!root->isRunning()) root->onEnter();
        return menu;
    }
    // Coordinates are in world space. The phases of one gesture must share an id, as the
    // dispatcher follows each finger by it.
    static void touch(TouchPhase phase, float x, float y, int id = 0)
    {
        Director::get().getTouchDispatcher().handleTouch(phase, id, {x, y});
    }

    Node* root = nullptr;
};

TEST_F(MenuTest, SelectsOnBeganAndActivatesOnlyWhenLiftedInside)
{
    int taps = 0;
    MenuItemImage* item = button({0, 0}, &taps);
    run(Menu::create({item}));
    EXPECT_EQ(item->getContentSize(), Size(100, 50));

    // The item reaches 50 to each side and 25 up and down from its centre, so an offset of (40,
    // 20) is near the corner but inside.
    touch(TouchPhase::Began, kCx + 40, kCy + 20);
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    touch(TouchPhase::Ended, kCx + 40, kCy + 20);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(taps, 1);

    // Sliding off unselects; lifting outside does nothing; sliding back reselects.
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Moved, kCx + 300, kCy);
    EXPECT_FALSE(item->isSelected());
    touch(TouchPhase::Ended, kCx + 300, kCy);
    EXPECT_EQ(taps, 1);
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Moved, kCx + 300, kCy);
    touch(TouchPhase::Moved, kCx + 10, kCy);
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Ended, kCx + 10, kCy);
    EXPECT_EQ(taps, 2);

    // A cancelled touch never activates.
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Cancelled, kCx, kCy);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(taps, 2);
}

TEST_F(MenuTest, HitTestingHappensInTheItemsOwnSpace)
{
    int taps = 0;
    MenuItemImage* item = button({200, 0}, &taps);
    item->setRotation(90); // now 50 wide and 100 tall around (200, 0)
    Menu* menu = run(Menu::create({item}));
    // Both points would give the opposite answer if the rotation were ignored: 45 up lies outside
    // the unrotated half-height of 25, and 40 to the right, tested next, lies inside the unrotated
    // half-width of 50.
    EXPECT_EQ(menu->getItemAt({kCx + 200, kCy + 45}), item);
    EXPECT_EQ(menu->getItemAt({kCx + 240, kCy}), nullptr);

    // A moved menu moves its items; an invisible or disabled item takes nothing.
    menu->setPosition(kCx + 100, kCy);
    EXPECT_EQ(menu->getItemAt({kCx + 300, kCy}), item);
    item->setEnabled(false);
    EXPECT_EQ(menu->getItemAt({kCx + 300, kCy}), nullptr);
    // Enabled again before it is hidden, so that the last check depends on visibility alone.
    item->setEnabled(true);
    item->setVisible(false);
    EXPECT_EQ(menu->getItemAt({kCx + 300, kCy}), nullptr);
}

TEST_F(MenuTest, UnclaimedTouchesGoOnAndClaimedOnesAreSwallowed)
{
    int taps = 0;
    run(Menu::create({button({0, 0}, &taps)}));
    int below = 0;
    // This listener claims what it gets but does not swallow. At priority 0 it is asked after the
    // menu, so its count shows which touches the menu let through.
    auto* layer = TouchListenerOneByOne::create();
    layer->onTouchBegan = [&](Touch*)
    {
        ++below;
        return true;
    };
    Director::get().getTouchDispatcher().addListener(layer, 0);

    touch(TouchPhase::Began, kCx, kCy); // on the button
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(below, 0);
    // Far from the button, and under another id so that it counts as a separate finger.
    touch(TouchPhase::Began, 10, 10, 1); // on nothing
    touch(TouchPhase::Ended, 10, 10, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(MenuTest, DialogPriorityBeatsTheMenuUntilTheMenuGoesLower)
{
    int taps = 0;
    Menu* menu = run(Menu::create({button({0, 0}, &taps)}));
    EXPECT_EQ(menu->getTouchPriority(), Menu::DEFAULT_TOUCH_PRIORITY);
    int dialog = 0;
    auto* cover = TouchListenerOneByOne::create();
    // Claiming alone would not keep the touch from the menu; swallowing ends its way down the
    // list.
    cover->swallow = true;
    cover->onTouchBegan = [&](Touch*)
    {
        ++dialog;
        return true;
    };
    // Lower numbers are asked first, and -129 comes just ahead of the menu's default.
    Director::get().getTouchDispatcher().addListener(cover, -129);

    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_EQ(dialog, 1);
    EXPECT_EQ(taps, 0);

    // The menu is already listening, so the new priority has to take effect on the registered
    // listener and not just at the next onEnter.
    menu->setTouchPriority(-130); // the dialog's own menu
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(dialog, 1);
}

TEST_F(MenuTest, ListensOnlyWhileRunningAndEnabled)
{
    int taps = 0;
    Menu* menu = Menu::create({button({0, 0}, &taps)});
    // Added without the run helper, so the root has not been entered and the menu is in the tree
    // but not running.
    root->addChild(menu);
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_EQ(taps, 0) << "not running yet";
    // Looks the menu up by address in the current list and never dereferences it, which matters
    // for the last call, when the menu may already have been destroyed.
    const auto listed = [&menu]
    {
        const auto& running = Menu::getRunningMenus();
        return std::find(running.begin(), running.end(), menu) != running.end();
    };
    EXPECT_FALSE(listed());

    root->onEnter();
    EXPECT_TRUE(listed());
    menu->setEnabled(false);
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_EQ(taps, 0) << "disabled";
    menu->setEnabled(true);
    root->setVisible(false);
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_EQ(taps, 0) << "hidden parent";
    root->setVisible(true);

    // An item removing its own menu from the tree while activating is safe, and
    // the removed menu takes no more touches.
    int removals = 0;
    auto* quit = MenuItemImage::create("small.png", "small.png",
                                       [&](Ref*)
                                       {
                                           ++removals;
                                           menu->removeFromParent();
                                       });
    // Placed 300 away so that its touch point is well clear of the first button, which reaches
    // only 50 from the centre.
    quit->setPosition(300, 0);
    menu->addChild(quit);
    touch(TouchPhase::Began, kCx + 300, kCy);
    touch(TouchPhase::Ended, kCx + 300, kCy);
    // Frees whatever only the pool still kept alive, so the touches that follow would expose a
    // listener left behind by the removed menu.
    AutoreleasePool::get().clear();
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(listed()) << "gone from the running list with the tree";
    touch(TouchPhase::Began, kCx + 300, kCy);
    touch(TouchPhase::Ended, kCx + 300, kCy);
    EXPECT_EQ(removals, 1);
}

TEST_F(MenuTest, LayoutAndCascadingOfTheMenu)
{
    int taps = 0;
    MenuItemImage* a = button({0, 0}, &taps);
    MenuItemImage* b = button({0, 0}, &taps);
    MenuItemImage* c = button({0, 0}, &taps);
    Menu* menu = Menu::create({a, b, c});
    EXPECT_EQ(menu->getContentSize(), Director::get().getVisibleSize());
    EXPECT_EQ(menu->getPosition(), Vec2(kCx, kCy));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());

    // Three 50-high items with 10 between them: 170 in all, centred on the origin.
    menu->alignItemsVertically(10);
    // The top edge is at 170 / 2 = 85 and the first centre lies half an item lower: 85 - 25 = 60.
    // Later items follow in steps of 50 + 10, downwards.
    EXPECT_EQ(a->getPosition(), Vec2(0, 60));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -60));
    b->setScale(2); // 200 wide
    // Layout counts the scaled width: 100 + 200 + 100 plus two gaps of 100 is 600, so the row
    // starts at -300 and the first centre is at -250.
    menu->alignItemsHorizontally(100);
    EXPECT_EQ(a->getPosition(), Vec2(-250, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(250, 0));

    menu->setOpacity(128);
    // The opacity passes through two levels, from menu to item to picture. The colour set on the
    // item below reaches even the picture that is hidden at the time.
    EXPECT_EQ(a->getNormalImage()->getDisplayedOpacity(), 128);
    a->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(a->getSelectedImage()->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(MenuTest, SpriteItemShowsTheDisabledPictureOrFallsBackToNormal)
{
    Sprite* normal = Sprite::createWithSpriteFrameName("button.png");
    Sprite* pressed = Sprite::createWithSpriteFrameName("button_press.png");
    Sprite* disabled = Sprite::createWithSpriteFrameName("button.png");
    auto* item = MenuItemSprite::create(normal, pressed, disabled);
    EXPECT_EQ(item->getChildByTag(MenuItemSprite::NORMAL_TAG), normal);
    EXPECT_EQ(item->getChildByTag(MenuItemSprite::SELECTED_TAG), pressed);
    EXPECT_EQ(item->getChildByTag(MenuItemSprite::DISABLED_TAG), disabled);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    item->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());

    // Neither a pressed nor a disabled picture is given, so disabling must leave the normal one
    // showing or the item would vanish.
    auto* noDisabled = MenuItemSprite::create(Sprite::createWithSpriteFrameName("button.png"), nullptr);
    noDisabled->setEnabled(false);
    EXPECT_TRUE(noDisabled->getNormalImage()->isVisible());
    // A disabled item's callback never runs.
    int calls = 0;
    noDisabled->setCallback([&](Ref*) { ++calls; });
    // Called directly, without a touch, so it is activate() itself that has to refuse and not only
    // the menu's hit test.
    noDisabled->activate();
    EXPECT_EQ(calls, 0);
}

TEST_F(MenuTest, ImageItemTakesFramesBeforeFiles)
{
    auto* item = MenuItemImage::create("button.png", "not_a_frame_or_file.png");
    auto* normal = dynamic_cast<Sprite*>(item->getNormalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->getSpriteFrame(),
              Director::get().getSpriteFrameCache().getSpriteFrameByName("button.png"));
    // The missing picture is an empty sprite, so pressing shows nothing but never crashes.
    auto* pressed = dynamic_cast<Sprite*>(item->getSelectedImage());
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getContentSize(), Size::ZERO);
}

TEST_F(MenuTest, ToggleCyclesItsStatesBeforeCallingBack)
{
    std::vector<unsigned> seen;
    auto* on = MenuItemImage::create("button.png", "button_press.png");
    auto* off = MenuItemImage::create("small.png", "small.png");
    // Declared before the assignment because the callback captures the variable by reference and
    // reads it later, when it already points to the finished toggle.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender)
        {
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        {on, off});
    toggle->setPosition(0, 0);
    run(Menu::create({toggle}));
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(toggle->getContentSize(), Size(100, 50));

    // 40 from the centre is inside the first state's 100-wide picture but outside the second
    // state's 20-wide one, so the lift has to be judged before the toggle changes state.
    touch(TouchPhase::Began, kCx + 40, kCy);
    EXPECT_TRUE(on->isSelected());
    touch(TouchPhase::Ended, kCx + 40, kCy);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(toggle->getContentSize(), Size(20, 20));
    // Only the current state is a child. The other has no parent, yet it must stay alive for the
    // next switch back.
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr);
    toggle->activate();
    // The index has already moved when the callback runs: the tap records 1, and activate() then
    // wraps from the last state to 0.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));

    // With two states only 0 and 1 are valid; an index beyond them leaves the selection as it was.
    toggle->setSelectedIndex(7); // ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

TEST_F(MenuTest, LabelItemGrowsWhilePressedAndFollowsItsText)
{
    int taps = 0;
    Label* text = Label::create("Ghost", "Arial", 48);
    auto* item = MenuItemLabel::create(text, [&](Ref*) { ++taps; });
    // A scale other than 1 shows that the zoom multiplies the item's own scale and that the lift
    // restores 0.5, not 1.
    item->setScale(0.5f);
    run(Menu::create({item}));
    EXPECT_EQ(item->getContentSize(), text->getContentSize());

    touch(TouchPhase::Began, kCx, kCy);
    EXPECT_FLOAT_EQ(item->getScale(), 0.5f * MenuItemLabel::SELECTED_ZOOM);
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_FLOAT_EQ(item->getScale(), 0.5f);
    EXPECT_EQ(taps, 1);

    item->setString("SpawnAll!");
    // The item takes over the label's new size at once, so its touch area matches the longer text.
    EXPECT_EQ(item->getContentSize(), text->getContentSize());
    item->setEnabled(false);
    EXPECT_EQ(text->getColor(), item->getDisabledColor());
    item->setEnabled(true);
    // Enabling has to give back the colour the label had before the disabled colour replaced it.
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
}

} // namespace
