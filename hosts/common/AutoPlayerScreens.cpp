#include "AutoPlayerScreens.h"

#include "game/entities/NPC.h"
#include "game/entities/Player.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/GameManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/GameShopItem.h"
#include "game/services/ShopManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/ControlsLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/HUDLayer.h"
#include "game/ui/HomeUILayer.h"
#include "game/ui/InventoryLayer.h"
#include "game/ui/OnScreenLayer.h"
#include "game/ui/OptionsLayer.h"
#include "game/ui/ScoreLayer.h"
#include "game/ui/SecondChanceLayer.h"
#include "game/ui/ShopLayer.h"
#include "game/world/Portal.h"

#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cstring>
#include <vector>

using engine::Vec2;

namespace
{
constexpr unsigned kReadingPause = 30;   // frames a screen stays up before the bot answers
constexpr unsigned kRetry = 40;          // frames before pressing again when a screen stays
constexpr int kNudges = 20;              // steps towards the middle when clearing a button
constexpr unsigned kCutSceneWatch = 600; // frames of a cut-scene watched before tapping it away
constexpr int kTalkTries = 3;            // taps on the red character's bubble before giving up

// The hub's room layer in the running scene (or the one a fade leads to).
MainMenuScene* runningHub()
{
    const engine::Scene* scene = engine::Director::get().getRunningScene();
    if (auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* hub = dynamic_cast<MainMenuScene*>(child)) return hub;
    return nullptr;
}

// What a present is worth in level-ups: a piece for an empty slot is worth a few (its
// base bonus), a repeat of a worn piece about one (its level's bonus), anything else
// nothing, as the bot never changes what it wears.
constexpr float kNewPieceWorth = 3;
constexpr float kRepeatWorth = 1;

float presentWorth(const GameShopItem& present)
{
    const EquipmentManager* equipment = GameManager::GetInstance()->GetEquipmentManager();
    const std::vector<int> contents = ShopManager::PresentContents(present.getTier());
    if (!equipment || contents.empty()) return 0;
    float worth = 0;
    for (int eqID : contents)
    {
        const Equipment* worn = equipment->GetEquipped(eqID % EquipmentManager::kSlotCount);
        worth += !worn ? kNewPieceWorth : worn->getEqID() == eqID ? kRepeatWorth : 0;
    }
    return worth * static_cast<float>(present.getAmount()) / static_cast<float>(contents.size());
}

// The sweets present that gives more per sweet than the next level-up, if one is
// affordable: the bot weighs the two ways of spending rather than always levelling.
// Only in the hub, where the level-ups are sold too: a shop opened on the floor (the
// HUD's, the second chance's) is left at once, so the run goes on.
const GameShopItem* presentWorthBuying()
{
    GameManager* game = GameManager::GetInstance();
    const ShopManager* shop = game->GetShopManager();
    if (!shop || !runningHub()) return nullptr;
    const float levelUpPrice = static_cast<float>(game->GetProfile().LevelUpPrice());
    for (const auto& item : shop->getGameShopItems())
    {
        if (!item->isPricedInSweets() || !ShopManager::CanAfford(item.get())) continue;
        const float worth = presentWorth(*item);
        if (worth > 0 && static_cast<float>(ShopManager::PriceOf(item.get())) < worth * levelUpPrice)
            return item.get();
    }
    return nullptr;
}

// A level-up is worth buying while the sweets pay for one and no present pays better.
bool canLevelUp()
{
    GameManager* game = GameManager::GetInstance();
    return static_cast<long long>(game->GetProfile().GetSweets()) >= game->GetProfile().LevelUpPrice() &&
           !presentWorthBuying();
}

// Someone in the hub sells what the sweets are best spent on.
bool wantsToSpend()
{
    return canLevelUp() || presentWorthBuying();
}

// The hub character who sells it: the shopkeeper for a present, else the red one.
int sellerOfTheBestBuy()
{
    return presentWorthBuying() ? MainMenuScene::BUCKET : MainMenuScene::RED;
}

// The box of the stat the hero has least of (health first on a tie).
int weakestStatBox(const Player* hero)
{
    int best = 0;
    for (int i = 1; i < HomeUILayer::kStatBoxes; ++i)
        if (hero && hero->GetStat(HomeUILayer::kStatTypes[i]) < hero->GetStat(HomeUILayer::kStatTypes[best]))
            best = i;
    return best;
}

bool portalOpen(const Portal* portal)
{
    return portal && portal->isVisible() && !portal->GetIsUsed() && !portal->GetIsEntering();
}

} // namespace

