#pragma once

#include "game/ui/ConfirmationLayer.h"
#include "game/ui/OnScreenLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/TableView.h"

#include <string>
#include <vector>

namespace engine
{
class Label;
} // namespace engine

class AdsItem;
class EventStream;
class GameEvent;
class GameShopItem;
class Subscription;

// The shop: a scrolling row of boxes (the sweets video, what sweets buy, then every
// pack and present sold for gems), the player's sweets and gems, the shopkeeper's
// line and a yes/no question before anything is paid. The HUD's shop overlay, the
// second-chance screen and the hub each make one of their own.
class ShopLayer : public engine::Layer,
                  public OnScreenLayer,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate
{
public:
    static constexpr int kVideoSweets = 1000;
    static constexpr float kBoxScale = 1.15f; // smaller on a flat window (boxScale)
    // Children of the video box, found again by tag.
    static constexpr int kAdTextTag = 1;
    static constexpr int kAdIconTag = 2;
    static constexpr int kCountdownTag = 4;
    static constexpr int kConfirmationZ = 100;
    // The shop is shown over a cover that swallows touches at -128 or -129 (the HUD's
    // overlay, the second-chance screen), so the row comes before such covers; while
    // the question is open it goes behind the dialog's backdrop instead.
    static constexpr int kRowPriority = -130;
    static constexpr int kRowBehindDialogPriority = 0;

    static ShopLayer* create();
    bool init() override;
    ~ShopLayer() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void setVisible(bool visible) override;

    void handleShopEvent(GameEvent* event);
    void handleUIEvent(GameEvent* event);
    // Fills the row again from the catalogue and the video's availability.
    void fillList();
    void handleBuyGameItem(GameShopItem* item);
    void showConfirmation(GameShopItem* item);
    // The shopkeeper's answer to a price not met names the currency that fell short.
    static const char* cannotAffordKey(const GameShopItem* item);
    void handleAdsItem(AdsItem* item);
    void updateAdsBox(engine::Sprite* box);
    // The name under a box: "" for sweets in German, whose box shows the amount alone.
    std::string getItemName(engine::Ref* item) const;
    // The name in the purchase question, always the real word.
    std::string getItemQuestionName(engine::Ref* item) const;

    const std::vector<engine::RefPtr<engine::Sprite>>& getShopItemSprites() const { return mItemBoxes; }
    void setShopItemSprites(const std::vector<engine::RefPtr<engine::Sprite>>& boxes) { mItemBoxes = boxes; }
    engine::Sprite* getAdsBox() const { return mAdsBox; }
    engine::TableView* getTableView() const { return mTableView; }
    engine::Label* getShopkeeperLine() const { return mShopkeeperLine; }
    engine::Label* getSweetLabel() const { return mSweetLabel; }
    ConfirmationLayer* getConfirmation() const { return mConfirmation.get(); }
    bool isConfirming() const;

    // Table data source and delegate.
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // The confirmation's buttons and the back button while it is open.
    void onConfirmPurchase(engine::Ref* sender);
    void onCancelPurchase(engine::Ref* sender);

    // "shop": {"line", "boxes", "video", "videoReady", "countdown", "confirming",
    // "question", "sweets", "gems"}.
    void describeState(engine::ValueMap& ui) const override;

protected:
    ShopLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void buildCounters();
    engine::Sprite* createGameItemBox(GameShopItem* item);
    engine::Sprite* createAdsBox(AdsItem* item);
    void createTableView(float shownBoxHeight);
    float boxScale(float boxHeight) const;
    void setLineText(const std::string& text);
    bool isUnderDialog() const;
    void setLine(const char* textKey);
    void closeConfirmation();
    std::string itemNameId(engine::Ref* item) const;
    std::string grantedNames(const std::vector<int>& eqIDs) const;

    engine::RefPtr<EventStream> mShopStream;
    Subscription* mSubscription = nullptr; // held by the stream
    engine::RefPtr<EventStream> mUIStream;
    Subscription* mUISubscription = nullptr;
    bool mAwaitingVideo = false;
    bool mPausedBeforeVideo = false;
    std::vector<engine::RefPtr<engine::Sprite>> mItemBoxes;
    engine::Sprite* mAdsBox = nullptr;        // one of mItemBoxes
    engine::TableView* mTableView = nullptr;  // child
    engine::Label* mSweetLabel = nullptr;     // child
    engine::Label* mGemLabel = nullptr;       // child
    float mCountersBottom = 0;                // the lowest point of the counters' icons and numbers
    engine::Label* mShopkeeperLine = nullptr; // child
    engine::RefPtr<ConfirmationLayer> mConfirmation;
    std::string mQuestion;
    long long mShownSweets = -1, mShownGems = -1;
    bool mFilledWithVideo = false;
    std::string mFilledLanguage;
    bool mBackQueued = false;
};
