#include "game/ui/SecondChanceLayer.h"

#include "game/core/EventStream.h"
#include "game/core/GameEvent.h"
#include "game/core/Subscription.h"
#include "game/core/TextBinding.h"
#include "game/core/UIEvent.h"
#include "game/run/GameManager.h"
#include "game/run/HelperRun.h"
#include "game/services/AdManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/FadeLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/InputPrompt.h"
#include "game/ui/ScreenMakers.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <string>

using engine::Vec2;

namespace
{
constexpr uint8_t kDimmed = 110; // a button that cannot be used now
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kTextSize = 64;
constexpr float kPictureScale = 1.5f;
const engine::Color4B kBlack{0, 0, 0, 255};

Vec2 visibleOrigin()
{
    return engine::Director::get().getVisibleOrigin();
}

engine::Size visibleSize()
{
    return engine::Director::get().getVisibleSize();
}

// A point given as shares of the visible area.
Vec2 onScreen(float x, float y)
{
    const engine::Size size = visibleSize();
    return visibleOrigin() + Vec2(size.width * x, size.height * y);
}

// The bottom-right corner button: half its picture in from the corner, plus the margin.
Vec2 cornerButtonPosition(const engine::Node* button)
{
    const engine::Size picture = button->getContentSize();
    return visibleOrigin() + Vec2(visibleSize().width - picture.width * 0.5f, picture.height * 0.5f) +
           GBUIHelper::getBROffset();
}

engine::Menu* menuAt(engine::MenuItem* item, const Vec2& position)
{
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(position);
    item->setPosition(Vec2::ZERO);
    return menu;
}

// The long button's text sits to the right of its icon: a text too wide for the room
// between the icon and the button's edge (a long translation) is drawn smaller
// rather than running under the icon. Returns the text width it fitted.
float fitTextBesideIcon(engine::MenuItemSprite* button)
{
    constexpr float kPadding = 12;
    float fitted = 0;
    for (engine::Node* image :
         {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()})
    {
        if (!image) continue;
        engine::Node* label = image->getChildByTag(GBUIHelper::kLabelTag);
        const engine::Node* icon = image->getChildByTag(GBUIHelper::kIconTag);
        if (!label || !icon) continue;
        const float iconRight =
            icon->getPositionX() + icon->getContentSize().width * icon->getScaleX() * 0.5f;
        const float halfRoom = std::min(label->getPositionX() - iconRight,
                                        image->getContentSize().width - label->getPositionX()) -
                               kPadding;
        const float width = label->getContentSize().width;
        label->setScale(width > 0 && halfRoom > 0 ? std::min(1.0f, 2 * halfRoom / width) : 1.0f);
        fitted = width;
    }
    return fitted;
}

// A corner button of two pictures ("UI_exit.png", "UI_Backbutton.png") in a menu.
engine::MenuItemSprite* cornerButton(const char* picture, engine::MenuItem::Callback callback)
{
    engine::MenuItemSprite* button =
        engine::MenuItemImage::create(picture, "UI_button_press.png", std::move(callback));
    button->setScale(GBUIHelper::buttonScale());
    return button;
}
} // namespace

SecondChanceLayer::SecondChanceLayer() = default;

SecondChanceLayer::~SecondChanceLayer()
{
    if (mUISubscription && mUISubscription->isActive() && mUIStream)
        mUIStream->Unsubscribe(mUISubscription.get());
}

SecondChanceLayer* SecondChanceLayer::create(GameManager& game)
{
    return engine::createAutoreleased<SecondChanceLayer>(game);
}

void SecondChanceLayer::AddTo(engine::Scene* scene, GameManager& game)
{
    SecondChanceLayer* screen = create(game);
    if (!screen) return;
    scene->addChild(screen);
    game.GetDeath().SetSecondChanceLayer(screen);
}

