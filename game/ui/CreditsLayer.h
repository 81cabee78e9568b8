#pragma once

#include "game/ui/OnScreenLayer.h"

#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine
{
class Label;
}

// The credits page of the home hub: localised headings over their rows, laid out to
// the window. The hub's interface shows it in place of the options screen.
class CreditsLayer : public engine::Layer, public OnScreenLayer
{
public:
    static CreditsLayer* create();
    bool init() override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    static engine::Label* CreateH1Label(const std::string& text);
    static engine::Label* CreateLabel(const std::string& text);

    // Shown again: the words may be of another language since, so they are laid out again.
    void setVisible(bool visible) override;

protected:
    CreditsLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    struct Line
    {
        engine::Label* label; // a child
        bool heading;
    };
    void layOut();
    void layOutIfChanged();
    // Every line placed at `scale` of its size from `top` down; the height used.
    float placeBands(float scale, float top, const engine::Size& visible, const engine::Vec2& origin);

    std::vector<Line> mLabels;
    std::vector<std::string> mLaidOut; // the texts the layout was made for
};
