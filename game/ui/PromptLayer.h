/*
 * Joins FadeLayer with OnScreenLayer, so that a prompt on show is listed in the state dump and can
 * describe itself there.
 */
#pragma once

#include "game/ui/FadeLayer.h"
#include "game/ui/OnScreenLayer.h"

// The one-button dialog GBUIHelper::createPromptLayer builds.
class PromptLayer : public FadeLayer, public OnScreenLayer
{
public:
    static PromptLayer* create();
    void describeState(engine::ValueMap& ui) const override;

protected:
    PromptLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
