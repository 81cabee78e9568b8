#pragma once

#include "game/ui/OnScreenLayer.h"

#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine
{
class Label;
}

// The credits page of the home hub: localised headings over fixed name rows. The
// hub's interface shows it in place of the options screen.
class CreditsLayer : public engine::Layer, public OnScreenLayer
{
public:
    static CreditsLayer* create();
    bool init() override;

    static engine::Label* CreateH1Label(const std::string& text);
    static engine::Label* CreateLabel(const std::string& text);

    // Shown again: the words may be of another language since, so they are fitted again.
    void setVisible(bool visible) override;

protected:
    CreditsLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void fitAll();

    std::vector<engine::Label*> mLabels; // children: every heading and row
    float mColumn = 0;
};
