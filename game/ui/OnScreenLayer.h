#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine
{
class Node;
}

// What makes an interface layer visible to tools, tests and the built-in player.
//
// A screen opts in by deriving from this beside its engine class, e.g.
//     class ShopLayer : public engine::Layer, public OnScreenLayer
// Nothing else is needed: while the layer is in the running scene, visible (with all
// its parents) and isOnScreen(), the state dump's "ui" "layers" lists its class name,
// in drawing order (bottom first), and the built-in player's screen hook
// (hosts/common/AutoPlayerScreens) can answer it by that name.
class OnScreenLayer
{
public:
    // Every layer alive is known, so reading the screen never walks the whole tree.
    OnScreenLayer();
    OnScreenLayer(const OnScreenLayer&);
    OnScreenLayer& operator=(const OnScreenLayer&) { return *this; }
    virtual ~OnScreenLayer();

    // A layer that stays in the tree while out of sight (a panel slid off screen)
    // says so here.
    virtual bool isOnScreen() const { return true; }
    // Adds what the layer shows to the dump's "ui" object (the HUD writes "hud").
    virtual void describeState(engine::ValueMap& ui) const { (void)ui; }

private:
    friend class UIState;
    // Found on the first read (the object is whole by then), kept: reads come every frame.
    mutable engine::Node* mNode = nullptr;
    mutable bool mNodeLooked = false;
    mutable const std::string* mClassName = nullptr;
};
