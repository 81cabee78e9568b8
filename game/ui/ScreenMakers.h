#pragma once

#include <functional>

namespace engine
{
class Layer;
}

class GameManager;

// Screens the in-game interface holds whose code lives in another screen module.
// The module fills its slot once at start-up (registerGameScenes in app/GameScenes.cpp is
// the place: self-registering statics are dropped by the linker); until then the
// holder simply goes without that screen.
class ScreenMakers
{
public:
    // Handed the game manager of the screen that holds the new one.
    using Maker = std::function<engine::Layer*(GameManager& game)>;

    ScreenMakers() = delete;

    // The shop inside the HUD's overlay (HUDLayer::showShopLayer).
    static Maker& Shop();
    // The options screen the home hub's mechanic opens (hidden until then).
    static Maker& Options();
    // The score screen GameUILayer keeps hidden and shows on "onShowScore"; when the
    // layer is a ScoreScreen its FadeIn() runs then.
    static Maker& Score();
};
