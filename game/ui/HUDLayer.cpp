/*
 * Draws the hero's sweets, gems, health and stamina in the top corners, and runs the inventory
 * panel and the shop cover with their buttons. The init step builds the parts, schedules the frame
 * update and runs it once; from then on update polls the profile and the hero, and redraws a part
 * only when its value differs from the one last drawn. The gem icon is left to initGemIconGame or
 * initGemIconHome, which also place the gem label. Inventory and shop exclude each other, and
 * neither opens for a hero without health. Opening either one registers a back-queue entry, which
 * the matching close pops.
 */
#include "game/ui/HUDLayer.h"

#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/GameManager.h"
#include "game/ui/FadeLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/InventoryLayer.h"
#include "game/ui/ScreenMakers.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIState.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using engine::Vec2;

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kCounterSize = 72;
constexpr float kExtraHealthSize = 82;
constexpr float kLeastBarShare = 0.35f; // of the bar length, however few the hero's points
// Scales each bar's group, so sizes set on the parts inside are in unscaled units, while distances
// between the groups must be multiplied by it.
constexpr float kGroupScale = 1.25f;
// The counters and bars keep to the top corners, whatever the window's height.
constexpr float kSweetsFromTop = 108;
// Shared by both gem icons and the gem label, so the number stays level with the icon in a run and
// in the hub.
constexpr float kGemsFromTop = 189;
constexpr float kBarsFromTop = 81;
constexpr float kHealthIconScale = 1.5f;
constexpr int kShopOverlayZ = 100;
const engine::Color4B kExtraHealthColour{254, 0, 114, 255};

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Builds a button whose pressed picture is the same for every caller. The callback may be left
// empty, as for the two faces of the inventory toggle, where the toggle itself handles the tap.
engine::MenuItemSprite* pictureButton(const char* normal, engine::MenuItem::Callback callback = {})
{
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normal),
                                          engine::Sprite::createWithSpriteFrameName("UI_button_press.png"),
                                          std::move(callback));
}

// Where a button's centre goes for it to sit in the bottom-right corner margin, in
// the space of a menu (whose origin is the middle of the screen).
Vec2 bottomRightInMenu(const engine::Node* button)
{
    const engine::Size visible = engine::Director::get().getVisibleSize();
    // The bounding box includes the scale, so set the button's scale before calling this. On a
    // 1280 x 720 screen a button drawn 100 x 100 gets (590, -310), plus the corner offset.
    const engine::Size size = button->getBoundingBox().size;
    return Vec2(visible.width * 0.5f - size.width * 0.5f, -visible.height * 0.5f + size.height * 0.5f) +
           GBUIHelper::getBROffset();
}

// Sets a label only when the text differs (short texts, kept in the string's own buffer).
void show(engine::Label* label, const char* text)
{
    if (label && label->getString() != text) label->setString(text);
}
} // namespace

HUDLayer* HUDLayer::create(GameManager& game)
{
    return engine::createAutoreleased<HUDLayer>(game);
}

// The bar sizes must be settled before buildBars, which copies them into the sprites and the
// spacing. The closing update(0) fills in real values before the first frame, and it needs the
// counters, bars and inventory to exist already.
bool HUDLayer::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    mGame = &gameManager;
    const engine::Size visible = engine::Director::get().getVisibleSize();
    mBarLength = visible.width * 0.2f;
    if (GBUIHelper::isTablet())
    {
        mBarHeight = 34;
        mBarGap = 10;
    }
    buildCounters();
    buildBars();
    buildInventory();
    buildShopOverlay();
    scheduleUpdate();
    update(0);
    return true;
}

void HUDLayer::buildCounters()
{
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const Vec2 origin = engine::Director::get().getVisibleOrigin();
    mSweetIcon = engine::Sprite::createWithSpriteFrameName("UI_sweeticon.png");
    mSweetIcon->setPosition(origin + Vec2(visible.width * 0.065f, visible.height - kSweetsFromTop));
    addChild(mSweetIcon.get());
    mSweetLabel = engine::Label::createWithTTF("0", kFont, kCounterSize);
    mSweetLabel->setAnchorPoint(Vec2(0, 0.5f));
    // Measured from the icon's centre: half its width reaches the edge and another quarter leaves
    // a gap. The left-middle anchor makes the number grow to the right, away from the icon.
    mSweetLabel->setPosition(mSweetIcon->getPosition() + Vec2(mSweetIcon->getContentSize().width * 0.75f, 0));
    addChild(mSweetLabel.get());

    mGemLabel = engine::Label::createWithTTF("0", kFont, kCounterSize);
    mGemLabel->setAnchorPoint(Vec2(0, 0.5f));
    addChild(mGemLabel.get());
}