// Which screen is answered by which function. Screens that need no answer (the HUD,
// the in-game interface) are not listed.
const AutoPlayerScreens::Entry AutoPlayerScreens::kAnswers[] = {
    {"ConfirmationLayer", &AutoPlayerScreens::answerConfirmation},
    {"PromptLayer", &AutoPlayerScreens::answerPrompt},
    {"SecondChanceLayer", &AutoPlayerScreens::answerSecondChance},
    {"ScoreLayer", &AutoPlayerScreens::answerScore},
    {"InventoryLayer", &AutoPlayerScreens::answerInventory},
    {"HomeUILayer", &AutoPlayerScreens::answerHome},
    {"MainMenuScene", &AutoPlayerScreens::answerHome},
    {"IntroScene", &AutoPlayerScreens::answerCutScene},
    {"CutScene1", &AutoPlayerScreens::answerCutScene},
    {"ShopLayer", &AutoPlayerScreens::answerShop},
};

AutoPlayerScreens::AutoPlayerScreens(std::function<void(const Vec2&)> tap, std::function<void()> pressBack)
    : mTap(std::move(tap)), mPressBack(std::move(pressBack))
{
    mLayers.reserve(16);
}

bool AutoPlayerScreens::answer(unsigned frame)
{
    mFrame = frame;
    mLayers.clear();
    UIState::collect(engine::Director::get().getRunningScene(), mLayers);
    for (auto it = mLayers.rbegin(); it != mLayers.rend(); ++it)
    {
        const std::string& name = UIState::className(*it->layer);
        for (const Entry& entry : kAnswers)
            if (name == entry.layer) return (this->*entry.answer)(it->node);
    }
    mReading = 0;
    return false;
}

bool AutoPlayerScreens::hasRead(engine::Node* layer)
{
    if (layer->getSerial() != mReading)
    {
        mReading = layer->getSerial();
        mReadingSince = mFrame;
    }
    return mFrame - mReadingSince >= kReadingPause && mFrame - mLastPress >= kRetry;
}

void AutoPlayerScreens::press(const engine::MenuItem* button)
{
    mLastPress = mFrame;
    ++mAnswered;
    const engine::Size size = button ? button->getContentSize() : engine::Size();
    if (button && button->isRunning() && size.width > 0 && size.height > 0)
        mTap(button->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));
    else if (mPressBack)
        mPressBack(); // a button without a picture cannot be hit; back answers as "no" does
}

bool AutoPlayerScreens::coversPoint(const Vec2& screenPoint)
{
    mLayers.clear();
    UIState::collect(engine::Director::get().getRunningScene(), mLayers);
    if (mLayers.empty()) return false;
    // A running menu with a button there, shown (it and every node up to a listed
    // layer visible) inside one of the layers.
    for (const engine::Menu* menu : engine::Menu::getRunningMenus())
    {
        if (!menu->isEnabled() || !menu->getItemAt(screenPoint)) continue;
        for (const engine::Node* node = menu; node && node->isVisible(); node = node->getParent())
            if (std::any_of(mLayers.begin(), mLayers.end(),
                            [node](const UIState::Entry& e) { return e.node == node; }))
                return true;
    }
    return false;
}

Vec2 AutoPlayerScreens::clearOfButtons(const Vec2& screenPoint)
{
    if (!coversPoint(screenPoint)) return screenPoint;
    const engine::Director& director = engine::Director::get();
    const Vec2 middle = director.getVisibleOrigin() +
                        Vec2(director.getVisibleSize().width * 0.5f, director.getVisibleSize().height * 0.5f);
    for (int i = 1; i <= kNudges; ++i)
    {
        const Vec2 at = screenPoint + (middle - screenPoint) * (static_cast<float>(i) / kNudges);
        if (!coversPoint(at)) return at;
    }
    return middle;
}

// ---------------------------------------------------------------- the screens

// A keen player stays in the run: every question (leaving, spending) is declined.
bool AutoPlayerScreens::answerConfirmation(engine::Node* layer)
{
    // The second-chance screen's own question is part of its answer.
    if (dynamic_cast<SecondChanceLayer*>(layer->getParent())) return answerSecondChance(layer->getParent());
    // Yes only to the present the bot chose (sweets, never gems).
    const engine::MenuItem* yes = GBUIHelper::getConfirmationButton(layer, GBUIHelper::kYesTag);
    const bool chosen = yes && yes->getUserObject() && yes->getUserObject() == presentWorthBuying();
    if (hasRead(layer))
        press(GBUIHelper::getConfirmationButton(layer, chosen ? GBUIHelper::kYesTag : GBUIHelper::kNoTag));
    return true;
}

bool AutoPlayerScreens::answerPrompt(engine::Node* layer)
{
    if (hasRead(layer)) press(GBUIHelper::getPromptButton(layer));
    return true;
}

namespace
{
// The second-chance screen's back button gives up, so a button without a picture (no
// art, nothing to hit) is worked directly rather than by the back button.
bool hasPicture(const engine::MenuItem* button)
{
    return button && button->getContentSize().width > 0 && button->getContentSize().height > 0;
}
} // namespace

