/*
 * Lays the supported languages out as a row of tappable names and colours the one in use. A tap
 * goes through choose to the text service, which holds the current language; this node keeps only
 * the code it last marked. update compares the two each frame, so a change made elsewhere
 * recolours the row too.
 */
#include "game/ui/LanguageSwitch.h"

#include "game/services/LocalisationManager.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"

#include <algorithm>

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kFontSize = 52;
constexpr float kGap = 44; // between two names
const engine::Color3B kShown{255, 140, 26};
const engine::Color3B kOther{255, 255, 255};
} // namespace

LanguageSwitch* LanguageSwitch::create(LocalisationManager* texts)
{
    return engine::createAutoreleased<LanguageSwitch>(texts);
}

bool LanguageSwitch::init(LocalisationManager* texts)
{
    // Refusing null here lets the other methods use mTexts without a test.
    if (!engine::Node::init() || !texts) return false;
    mTexts = texts;
    std::vector<engine::MenuItem*> items;
    float x = 0, height = 0;
    for (const auto& [code, name] : LocalisationManager::supportedLanguages())
    {
        // A name, not a text id: every player must find their own language whatever is shown.
        engine::Label* label = engine::Label::createWithTTF(name, kFont, kFontSize);
        const std::string chosen = code;
        engine::MenuItemLabel* item =
            engine::MenuItemLabel::create(label, [this, chosen](engine::Ref*) { choose(chosen); });
        item->setAnchorPoint(engine::Vec2(0, 0.5f));
        item->setPosition(engine::Vec2(x, 0));
        x += item->getContentSize().width + kGap;
        height = std::max(height, item->getContentSize().height);
        mItems.emplace_back(code, item);
        items.push_back(item);
    }
    mMenu = engine::Menu::createWithArray(items);
    mMenu->setPosition(engine::Vec2(0, height / 2));
    // Each name added a gap after it, so the last one is taken off: widths of 100 and 150 give x =
    // 338 and a row of 294.
    const engine::Size size(x - kGap, height);
    // A dim band, so the names read over the busy hub behind them.
    engine::LayerColor* band = engine::LayerColor::create(engine::Color4B{10, 6, 24, 170},
                                                          size.width + 2 * kGap, size.height + kGap / 2);
    // The band is 88 wider and 22 taller than the row; moving it by half of each leaves the same
    // margin on opposite sides.
    band->setPosition(engine::Vec2(-kGap, -kGap / 4));
    addChild(band);
    addChild(mMenu);
    setContentSize(size);
    markShown();
    // The platform's answer may come after the hub is built.
    scheduleUpdate();
    return true;
}

void LanguageSwitch::update(float /*dt*/)
{
    if (shownLanguage() != mMarked) markShown();
}

bool LanguageSwitch::choose(const std::string& code)
{
    // A refused code leaves the colours as they were.
    if (!mTexts->setLanguage(code)) return false;
    markShown();
    return true;
}

std::string LanguageSwitch::shownLanguage() const
{
    return mTexts->GetCurrentLanguageCode();
}

// Null when the code is not among the supported languages.
engine::MenuItemLabel* LanguageSwitch::getItem(const std::string& code) const
{
    for (const auto& [itemCode, item] : mItems)
        if (itemCode == code) return item;
    return nullptr;
}

void LanguageSwitch::markShown()
{
    const std::string shown = shownLanguage();
    // Noted even if no name matches, so update does not recolour every frame; all names are then
    // white.
    mMarked = shown;
    for (const auto& [code, item] : mItems)
        if (auto* label = dynamic_cast<engine::Label*>(item->getLabel()))
            label->setColor(code == shown ? kShown : kOther);
}
