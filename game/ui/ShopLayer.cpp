#include "game/ui/ShopLayer.h"

#include "game/core/EventStream.h"
#include "game/core/GameEvent.h"
#include "game/core/GenericEvent.h"
#include "game/core/TextBinding.h"
#include "game/core/UIEvent.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/GameManager.h"
#include "game/services/AdManager.h"
#include "game/services/AdsItem.h"
#include "game/services/GameShopItem.h"
#include "game/services/LocalisationManager.h"
#include "game/services/ShopManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/UIState.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <map>

namespace
{
constexpr float kLineSize = 64;           // the shopkeeper's line
constexpr float kLineEdge = 16;           // between it and the screen's bottom and the boxes
constexpr float kRowShare = 0.25f;        // of the height, under the row of boxes
constexpr float kRowHeightShare = 1.075f; // the row's height for a box's
// The screens that hold the shop put their back button in the bottom-right corner,
// about this tall: the row stays above it, or a box's price would lie under it.
constexpr float kCornerButtonTop = 200;
constexpr const char* kFont = "ChelaOne-Regular.ttf";
const engine::Color3B kBlack{0, 0, 0};
// The names sit on the boxes' light parchment, where white would not read.
const engine::Color3B kBoxInk{58, 31, 92};

GameManager* game()
{
    return GameManager::GetInstance();
}

// The row's foot above the visible origin: a quarter of the height, clear of the back button.
float rowFoot()
{
    return std::max(kRowShare * engine::Director::get().getVisibleSize().height, kCornerButtonTop);
}

// One line at `size`, smaller when it would be wider than `width` ("Watch video" in
// the price strip; long names in some languages).
void fitToWidth(engine::Label* label, float width)
{
    // The content is brought up to date first, so the width measured belongs to the current text
    // and font size. The size then shrinks in proportion: at size 55, a text measuring 250 against
    // a limit of 200 becomes 55 * 200 / 250 = 44.
    label->updateContent();
    const float measured = label->getContentSize().width;
    if (measured > width && measured > 0) label->setFontSize(label->getFontSize() * width / measured);
}

// The limit is 90% of the box's unscaled width, because the label is a child and is scaled
// together with the box. Fitting happens once, here; text set later keeps the size chosen now.
engine::Label* addBoxLabel(engine::Sprite* box, const std::string& text, float size, const engine::Vec2& at)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
    label->setColor(kBoxInk);
    label->setPosition(at);
    fitToWidth(label, 0.9f * box->getContentSize().width);
    box->addChild(label);
    return label;
}

// The price (or the video's "REVIVE_AD") and its icon, side by side in the middle of
// the box's pill; a long text is made smaller rather than run into its icon.
void addPriceLine(engine::Sprite* box, const std::string& text, const char* iconFrame,
                  const engine::Size& boxSize, int textTag = engine::Node::INVALID_TAG,
                  int iconTag = engine::Node::INVALID_TAG)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 55);
    label->setColor(kBlack);
    label->setAnchorPoint(engine::Vec2(1, 0.5f));
    box->addChild(label);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(iconFrame);
    icon->setScale(0.8f);
    box->addChild(icon);

    const float iconWidth = icon->getContentSize().width * icon->getScale();
    const float gap = 0.04f * boxSize.width;
    fitToWidth(label, 0.78f * boxSize.width - iconWidth - gap);
    const float textWidth = label->getContentSize().width;
    const float left = 0.5f * (boxSize.width - (textWidth + gap + iconWidth));
    const float y = 0.18f * boxSize.height;
    label->setPosition(engine::Vec2(left + textWidth, y));
    icon->setPosition(engine::Vec2(left + textWidth + gap + 0.5f * iconWidth, y));
    label->setTag(textTag);
    icon->setTag(iconTag);
}
} // namespace

ShopLayer* ShopLayer::create()
{
    return engine::createAutoreleased<ShopLayer>();
}

