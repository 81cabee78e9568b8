/*
 * Draws the owned costume pieces as pages of touchable icons and lets a tap put a piece on or take
 * it off. init takes the list of pieces once, then builds the panel and what stands on it in an
 * order where later parts read what earlier ones set. A finished tap changes the equipment and the
 * hero and raises needsRefresh; the next update then reads the worn marks and the details from the
 * items again. Two flags describe the slide: showing, whether the bag counts as open, and sliding,
 * whether the panel is moving. Neither slide method starts while sliding is set.
 */
#include "game/ui/InventoryLayer.h"

#include "game/core/TextBinding.h"
#include "game/core/TextFormat.h"
#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/GameManager.h"
#include "game/ui/UIState.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/PageView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/WidgetGroup.h"

#include <algorithm>
#include <cstdio>

using engine::Vec2;

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
const engine::Color4B kBlack{0, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};
constexpr int kIconZ = 4;
constexpr float kCostumeRoom = 172; // of a 192-point cell
constexpr float kDescriptionWidth = 740;
constexpr float kStatLineY = 62; // under a description of two lines

struct StatLine
{
    const char* icon;
    const char* label;
};
// In the order of the pictures in buildDetails and of the values in refresh; all three are read
// with the same index. The entry named Stamina carries the attack value.
constexpr StatLine kStatLines[] = {
    {"HPIcon", "HPLabel"}, {"StaminaIcon", "StaminaLabel"}, {"SpeedIcon", "SpeedLabel"}};

engine::Text* makeText(const char* name, float size, const Vec2& at)
{
    engine::Text* text = engine::Text::create("", kFont, size);
    text->setName(name);
    text->setTextColor(kBlack);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(at);
    return text;
}

// Gives the part of a picture's file name that follows the costume set; an unknown part gives an
// empty text, not null, so it can still be joined to the set's name.
const char* pieceName(int part)
{
    switch (part)
    {
    case Player::HEAD:
        return "head";
    case Player::CLOTHES:
        return "clothes";
    case Player::WEAPON:
        return "weapon";
    case Player::BODY:
        return "body";
    default:
        return "";
    }
}

const char* wornMark(int part)
{
    switch (part)
    {
    case Player::HEAD:
        return "UI_equipped_head.png";
    case Player::WEAPON:
        return "UI_equipped_weapon.png";
    default:
        return "UI_equipped.png";
    }
}

// Finds the piece that createItemIcon attached to an icon. Null for a null widget, for an object
// that is no node and for a node that carries no piece, so callers test the result.
Equipment* itemOf(engine::Ref* widget)
{
    auto* node = dynamic_cast<engine::Node*>(widget);
    return node ? dynamic_cast<Equipment*>(node->getUserObject()) : nullptr;
}
} // namespace

InventoryLayer* InventoryLayer::create(GameManager& game)
{
    return engine::createAutoreleased<InventoryLayer>(game);
}

InventoryLayer::~InventoryLayer() = default;

std::string InventoryLayer::formatItemStatString(int value)
{
    char text[24];
    // Widened before the sign is turned, because the lowest int has no positive counterpart in an
    // int. Zero takes the other branch and reads "+0".
    if (value < 0)
        std::snprintf(text, sizeof text, "-%lld", -static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "+%d", value);
    return text;
}

std::string InventoryLayer::costumeFrameName(const Equipment* item)
{
    return item ? item->getCostumeSet() + pieceName(item->getCostumePart()) + ".png" : std::string();
}

// The order of the build calls matters: the panel comes first because the dots and the counter are
// placed by its size, buildPages sets the pageCount that buildPageDots reads, and the slide
// distance needs the finished counter.
bool InventoryLayer::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    mGame = &gameManager;
    GameManager* game = mGame;
    // Without an equipment manager the store stays empty and the bag shows one page of bare cells.
    if (const EquipmentManager* equipment = game->GetEquipmentManager()) store = equipment->GetStore();
    mGroup = engine::WidgetGroup::create();
    addChild(mGroup.get());
    mPanel = engine::ImageView::create("UI_inventory.png");
    mPanel->setAnchorPoint(Vec2::ZERO);
    mPanel->setPosition(Vec2::ZERO);
    mGroup->addChild(mPanel.get(), 2);
    buildDetails();
    buildPages();
    buildPageDots();
    buildCounter();
    // Out of sight beyond the left edge, vertically centred.
    const engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    //    A panel taller than the screen is shrunk to fit it, so nothing of it is cut off.
    const engine::Size panel = mPanel->getContentSize();
    // A panel 1200 tall on a screen of 1080 gets 0.9; one that fits keeps its size.
    const float fit = panel.height > visible.height ? visible.height / panel.height : 1.0f;
    mGroup->setScale(fit);
    // The badge hangs over the panel's right edge, so its scaled width is added or it would peek
    // out while the bag is closed. A panel 1000 wide with a badge of 200 at a fit of 0.9 moves
    // 1080.
    mSlideDistance = (panel.width + mCounter->getBoundingBox().size.width) * fit;
    mGroup->setPosition(director.getVisibleOrigin() +
                        Vec2(-mSlideDistance, visible.height * 0.5f - panel.height * 0.5f * fit));
    mGroup->setTouchPriority(kTouchPriority);
    needsRefresh = true;
    scheduleUpdate();
    // Runs the first refresh now, so the worn marks and the page dot are right before the first
    // frame.
    update(0);
    return true;
}

