#include "game/ui/CreditsLayer.h"

#include "game/core/TextBinding.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <vector>

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kRowGap = 0.05f; // of the visible height, between name rows

struct Section
{
    const char* heading; // localised text id; its rows are the ids heading_1 ... heading_<rows>
    float x, y;          // fractions of the visible size
    int rows;
};

// Who made what, and the fonts and libraries we ship under their licences. The
// columns are a quarter of the screen apart, so long rows are scaled to fit.
const std::vector<Section>& sections()
{
    static const std::vector<Section> list = {
        {"CREDITS_DEV", 0.5f, 0.8f, 1},    {"CREDITS_ART", 0.33f, 0.65f, 1},  {"CREDITS_PROG", 0.66f, 0.65f, 1},
        {"CREDITS_THANKS", 0.25f, 0.45f, 3}, {"CREDITS_MUSIC", 0.5f, 0.45f, 2}, {"CREDITS_SFX", 0.75f, 0.45f, 3},
        {"CREDITS_PUB", 0.5f, 0.2f, 1},
    };
    return list;
}

// A row wider than its column would run into the next one.
void fitWidth(engine::Label* label, float width)
{
    const float own = label->getContentSize().width;
    label->setScale(own > width ? width / own : 1.0f);
}
} // namespace

CreditsLayer* CreditsLayer::create()
{
    return engine::createAutoreleased<CreditsLayer>();
}

bool CreditsLayer::init()
{
    if (!Layer::init()) return false;
    const engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    mColumn = visible.width * 0.24f;
    // The hub's dim layer alone leaves the room too bright behind small white rows.
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 150}), -1);

    for (const Section& section : sections())
    {
        const engine::Vec2 at = origin + engine::Vec2(section.x * visible.width, section.y * visible.height);
        engine::Label* heading = CreateH1Label("");
        TextBinding::Bind(heading, section.heading);
        heading->setPosition(at);
        mLabels.push_back(heading);
        addChild(heading);
        float y = section.y;
        for (int row = 1; row <= section.rows; ++row)
        {
            y -= kRowGap;
            engine::Label* label = CreateLabel("");
            TextBinding::Bind(label, std::string(section.heading) + "_" + std::to_string(row));
            label->setPosition(origin + engine::Vec2(section.x * visible.width, y * visible.height));
            mLabels.push_back(label);
            addChild(label);
        }
    }
    fitAll();
    return true;
}

void CreditsLayer::setVisible(bool visible)
{
    if (visible && !isVisible()) fitAll();
    engine::Layer::setVisible(visible);
}

void CreditsLayer::fitAll()
{
    for (engine::Label* label : mLabels)
        fitWidth(label, mColumn);
}

engine::Label* CreditsLayer::CreateH1Label(const std::string& text)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 65);
    label->setColor(engine::Color3B{166, 166, 166});
    return label;
}

engine::Label* CreditsLayer::CreateLabel(const std::string& text)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 50);
    label->setColor(engine::Color3B{255, 255, 255});
    return label;
}
