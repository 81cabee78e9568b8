#pragma once

#include "game/scenes/CutSceneLayer.h"

namespace engine
{
class Scene;
}

class GameManager;

// The closing cut-scene once the last room of a level has been left; then the hub.
class CutScene1 : public CutSceneLayer
{
public:
    static engine::Scene* scene(GameManager& game);
    static CutScene1* create(GameManager& game);
    bool init(GameManager& game);

protected:
    CutScene1() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
