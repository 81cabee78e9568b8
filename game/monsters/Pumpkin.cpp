/*
 * Passes the pumpkin's picture names, costume prefix and outline to the inherited initKind.
 */
#include "game/monsters/Pumpkin.h"
#include "game/world/IsoHelper.h"

using engine::Vec2;

Pumpkin* Pumpkin::create(const std::string& prefix)
{
    return engine::createAutoreleased<Pumpkin>(prefix);
}

bool Pumpkin::init(const std::string& prefix)
{
    // Static, so the outline is built once and shared by all pumpkins.
    static const Helper::Diamond shape{Vec2(-10, 25), Vec2(60, -10), Vec2(130, 25), Vec2(60, 60)};
    return initKind("pumpkin_enemy", "pumpkin", prefix, "pumpkin", "pumpkin_back", true, shape);
}
