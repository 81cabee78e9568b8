/*
 * Builds the home hub's interface and switches it between the plain HUD and one open panel at a
 * time. init makes every widget up front, and the show methods refuse while another panel is open;
 * otherwise they hide the HUD, dim the room, pause the game and register their hide method with
 * the back queue. closePanel undoes all of that for the matching hide method. Events from the UI
 * stream arrive in onUIEvent, while update compares the profile and the hero with the values last
 * shown and rewrites only the labels that differ.
 */
#include "game/ui/HomeUILayer.h"
#include "game/ui/HUDLayer.h"
#include "game/ui/InventoryLayer.h"

#include "game/core/GameEvent.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/TextBinding.h"
#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/services/GameAPIManager.h"
#include "game/ui/CreditsLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/ScreenMakers.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdlib>

namespace
{
using engine::Vec2;

constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr engine::Color3B kBlack{0, 0, 0};
constexpr int kPromptZ = 20;
constexpr float kSplashRise = 10;  // points a frame
constexpr uint8_t kSplashFade = 2; // opacity a frame
constexpr float kNoticeFade = 0.3f;
constexpr float kNoticeStay = 5.0f;
constexpr float kLineSize = 64;          // the red fellow's lines at the level-up panel
constexpr float kLineEdge = 20;          // between them and the screen, the boxes and the button
constexpr float kLineRoom = 150;         // kept for them under the stat boxes
constexpr float kCounterHalfHeight = 60; // the sweets counter above the boxes
// Used when "data/ui.json" lacks them: a gentle pulse and a one-second splash.
constexpr float kDefaultPulseScale = 1.1f;
constexpr float kDefaultPulseDuration = 0.5f;
constexpr float kDefaultSplashDuration = 1.0f;

// Indexed by box, as are kStatIcons and kStatTypes, so the three lists must keep one order: box 1
// is the damage text, the attack icon and stat type 3.
const char* const kStatNames[] = {"LEVELUP_HEALTH", "LEVELUP_DAMAGE", "LEVELUP_SPEED"};
const char* const kStatIcons[] = {"UI_iconHealth.png", "UI_iconAttack.png", "UI_iconSpeed.png"};

engine::Size visibleSize()
{
    return engine::Director::get().getVisibleSize();
}

Vec2 visibleOrigin()
{
    return engine::Director::get().getVisibleOrigin();
}
} // namespace

HomeUILayer* HomeUILayer::create(GameManager& game)
{
    return engine::createAutoreleased<HomeUILayer>(game);
}

HomeUILayer::~HomeUILayer()
{
    // The subscription was made with this layer as its target, so it has to end before the layer
    // does. Either pointer is still null when init stopped early or the game had no stream.
    if (subscription && uiStream) uiStream->Unsubscribe(subscription.get());
}

bool HomeUILayer::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    mGame = &gameManager;
    GameManager* game = mGame;

    // Has to come before buildLevelUpPanel, since each stat box reads its pulse settings from this
    // document. It stays a member because showLevelUpSplash reads it again on each purchase.
    Helper::parseJSON(uiData, "data/ui.json");
    uiStream = game->getUIEventStream();
    if (uiStream) subscription = uiStream->Subscribe(this, &HomeUILayer::onUIEvent);

    // Black at an alpha of 128 out of 255, so about half opaque. openPanel shows it and closePanel
    // hides it.
    dimLayer = engine::LayerColor::create(engine::Color4B{0, 0, 0, 128});
    dimLayer->setVisible(false);
    addChild(dimLayer);

    buildPublisherButton();

    mHud = HUDLayer::create(*game);
    if (mHud)
    {
        mHud->initGemIconHome();
        addChild(mHud);
    }

    levelUpPanel = engine::Layer::create();
    levelUpPanel->setVisible(false);
    addChild(levelUpPanel);
    // The options screen comes from a registered maker, which may be empty or return null.
    // optionsScreen then stays null, showOptionsMenu does nothing and no back button is built for
    // it.
    if (const ScreenMakers::Maker& make = ScreenMakers::Options())
        if (engine::Layer* options = make(*game))
        {
            optionsScreen = options;
            options->setVisible(false);
            addChild(options);
        }
    // Unlike the options, the shop is not added as a child here. The RefPtr keeps it alive between
    // openings, and being attached is what marks it as open.
    if (const ScreenMakers::Maker& make = ScreenMakers::Shop()) shopScreen = make(*game);
    creditsPage = CreditsLayer::create();
    creditsPage->setVisible(false);
    addChild(creditsPage);

    buildSplash();

    buildLevelUpPanel();

    // Comes after all four panels exist, because each button is added to its own panel.
    buildBackButtons();

    // Made once and left unattached; showPrompt adds it when there is something to say.
    prompt = GBUIHelper::createPromptLayer(this, &HomeUILayer::closePrompt);
    // update uses the stat, cost and sweet labels without null checks, so it is scheduled only
    // after the builders have made them.
    scheduleUpdate();
    return true;
}