bool ShopLayer::init()
{
    if (!engine::Layer::init()) return false;
    ShopManager* shop = game()->GetShopManager();
    if (shop && shop->getShopEventStream())
    {
        mShopStream = shop->getShopEventStream();
        mSubscription = mShopStream->Subscribe(this, &ShopLayer::handleShopEvent);
    }
    mUIStream = game()->getUIEventStream();
    if (mUIStream) mUISubscription = mUIStream->Subscribe(this, &ShopLayer::handleUIEvent);
    buildCounters();

    const engine::Size visible = engine::Director::get().getVisibleSize();
    // Under the row of boxes (which starts at a quarter of the height); setLine fits it there.
    mShopkeeperLine =
        engine::Label::createWithTTF("", kFont, kLineSize, engine::Size(0.7f * visible.width, 0),
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    setLineText(game()->getText("SHOP_NOT_AVAILABLE"));
    addChild(mShopkeeperLine);

    mConfirmation = GBUIHelper::createConfirmationLayer(this, &ShopLayer::onConfirmPurchase,
                                                        &ShopLayer::onCancelPurchase);

    if (shop && shop->getInited())
    {
        handleShopEvent(GenericEvent::create("onInitShopManager"));
    }
    return true;
}

ShopLayer::~ShopLayer()
{
    // The shop stream outlives every screen: a subscription left behind would call
    // into this freed layer the next time the catalogue is announced.
    if (mShopStream && mSubscription) mShopStream->Unsubscribe(mSubscription);
    if (mUIStream && mUISubscription) mUIStream->Unsubscribe(mUISubscription);
}

void ShopLayer::handleUIEvent(GameEvent* event)
{
    // Closing the video unpauses the game, but the shop it was asked from is still
    // open over the floor: keep the pause the shop had.
    if (!mAwaitingVideo || !event || event->getEventName() != "onAdClosed") return;
    // Cleared before the running check, so one accepted request answers to one closing, even when
    // the layer has left the scene meanwhile. In that case the pause is left as it is.
    mAwaitingVideo = false;
    if (isRunning()) game()->setPause(mPausedBeforeVideo);
}

void ShopLayer::buildCounters()
{
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    const auto counter = [&](const char* frame, float share)
    {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
        icon->setScale(1.5f);
        icon->setPosition(origin + engine::Vec2(share * visible.width, 0.85f * visible.height));
        addChild(icon);
        engine::Label* label = engine::Label::createWithTTF("0", kFont, 90);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(icon->getPosition() +
                           engine::Vec2(icon->getContentSize().width * icon->getScale(), 0));
        addChild(label);
        label->updateContent();
        mCountersBottom = std::min(
            {mCountersBottom, icon->getPositionY() - 0.5f * icon->getContentSize().height * icon->getScale(),
             label->getPositionY() - 0.5f * label->getContentSize().height});
        return label;
    };
    mCountersBottom = origin.y + visible.height;
    mSweetLabel = counter("UI_sweeticon.png", 0.33f);
    mGemLabel = counter("UI_iconGem.png", 0.66f);
}

// The boxes' scale: as designed, or smaller where a flat window leaves too little room
// between the row's foot and the counters (the boxes would hide the sweets and gems).
float ShopLayer::boxScale(float boxHeight) const
{
    constexpr float kGap = 10;
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    const float room = mCountersBottom - kGap - (origin.y + rowFoot());
    if (boxHeight <= 0 || room <= 0) return kBoxScale;
    return std::min(kBoxScale, room / boxHeight);
}

// ---------------------------------------------------------------- the row of boxes

void ShopLayer::handleShopEvent(GameEvent* event)
{
    if (event && event->getEventName() == "onInitShopManager") fillList();
}

void ShopLayer::fillList()
{
    ShopManager* shop = game()->GetShopManager();
    mItemBoxes.clear();
    mAdsBox = nullptr;
    AdManager* ads = game()->GetAdManager();
    mFilledWithVideo = ads && ads->hasRV();
    const LocalisationManager* texts = game()->GetLocalisationManager();
    mFilledLanguage = texts ? texts->GetCurrentLanguageCode() : std::string();
    const float scale =
        boxScale(engine::Sprite::createWithSpriteFrameName("UI_shop_sweets.png")->getContentSize().height);
    if (mFilledWithVideo)
    {
        AdsItem* video = AdsItem::create();
        video->setAmount(kVideoSweets);
        engine::Sprite* box = createAdsBox(video);
        box->setScale(scale);
        box->setUserObject(video);
        mAdsBox = box;
        mItemBoxes.emplace_back(box);
    }
    // What sweets buy comes first, beside the video: the row shows four boxes and a
    // half at every window shape, and a player earns sweets in every run, so that
    // choice must never hide behind the gems' offers.
    if (shop)
        for (bool inSweets : {true, false})
            for (const auto& item : shop->getGameShopItems())
            {
                if (item->isPricedInSweets() != inSweets) continue;
                engine::Sprite* box = createGameItemBox(item.get());
                box->setScale(scale);
                box->setUserObject(item.get());
                mItemBoxes.emplace_back(box);
            }
    if (!mTableView)
    {
        const float boxHeight =
            mItemBoxes.empty()
                ? engine::Sprite::createWithSpriteFrameName("UI_shop_sweets.png")->getContentSize().height
                : mItemBoxes.front()->getContentSize().height;
        createTableView(boxHeight * scale);
    }
    mTableView->reloadData();
    setLine("SHOP_NPC_TEXT");
    if (mAdsBox) updateAdsBox(mAdsBox);
}

void ShopLayer::createTableView(float shownBoxHeight)
{
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    mTableView =
        engine::TableView::create(this, engine::Size(visible.width - 40, kRowHeightShare * shownBoxHeight));
    mTableView->setDirection(engine::TableView::Direction::HORIZONTAL);
    mTableView->setPosition(origin + engine::Vec2(20, rowFoot()));
    mTableView->setTouchPriority(kRowPriority);
    mTableView->setDelegate(this);
    addChild(mTableView);
}

engine::Sprite* ShopLayer::createGameItemBox(GameShopItem* item)
{
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName(
        item->getType() == GameShopItem::TYPE_PRESENT ? "UI_shop_present.png" : "UI_shop_sweets.png");
    box->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size size = box->getContentSize();
    addBoxLabel(box, std::to_string(item->getAmount()) + " " + getItemName(item), 45,
                engine::Vec2(0.5f * size.width, 0.4f * size.height));
    const bool inSweets = item->isPricedInSweets();
    addPriceLine(box, std::to_string(ShopManager::PriceOf(item)),
                 inSweets ? "UI_sweeticon.png" : "UI_iconGem.png", size);
    return box;
}

engine::Sprite* ShopLayer::createAdsBox(AdsItem* item)
{
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("UI_shop_sweets.png");
    box->setAnchorPoint(engine::Vec2(0, 0));
    box->setCascadeOpacityEnabled(true);
    const engine::Size size = box->getContentSize();
    addBoxLabel(box, std::to_string(item->getAmount()) + " " + getItemName(item), 45,
                engine::Vec2(0.5f * size.width, 0.4f * size.height));
    addPriceLine(box, game()->getText("REVIVE_AD"), "UI_ad_icon.png", size, kAdTextTag, kAdIconTag);
    engine::Label* countdown = addBoxLabel(box, "", 55, engine::Vec2(0.5f * size.width, 0.18f * size.height));
    countdown->setColor(kBlack);
    countdown->setTag(kCountdownTag);
    return box;
}

engine::Size ShopLayer::tableCellSizeForIndex(engine::TableView* /*table*/, long idx)
{
    if (idx < 0 || idx >= static_cast<long>(mItemBoxes.size())) return engine::Size::ZERO;
    const engine::Sprite* box = mItemBoxes[static_cast<size_t>(idx)].get();
    const engine::Size size = box->getContentSize();
    // The content size does not include the scale, so the cell has to apply it: a box of 300 by
    // 400 at 1.15 needs 345 by 460. Without this, neighbouring boxes would overlap.
    return engine::Size(size.width * box->getScaleX(), size.height * box->getScaleY());
}

engine::TableViewCell* ShopLayer::tableCellAtIndex(engine::TableView* table, long idx)
{
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A reused cell may still hold the box of another index. Taking it out does not destroy it,
    // since mItemBoxes holds a reference to every box in the row.
    cell->removeAllChildren();
    if (idx >= 0 && idx < static_cast<long>(mItemBoxes.size()))
    {
        engine::Sprite* box = mItemBoxes[static_cast<size_t>(idx)].get();
        // After a reload or a scroll the box may still sit in a different cell, so it is detached
        // before it joins this one.
        box->removeFromParentAndCleanup(false);
        box->setPosition(engine::Vec2(0, 0));
        cell->addChild(box);
    }
    return cell;
}

long ShopLayer::numberOfCellsInTableView(engine::TableView* /*table*/)
{
    return static_cast<long>(mItemBoxes.size());
}

void ShopLayer::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell)
{
    // Taps are dropped while the shop is hidden or a question is open, so a second item cannot
    // replace the one being asked about.
    if (!isVisible() || !cell || isConfirming()) return;
    const long idx = cell->getIdx();
    if (idx < 0 || idx >= static_cast<long>(mItemBoxes.size())) return;
    engine::Ref* object = mItemBoxes[static_cast<size_t>(idx)]->getUserObject();
    if (auto* item = dynamic_cast<GameShopItem*>(object))
        handleBuyGameItem(item);
    else if (auto* video = dynamic_cast<AdsItem*>(object))
        handleAdsItem(video);
}

