#pragma once

#include "engine/base/Types.h"

// The screen class of the interface, read off the window: a window exactly 1024 pixels
// wide or high is a tablet, whose buttons are smaller and margins narrower. The floor's
// own overlays and the interface helpers both size themselves by it.
class ScreenClass
{
public:
    ScreenClass() = delete;

    static bool isTablet();
    // Buttons and dialog buttons: 0.75 on a tablet, else 1.1.
    static float buttonScale();
    // Margins from the bottom screen corners.
    static engine::Vec2 bottomRightMargin();
    static engine::Vec2 bottomLeftMargin();
};