// Repeats the icon's position in screen space instead of asking the icon, because the hub's icon
// lives in a menu with another origin. With no icon yet the width counts as 0, and the text starts
// where the icon's centre would be.
void HUDLayer::placeGemLabel()
{
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const Vec2 at = engine::Director::get().getVisibleOrigin() +
                    Vec2(visible.width * 0.08f, visible.height - kGemsFromTop);
    const float width = mGemIcon ? mGemIcon->getContentSize().width : 0;
    mGemLabel->setPosition(at + Vec2(width * 0.75f, 0));
}

// Switches to the plain icon of a run. It can follow the hub version or an earlier call of itself:
// the old icon and menu are taken out first, so icons don't pile up, and the bars the hub hid are
// shown again.
void HUDLayer::initGemIconGame()
{
    if (mBarGroup) mBarGroup->setVisible(true);
    if (mGemIcon) mGemIcon->removeFromParent();
    if (mGemMenu) mGemMenu->removeFromParent();
    mGemMenu = nullptr;
    const engine::Size visible = engine::Director::get().getVisibleSize();
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("UI_iconGem.png");
    icon->setPosition(engine::Director::get().getVisibleOrigin() +
                      Vec2(visible.width * 0.08f, visible.height - kGemsFromTop));
    addChild(icon);
    mGemIcon = icon;
    placeGemLabel();
}

// In the hub the gem icon and its plus badge open the shop.
void HUDLayer::initGemIconHome()
{
    // Nothing hurts the hero in the hub: no bars there (they would cover a character's bubble).
    if (mBarGroup) mBarGroup->setVisible(false);
    if (mGemIcon) mGemIcon->removeFromParent();
    if (mGemMenu) mGemMenu->removeFromParent();
    auto open = [this](engine::Ref*)
    {
        showShopLayer();
        UIEvent::Publish(mGame->getUIEventStream(), "onButtonPress");
    };
    engine::MenuItemSprite* icon =
        engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("UI_iconGem.png"),
                                       engine::Sprite::createWithSpriteFrameName("UI_iconGem.png"), open);
    const engine::Size iconSize = icon->getContentSize();
    engine::MenuItemSprite* plus = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("UI_iconGem_plus.png"),
        engine::Sprite::createWithSpriteFrameName("UI_iconGem_plus.png"), open);
    const engine::Size visible = engine::Director::get().getVisibleSize();
    // In menu space (origin in the middle of the screen).
    const Vec2 at(visible.width * (0.08f - 0.5f), visible.height * 0.5f - kGemsFromTop);
    icon->setPosition(at);
    plus->setPosition(at + Vec2(-0.65f * iconSize.width, -0.1f * iconSize.height));
    mGemMenu = engine::Menu::create({icon, plus});
    addChild(mGemMenu.get());
    // Keeps the menu item as the icon, so placeGemLabel can measure it and a later switch can
    // remove it just like the plain sprite.
    mGemIcon = icon;
    placeGemLabel();
}

// Fills the caller's three references and returns a group that has no parent yet, so the caller
// has to add it to the scene. The group's origin is the bar's right end, and everything extends to
// the left of it.
engine::Node* HUDLayer::buildBar(const char* fill, engine::RefPtr<engine::Sprite>& cap,
                                 engine::RefPtr<engine::Scale9Sprite>& frame,
                                 engine::RefPtr<engine::Scale9Sprite>& bar)
{
    engine::Node* group = engine::Node::create();
    group->setScale(kGroupScale);
    frame = engine::Scale9Sprite::createWithSpriteFrameName("UI_emptybar.png");
    bar = engine::Scale9Sprite::createWithSpriteFrameName(fill);
    cap = engine::Sprite::createWithSpriteFrameName("UI_cap.png");
    for (engine::Node* part : {static_cast<engine::Node*>(frame.get()), static_cast<engine::Node*>(bar.get()),
                               static_cast<engine::Node*>(cap.get())})
    {
        // Anchored at the right middle, a part keeps its right end fixed when its width changes. A
        // draining bar therefore shrinks from the left, and the cap at minus the length touches
        // the frame's left end.
        part->setAnchorPoint(Vec2(1, 0.5f));
        group->addChild(part);
    }
    frame->setContentSize(engine::Size(mBarLength, mBarHeight));
    bar->setContentSize(engine::Size(mBarLength, mBarHeight));
    cap->setPositionX(-mBarLength);
    return group;
}