// ---------------------------------------------------------------- names

std::string ShopLayer::itemNameId(engine::Ref* item) const
{
    // Picks the text key by kind and amount: one present gives "ITEM_NAME_PRESENT", three give the
    // plural. Whatever is not a GameShopItem, null included, is named as sweets in the plural.
    const auto* pack = dynamic_cast<const GameShopItem*>(item);
    if (!pack) return "RESOURCE_NAME_SWEET_PLURAL"; // the video, or nothing
    if (pack->getType() == GameShopItem::TYPE_PRESENT)
        return pack->getAmount() < 2 ? "ITEM_NAME_PRESENT" : "ITEM_NAME_PRESENT_PLURAL";
    return pack->getAmount() <= 1 ? "RESOURCE_NAME_SWEET" : "RESOURCE_NAME_SWEET_PLURAL";
}

std::string ShopLayer::getItemName(engine::Ref* item) const
{
    const auto* pack = dynamic_cast<const GameShopItem*>(item);
    // The video is not a GameShopItem, so it counts as sweets here and follows the same German
    // rule as the sweet packs.
    const bool sweets = !pack || pack->getType() != GameShopItem::TYPE_PRESENT;
    const LocalisationManager* texts = game()->GetLocalisationManager();
    if (sweets && texts && texts->GetCurrentLanguageCode() == "de") return "";
    return getItemQuestionName(item);
}

