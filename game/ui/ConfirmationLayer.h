#pragma once

#include "game/ui/FadeLayer.h"
#include "game/ui/OnScreenLayer.h"

// The yes/no dialog GBUIHelper::createConfirmationLayer builds: a dimming backdrop
// with a box, a message and two buttons, found again by their tags.
class ConfirmationLayer : public FadeLayer, public OnScreenLayer
{
public:
    static ConfirmationLayer* create();
    void describeState(engine::ValueMap& ui) const override;

protected:
    ConfirmationLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