void HUDLayer::buildBars()
{
    const engine::Size visible = engine::Director::get().getVisibleSize();
    mBarGroup = engine::Node::create();
    mBarGroup->setPosition(engine::Director::get().getVisibleOrigin() +
                           Vec2(visible.width * 0.9f, visible.height - kBarsFromTop));
    addChild(mBarGroup.get());

    engine::Node* health = buildBar("UI_healthbar.png", mHealthCap, mHealthFrame, mHealthFill);
    health->setPosition(-50, 0);
    mBarGroup->addChild(health);
    engine::Node* stamina = buildBar("UI_staminabar.png", mStaminaCap, mStaminaFrame, mStaminaFill);
    // This offset is in the parent's unscaled space, while the bars are drawn enlarged, hence the
    // factor. With the tablet sizes it is (34 + 10) * 1.25 = 55 below the health bar.
    stamina->setPosition(-50, -(mBarHeight + mBarGap) * kGroupScale);
    mBarGroup->addChild(stamina);

    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("UI_iconhealthattack.png");
    icon->setPosition(10, -mBarHeight);
    icon->setScale(kHealthIconScale);
    mBarGroup->addChild(icon);

    // The hero's health as a number on the bar: a short bar is still read at a glance.
    mHealthNumber = engine::Label::createWithTTF("", kFont, mBarHeight * 0.9f);
    // As a child of the health group the number scales with the bar. Its text and place are set in
    // updateHPBar, which centres it on the part of the bar being drawn.
    health->addChild(mHealthNumber.get(), 1);

    mExtraHealth = engine::Label::createWithTTF("", kFont, kExtraHealthSize);
    mExtraHealth->setTextColor(kExtraHealthColour);
    mExtraHealth->setPosition(120, 0);
    mExtraHealth->setVisible(false);
    mBarGroup->addChild(mExtraHealth.get());
}

// Gives the screen area for both bars at full length with their caps, even while the health bar is
// drawn shorter, so the result doesn't shift as health changes. Bars not yet built are skipped,
// and with none the rectangle is empty.
engine::Rect HUDLayer::getBarsRect() const
{
    engine::Rect all;
    for (const engine::Sprite* cap : {mHealthCap.get(), mStaminaCap.get()})
    {
        if (!cap || !cap->getParent()) continue;
        const float capWidth = cap->getContentSize().width;
        const engine::Rect bar =
            UILayout::screenRect(cap->getParent(), {-mBarLength - capWidth, -mBarHeight * 0.5f,
                                                    mBarLength + capWidth, mBarHeight});
        // The first bar replaces the empty rectangle instead of being joined to it; a union would
        // stretch the area to take in the empty rectangle's own corner.
        all = all.size.width > 0 ? all.unionWithRect(bar) : bar;
    }
    return all;
}

// Finds the right edge of the wider counter on screen, or the visible left edge if there are no
// labels. The edge moves as the numbers gain digits, so a stored result goes stale.
float HUDLayer::getCountersRight() const
{
    float right = engine::Director::get().getVisibleOrigin().x;
    for (const engine::Label* label : {mSweetLabel.get(), mGemLabel.get()})
        if (label)
        {
            const engine::Size size = label->getContentSize();
            right = std::max(right, UILayout::screenRect(label, {0, 0, size.width, size.height}).getMaxX());
        }
    return right;
}

void HUDLayer::buildInventory()
{
    mInventory = InventoryLayer::create(*mGame);
    if (mInventory) addChild(mInventory.get(), kInventoryZ);

    engine::MenuItemSprite* open = pictureButton("UI_Invbutton.png");
    engine::MenuItemSprite* close = pictureButton("UI_Backbutton.png");
    // The callback goes through this layer and looks up mInventory at each tap, so the button
    // keeps working after rebuildInventory has replaced the panel.
    mInventoryButton = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { toggleInventory(sender); }, {open, close});
    mInventoryButton->setScale(GBUIHelper::buttonScale());
    mInventoryButton->setPosition(bottomRightInMenu(mInventoryButton.get()));
    mInventoryMenu = engine::Menu::createWithItem(mInventoryButton.get());
    addChild(mInventoryMenu.get(), kInventoryZ + 1);
}