std::string ShopLayer::getItemQuestionName(engine::Ref* item) const
{
    return game()->getText(itemNameId(item).c_str());
}

// ---------------------------------------------------------------- buying

void ShopLayer::handleBuyGameItem(GameShopItem* item)
{
    if (!ShopManager::CanAfford(item))
    {
        setLine(cannotAffordKey(item));
        return;
    }
    setLine("SHOP_NPC_TEXT");
    showConfirmation(item);
}

const char* ShopLayer::cannotAffordKey(const GameShopItem* item)
{
    const bool inSweets = item && item->isPricedInSweets();
    return inSweets ? "SHOP_CANNOT_AFFORD_SWEETS" : "SHOP_CANNOT_AFFORD";
}

void ShopLayer::showConfirmation(GameShopItem* item)
{
    if (!item || !mConfirmation || isConfirming()) return;
    const int price = ShopManager::PriceOf(item);
    const bool inSweets = item->isPricedInSweets();
    const char* currency = inSweets ? (price < 2 ? "RESOURCE_NAME_SWEET" : "RESOURCE_NAME_SWEET_PLURAL")
                                    : (price < 2 ? "RESOURCE_NAME_GEM" : "RESOURCE_NAME_GEM_PLURAL");
    mQuestion = game()->GetLocalisationManager()->getFormattedText(
        "SHOP_CONFIRM_PURCHASE_WITH_GEMS_FORMAT",
        {item->getAmount(), getItemQuestionName(item), price, game()->getText(currency)});
    // Kept off screen between questions, so the language answer may have missed it.
    TextBinding::RefreshAll(mConfirmation.get());
    GBUIHelper::updateConfirmationText(mConfirmation.get(), mQuestion);
    GBUIHelper::updateConfirmationUserObject(mConfirmation.get(), item);
    addChild(mConfirmation.get(), kConfirmationZ);
    // The row would come before the dialog's buttons: let it wait behind the backdrop.
    if (mTableView) mTableView->setTouchPriority(kRowBehindDialogPriority);
    game()->regBackQueue(this, BackQueue::Bind(this, &ShopLayer::onCancelPurchase));
    mBackQueued = true;
}

void ShopLayer::onConfirmPurchase(engine::Ref* sender)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    auto* item = button ? dynamic_cast<GameShopItem*>(button->getUserObject()) : nullptr;
    engine::RefPtr<GameShopItem> keep(item); // the dialog lets go of it below
    std::vector<int> granted;
    if (item && ShopManager::BuyItem(item, &granted))
    {
        game()->getUIEventStream()->Publish(UIEvent::create("onShopItemPurchased"));
        if (!granted.empty()) setLineText(grantedNames(granted));
    }
    else if (item)
    {
        // The gems or sweets went elsewhere while the question was open.
        setLine(cannotAffordKey(item));
    }
    closeConfirmation();
}

