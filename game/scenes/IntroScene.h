#pragma once

#include "game/scenes/CutSceneLayer.h"

namespace engine
{
class Scene;
}

class GameManager;

// The intro cut-scene between the splash and the home hub; a tap skips it.
class IntroScene : public CutSceneLayer
{
public:
    static engine::Scene* scene(GameManager& game);
    static IntroScene* create(GameManager& game);
    bool init(GameManager& game);

protected:
    IntroScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