// Builds the cover once but does not add it to the layer: having a parent is what marks the shop
// as open. If no shop maker is set, or it returns nothing, the cover holds just its back button.
void HUDLayer::buildShopOverlay()
{
    mShopOverlay = FadeLayer::create();
    mShopOverlay->setTouchPriority(kShopCoverPriority);
    if (ScreenMakers::Shop())
    {
        mShopLayer = ScreenMakers::Shop()(*mGame);
        if (mShopLayer) mShopOverlay->addChild(mShopLayer.get(), 1);
    }
    engine::MenuItemSprite* back =
        pictureButton("UI_Backbutton.png", [this](engine::Ref* sender) { hideShopLayer(sender); });
    back->setScale(GBUIHelper::buttonScale());
    back->setPosition(bottomRightInMenu(back));
    engine::Menu* menu = engine::Menu::createWithItem(back);
    menu->setTouchPriority(kShopBackPriority);
    mShopOverlay->addChild(menu, 2);
}

// ---------------------------------------------------------------- the frame

void HUDLayer::update(float)
{
    GameManager* game = mGame;
    // A find rebuilds the panel, but never under the player's fingers: while it is
    // open or sliding the change waits until it has closed.
    if (EquipmentManager* equipment = game->GetEquipmentManager(); equipment && equipment->HasChanged())
        if (!mInventory || (!mInventory->isShowing() && !mInventory->isSliding()))
        {
            rebuildInventory();
            // Cleared only after the rebuild. A change that arrives while the panel is open keeps
            // its flag and is picked up by the first update after closing.
            equipment->ClearChangeFlag();
        }
    updateSweetCounter();
    updateGemCounter();
    updateHPBar();
    updateStaminaBar();
}

// Call this only with the panel closed and at rest, as update does. Replacing an open panel would
// leave its back-queue entry and camera offset behind, since those are undone in toggleInventory
// and not here.
void HUDLayer::rebuildInventory()
{
    mInventoryOpening = false;
    if (mInventory) mInventory->removeFromParent();
    mInventory = InventoryLayer::create(*mGame);
    if (mInventory) addChild(mInventory.get(), kInventoryZ);
}

void HUDLayer::updateSweetCounter()
{
    const long long sweets = mGame->GetProfile().GetSweets();
    if (sweets == mShownSweets) return;
    mShownSweets = sweets;
    // Room for any 64-bit value: at most 19 digits, a sign and the terminator, 21 characters in
    // all.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", sweets);
    show(mSweetLabel.get(), text);
}

void HUDLayer::updateGemCounter()
{
    const long long gems = mGame->GetProfile().GetGems();
    if (gems == mShownGems) return;
    mShownGems = gems;
    char text[24];
    std::snprintf(text, sizeof text, "%lld", gems);
    show(mGemLabel.get(), text);
}

// Splits health into segments of kSegment points: the bar shows the segment now being drained, and
// extra counts the full ones below it. With a segment of 100, 230 of 250 gives extra 2, a top
// segment half as long (50 / 100) and a ratio of 30 / 50 = 0.6. At 130 of 250 the hero is below
// the short top segment, so the bar has full length, ratio 0.3 and extra 1.
HUDLayer::HealthBar HUDLayer::computeHealthBar(int currHP, int maxHP)
{
    HealthBar bar;
    if (maxHP <= 0) return bar; // nothing to show a share of: an empty bar
    currHP = std::max(currHP, 0);
    // True while current health lies in the same segment as the maximum. Only then can the bar be
    // shorter than a full segment.
    const bool highest = maxHP / kSegment == currHP / kSegment;
    const int top = maxHP % kSegment;
    bar.topSegment = highest && top != 0 ? clamp01(static_cast<float>(top) / kSegment) : 1.0f;
    // One segment is enough here, so the ratio is plain current over maximum and extra keeps its
    // starting value: with a segment of 100, 40 of 80 gives 0.5 on a bar 0.8 long.
    if (maxHP <= kSegment)
    {
        bar.ratio = clamp01(static_cast<float>(currHP) / static_cast<float>(maxHP));
        return bar;
    }
    bar.extra = currHP / kSegment;
    // Full health at a multiple of the segment is checked first: there the top
    // segment's share would be 0 / 0.
    if (highest && top == 0)
    {
        bar.ratio = 1;
        // The division counted the segment that the bar itself shows as full. With a segment of
        // 100, 200 of 200 gives extra 2, lowered to 1: one full bar and "+1".
        bar.extra -= 1;
    }
    else if (highest)
        bar.ratio = clamp01(static_cast<float>(currHP % kSegment) / static_cast<float>(top));
    else
        bar.ratio = clamp01(static_cast<float>(currHP % kSegment) / kSegment);
    return bar;
}