bool SecondChanceLayer::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    mGame = &gameManager;
    buildOffer();
    buildRevived();

    mConfirmation = GBUIHelper::createConfirmationLayer(this, &SecondChanceLayer::onUseGems,
                                                        &SecondChanceLayer::onConfirmCancel);
    buildShop();

    mRoadmap = GBUIHelper::createRoadmap();
    mRoadmap->setPosition(onScreen(0.5f, 0.625f));
    addChild(mRoadmap.get());
    if (mGame->GetGameMode() == 1) mRoadmap->setVisible(false);

    // The video's end and the screen's opening come by the UI stream.
    mUIStream = mGame->getUIEventStream();
    if (mUIStream) mUISubscription = mUIStream->Subscribe(this, &SecondChanceLayer::onUIEvent);

    // Every touch at once at the default priority: the menus are served first, and a
    // touch that none of them takes is the revived notice's tap.
    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ALL_AT_ONCE);
    scheduleUpdate();
    return true;
}

void SecondChanceLayer::buildOffer()
{
    mOfferPanel = engine::Layer::create();
    addChild(mOfferPanel.get());

    // Word pictures come with the language's atlas, which may arrive after the screen
    // is built: they take their frames when the screen opens (showWords).
    mReviveBanner = engine::Sprite::create();
    mReviveBanner->setScale(kPictureScale);
    mReviveBanner->setPosition(onScreen(0.5f, 0.45f));
    mOfferPanel->addChild(mReviveBanner.get());

    mVideoButton = GBUIHelper::createButtonLong(this, &SecondChanceLayer::onVideoButton);
    GBUIHelper::updateButtonText(mVideoButton.get(), "REVIVE_AD");
    GBUIHelper::updateButtonFontSize(mVideoButton.get(), kTextSize);
    GBUIHelper::updateButtonIcon(mVideoButton.get(), "UI_ad_icon.png", true);
    mVideoMenu = menuAt(mVideoButton.get(), onScreen(0.4f, 0.25f));
    mOfferPanel->addChild(mVideoMenu.get());

    // The gem button: the gem and the price on the button itself, so both stay while
    // it is held down.
    mGemButton = engine::MenuItemImage::create("UI_statbutton.png", "UI_button_press.png",
                                               [this](engine::Ref* sender) { onGemButton(sender); });
    const engine::Size button = mGemButton->getContentSize();
    engine::Sprite* gem = engine::Sprite::createWithSpriteFrameName("UI_iconGem.png");
    gem->setPosition(Vec2(button.width * 0.6f, button.height * 0.5f));
    mGemButton->addChild(gem);
    mPriceLabel = engine::Label::create("1", kFont, kTextSize);
    mPriceLabel->setTextColor(kBlack);
    mPriceLabel->setPosition(Vec2(button.width * 0.325f, button.height * 0.5f));
    mGemButton->addChild(mPriceLabel.get());
    mGemButton->setScale(GBUIHelper::buttonScale());
    mGemMenu = menuAt(mGemButton.get(), onScreen(0.6f, 0.25f));
    mOfferPanel->addChild(mGemMenu.get());

    mExitButton = cornerButton("UI_exit.png", [this](engine::Ref* sender) { onNoButton(sender); });
    mExitMenu = menuAt(mExitButton.get(), cornerButtonPosition(mExitButton.get()));
    mOfferPanel->addChild(mExitMenu.get());

    mPromptLabel = engine::Label::create("", kFont, kTextSize);
    TextBinding::Bind(mPromptLabel.get(), "REVIVE_WATCHAD_OR_USEGEMS");
    mPromptLabel->setPosition(onScreen(0.5f, 0.065f));
    mOfferPanel->addChild(mPromptLabel.get());
    GBUIHelper::fitPanelToHeight(mOfferPanel.get());
}

void SecondChanceLayer::buildRevived()
{
    mRevivedPanel = engine::Layer::create();
    mRevivedPanel->setVisible(false);
    addChild(mRevivedPanel.get());

    mRevivedBanner = engine::Sprite::create();
    mRevivedBanner->setScale(kPictureScale);
    mRevivedBanner->setPosition(onScreen(0.5f, 0.35f));
    mRevivedPanel->addChild(mRevivedBanner.get());

    mTapNotice = InputPrompt::create(mGame->GetLocalisationManager());
    mTapNotice->setPosition(onScreen(0.5f, 0.2f));
    mTapNotice->runAction(GBUIHelper::createExpandingAction());
    mRevivedPanel->addChild(mTapNotice.get());
}