void AutoPlayerScreens::pressOnScreen(engine::MenuItem* button)
{
    if (!button) return;
    if (hasPicture(button))
    {
        press(button);
        return;
    }
    mLastPress = mFrame;
    ++mAnswered;
    button->activate();
}

// A keen player rises again: by video while one is offered (once per death: a video
// that paid nothing is not tried twice), by gems while they pay for it, and gives up
// only when neither is left. The shop is left at once; the bot buys nothing.
bool AutoPlayerScreens::answerSecondChance(engine::Node* layer)
{
    auto* screen = dynamic_cast<SecondChanceLayer*>(layer);
    if (!screen || !hasRead(layer) || screen->IsWaitingForVideo()) return true;
    GameManager* game = GameManager::GetInstance();
    if (screen->IsShopOpen())
    {
        pressOnScreen(screen->GetShopBackButton());
    }
    else if (screen->IsConfirmationOpen())
    {
        // Yes to spending gems, no to the shop.
        const bool affordable = game->GetProfile().GetGems() >= SecondChanceLayer::GemCost(*game);
        pressOnScreen(GBUIHelper::getConfirmationButton(
            screen->GetConfirmation(), affordable ? GBUIHelper::kYesTag : GBUIHelper::kNoTag));
    }
    else if (screen->GetRevivedPanel()->isVisible())
    {
        // "Tap": anywhere away from the buttons.
        mLastPress = mFrame;
        ++mAnswered;
        const engine::Size size = screen->getContentSize();
        mTap(clearOfButtons(screen->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f))));
    }
    else if (SecondChanceLayer::IsVideoOffered(*game) &&
             !(mVideoScreen == screen->getSerial() && mVideoDeath == game->getDeathCount()))
    {
        mVideoScreen = screen->getSerial();
        mVideoDeath = game->getDeathCount();
        pressOnScreen(screen->GetVideoButton());
    }
    else if (game->GetProfile().GetGems() >= SecondChanceLayer::GemCost(*game))
    {
        pressOnScreen(screen->GetGemButton());
    }
    else
    {
        pressOnScreen(screen->GetExitButton());
    }
    return true;
}

// The result is worth a look: the bot waits until the new-best badge has come in.
bool AutoPlayerScreens::answerScore(engine::Node* layer)
{
    constexpr unsigned kLookingAtTheScore = 120;
    auto* screen = dynamic_cast<ScoreLayer*>(layer);
    if (screen && hasRead(layer) && mFrame - mReadingSince >= kLookingAtTheScore)
        pressOnScreen(screen->GetExitButton());
    return true;
}

// The bag opened by the back button (or a stray tap): closed again with its own
// button, so the run goes on.
bool AutoPlayerScreens::answerInventory(engine::Node* layer)
{
    auto* inventory = dynamic_cast<InventoryLayer*>(layer);
    if (!inventory || inventory->isSliding()) return true;
    auto* hud = dynamic_cast<HUDLayer*>(layer->getParent());
    if (hasRead(layer)) press(hud ? hud->getInventoryButton() : nullptr);
    return true;
}

