#include "game/ui/CreditsLayer.h"

#include "game/core/TextBinding.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kHeadingSize = 65;
constexpr float kRowSize = 50;
constexpr float kMargin = 40;       // from the top and the sides
constexpr float kBottomClear = 210; // the back button's corner, and a little air
constexpr float kSmallest = 0.4f;   // of the full size, on the flattest windows

struct Section
{
    const char* heading; // localised text id; its rows are heading_1, heading_2, ...
    int rows;
};

// Who made what, and the fonts and libraries we ship under their licences, in bands
// from the top; a band's sections stand side by side.
const std::vector<std::vector<Section>>& bands()
{
    static const std::vector<std::vector<Section>> list = {
        {{"CREDITS_DEV", 1}},
        {{"CREDITS_ART", 1}, {"CREDITS_PROG", 1}},
        {{"CREDITS_THANKS", 3}, {"CREDITS_MUSIC", 2}, {"CREDITS_SFX", 3}},
        {{"CREDITS_PUB", 1}},
    };
    return list;
}
} // namespace

CreditsLayer* CreditsLayer::create()
{
    return engine::createAutoreleased<CreditsLayer>();
}

bool CreditsLayer::init()
{
    if (!Layer::init()) return false;
    // The hub's dim layer alone leaves the room too bright behind small white rows.
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 150}), -1);
    for (const auto& band : bands())
        for (const Section& section : band)
        {
            engine::Label* heading = CreateH1Label("");
            TextBinding::Bind(heading, section.heading);
            addChild(heading);
            mLabels.push_back({heading, true});
            for (int row = 1; row <= section.rows; ++row)
            {
                engine::Label* label = CreateLabel("");
                TextBinding::Bind(label, std::string(section.heading) + "_" + std::to_string(row));
                addChild(label);
                mLabels.push_back({label, false});
            }
        }
    layOut();
    return true;
}

// The texts may arrive or change (the language answer, the player's choice) after
// the page is made.
void CreditsLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform)
{
    if (isVisible()) layOutIfChanged();
    Layer::visit(renderer, parentTransform);
}

void CreditsLayer::layOutIfChanged()
{
    bool changed = mLaidOut.size() != mLabels.size();
    for (size_t i = 0; !changed && i < mLabels.size(); ++i)
        changed = mLabels[i].label->getString() != mLaidOut[i];
    if (changed) layOut();
}

// Headings over their rows, wrapped to the column; the whole page as large as the
// window lets it be between the top and the back button's corner.
void CreditsLayer::layOut()
{
    const engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const float top = origin.y + visible.height - kMargin;
    const float bottom = origin.y + kBottomClear;
    const float room = top - bottom;

    float scale = 1;
    float height = 0;
    for (; scale >= kSmallest; scale *= 0.9f)
    {
        height = placeBands(scale, top, visible, origin);
        if (height <= room) break;
    }
    if (scale < kSmallest) height = placeBands(scale = kSmallest, top, visible, origin);
    // Centred in the room left when the page is shorter.
    const float drop = std::max(0.0f, (room - height) * 0.5f);
    for (const Line& line : mLabels)
        line.label->setPositionY(line.label->getPositionY() - drop);
    mLaidOut.clear();
    for (const Line& line : mLabels)
        mLaidOut.push_back(line.label->getString());
}

float CreditsLayer::placeBands(float scale, float top, const engine::Size& visible,
                               const engine::Vec2& origin)
{
    const float bandGap = 45 * scale;
    float y = top;
    size_t next = 0;
    for (const auto& band : bands())
    {
        const float columns = static_cast<float>(band.size());
        const float column =
            std::min(visible.width * 0.3f, (visible.width - 2 * kMargin) / columns - kMargin);
        float deepest = 0;
        for (size_t i = 0; i < band.size(); ++i)
        {
            const float x = origin.x + visible.width * (static_cast<float>(i) + 0.5f) / columns;
            float at = y;
            for (int k = 0; k <= band[i].rows && next < mLabels.size(); ++k, ++next)
            {
                engine::Label* label = mLabels[next].label;
                label->setFontSize((mLabels[next].heading ? kHeadingSize : kRowSize) * scale);
                label->setDimensions(column, 0);
                const float h = label->getContentSize().height;
                label->setPosition(x, at - h * 0.5f);
                at -= h + (mLabels[next].heading ? 8 * scale : 0);
            }
            deepest = std::max(deepest, y - at);
        }
        y -= deepest + bandGap;
    }
    return top - y - bandGap;
}

void CreditsLayer::setVisible(bool visible)
{
    if (visible && !isVisible()) layOutIfChanged();
    engine::Layer::setVisible(visible);
}

engine::Label* CreditsLayer::CreateH1Label(const std::string& text)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, kHeadingSize, engine::Size::ZERO,
                                                        engine::TextHAlignment::CENTER);
    label->setColor(engine::Color3B{166, 166, 166});
    return label;
}

engine::Label* CreditsLayer::CreateLabel(const std::string& text)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, kRowSize, engine::Size::ZERO,
                                                        engine::TextHAlignment::CENTER);
    label->setColor(engine::Color3B{255, 255, 255});
    return label;
}