// A maximum of zero or less gives an empty bar instead of a division by zero, and stamina above
// the maximum still gives 1.
float HUDLayer::computeStaminaRatio(float stamina, int maxStamina)
{
    return maxStamina > 0 ? clamp01(stamina / static_cast<float>(maxStamina)) : 0.0f;
}

void HUDLayer::updateHPBar()
{
    const Player* hero = mGame->GetPlayer();
    const int curr = hero ? hero->GetCurrHP() : 0;
    const int max = hero ? hero->GetMaxHP() : 0;
    // The drawn flag forces the first pass through even if the hero's numbers happen to equal the
    // starting values of the fields.
    if (mHealthDrawn && curr == mShownHP && max == mShownMaxHP) return;
    mHealthDrawn = true;
    mShownHP = curr;
    mShownMaxHP = max;
    const HealthBar bar = computeHealthBar(curr, max);
    // A small top segment is drawn no shorter than this, so a hero of few points has
    // a bar to read (the number on it tells the rest).
    mTopSegment = std::max(bar.topSegment, kLeastBarShare) * mBarLength;
    mHealthRatio = bar.ratio;
    // The fill is a share of the drawn length, not of the raw segment, so raising a short bar to
    // the minimum keeps its proportions. At a bar length of 256, a top segment of 0.2 is drawn
    // 89.6 long, and half health fills 44.8 of it.
    mHealthFill->setContentSize(engine::Size(bar.ratio * mTopSegment, mBarHeight));
    mHealthFill->setPositionX(0);
    mHealthFrame->setContentSize(engine::Size(mTopSegment, mBarHeight));
    mHealthCap->setPositionX(-mTopSegment);
    char number[16];
    std::snprintf(number, sizeof number, "%d", std::max(curr, 0));
    mHealthNumber->setString(number);
    mHealthNumber->setPosition(-mTopSegment * 0.5f, 0);
    if (bar.extra != mShownExtra)
    {
        mShownExtra = bar.extra;
        char text[16];
        std::snprintf(text, sizeof text, "+%d", bar.extra);
        show(mExtraHealth.get(), text);
    }
    mExtraHealth->setVisible(bar.extra >= 1);
}

void HUDLayer::updateStaminaBar()
{
    const Player* hero = mGame->GetPlayer();
    const float stamina = hero ? hero->GetCurrStaminaRaw() : 0;
    const int max = hero ? hero->GetMaxStamina() : 0;
    const float ratio = computeStaminaRatio(stamina, max);
    // Both values are compared because the ratio alone can hide a change: going from 50 of 100 to
    // 60 of 120 leaves it at 0.5, yet describeState reports the raw stamina.
    if (mStaminaDrawn && ratio == mStaminaRatio && stamina == mShownStamina) return;
    mStaminaDrawn = true;
    mShownStamina = stamina;
    mStaminaRatio = ratio;
    mStaminaFill->setContentSize(engine::Size(ratio * mBarLength, mBarHeight));
    mStaminaFrame->setContentSize(engine::Size(mBarLength, mBarHeight));
    mStaminaCap->setPositionX(-mBarLength);
}

void HUDLayer::onExit()
{
    unscheduleUpdate();
    Layer::onExit();
}