// A keen player takes the free sweets when the shop offers its video (once a visit,
// waiting for it to play out), then leaves the shop by the back button; spending
// gems is declined by the confirmation's answer.
bool AutoPlayerScreens::answerShop(engine::Node* layer)
{
    constexpr unsigned kVideoWait = 600; // frames a video may take before the bot moves on
    auto* shop = dynamic_cast<ShopLayer*>(layer);
    if (!shop || !hasRead(layer)) return true;
    const engine::Sprite* video = shop->getAdsBox();
    const engine::Node* offer = video ? video->getChildByTag(ShopLayer::kAdTextTag) : nullptr;
    const bool offered = offer && offer->isVisible();
    if (offered && mShopVideoAskedIn != layer->getSerial())
    {
        mShopVideoAskedIn = layer->getSerial();
        mShopVideoAskedAt = mFrame;
        mLastPress = mFrame;
        ++mAnswered;
        const engine::Size size = video->getContentSize();
        mTap(video->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));
        return true;
    }
    if (offered && mFrame - mShopVideoAskedAt < kVideoWait) return true; // still playing
    if (const GameShopItem* present = presentWorthBuying(); present && !shop->isConfirming())
    {
        // Its box asks the question (tapped where it shows, as a player would); the
        // confirmation's answer buys it.
        mLastPress = mFrame;
        ++mAnswered;
        for (const auto& box : shop->getShopItemSprites())
            if (box->getUserObject() == present && box->isRunning())
            {
                const engine::Size size = box->getContentSize();
                mTap(box->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));
                return true;
            }
        shop->handleBuyGameItem(const_cast<GameShopItem*>(present)); // scrolled out of view
        return true;
    }
    press(nullptr); // back: the shop's holder closes it
    return true;
}
// A keen player taps through the title, reads and closes the tutorials, spends the
// sweets on whichever pays better (a point of the stat he lacks most, or a present at
// the shopkeeper's), and leaves the other screens.
bool AutoPlayerScreens::answerHome(engine::Node* layer)
{
    MainMenuScene* hub = runningHub();
    if (!hub) return false;
    if (hub->IsTitleShowing())
    {
        if (hub->IsTapAllowed() && hasRead(layer))
        {
            mLastPress = mFrame;
            const engine::Director& director = engine::Director::get();
            mTap(director.getVisibleOrigin() +
                 Vec2(director.getVisibleSize().width * 0.5f, director.getVisibleSize().height * 0.5f));
        }
        return true;
    }
    if (hub->IsTutorialShowing())
    {
        const engine::Menu* menu = hub->GetCloseTutorialMenu();
        if (menu && menu->isVisible() && hasRead(layer)) press(hub->GetCloseTutorialButton());
        return true;
    }
    HomeUILayer* ui = hub->getInterfaceLayer();
    if (!ui || hub->IsLeavingForGame()) return false;
    if (ui->IsLevelUpShowing())
    {
        mTalkPresses = 0;
        if (!hasRead(layer)) return true;
        if (canLevelUp())
            press(ui->GetStatBox(weakestStatBox(hub->GetPlayer())));
        else
            press(ui->GetBackButton(HomeUILayer::LEVEL_UP));
        return true;
    }
    const int open = ui->IsCreditsShowing()   ? HomeUILayer::CREDITS
                     : ui->IsOptionsShowing() ? HomeUILayer::OPTIONS
                     : ui->IsShopShowing()    ? HomeUILayer::SHOP
                                              : -1;
    if (open != HomeUILayer::OPTIONS) mControlsSeen = false;
    if (open == HomeUILayer::OPTIONS)
    {
        // Once a visit, the page of controls is opened, read and closed again, so the
        // bot never leaves a player's way through it untried.
        auto* options = dynamic_cast<OptionsLayer*>(ui->GetOptionsScreen());
        if (ControlsLayer* page = options ? options->getControlsPage() : nullptr)
        {
            if (hasRead(page)) press(page->getBackButton());
            mControlsSeen = true;
            return true;
        }
        if (options && !mControlsSeen)
        {
            if (hasRead(layer)) press(options->getControlsButton());
            return true;
        }
    }
    if (open >= 0)
    {
        if (hasRead(layer)) press(ui->GetBackButton(open));
        return true;
    }
    // A bubble that a few taps do not open (something over it) is given up for this visit.
    if (hub->getSerial() != mTalkHub)
    {
        mTalkHub = hub->getSerial();
        mTalkPresses = 0;
    }
    const engine::MenuItem* talk = hub->GetSpeechButton(sellerOfTheBestBuy());
    if (wantsToSpend() && talk && talk->isVisible() && !GameManager::GetInstance()->getPause() &&
        mTalkPresses < kTalkTries)
    {
        if (hasRead(layer))
        {
            ++mTalkPresses;
            press(talk);
        }
        return true;
    }
    mReading = 0;
    return false;
}

bool AutoPlayerScreens::floorGoal(Vec2& roomPoint) const
{
    const MainMenuScene* hub = runningHub();
    if (!hub || hub->IsTitleShowing() || hub->IsLeavingForGame()) return false;
    const bool gaveUp = mTalkHub == hub->getSerial() && mTalkPresses >= kTalkTries;
    if (const NPC* seller = hub->GetCharacter(sellerOfTheBestBuy()); seller && wantsToSpend() && !gaveUp)
    {
        roomPoint = seller->GetGamePos();
        return true;
    }
    // The furthest way on: a harder night once one is done, else the last checkpoint.
    const Portal* const portals[] = {hub->GetHarderNightPortal(), hub->GetCheckpointPortal(),
                                     hub->GetNewRunPortal()};
    for (const Portal* portal : portals)
        if (portalOpen(portal))
        {
            roomPoint = portal->GetGamePos();
            return true;
        }
    return false;
}

bool AutoPlayerScreens::answerCutScene(engine::Node* layer)
{
    if (layer->getSerial() != mReading)
    {
        mReading = layer->getSerial();
        mReadingSince = mFrame;
    }
    if (mFrame - mReadingSince == kCutSceneWatch)
    {
        const engine::Director& director = engine::Director::get();
        mTap(director.getVisibleOrigin() +
             Vec2(director.getVisibleSize().width * 0.5f, director.getVisibleSize().height * 0.5f));
    }
    return true;
}