void ShopLayer::onCancelPurchase(engine::Ref* /*sender*/)
{
    closeConfirmation();
}

// Undoes showConfirmation step by step. Each step is guarded, so calling it with no question open
// does no harm.
void ShopLayer::closeConfirmation()
{
    if (mConfirmation && mConfirmation->getParent()) mConfirmation->removeFromParentAndCleanup(false);
    // The dialog lives on between questions, so the item is taken off it here instead of lingering
    // until the next one.
    if (mConfirmation) GBUIHelper::updateConfirmationUserObject(mConfirmation.get(), nullptr);
    if (mTableView) mTableView->setTouchPriority(kRowPriority);
    if (mBackQueued)
    {
        // Reset before the pop, so that each registration is matched by one pop even if this
        // method is entered again.
        mBackQueued = false;
        game()->popBackQueue();
    }
}

bool ShopLayer::isConfirming() const
{
    // The dialog's parent is the only record of an open question, so there is no separate flag to
    // keep in step.
    return mConfirmation && mConfirmation->getParent() == this;
}

std::string ShopLayer::grantedNames(const std::vector<int>& eqIDs) const
{
    // "Wizard Hat, Mummy Bandage x2": each piece once, in the order drawn.
    const EquipmentManager* equipment = game()->GetEquipmentManager();
    // Counts the repeats while keeping the order of first appearance. For ids 7, 3, 7 the order is
    // 7, 3 and the counts are 2 and 1, giving the name of 7 with " x2", a comma, then the name of
    // 3.
    std::vector<int> order;
    std::map<int, int> counts;
    for (int id : eqIDs)
        if (counts[id]++ == 0) order.push_back(id);
    std::string text;
    for (int id : order)
    {
        std::string name;
        if (equipment)
            for (const auto& owned : equipment->GetStore())
                if (owned->getEqID() == id) name = owned->getPartName();
        // A piece that the store does not hold, or that has no name, is left out before the comma
        // is written, so no empty entry appears.
        if (name.empty()) continue;
        if (!text.empty()) text += ", ";
        text += name;
        if (counts[id] > 1) text += " x" + std::to_string(counts[id]);
    }
    return text;
}

// ---------------------------------------------------------------- the video

void ShopLayer::handleAdsItem(AdsItem* /*item*/)
{
    AdManager* ads = game()->GetAdManager();
    if (!ads) return;
    // Read before the request, so that what is kept is the shop's own pause state even if starting
    // the video changes it.
    const bool paused = game()->getPause();
    // Only an accepted request arms handleUIEvent; after a refusal, the closing of some other ad
    // leaves the pause alone.
    if (ads->requestSweetsVideo())
    {
        mPausedBeforeVideo = paused;
        mAwaitingVideo = true;
    }
}

void ShopLayer::updateAdsBox(engine::Sprite* box)
{
    if (!box) return;
    const int32_t stamp = game()->GetSaveData().adSweetTime;
    const long long now = engine::clock().seconds();
    // The comparison is strict: when exactly the cooldown has passed, the box still counts as
    // waiting.
    const bool due = AdManager::SweetsVideoElapsed(stamp, now) > AdManager::kSweetsVideoCooldown;
    engine::Node* text = box->getChildByTag(kAdTextTag);
    engine::Node* icon = box->getChildByTag(kAdIconTag);
    auto* countdown = dynamic_cast<engine::Label*>(box->getChildByTag(kCountdownTag));
    if (text) text->setVisible(due);
    if (icon) icon->setVisible(due);
    if (countdown)
    {
        countdown->setVisible(!due);
        if (!due)
            countdown->setString(AdManager::FormatCountdown(AdManager::SweetsVideoSecondsLeft(stamp, now)));
    }
    // The box is dimmed to about half while the cooldown runs. A tap is still passed on, and
    // requestSweetsVideo decides what comes of it.
    box->setOpacity(due ? 255 : 128);
}

// ---------------------------------------------------------------- frames

void ShopLayer::setLine(const char* textKey)
{
    setLineText(game()->getText(textKey));
}

// In the strip between the bottom of the screen and the row of boxes, smaller type
// before a line runs off the screen.
void ShopLayer::setLineText(const std::string& text)
{
    if (!mShopkeeperLine) return;
    mShopkeeperLine->setString(text);
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    const float room = rowFoot() - 2 * kLineEdge;
    GBUIHelper::fitText(mShopkeeperLine, kLineSize, {0.7f * visible.width, room});
    mShopkeeperLine->setPosition(origin + engine::Vec2(0.5f * visible.width, kLineEdge + 0.5f * room));
}