void SecondChanceLayer::buildShop()
{
    mShopCover = FadeLayer::create();
    mShopBackButton = cornerButton("UI_Backbutton.png", [this](engine::Ref* sender) { onShopBack(sender); });
    engine::Menu* back = menuAt(mShopBackButton.get(), cornerButtonPosition(mShopBackButton.get()));
    // The cover swallows every touch at its own priority; the shop's back button and
    // the shop itself must come before it or they could never be pressed.
    back->setTouchPriority(GBUIHelper::kDialogMenuPriority);
    mShopCover->addChild(back);
    mShop = createShop(*mGame);
}

engine::Layer* SecondChanceLayer::createShop(GameManager& game)
{
    // The same shop the HUD shows, made by the shop's own module (its row takes
    // touches ahead of the cover); without it the cover and its back button stand alone.
    return ScreenMakers::Shop() ? ScreenMakers::Shop()(game) : nullptr;
}

// ---------------------------------------------------------------- every frame

bool SecondChanceLayer::IsVideoOffered(const GameManager& game)
{
    const AdManager* ads = game.GetAdManager();
    return ads && ads->hasRV() && !game.getUsedAdRetry();
}

int SecondChanceLayer::GemCost(const GameManager& game)
{
    return Helper::GetGemCost(game.getDeathCount());
}

void SecondChanceLayer::update(float /*dt*/)
{
    GameManager* game = mGame;
    const bool offered = IsVideoOffered(*mGame);
    mVideoMenu->setVisible(offered);
    // Without a video and without the gems, nothing here can pay for a continue: the
    // gem button is dimmed and the line says so, rather than a shop that sells no gems.
    const bool affordable = game->GetProfile().GetGems() >= GemCost(*mGame);
    const int offer = (offered ? 1 : 0) | (affordable ? 2 : 0);
    if (mShownOffer != offer)
    {
        mShownOffer = offer;
        TextBinding::Bind(mPromptLabel.get(), offered      ? "REVIVE_WATCHAD_OR_USEGEMS"
                                              : affordable ? "REVIVE_USEGEMS"
                                                           : "REVIVE_NOT_ENOUGH_GEMS");
        mGemButton->setEnabled(offered || affordable);
        mGemButton->setOpacity(offered || affordable ? 255 : kDimmed);
    }
    placeOfferButtons(offered);
    if (mPromptLabel->getContentSize().width != mFittedPromptWidth) fitPrompt();
    if (offered && GBUIHelper::getButtonLabel(mVideoButton.get()) &&
        GBUIHelper::getButtonLabel(mVideoButton.get())->getContentSize().width != mFittedTextWidth)
        mFittedTextWidth = fitTextBesideIcon(mVideoButton.get());

    const bool granted = game->GetDeath().HasRetry();
    mOfferPanel->setVisible(!granted);
    mRevivedPanel->setVisible(granted);

    const int price = GemCost(*mGame);
    if (price != mShownPrice)
    {
        mShownPrice = price;
        mPriceLabel->setString(std::to_string(price));
    }
    GBUIHelper::updateRoadmap(mRoadmap.get());
}

// The gem button at 0.6 of the width beside the video button at 0.4, or alone in the
// middle. Buttons wider than that spacing allows move apart evenly until a gap
// separates them, so the pair stays centred and neither covers the other.
void SecondChanceLayer::placeOfferButtons(bool withVideo)
{
    constexpr float kGap = 24;
    const float x = visibleOrigin().x;
    const float w = visibleSize().width;
    if (!withVideo)
    {
        mGemMenu->setPositionX(x + w * 0.5f);
        return;
    }
    const float halves = (mVideoButton->getContentSize().width * mVideoButton->getScaleX() +
                          mGemButton->getContentSize().width * mGemButton->getScaleX()) *
                         0.5f;
    const float spread = std::max(0.0f, (halves + kGap - w * 0.2f) * 0.5f);
    mVideoMenu->setPositionX(x + w * 0.4f - spread);
    mGemMenu->setPositionX(x + w * 0.6f + spread);
}