void InventoryLayer::buildDetails()
{
    mDetails = engine::Layout::create();
    mDetails->addChild(makeText("ItemNameLabel", 48, Vec2(130, 175)));
    // A long description wraps inside the details box instead of running off the panel.
    // Hung from its top line so a second line grows down, not into the name.
    engine::Text* description = makeText("ItemDescriptionLabel", 32, Vec2(130, 152));
    description->setTextAreaSize(engine::Size(kDescriptionWidth, 0));
    description->setAnchorPoint(Vec2(0, 1));
    mDetails->addChild(description);
    const char* icons[] = {"UI_iconHealth.png", "UI_iconAttack.png", "UI_iconSpeed.png"};
    for (size_t i = 0; i < 3; ++i)
    {
        engine::ImageView* icon = engine::ImageView::create(icons[i]);
        icon->setName(kStatLines[i].icon);
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setScale(0.7f);
        // Icon and label stay hidden and unplaced until refresh finds a bonus above zero for them.
        icon->setVisible(false);
        mDetails->addChild(icon);
        engine::Text* label = makeText(kStatLines[i].label, 48, Vec2::ZERO);
        label->setVisible(false);
        mDetails->addChild(label);
    }
    mDetails->setVisible(false);
    mGroup->addChild(mDetails.get(), 3);
}

void InventoryLayer::buildPages()
{
    const float side = columns * kCellSize;
    mPageView = engine::PageView::create();
    mPageView->setClippingEnabled(true);
    mPageView->setTouchEnabled(true);
    mPageView->setContentSize(engine::Size(side, side));
    mPageView->setAnchorPoint(Vec2::ZERO);
    mPageView->setPosition(Vec2(94, 355));
    mGroup->addChild(mPageView.get(), 3);

    const int perPage = rows * columns;
    const int owned = static_cast<int>(store.size());
    // Rounds up: 24 pieces fill 2 pages of 12, 25 need a third. An empty store would give 0, so at
    // least one page is kept.
    pageCount = std::max(1, (owned + perPage - 1) / perPage);
    icons.reserve(store.size());
    for (int page = 0; page < pageCount; ++page)
    {
        engine::Layout* layout = engine::Layout::create(engine::Size(side, side));
        layout->setPosition(Vec2::ZERO);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                // Rows count from the top while y grows upwards: row 0 stands at 384, row 2 at 0.
                const Vec2 corner(kCellSize * c, kCellSize * (rows - 1 - r));
                engine::ImageView* cell =
                    engine::ImageView::create((r + c) % 2 == 0 ? "UI_block2.png" : "UI_block1.png");
                cell->setAnchorPoint(Vec2::ZERO);
                cell->setPosition(corner);
                layout->addChild(cell);
                // Runs along a row, then down, then to the next page: column 2 of row 1 on page 1
                // is 2 + 4 * (1 + 3) = 18.
                const int index = c + columns * (r + rows * page);
                // Cells past the last piece keep their background and get no icon. Since icons are
                // added in store order, icons[i] belongs to store[i], and describeState picks out
                // a page by that index.
                if (index >= owned) continue;
                engine::ImageView* icon = createItemIcon(store[static_cast<size_t>(index)].get());
                icon->setPosition(corner);
                layout->addChild(icon, kIconZ);
                icons.emplace_back(icon);
            }
        mPageView->addPage(layout);
    }
}

