#pragma once

#include "game/run/LoseScreen.h"
#include "game/ui/InputPrompt.h"
#include "game/ui/OnScreenLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

class ConfirmationLayer;
class EventStream;
class FadeLayer;
class Subscription;
namespace engine
{
class Label;
class Menu;
class Scene;
class MenuItemSprite;
class Sprite;
} // namespace engine

class GameManager;

// The screen of a hero's death: the offer of a continue (a rewarded video once a
// run, or gems at a price that doubles with each death), the question before the
// gems are spent, the notice that leads into the shop when they do not suffice,
// giving up, and once a continue has been granted the "revived" notice that waits
// for a tap. The scene that hosts play puts it on top and hands it to the game
// manager, which shows it when the hero dies.
class SecondChanceLayer : public engine::Layer, public LoseScreen, public OnScreenLayer
{
public:
    static SecondChanceLayer* create(GameManager& game);
    // Puts a new screen on top of `scene` and hands it to the game manager.
    static void AddTo(engine::Scene* scene, GameManager& game);
    bool init(GameManager& game);
    ~SecondChanceLayer() override;

    void update(float dt) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    // The continue action: only once a continue has been granted.
    void onContinue(engine::Ref* sender) override;
    // Giving up.
    void onNoButton(engine::Ref* sender) override;
    // Closes the question, the notice or the shop.
    void onConfirmCancel(engine::Ref* sender);
    void showUseGemConfirmation();
    void showCannotAffordConfirmation();

    void onVideoButton(engine::Ref* sender);
    void onGemButton(engine::Ref* sender);
    void onUseGems(engine::Ref* sender);
    void onViewShop(engine::Ref* sender);
    // Too few gems, and the video taken instead.
    void onVideoInstead(engine::Ref* sender);
    void onShopBack(engine::Ref* sender);

    // The video continue is offered: an ad manager, a video ready, none used this run.
    static bool IsVideoOffered(const GameManager& game);
    // Gems for the death count's continue; the question uses the singular name below 2.
    static int GemCost(const GameManager& game);

    void describeState(engine::ValueMap& ui) const override;

    // What the player sees, for the built-in player and tests.
    engine::Node* GetOfferPanel() const { return mOfferPanel.get(); }
    engine::Node* GetRevivedPanel() const { return mRevivedPanel.get(); }
    engine::Menu* GetVideoMenu() const { return mVideoMenu.get(); }
    engine::Menu* GetGemMenu() const { return mGemMenu.get(); }
    engine::MenuItemSprite* GetVideoButton() const { return mVideoButton.get(); }
    engine::MenuItemSprite* GetGemButton() const { return mGemButton.get(); }
    engine::MenuItemSprite* GetExitButton() const { return mExitButton.get(); }
    engine::MenuItemSprite* GetShopBackButton() const { return mShopBackButton.get(); }
    engine::Label* GetPriceLabel() const { return mPriceLabel.get(); }
    engine::Label* GetPromptLabel() const { return mPromptLabel.get(); }
    ConfirmationLayer* GetConfirmation() const { return mConfirmation.get(); }
    // Open now: the question or notice, the shop (cover and shop).
    bool IsConfirmationOpen() const;
    bool IsShopOpen() const;
    // A revive video has been asked for and has not closed yet.
    bool IsWaitingForVideo() const { return mWaitingForVideo; }
    FadeLayer* GetShopCover() const { return mShopCover.get(); }
    engine::Layer* GetShop() const { return mShop.get(); }
    engine::Sprite* GetRoadmap() const { return mRoadmap.get(); }

protected:
    SecondChanceLayer();
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    GameManager* mGame = nullptr; // handed in at create
    void buildOffer();
    void buildRevived();
    void buildShop();
    // The shop screen shown inside this one; its touches come before the cover's.
    static engine::Layer* createShop(GameManager& game);
    void onUIEvent(engine::Ref* event);
    void placeOfferButtons(bool withVideo);
    void fitPrompt();
    // The word pictures of the device language.
    void showWords();
    void closeShop();
    void openConfirmation();
    void removeConfirmation();
    void publish(const char* name);

    engine::RefPtr<engine::Layer> mOfferPanel;
    engine::RefPtr<engine::Sprite> mReviveBanner;
    engine::RefPtr<engine::Menu> mVideoMenu;
    engine::RefPtr<engine::MenuItemSprite> mVideoButton;
    engine::RefPtr<engine::Menu> mGemMenu;
    engine::RefPtr<engine::MenuItemSprite> mGemButton;
    engine::RefPtr<engine::Label> mPriceLabel;
    engine::RefPtr<engine::Menu> mExitMenu;
    engine::RefPtr<engine::MenuItemSprite> mExitButton;
    engine::RefPtr<engine::Label> mPromptLabel;
    engine::RefPtr<engine::Layer> mRevivedPanel;
    engine::RefPtr<engine::Sprite> mRevivedBanner;
    engine::RefPtr<InputPrompt> mTapNotice;
    engine::RefPtr<ConfirmationLayer> mConfirmation;
    engine::RefPtr<FadeLayer> mShopCover;
    engine::RefPtr<engine::MenuItemSprite> mShopBackButton;
    engine::RefPtr<engine::Layer> mShop;
    engine::RefPtr<engine::Sprite> mRoadmap;

    engine::RefPtr<EventStream> mUIStream;
    engine::RefPtr<Subscription> mUISubscription;

    // What the per-frame step last showed, so texts change only when they must.
    int mShownOffer = -1; // -1 nothing yet, else 1 for the video and 2 for gems enough
    int mShownPrice = -1;
    float mFittedTextWidth = -1;
    float mFittedPromptWidth = -1;
    // The lose sequence's decline entry is on the back queue (the video button takes
    // it off; a video that pays nothing puts it back).
    bool mDeclineQueued = false;
    bool mWaitingForVideo = false;
};
