#pragma once

#include "game/ui/OnScreenLayer.h"

#include "engine/scene/Layer.h"

#include <string>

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

protected:
    CreditsLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