// Lays one unlit dot per page in a row and puts a single lit dot over them. update moves the lit
// one by its own width plus dotSpacing, so it meets the unlit dots only while both pictures are
// equally wide.
void InventoryLayer::buildPageDots()
{
    mDots = engine::Layout::create();
    float dotWidth = 0, dotHeight = 0;
    for (int i = 0; i < pageCount; ++i)
    {
        engine::ImageView* dot = engine::ImageView::create("UI_pageoff.png");
        dot->setAnchorPoint(Vec2(0, 0.5f));
        dotWidth = dot->getContentSize().width;
        dotHeight = dot->getContentSize().height;
        dot->setPosition(Vec2(i * (dotWidth + dotSpacing), 0));
        mDots->addChild(dot);
    }
    mPageOn = engine::ImageView::create("UI_pageon.png");
    mPageOn->setName("PageIndicator");
    mPageOn->setAnchorPoint(Vec2(0, 0.5f));
    mDots->addChild(mPageOn.get(), 1);
    // There is one gap fewer than there are dots: three dots of 20 with gaps of 10 take 80. Half
    // of this is taken off below to centre the row.
    const float rowWidth = pageCount * dotWidth + (pageCount - 1) * dotSpacing;
    mDots->setContentSize(engine::Size(rowWidth, dotHeight));
    mDots->setAnchorPoint(Vec2(0, 0.5f));
    mDots->setPosition(Vec2(0.5f * mPanel->getContentSize().width + 5 - 0.5f * rowWidth, 310));
    mGroup->addChild(mDots.get(), 2);
}

void InventoryLayer::buildCounter()
{
    const engine::Size panel = mPanel->getContentSize();
    mCounter = engine::ImageView::create("UI_costumecounter.png");
    mCounter->setScale(1.25f);
    mCounter->setAnchorPoint(Vec2(0, 0.5f));
    mCounter->setPosition(Vec2(0.94f * panel.width, 0.75f * panel.height));
    mPanel->addChild(mCounter.get(), 2);
    // The two lines stand under the badge, beside the panel over the floor: white, so
    // they can be read there.
    const engine::Size counter = mCounter->getContentSize();
    char line[32];
    std::snprintf(line, sizeof line, "%d/%d", static_cast<int>(store.size()), kCollectionTotal);
    mCounterLabel = engine::Text::create(line, kFont, 50);
    mCounterLabel->setName("CostumeCounterLabel");
    mCounterLabel->setTextColor(kWhite);
    mCounterLabel->setAnchorPoint(Vec2(0.5f, 1));
    mCounterLabel->setPosition(Vec2(0.525f * counter.width, -0.05f * counter.height));
    mCounter->addChild(mCounterLabel.get());
    engine::Text* collected = engine::Text::create("", kFont, 45);
    collected->setScale(0.8f);
    collected->setTextColor(kWhite);
    TextBinding::Bind(collected->getLabel(), "EQUIPMENT_COUNTER_COLLECTED");
    // Its own line under the count, however tall the font draws it.
    collected->setAnchorPoint(Vec2(0.5f, 1));
    // Takes the lower of the two places. Under a badge 200 tall, a count 60 tall ends at -70, so
    // the words start there; one 30 tall ends at -40 and they start at -50.
    collected->setPosition(Vec2(
        0.535f * counter.width,
        std::min(-0.25f * counter.height, -0.05f * counter.height - mCounterLabel->getContentSize().height)));
    mCounter->addChild(collected);
}

// Builds a bare touch target that carries the piece as its user object, with the highlight, the
// costume picture and the worn mark as children. The names "highlight" and "equipped" are how
// onItemIconTouched and refresh find those children again, so a new name must change there too.
engine::ImageView* InventoryLayer::createItemIcon(Equipment* item)
{
    engine::ImageView* icon = engine::ImageView::create();
    engine::ImageView* highlight = engine::ImageView::create("UI_block3.png");
    icon->setAnchorPoint(Vec2::ZERO);
    // The icon has no picture of its own; the highlight's size gives it the area that takes
    // touches.
    icon->setContentSize(highlight->getContentSize());
    icon->setLocalZOrder(kIconZ);
    icon->setTouchEnabled(true);
    icon->setUserObject(item);
    icon->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType event)
                                { onItemIconTouched(sender, event); });

    highlight->setName("highlight");
    highlight->setAnchorPoint(Vec2::ZERO);
    highlight->setVisible(false);
    icon->addChild(highlight);

    engine::ImageView* costume = engine::ImageView::create(costumeFrameName(item));
    costume->setPosition(Vec2(91, 91));
    // A tall piece (a wizard's hat) stays inside its cell.
    const engine::Size picture = costume->getContentSize();
    const float longest = std::max(picture.width, picture.height);
    // Pictures are only made smaller, and by their longer side: one of 100 x 215 is drawn at 0.8
    // and becomes 172 tall.
    if (longest > kCostumeRoom) costume->setScale(kCostumeRoom / longest);
    icon->addChild(costume);

    engine::ImageView* worn = engine::ImageView::create(wornMark(item ? item->getCostumePart() : 0));
    worn->setName("equipped");
    worn->setAnchorPoint(Vec2::ZERO);
    // For a null item the mark above is chosen with part 0 merely to have a picture; it is never
    // shown.
    worn->setVisible(item && item->getIsEquipped());
    icon->addChild(worn, 1);
    return icon;
}

