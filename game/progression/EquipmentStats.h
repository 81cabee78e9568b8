#pragma once

#include "engine/base/Ref.h"

// The summed bonuses of the worn items, made fresh for each request.
class EquipmentStats : public engine::Ref
{
public:
    static EquipmentStats* create();
    bool init() { return true; }

    int totalHP = 0;
    int totalStamina = 0;
    int totalAttack = 0;
    float totalSpeed = 0;

protected:
    EquipmentStats() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
