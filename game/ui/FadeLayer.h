#pragma once

#include "engine/scene/LayerColor.h"

// The dimming backdrop that modal dialogs put behind themselves: black at alpha 200,
// taking every touch ahead of the ordinary menus so nothing below it reacts while the
// dialog is open. The dialog's own menu sits above it at a lower priority still.
class FadeLayer : public engine::LayerColor
{
public:
    static constexpr int kTouchPriority = -128;
    static constexpr uint8_t kAlpha = 200;

    static FadeLayer* create();
    bool init() override;

    // Claims and swallows every touch.
    bool onTouchBegan(engine::Touch* touch) override;

protected:
    FadeLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