void ShopLayer::onEnter()
{
    engine::Layer::onEnter();
    // The video may have become ready since the list was last filled.
    ShopManager* shop = game()->GetShopManager();
    if (shop && shop->getInited()) fillList();
    scheduleUpdate();
}

void ShopLayer::onExit()
{
    unscheduleUpdate();
    // The holder may close the shop with the question still open (its own back button
    // comes before the dialog): the question goes too, and so does its back entry.
    if (mBackQueued) closeConfirmation();
    ShopManager* shop = game()->GetShopManager();
    // A refusal or a list of granted pieces should not greet the player at the next visit.
    if (shop && shop->getInited()) setLine("SHOP_NPC_TEXT");
    engine::Layer::onExit();
}

void ShopLayer::setVisible(bool visible)
{
    // Worked out before the base call, which changes what isVisible returns. Only a step from
    // hidden to shown in a running layer refills the row; a layer that is not running gets its
    // refill from onEnter.
    const bool shownAgain = visible && !isVisible() && isRunning();
    engine::Layer::setVisible(visible);
    ShopManager* shop = game()->GetShopManager();
    if (shownAgain && shop && shop->getInited()) fillList();
}

// A dialog another screen opens over the shop (a notice, a question) takes the taps
// on its buttons: the row, which comes before dialogs, waits behind it meanwhile.
bool ShopLayer::isUnderDialog() const
{
    static std::vector<UIState::Entry> shown; // keeps its capacity from frame to frame
    shown.clear();
    UIState::collect(engine::Director::get().getRunningScene(), shown);
    bool above = false;
    for (const UIState::Entry& entry : shown)
    {
        if (entry.node == this)
            above = true;
        else if (above && (dynamic_cast<const ConfirmationLayer*>(entry.layer) ||
                           dynamic_cast<const PromptLayer*>(entry.layer)))
            return true;
    }
    return false;
}

void ShopLayer::update(float /*dt*/)
{
    if (mTableView && !isConfirming())
    {
        const int priority = isUnderDialog() ? kRowBehindDialogPriority : kRowPriority;
        if (mTableView->getTouchPriority() != priority) mTableView->setTouchPriority(priority);
    }
    const long long sweets = game()->GetProfile().GetSweets();
    const long long gems = game()->GetProfile().GetGems();
    if (sweets != mShownSweets && mSweetLabel) mSweetLabel->setString(std::to_string(sweets));
    if (gems != mShownGems && mGemLabel) mGemLabel->setString(std::to_string(gems));
    mShownSweets = sweets;
    mShownGems = gems;

    ShopManager* shop = game()->GetShopManager();
    if (!shop || !shop->getInited())
    {
        setLine("SHOP_NOT_AVAILABLE");
        return;
    }
    // A video that turns up (or goes) while the shop is open changes the row at once,
    // and so does the device language when its answer comes after the shop was made.
    AdManager* ads = game()->GetAdManager();
    const LocalisationManager* texts = game()->GetLocalisationManager();
    if ((ads && ads->hasRV() != mFilledWithVideo) ||
        (texts && texts->GetCurrentLanguageCode() != mFilledLanguage))
        fillList();
    updateAdsBox(mAdsBox);
}

void ShopLayer::describeState(engine::ValueMap& ui) const
{
    engine::ValueMap shop;
    shop["line"] = mShopkeeperLine ? mShopkeeperLine->getString() : std::string();
    shop["boxes"] = static_cast<int>(mItemBoxes.size());
    shop["video"] = mAdsBox != nullptr;
    const auto* countdown =
        mAdsBox ? dynamic_cast<const engine::Label*>(mAdsBox->getChildByTag(kCountdownTag)) : nullptr;
    shop["videoReady"] = mAdsBox && countdown && !countdown->isVisible();
    shop["countdown"] = countdown && countdown->isVisible() ? countdown->getString() : std::string();
    shop["confirming"] = isConfirming();
    shop["question"] = isConfirming() ? mQuestion : std::string();
    shop["sweets"] = static_cast<long long>(game()->GetProfile().GetSweets());
    shop["gems"] = game()->GetProfile().GetGems();
    ui["shop"] = shop;
}
