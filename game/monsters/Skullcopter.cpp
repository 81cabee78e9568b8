/*
 * Passes the skull's picture names and outline to the inherited initKind and records the two rotor
 * picture names.
 */
#include "game/monsters/Skullcopter.h"
#include "game/world/IsoHelper.h"

using engine::Vec2;

Skullcopter* Skullcopter::create(const std::string& prefix)
{
    return engine::createAutoreleased<Skullcopter>(prefix);
}

bool Skullcopter::init(const std::string& prefix)
{
    static const Helper::Diamond shape{Vec2(0, 25), Vec2(70, -10), Vec2(140, 25), Vec2(70, 60)};
    // An empty prefix gives "skull_fan_1" and "skull_fan_2".
    fanNames = {prefix + "skull_fan_1", prefix + "skull_fan_2"};
    return initKind("skull_enemy", "skull", prefix, "skull", "skull_back", true, shape);
}