// ---------------------------------------------------------------- touches

void InventoryLayer::onItemIconTouched(engine::Ref* widget, engine::Widget::TouchEventType event)
{
    // The highlight follows the finger: on at the start, off at the end or when the touch is
    // cancelled. Only a touch that ends on the icon selects the piece and changes it.
    auto* icon = dynamic_cast<engine::Widget*>(widget);
    engine::Node* highlight = icon ? icon->getChildByName("highlight") : nullptr;
    switch (event)
    {
    case engine::Widget::TouchEventType::BEGAN:
        if (highlight) highlight->setVisible(true);
        break;
    case engine::Widget::TouchEventType::CANCELED:
        if (highlight) highlight->setVisible(false);
        break;
    case engine::Widget::TouchEventType::ENDED:
        if (highlight) highlight->setVisible(false);
        // Must come before the call below, which ignores the widget it is given and works on
        // selectedItem.
        selectedItem = itemOf(widget);
        onEquipButtonTouched(widget, engine::Widget::TouchEventType::ENDED);
        needsRefresh = true;
        break;
    default:
        break;
    }
}

// Toggles the selected piece: a worn one comes off, another goes on. Does nothing without a
// selection or an equipment manager. The hero may be absent; the equipment is changed and the game
// saved all the same.
void InventoryLayer::onEquipButtonTouched(engine::Ref*, engine::Widget::TouchEventType event)
{
    if (event != engine::Widget::TouchEventType::ENDED || !selectedItem) return;
    GameManager* game = mGame;
    EquipmentManager* equipment = game->GetEquipmentManager();
    if (!equipment) return;
    Player* hero = game->GetPlayer();
    if (selectedItem->getIsEquipped())
    {
        equipment->UnequipEquipment(selectedItem.get());
        // The part is passed along with the empty set name, so the call concerns that one part of
        // the hero.
        if (hero) hero->SetCostume("", selectedItem->getCostumePart());
    }
    else
    {
        equipment->ChangeEquipment(selectedItem.get());
        if (hero) hero->SetCostume(selectedItem->getCostumeSet(), selectedItem->getCostumePart());
    }
    needsRefresh = true;
    game->Save();
}

// ---------------------------------------------------------------- the frame

void InventoryLayer::update(float)
{
    // The details box shows only once a piece has been tapped. The texts are redone just when
    // needsRefresh is set, while the lit dot follows the page view every frame, as a swipe raises
    // no flag.
    mDetails->setVisible(selectedItem != nullptr);
    if (needsRefresh) refresh();
    mPageOn->setPosition(
        Vec2(mPageView->getCurrentPageIndex() * (mPageOn->getContentSize().width + dotSpacing), 0));
}

void InventoryLayer::refresh()
{
    // Every icon is read again, not just the tapped one, so a change to another piece shows as
    // well.
    for (const auto& icon : icons)
        if (engine::Node* worn = icon->getChildByName("equipped"))
            if (const Equipment* item = itemOf(icon.get())) worn->setVisible(item->getIsEquipped());
    if (selectedItem)
    {
        // Comes before the name and description are read further down.
        if (const EquipmentManager* equipment = mGame->GetEquipmentManager())
            equipment->RefreshItemTexts(selectedItem.get());
        const int values[] = {selectedItem->getComputedHP(), selectedItem->getComputedAttack(),
                              selectedItem->getComputedSpeed()};
        int shown = 0;
        for (size_t i = 0; i < 3; ++i)
        {
            engine::Node* icon = engine::Widget::seekByName(mDetails.get(), kStatLines[i].icon);
            auto* label =
                dynamic_cast<engine::Text*>(engine::Widget::seekByName(mDetails.get(), kStatLines[i].label));
            // Both are hidden first, or a bonus of the piece selected before would stay on view
            // when this one lacks it.
            if (icon) icon->setVisible(false);
            if (label) label->setVisible(false);
            // Skipped bonuses leave no hole, because shown counts only the lines in use. With 5, 0
            // and 3 the health line stands at 590 and the speed line at 720, the second place.
            if (values[i] <= 0 || !icon || !label) continue;
            icon->setPosition(Vec2(590.0f + 130 * shown, kStatLineY));
            label->setPosition(Vec2(655.0f + 130 * shown, kStatLineY));
            label->setString(formatItemStatString(values[i]));
            icon->setVisible(true);
            label->setVisible(true);
            ++shown;
        }
        if (auto* name =
                dynamic_cast<engine::Text*>(engine::Widget::seekByName(mDetails.get(), "ItemNameLabel")))
            name->setString(TextFormat::format("%s (+%d)",
                                               {selectedItem->getPartName(), selectedItem->getItemLevel()},
                                               "%s (+%d)", "item name"));
        if (auto* text = dynamic_cast<engine::Text*>(
                engine::Widget::seekByName(mDetails.get(), "ItemDescriptionLabel")))
            text->setString(selectedItem->getDescription());
    }
    needsRefresh = false;
}

