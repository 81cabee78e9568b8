#pragma once

#include "game/monsters/CostumedMonster.h"

#include <array>

// A flying skull ("skull_enemy") that wanders and shoots at the hero from its rotor height.
class Skullcopter : public CostumedMonster
{
public:
    static Skullcopter* create(const std::string& prefix);
    bool init(const std::string& prefix);

    engine::Vec2 GetEmitterPos() override { return GetGamePos() + engine::Vec2(0, 70); }
    // The rotor pictures; the armature's own animation flips between them.
    const std::array<std::string, 2>& GetFanNames() const { return fanNames; }

protected:
    Skullcopter() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
    bool HasTurnAnimation() const override { return false; }

private:
    std::array<std::string, 2> fanNames;
};