void HomeUILayer::buildPublisherButton()
{
    GameManager* game = mGame;
    auto* button =
        engine::MenuItemImage::create("UI_morvanta.png", "UI_button_press.png",
                                      [game](engine::Ref*)
                                      {
                                          // The services may be absent, in which case the press
                                          // still publishes its event but opens nothing.
                                          if (GameAPIManager* services = game->GetGameAPIManager())
                                              services->showMorvantaUI();
                                          UIEvent::Publish(game->getUIEventStream(), "onButtonPress");
                                      });
    button->setScale(GBUIHelper::buttonScale());
    const engine::Size size = button->getContentSize();
    button->setPosition(visibleOrigin() + Vec2(size.width, size.height) * 0.5f + GBUIHelper::getBLOffset());
    publisherButton = button;
    // The badge is made only while the bonus is unclaimed, so sweetBadge can stay null for the
    // life of the layer and its users must test it.
    if (!game->IsFlagSet(Profile::FLAG_LOGIN_BONUS_CLAIMED))
    {
        sweetBadge = engine::Sprite::createWithSpriteFrameName("UI_sweeticon.png");
        sweetBadge->setPosition(Vec2(size.width, size.height) * 0.85f);
        button->addChild(sweetBadge, 1);
    }
    publisherMenu = engine::Menu::createWithItem(button);
    // With the menu at the origin, the button's position is also a position in this layer. The
    // login notice relies on sharing the menu with the button when it copies that position.
    publisherMenu->setPosition(Vec2(0, 0));
    addChild(publisherMenu);
}

