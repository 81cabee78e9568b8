#pragma once

#include "engine/scene/Sprite.h"

// The home hub's camp fire: four frames looping at 0.1 s each.
class CampFire : public engine::Sprite
{
public:
    static CampFire* create();
    bool init() override;
    // Stands the fire so its base centre is at `point`.
    void PlaceCampFire(const engine::Vec2& point);

protected:
    CampFire() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