void InventoryLayer::onExit()
{
    unscheduleUpdate();
    Layer::onExit();
}

void InventoryLayer::describeState(engine::ValueMap& ui) const
{
    // Reports counts and states as plain values; with nothing selected the id is -1.
    int worn = 0;
    for (const auto& item : store)
        worn += item->getIsEquipped();
    ui["inventory"] = engine::ValueMap{
        {"items", static_cast<int>(store.size())},
        {"pages", pageCount},
        {"page", mPageView ? mPageView->getCurrentPageIndex() : 0},
        {"worn", worn},
        {"selected", selectedItem ? selectedItem->getEqID() : -1},
        {"showing", showing},
    };
    // Where each piece of the page in view is, for tools that tap it.
    engine::ValueVector pieces;
    const int page = mPageView ? mPageView->getCurrentPageIndex() : 0;
    const size_t perPage = static_cast<size_t>(rows * columns);
    // Stops at the end of the page or of the icons, whichever is first: with 15 icons, page 1
    // gives 12 to 14.
    for (size_t i = static_cast<size_t>(page) * perPage; i < icons.size() && i < (page + 1) * perPage; ++i)
        if (const Equipment* item = itemOf(icons[i].get()))
            pieces.emplace_back(engine::ValueMap{{"id", item->getEqID()},
                                                 {"worn", item->getIsEquipped()},
                                                 {"at", UIState::screenCentre(icons[i].get())}});
    ui["inventory"].asValueMap()["pieces"] = std::move(pieces);
}

// ---------------------------------------------------------------- sliding

void InventoryLayer::slideIn()
{
    // Call it only while the panel is out of sight: the move is relative, and this test stops just
    // a second call during a slide. showing turns true when the move ends, through
    // toggleSlideState.
    if (sliding) return;
    sliding = true;
    mGroup->runAction(engine::Sequence::create({engine::MoveBy::create(kSlideTime, Vec2(mSlideDistance, 0)),
                                                engine::CallFunc::create([this] { toggleSlideState(); })}));
    UIEvent::Publish(mGame->getUIEventStream(), "onInventoryOpen");
}

// The reverse of slideIn in its timing: showing turns false at the start, so the bag counts as
// closed while it is still moving. isOnScreen stays true until the move ends, because it also
// looks at sliding.
void InventoryLayer::slideOut()
{
    if (sliding) return;
    toggleSlideState();
    // Still sliding until the panel is out of sight, so nothing can open it halfway.
    sliding = true;
    // toggleSlideState clears sliding, which is why the flag is set after that call and cleared
    // again only by endSlide.
    mGroup->runAction(engine::Sequence::create({engine::MoveBy::create(kSlideTime, Vec2(-mSlideDistance, 0)),
                                                engine::CallFunc::create([this] { endSlide(); })}));
    UIEvent::Publish(mGame->getUIEventStream(), "onInventoryClose");
}

// Ends the slide out without touching showing, which slideOut has already turned; toggling here
// would mark the bag as open again.
void InventoryLayer::endSlide()
{
    sliding = false;
}

// Flips showing and tells the HUD through an event. Opening also pauses the game; closing sends
// its event and leaves the pause as it is.
void InventoryLayer::toggleSlideState()
{
    sliding = false;
    if (!showing)
    {
        mGame->setPause(true);
        UIEvent::Publish(mGame->getUIEventStream(), "showExitButton");
    }
    else
    {
        UIEvent::Publish(mGame->getUIEventStream(), "hideExitButton");
    }
    showing = !showing;
}