void HomeUILayer::buildSplash()
{
    const engine::Size visible = visibleSize();
    splashLayer = engine::Layer::create();
    // The layer's origin is the centre of the visible area, so the sprite's coordinates are
    // offsets from the centre. onStatBox subtracts half the width for this reason.
    splashLayer->setPosition(visibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    splashLayer->setVisible(false);
    splashSprite = engine::Sprite::create();
    TextBinding::BindPicture(splashSprite, "UI_levelup.png"); // the language's word for it
    splashLayer->addChild(splashSprite);
    // At 2 the splash is above the panels, which are at the default order, and above the shop at
    // 1, but below a prompt at kPromptZ.
    addChild(splashLayer, 2);
}

void HomeUILayer::buildLevelUpPanel()
{
    for (int i = 0; i < kStatBoxes; ++i)
        buildStatBox(i);

    const engine::Size visible = visibleSize();
    const Vec2 o = visibleOrigin();
    engine::Sprite* sweets = engine::Sprite::createWithSpriteFrameName("UI_sweetnumber.png");
    // The height of 0.85 is repeated in buildStatBox, which measures the room for the boxes down
    // from it; change the two together.
    sweets->setPosition(o + Vec2(0.5f * visible.width, 0.85f * visible.height));
    levelUpPanel->addChild(sweets);
    sweetLabel = engine::Label::createWithTTF("", kFont, 75);
    sweetLabel->setColor(kBlack); // on the light counter box
    sweetLabel->setPosition(o + Vec2(0.525f * visible.width, 0.8475f * visible.height));
    levelUpPanel->addChild(sweetLabel);
    // What he says fills the strip under the stat boxes (sayLine fits it there).
    lineLabel = engine::Label::createWithTTF("", kFont, kLineSize, engine::Size(0.7f * visible.width, 0),
                                             engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    levelUpPanel->addChild(lineLabel);
}

void HomeUILayer::buildStatBox(int i)
{
    const engine::Size visible = visibleSize();
    const rapidjson::Value& tuning = JsonData::getObject(uiData, "homeUILayer");
    const float pulseScale = JsonData::getFloat(tuning, "buttonPulseScale", kDefaultPulseScale);
    const float pulseTime = JsonData::getFloat(tuning, "buttonPulseDuration", kDefaultPulseDuration);

    auto* box = engine::MenuItemImage::create("UI_statbox.png", "UI_statbox.png",
                                              [this](engine::Ref* sender) { onStatBox(sender); });
    // onStatBox finds out which box was pressed from this tag.
    box->setTag(i);
    const engine::Size size = box->getContentSize();
    // Between the sweets counter and the strip the red fellow speaks in; a flat window
    // gets smaller boxes rather than boxes off its bottom.
    const float top = visible.height * 0.85f - kCounterHalfHeight - kLineEdge;
    const float bottom = kLineRoom;
    // A worked case: a window 640 high gives a top of 544 - 60 - 20 = 464 and a bottom of 150, so
    // 314 points of room. A box 400 high would need 440 at 1.1, so it is scaled to 314 / 400 =
    // 0.785 and its half height is 157.
    float boxScale = 1.1f;
    if (size.height * boxScale > top - bottom && size.height > 0) boxScale = (top - bottom) / size.height;
    const float half = 0.5f * size.height * boxScale;
    box->setScale(boxScale);
    // The boxes stand at a quarter, a half and three quarters of the width. The preferred height
    // is 0.4 of the window, clamped so that the box stays within its room; in the case above, 256
    // is raised to 307. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow. The visible origin is left out because the menu holding the
    // box is placed there.
    box->setPosition(Vec2((i + 1) * 0.25f * visible.width, std::clamp(0.4f * visible.height, bottom + half,
                                                                      std::max(bottom + half, top - half))));

    engine::Sprite* button = engine::Sprite::createWithSpriteFrameName("UI_statbutton.png");
    button->setPosition(Vec2(0.5f * size.width, size.height));
    // A scale of 0 would divide by zero below, and a negative one would flip the button, so both
    // fall back to the default.
    const float scale = pulseScale > 0 ? pulseScale : kDefaultPulseScale;
    // Growing by the scale and then by its inverse returns to the starting size, so the endless
    // pulse does not drift. Only the button on the box pulses; the box keeps the scale that was
    // fitted above.
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleBy::create(pulseTime, scale), engine::ScaleBy::create(pulseTime, 1 / scale)})));
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kStatIcons[i]);
    const engine::Size buttonSize = button->getContentSize();
    icon->setPosition(Vec2(buttonSize.width, buttonSize.height) * 0.5f);
    button->addChild(icon);
    box->addChild(button, 1);

    engine::Label* name =
        engine::Label::createWithTTF("", kFont, 55, engine::Size(0.8f * size.width, 0.8f * size.height),
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    TextBinding::Bind(name, kStatNames[i]);
    name->setColor(kBlack);
    name->setPosition(Vec2(0.5f * size.width, 0.36f * size.height));
    box->addChild(name, 1);

    // Created empty: shownLevels starts at -1, so the first update fills it, even for a level of
    // 0.
    levelLabels[i] =
        engine::Label::createWithTTF("", kFont, 55, engine::Size(0.8f * size.width, 0.2f * size.height),
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    levelLabels[i]->setColor(kBlack);
    levelLabels[i]->setPosition(Vec2(0.5f * size.width, 0.35f * size.height));
    box->addChild(levelLabels[i], 1);

    costLabels[i] =
        engine::Label::createWithTTF("", kFont, 55, engine::Size(0.5f * size.width, 0.2f * size.height),
                                     engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
    costLabels[i]->setColor(kBlack);
    // Anchored at its right edge, so that edge stays at 0.6 of the box width however many digits
    // the price has.
    costLabels[i]->setAnchorPoint(Vec2(1, 0.5f));
    costLabels[i]->setPosition(Vec2(0.6f * size.width, 0.14f * size.height));
    box->addChild(costLabels[i], 1);

    statBoxes[i] = box;
    engine::Menu* menu = engine::Menu::createWithItem(box);
    menu->setPosition(visibleOrigin());
    levelUpPanel->addChild(menu);
}

void HomeUILayer::buildBackButtons()
{
    // Both lists follow the order of ePanel, which is also how GetBackButton is indexed. A screen
    // that was never made is null here and its button stays null.
    engine::Node* panels[] = {levelUpPanel, optionsScreen.get(), shopScreen.get(), creditsPage};
    void (HomeUILayer::*hides[])(engine::Ref*) = {&HomeUILayer::hideLevelUpMenu,
                                                  &HomeUILayer::hideOptionsMenu, &HomeUILayer::hideShopLayer,
                                                  &HomeUILayer::hideCreditsLayer};
    const engine::Size visible = visibleSize();
    const Vec2 margin = GBUIHelper::getBROffset();
    for (int i = 0; i < 4; ++i)
    {
        if (!panels[i]) continue;
        // Copied out of the local array so that the lambda can hold it by value after this method
        // returns.
        auto hide = hides[i];
        auto* button =
            engine::MenuItemImage::create("UI_Backbutton.png", "UI_button_press.png",
                                          [this, hide](engine::Ref* sender) { (this->*hide)(sender); });
        button->setScale(GBUIHelper::buttonScale());
        // The bounding box includes the scale, so it is read after setScale; the button then sits
        // fully inside the bottom right corner, shifted by the margin.
        const engine::Size size = button->getBoundingBox().size;
        button->setPosition(visibleOrigin() + margin +
                            Vec2(visible.width - size.width * 0.5f, size.height * 0.5f));
        engine::Menu* menu = engine::Menu::createWithItem(button);
        menu->setPosition(Vec2(0, 0));
        // As a child of its panel the button appears and goes with it, and the high order puts it
        // over the panel's lower children.
        panels[i]->addChild(menu, 100);
        backButtons[i] = button;
    }
}

// ---------------------------------------------------------------- panels

bool HomeUILayer::IsLevelUpShowing() const
{
    return levelUpPanel && levelUpPanel->isVisible();
}

bool HomeUILayer::IsOptionsShowing() const
{
    return optionsScreen && optionsScreen->isVisible();
}

bool HomeUILayer::IsShopShowing() const
{
    // The shop has no visibility flag of its own in use here: it is open exactly while it is
    // attached to this layer.
    return shopScreen && shopScreen->getParent() == this;
}

bool HomeUILayer::IsCreditsShowing() const
{
    return creditsPage && creditsPage->isVisible();
}

bool HomeUILayer::isOverlayed() const
{
    // The HUD's own shop (its gem buttons) counts as the shop.
    if (mHud &&
        ((mHud->getInventoryLayer() && mHud->getInventoryLayer()->isShowing()) || mHud->isShopShowing()))
        return true;
    return IsOptionsShowing() || IsCreditsShowing() || IsLevelUpShowing() || IsShopShowing();
}

void HomeUILayer::setHudVisible(bool visible)
{
    if (mHud) mHud->setVisible(visible);
    if (publisherMenu) publisherMenu->setVisible(visible);
}

void HomeUILayer::openPanel()
{
    // The caller still has to show its panel, pause the game and register its hide method; this
    // covers only the part common to the three panels.
    setHudVisible(false);
    dimLayer->setVisible(true);
}

void HomeUILayer::closePanel()
{
    setHudVisible(true);
    dimLayer->setVisible(false);
    GameManager* game = mGame;
    // Callers hide their panel first and come here only if it was showing, so the pause and the
    // back queue entry of one opening are undone once.
    game->setPause(false);
    UIEvent::Publish(mGame->getUIEventStream(), "onButtonPress");
    game->popBackQueue();
}

// Between the bottom of the screen and the stat boxes, clear of the back button in
// the corner: smaller type before a line runs off the screen.
void HomeUILayer::sayLine(const std::string& line)
{
    lineLabel->setString(line);
    const engine::Size visible = visibleSize();
    const Vec2 o = visibleOrigin();
    // Starts at 0.4 of the height and comes down to the lowest edge among the stat boxes, measured
    // on screen so that their scale counts.
    float top = o.y + visible.height * 0.4f;
    for (engine::Node* box : statBoxes)
        if (box) top = std::min(top, GBUIHelper::screenRect(box).getMinY());
    const float middle = o.x + visible.width * 0.5f;
    // Half the width of the text, which stays centred and so must shrink on both sides to clear
    // the button. With a window 1000 wide, the middle is 500 and half is 450; a back button
    // starting at 880 cuts half to 880 - 500 - 20 = 360, so the line gets 720 points.
    float half = visible.width * 0.45f;
    if (backButtons[0])
        half = std::min(half, GBUIHelper::screenRect(backButtons[0]).getMinX() - middle - kLineEdge);
    // One edge is kept above and one below. With the boxes ending 190 above the origin, the room
    // is 150 and the text is centred at 20 + 75 = 95.
    const float room = top - o.y - 2 * kLineEdge;
    GBUIHelper::fitText(lineLabel, kLineSize, {2 * half, room});
    // Everything above is in screen coordinates, while the label lives in the panel.
    lineLabel->setPosition(levelUpPanel->convertToNodeSpace(Vec2(middle, o.y + kLineEdge + room * 0.5f)));
}

void HomeUILayer::showLevelUpMenu(engine::Ref* /*object*/)
{
    if (isOverlayed()) return;
    GameManager* game = mGame;
    openPanel();
    levelUpPanel->setVisible(true);
    // The pause state is read before it is set below. If the game was already paused, the panel
    // opens without a new line or a talk event. An empty list of lines clears the label here.
    if (!game->getPause())
    {
        sayLine(PickLine(game->getTextArray("NPC_LINES")));
        UIEvent::Publish(mGame->getUIEventStream(), "onTalkToRedGuy");
    }
    game->setPause(true);
    game->regBackQueue(this, BackQueue::Bind(this, &HomeUILayer::hideLevelUpMenu));
}

void HomeUILayer::showOptionsMenu(engine::Ref* /*object*/)
{
    if (isOverlayed() || !optionsScreen) return;
    GameManager* game = mGame;
    openPanel();
    optionsScreen->setVisible(true);
    if (!game->getPause()) UIEvent::Publish(mGame->getUIEventStream(), "onTalkToOptionsGuy");
    game->setPause(true);
    if (GameAPIManager* services = game->GetGameAPIManager()) services->CheckGooglePlayService();
    game->regBackQueue(this, BackQueue::Bind(this, &HomeUILayer::hideOptionsMenu));
}

void HomeUILayer::showShopLayer(engine::Ref* /*object*/)
{
    if (isOverlayed() || !shopScreen) return;
    GameManager* game = mGame;
    openPanel();
    // Above the dimming layer and the other panels. The screen brings its back button along, since
    // that is its child.
    addChild(shopScreen.get(), 1);
    if (!game->getPause()) UIEvent::Publish(mGame->getUIEventStream(), "onTalkToShopGuy");
    game->setPause(true);
    game->regBackQueue(this, BackQueue::Bind(this, &HomeUILayer::hideShopLayer));
}

void HomeUILayer::hideLevelUpMenu(engine::Ref* /*object*/)
{
    // Both the panel's back button and the back queue lead here. The test makes a repeated call do
    // nothing, so closePanel cannot take a second entry off the queue.
    if (!IsLevelUpShowing()) return;
    levelUpPanel->setVisible(false);
    closePanel();
}

void HomeUILayer::hideOptionsMenu(engine::Ref* /*object*/)
{
    if (!IsOptionsShowing()) return;
    optionsScreen->setVisible(false);
    closePanel();
}

void HomeUILayer::hideShopLayer(engine::Ref* /*object*/)
{
    if (!IsShopShowing()) return;
    // Detached without cleanup and still held by the RefPtr, so the same screen can be attached
    // again.
    shopScreen->removeFromParentAndCleanup(false);
    closePanel();
}

void HomeUILayer::showCreditsLayer(engine::Ref* /*object*/)
{
    // Credits swap places with the options screen and skip openPanel, so the HUD, the dimming and
    // the pause stay as they were. Their back queue entry is added to any that the options made,
    // and hideCreditsLayer takes off just that one.
    if (IsCreditsShowing()) return;
    if (optionsScreen) optionsScreen->setVisible(false);
    creditsPage->setVisible(true);
    mGame->regBackQueue(this, BackQueue::Bind(this, &HomeUILayer::hideCreditsLayer));
}

void HomeUILayer::hideCreditsLayer(engine::Ref* /*object*/)
{
    if (!IsCreditsShowing()) return;
    // Until this point the options count as not showing, so hideOptionsMenu has no effect while
    // the credits are up.
    if (optionsScreen) optionsScreen->setVisible(true);
    creditsPage->setVisible(false);
    mGame->popBackQueue();
}

// ---------------------------------------------------------------- levelling up

std::string HomeUILayer::PickLine(const std::vector<std::string>& lines)
{
    // An empty list has nothing to say (and nothing to take a remainder by).
    if (lines.empty()) return {};
    // lrand48 never returns a negative number, so the cast keeps its value and the remainder is a
    // valid index: 17 with five lines picks index 2.
    return lines[static_cast<unsigned long>(lrand48()) % lines.size()];
}

void HomeUILayer::onStatBox(engine::Ref* sender)
{
    auto* box = dynamic_cast<engine::Node*>(sender);
    // A null sender or one that is not a node gives -1 and is turned away with the other tags out
    // of range.
    const int i = box ? box->getTag() : -1;
    if (i < 0 || i >= kStatBoxes) return;
    GameManager* game = mGame;
    const int cost = game->GetProfile().LevelUpPrice();
    // Having exactly the price is enough: 120 sweets against a price of 120 passes and leaves 0.
    // The sweets are compared as long long so that a large count is not cut short.
    if (static_cast<long long>(game->GetProfile().GetSweets()) < cost)
    {
        const std::string line = PickLine(game->getTextArray("NPC_NOT_ENOUGH_SWEETS"));
        // With no line to say, the previous one stays up instead of being blanked.
        if (!line.empty()) sayLine(line);
        return;
    }
    UIEvent::Publish(mGame->getUIEventStream(), "onLevelUp");
    game->GetProfile().AddSweets(-cost);
    if (mGame->GetPlayer()) game->GetProfile().LevelUp(kStatTypes[i]);
    const engine::Size visible = visibleSize();
    // Puts the splash over the pressed box. In a window 1000 wide the boxes are at 250, 500 and
    // 750, which become -250, 0 and 250 from the centre.
    splashSprite->setPositionX((i + 1) * 0.25f * visible.width - 0.5f * visible.width);
    showLevelUpSplash();
    // Saved last, after the profile has changed. The labels need no call here, as update notices
    // the new values.
    game->Save();
}

void HomeUILayer::showLevelUpSplash()
{
    // Position, opacity and timer are all set afresh, so buying again during a splash restarts it
    // from the beginning.
    splashLayer->setVisible(true);
    splashSprite->setPositionY(120);
    splashSprite->setOpacity(255);
    const rapidjson::Value& tuning = JsonData::getObject(uiData, "homeUILayer");
    splashTimer = JsonData::getFloat(tuning, "levelupSplashDuration", kDefaultSplashDuration);
}

void HomeUILayer::hideLevelUpSplash()
{
    splashLayer->setVisible(false);
}

// From 255 the opacity falls by 2 a frame to 1 after 127 frames, and the next frame gives 0, where
// it stays.
uint8_t HomeUILayer::FadeSplashStep(uint8_t opacity)
{
    // A long splash stays transparent rather than wrapping back to opaque.
    return opacity > kSplashFade ? static_cast<uint8_t>(opacity - kSplashFade) : 0;
}

void HomeUILayer::update(float dt)
{
    GameManager* game = mGame;
    const Player* hero = mGame->GetPlayer();
    // The stat boxes, rasterised again only when a value changes.
    for (int i = 0; i < kStatBoxes; ++i)
    {
        // Without a hero the boxes read as level 0.
        const int level = hero ? hero->GetStat(kStatTypes[i]) : 0;
        if (level != shownLevels[i])
        {
            shownLevels[i] = level;
            levelLabels[i]->setString("+" + std::to_string(level));
        }
    }
    const int cost = game->GetProfile().LevelUpPrice();
    if (cost != shownCost)
    {
        // One price applies to whichever stat is raised next, so the three boxes show the same
        // number.
        shownCost = cost;
        for (engine::Label* label : costLabels)
            label->setString(std::to_string(cost));
    }
    const long long sweets = game->GetProfile().GetSweets();
    if (sweets != shownSweets)
    {
        shownSweets = sweets;
        sweetLabel->setString(std::to_string(sweets));
    }
    if (splashTimer > 0)
    {
        // The timer counts seconds while the rise and the fade go by frames. At 60 frames a
        // second, a splash of one second climbs about 600 points and fades from 255 to about 135
        // before it is hidden.
        splashTimer -= dt;
        splashSprite->setPositionY(splashSprite->getPositionY() + kSplashRise);
        splashSprite->setOpacity(FadeSplashStep(splashSprite->getOpacity()));
        if (splashTimer <= 0) hideLevelUpSplash();
    }
}

// ---------------------------------------------------------------- the publisher and prompts

void HomeUILayer::showMorvantaLoginNotice()
{
    GameManager* game = mGame;
    loginNotice = engine::Sprite::createWithSpriteFrameName("UI_sweetnumber.png");
    // The anchor is near the left end, so the notice reaches mostly to the right of the button it
    // is placed on.
    loginNotice->setAnchorPoint(Vec2(0.175f, 0.5f));
    loginNotice->setScale(1.25f);
    // Lets the text fade along with the sprite, which is the only node the actions run on.
    loginNotice->setCascadeOpacityEnabled(true);
    engine::Label* text = engine::Label::createWithTTF(
        game->GetLocalisationManager()->getFormattedText("LOGIN_BONUS", {kLoginBonus}), kFont, 40,
        engine::Size(315, 0), engine::TextHAlignment::LEFT);
    text->setScale(0.8f);
    text->setColor(kBlack);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(180, loginNotice->getContentSize().height * 0.5f));
    loginNotice->addChild(text);
    loginNotice->setOpacity(0);
    if (publisherButton) loginNotice->setPosition(publisherButton->getPosition());
    // Behind the button in the same menu, so hiding the HUD hides the notice too.
    publisherMenu->addChild(loginNotice, -1);
    // Starting from opacity 0, it takes 0.3 seconds to appear, stays for 5 and takes 0.3 to go,
    // 5.6 in all.
    loginNotice->runAction(
        engine::Sequence::create({engine::FadeIn::create(kNoticeFade), engine::DelayTime::create(kNoticeStay),
                                  engine::FadeOut::create(kNoticeFade)}));
}

void HomeUILayer::showPrompt(const std::string& text, void (HomeUILayer::*onClose)(engine::Ref*))
{
    if (!prompt) return;
    GBUIHelper::updatePromptText(prompt.get(), text);
    GBUIHelper::updatePromptCallback(prompt.get(), this, onClose);
    // onPromptBack looks this up when it is called, so the back key runs the same action as the
    // button, even if the prompt was changed after it was registered.
    promptClose = onClose;
    // A prompt already on screen takes the new text and action in place. Registering again would
    // leave two back queue entries for one prompt, while closePrompt removes one.
    if (prompt->getParent()) return;
    addChild(prompt.get(), kPromptZ);
    // The back button answers the prompt before whatever panel lies under it.
    mGame->regBackQueue(this, BackQueue::Bind(this, &HomeUILayer::onPromptBack));
}

void HomeUILayer::onPromptBack(engine::Ref* object)
{
    if (promptClose) (this->*promptClose)(object);
}

void HomeUILayer::closePrompt(engine::Ref* /*object*/)
{
    // Does nothing unless the prompt is attached, so the back queue is popped only for an entry
    // that showPrompt made.
    if (!prompt || !prompt->getParent()) return;
    prompt->removeFromParentAndCleanup(false);
    mGame->popBackQueue();
}

void HomeUILayer::closeEarnedSweetsPrompt(engine::Ref* object)
{
    // The ad manager has credited and saved the sweets with the video's reward; the
    // prompt only tells of them.
    closePrompt(object);
    UIEvent::Publish(mGame->getUIEventStream(), "onAdClosed");
    UIEvent::Publish(mGame->getUIEventStream(), "onSweetsEarned");
}

void HomeUILayer::onUIEvent(GameEvent* event)
{
    if (!event) return;
    GameManager* game = mGame;
    const std::string& name = event->getEventName();
    // "+ 1000 sweets"
    const auto sweetsText = [game]
    { return "+ " + std::to_string(kLoginBonus) + " " + game->getText("RESOURCE_NAME_SWEET_PLURAL"); };
    // The same switch the panels use for the HUD and the publisher's menu. A name that matches
    // none of these branches is ignored.
    if (name == "hideGameUI")
        setHudVisible(false);
    else if (name == "showGameUI")
        setHudVisible(true);
    else if (name == "showCredits")
        showCreditsLayer(nullptr);
    else if (name == "showSigninGameCenterPrompt")
        showPrompt(game->getText("PROMPT_SIGNIN_GAMECENTER"), &HomeUILayer::closePrompt);
    else if (name == "showMorvantaLoginBonusClaimed")
    {
        showPrompt(sweetsText(), &HomeUILayer::closePrompt);
        // The badge was built only if the bonus was unclaimed at that time, hence the test.
        if (sweetBadge) sweetBadge->setVisible(false);
        UIEvent::Publish(mGame->getUIEventStream(), "onMorvantaLoginBonusClaimed");
    }
    else if (name == "showSweetsEarned")
        showPrompt(sweetsText(), &HomeUILayer::closeEarnedSweetsPrompt);
}

void HomeUILayer::describeState(engine::ValueMap& ui) const
{
    // Credits come first, and an empty string means that no panel of this layer is open. The shop
    // meant here is this layer's own screen, not the HUD's overlay.
    const char* panel = IsCreditsShowing()   ? "credits"
                        : IsLevelUpShowing() ? "levelup"
                        : IsOptionsShowing() ? "options"
                        : IsShopShowing()    ? "shop"
                                             : "";
    ui["home"] = engine::ValueMap{
        {"panel", panel},
        {"line", lineLabel ? lineLabel->getString() : std::string()},
        {"cost", shownCost},
        {"splash", splashLayer && splashLayer->isVisible()},
    };
}