// The prompt stays on one line between the screen's left edge and the exit button,
// drawn smaller when a translation is longer than that.
void SecondChanceLayer::fitPrompt()
{
    constexpr float kMargin = 24;
    mFittedPromptWidth = mPromptLabel->getContentSize().width;
    const float centre = mPromptLabel->getPositionX();
    const float exitLeft =
        mExitMenu->getPositionX() - mExitButton->getContentSize().width * mExitButton->getScaleX() * 0.5f;
    const float halfRoom = std::min(centre - visibleOrigin().x, exitLeft - centre) - kMargin;
    mPromptLabel->setScale(
        mFittedPromptWidth > 2 * halfRoom && halfRoom > 0 ? 2 * halfRoom / mFittedPromptWidth : 1.0f);
}

void SecondChanceLayer::onTouchesBegan(const std::vector<engine::Touch*>& /*touches*/)
{
    onContinue(nullptr);
}

// ---------------------------------------------------------------- choices

void SecondChanceLayer::onVideoButton(engine::Ref* /*sender*/)
{
    // One video at a time: a second press would take what lies below off the queue.
    if (mWaitingForVideo) return;
    GameManager* game = mGame;
    if (AdManager* ads = game->GetAdManager()) ads->showRV(AdManager::AD_TYPE_REVIVE);
    game->onAdOpened(nullptr);
    publish("onButtonPress");
    game->popBackQueue();
    mDeclineQueued = false;
    mWaitingForVideo = true;
}

void SecondChanceLayer::onGemButton(engine::Ref* /*sender*/)
{
    GameManager* game = mGame;
    if (game->GetProfile().GetGems() < GemCost(*mGame) && !IsVideoOffered(*mGame))
        return; // dimmed: nothing to ask
    if (game->GetProfile().GetGems() < GemCost(*mGame))
        showCannotAffordConfirmation();
    else
        showUseGemConfirmation();
    game->regBackQueue(this, BackQueue::Bind(this, &SecondChanceLayer::onConfirmCancel));
    publish("onButtonPress");
}

void SecondChanceLayer::showUseGemConfirmation()
{
    GameManager* game = mGame;
    const int cost = GemCost(*mGame);
    const std::string gems = game->getText(cost < 2 ? "RESOURCE_NAME_GEM" : "RESOURCE_NAME_GEM_PLURAL");
    GBUIHelper::updateConfirmationText(mConfirmation.get(),
                                       game->GetLocalisationManager()->getFormattedText(
                                           "CONFIRMATION_USE_GEMS_REVIVE_FORMAT", {cost, gems}));
    GBUIHelper::updateConfirmationCallbacks(mConfirmation.get(), this, &SecondChanceLayer::onUseGems,
                                            &SecondChanceLayer::onConfirmCancel);
    openConfirmation();
}

// Gems cannot be had here; the video can still pay for the continue, so that is offered.
void SecondChanceLayer::showCannotAffordConfirmation()
{
    GBUIHelper::updateConfirmationText(mConfirmation.get(), mGame->getText("REVIVE_NOT_ENOUGH_GEMS_VIDEO"));
    GBUIHelper::updateConfirmationCallbacks(mConfirmation.get(), this, &SecondChanceLayer::onVideoInstead,
                                            &SecondChanceLayer::onConfirmCancel);
    openConfirmation();
}

void SecondChanceLayer::onVideoInstead(engine::Ref* sender)
{
    removeConfirmation();
    mGame->popBackQueue(); // the question's entry
    onVideoButton(sender);
}

void SecondChanceLayer::openConfirmation()
{
    if (mConfirmation->getParent()) return;
    // Kept off the scene until now, it missed the language's answer if that came late.
    TextBinding::RefreshAll(mConfirmation.get());
    addChild(mConfirmation.get());
}

void SecondChanceLayer::onUseGems(engine::Ref* /*sender*/)
{
    GameManager* game = mGame;
    game->popBackQueue(); // the question's entry
    // Asked again: the price follows the death count, not what the question said. A
    // continue already granted, or gems gone meanwhile, buys nothing.
    const int cost = GemCost(*mGame);
    if (game->GetProfile().GetGems() >= cost && game->GetDeath().IsAwaitingContinue())
    {
        // The decline under it, when it is there: a video still under way has taken
        // it off, and what lies below must stay.
        if (mDeclineQueued) game->popBackQueue();
        mDeclineQueued = false;
        game->GetProfile().AddGems(-cost);
        game->GetDeath().AddRetry(1);
    }
    removeConfirmation();
    publish("onButtonPress");
}

