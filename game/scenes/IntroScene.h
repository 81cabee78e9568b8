#pragma once

#include "game/scenes/CutSceneLayer.h"

namespace engine
{
class Scene;
}

// The intro cut-scene between the splash and the home hub; a tap skips it.
class IntroScene : public CutSceneLayer
{
public:
    static engine::Scene* scene();
    static IntroScene* create();
    bool init() override;

protected:
    IntroScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
