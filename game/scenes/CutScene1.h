#pragma once

#include "game/scenes/CutSceneLayer.h"

namespace engine
{
class Scene;
}

// The closing cut-scene once the last room of a level has been left; then the hub.
class CutScene1 : public CutSceneLayer
{
public:
    static engine::Scene* scene();
    static CutScene1* create();
    bool init() override;

protected:
    CutScene1() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