void SecondChanceLayer::onViewShop(engine::Ref* /*sender*/)
{
    removeConfirmation();
    if (!mShopCover->getParent()) addChild(mShopCover.get());
    if (mShop && !mShop->getParent())
    {
        TextBinding::RefreshAll(mShop.get());
        addChild(mShop.get());
    }
    publish("onButtonPress");
    // The gem button's entry stays on the back queue and now closes the shop.
}

void SecondChanceLayer::onShopBack(engine::Ref* /*sender*/)
{
    closeShop();
    publish("onButtonPress");
    mGame->popBackQueue();
}

void SecondChanceLayer::onConfirmCancel(engine::Ref* /*sender*/)
{
    removeConfirmation();
    closeShop();
    mGame->popBackQueue();
}

void SecondChanceLayer::onNoButton(engine::Ref* /*sender*/)
{
    GameManager* game = mGame;
    game->GameOver(nullptr);
    setVisible(false);
    removeConfirmation();
    publish("onButtonPress");
    game->popBackQueue();
    mDeclineQueued = false;
    mWaitingForVideo = false;
}

void SecondChanceLayer::onContinue(engine::Ref* /*sender*/)
{
    GameManager* game = mGame;
    if (!game->GetDeath().HasRetry()) return;
    publish("onHealthCollect");
    game->Retry(nullptr);
    game->onAdClosed(nullptr);
    setVisible(false);
    game->popBackQueue();
    // A video that closed before it paid put the decline back under the continue.
    if (mDeclineQueued) game->popBackQueue();
    mDeclineQueued = false;
    mWaitingForVideo = false;
}

// ---------------------------------------------------------------- helpers

void SecondChanceLayer::onUIEvent(engine::Ref* event)
{
    const auto* named = dynamic_cast<GameEvent*>(event);
    if (!named) return;
    const std::string& name = named->getEventName();
    if (name == "onSecondChanceOpened")
    {
        showWords();
        // The lose sequence has just queued this screen's decline.
        mDeclineQueued = true;
        mWaitingForVideo = false;
    }
    else if (name == "onAdClosed" && mWaitingForVideo)
    {
        mWaitingForVideo = false;
        // A video that paid nothing: the back button declines again.
        GameManager* game = mGame;
        if (!game->GetDeath().HasRetry() && game->GetDeath().IsAwaitingContinue() && !mDeclineQueued)
        {
            game->regBackQueue(this, BackQueue::Bind(this, &SecondChanceLayer::onNoButton));
            mDeclineQueued = true;
        }
    }
}

void SecondChanceLayer::showWords()
{
    mReviveBanner->setSpriteFrame("UI_revive.png");
    mRevivedBanner->setSpriteFrame("UI_revived.png");
    mTapNotice->showPicture("UI_tap.png"); // or its mouse twin
}

bool SecondChanceLayer::IsConfirmationOpen() const
{
    return mConfirmation && mConfirmation->getParent() == this;
}

bool SecondChanceLayer::IsShopOpen() const
{
    return mShopCover && mShopCover->getParent() == this;
}

void SecondChanceLayer::removeConfirmation()
{
    if (IsConfirmationOpen()) mConfirmation->removeFromParent();
}

void SecondChanceLayer::closeShop()
{
    if (mShop && mShop->getParent() == this) mShop->removeFromParent();
    if (IsShopOpen()) mShopCover->removeFromParent();
}

void SecondChanceLayer::publish(const char* name)
{
    UIEvent::Publish(mUIStream.get(), name);
}

void SecondChanceLayer::describeState(engine::ValueMap& ui) const
{
    engine::ValueMap screen;
    screen["panel"] = mRevivedPanel->isVisible() ? "revived" : "offer";
    screen["video"] = mVideoMenu->isVisible();
    screen["price"] = mShownPrice;
    screen["prompt"] = mPromptLabel->getString();
    screen["shop"] = IsShopOpen();
    ui["secondChance"] = engine::Value(std::move(screen));
}