// Reports the values last drawn, not fresh ones from the game, so it matches what is on screen. An
// existing "hud" entry is added to rather than replaced, letting other writers share it.
void HUDLayer::describeState(engine::ValueMap& ui) const
{
    engine::Value& hud = ui["hud"];
    if (hud.isNull()) hud = engine::ValueMap{};
    engine::ValueMap& values = hud.asValueMap();
    values["hp"] = mShownHP;
    values["maxHp"] = mShownMaxHP;
    values["stamina"] = static_cast<double>(mShownStamina);
    values["sweets"] = static_cast<double>(mShownSweets);
    values["gems"] = static_cast<double>(mShownGems);
    // The fill of the segment on show, not health over maximum: with a segment of 100, 230 of 250
    // is reported as 0.6.
    values["healthShare"] = static_cast<double>(mHealthRatio);
    values["extraHealth"] = mExtraHealth && mExtraHealth->isVisible() ? mShownExtra : 0;
    values["inventoryOpen"] = mInventory && mInventory->isShowing();
    values["shopOpen"] = isShopShowing();
    values["inventoryButtonAt"] = UIState::screenCentre(mInventoryButton.get());
}

// ---------------------------------------------------------------- inventory and shop

bool HUDLayer::heroIsDown() const
{
    const Player* hero = mGame->GetPlayer();
    return hero && hero->GetCurrHP() <= 0;
}

// The shared opening path of toggleInventory and openInventory. It checks nothing itself: callers
// must make sure that the panel exists, is closed and at rest, and that the shop is not showing.
void HUDLayer::slideInventoryIn()
{
    GameManager* game = mGame;
    const engine::Size visible = engine::Director::get().getVisibleSize();
    game->GetCamera().SetOffset(Vec2(visible.width * 0.25f, 0));
    mInventory->slideIn();
    // The back entry runs toggleInventory, so going back closes the panel by the same route as a
    // tap on the button, and that route pops this entry.
    game->regBackQueue(this, BackQueue::Bind(this, &HUDLayer::toggleInventory));
    mInventoryOpening = true;
    mInventoryButton->setSelectedIndex(1);
}

void HUDLayer::toggleInventory(engine::Ref*)
{
    // The toggle has already turned itself; it shows where the panel is going,
    // whatever happens below.
    const bool showing = mInventory && mInventory->isShowing();
    // Undoes the toggle's own turn, so a tap refused below leaves the picture right. If the tap is
    // accepted, the picture is set again along with mInventoryOpening.
    mInventoryButton->setSelectedIndex(mInventoryOpening ? 1 : 0);
    // A second tap while the panel slides would queue a second back entry.
    if (!mInventory || mInventory->isSliding() || heroIsDown() || isShopShowing()) return;
    GameManager* game = mGame;
    if (showing)
    {
        game->GetCamera().SetOffset(Vec2::ZERO);
        game->setPause(false);
        mInventory->slideOut();
        game->popBackQueue();
        mInventoryOpening = false;
        mInventoryButton->setSelectedIndex(0);
    }
    else
    {
        slideInventoryIn();
    }
}

// Opens and never closes: a call while the panel is open or sliding does nothing, where
// toggleInventory would close an open one.
void HUDLayer::openInventory(engine::Ref*)
{
    if (!mInventory || heroIsDown() || mInventory->isShowing() || mInventory->isSliding() || isShopShowing())
        return;
    slideInventoryIn();
}

bool HUDLayer::isShopShowing() const
{
    return mShopOverlay && mShopOverlay->getParent() != nullptr;
}

// Refused while the inventory is open or sliding, as the inventory is refused while the shop
// shows, so the two never stack their back entries or work against each other's pause.
void HUDLayer::showShopLayer()
{
    if (isShopShowing() || heroIsDown()) return;
    if (mInventory && (mInventory->isShowing() || mInventory->isSliding())) return;
    GameManager* game = mGame;
    game->setPause(true);
    addChild(mShopOverlay.get(), kShopOverlayZ);
    UIEvent::Publish(mGame->getUIEventStream(), "onButtonPress");
    game->regBackQueue(this, BackQueue::Bind(this, &HUDLayer::hideShopLayer));
}

void HUDLayer::hideShopLayer(engine::Ref*)
{
    // Makes a repeated call harmless: without it a second one would lift a pause it did not set
    // and pop a back entry belonging to something else.
    if (!isShopShowing()) return;
    GameManager* game = mGame;
    game->setPause(false);
    mShopOverlay->removeFromParent();
    UIEvent::Publish(mGame->getUIEventStream(), "onButtonPress");
    game->popBackQueue();
}
