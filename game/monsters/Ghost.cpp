/*
 * Builds the four kinds of ghost by passing a build from each factory to init, which hands
 * initKind the matching armature, pictures and collision diamond. Level-2 ghost and tombstone
 * differ only in their pictures; the present uses one picture for both sides and ignores the
 * prefix.
 */
#include "game/monsters/Ghost.h"
#include "game/world/IsoHelper.h"

using engine::Vec2;

namespace
{
// Corners run left, bottom, right, top; this diamond is 140 wide and 70 high.
const Helper::Diamond kSmallShape{Vec2(-10, 25), Vec2(60, -10), Vec2(130, 25), Vec2(60, 60)};
const Helper::Diamond kLevel2Shape{Vec2(-10, 20), Vec2(80, -25), Vec2(170, 20), Vec2(80, 65)};
const Helper::Diamond kPresentShape{Vec2(-10, 20), Vec2(80, -20), Vec2(150, 20), Vec2(80, 60)};
} // namespace

Ghost* Ghost::create(const std::string& prefix)
{
    return engine::createAutoreleased<Ghost>(SMALL, prefix);
}

Ghost* Ghost::createlvl2(const std::string& prefix)
{
    return engine::createAutoreleased<Ghost>(LEVEL2, prefix);
}

Ghost* Ghost::createTombStone(const std::string& prefix)
{
    return engine::createAutoreleased<Ghost>(TOMBSTONE, prefix);
}

Ghost* Ghost::createPresentEnemy()
{
    return engine::createAutoreleased<Ghost>(PRESENT, std::string());
}

bool Ghost::init(eBuild kind, const std::string& prefix)
{
    build = kind;
    switch (kind)
    {
    case SMALL:
        return initKind("ghost_enemy", "ghost", prefix, "ghost", "ghost_back", true, kSmallShape);
    case LEVEL2:
        return initKind("lvl2_ghost_enemy", "ghost", prefix, "ghost", "ghost_back", true, kLevel2Shape);
    case TOMBSTONE:
        return initKind("lvl2_ghost_enemy", "ghost", prefix, "spike_tomb", "spike_tomb_back", true,
                        kLevel2Shape);
    case PRESENT:
        return initKind("lvl2_ghost_enemy", "ghost", prefix, "enemy_present", "enemy_present", false,
                        kPresentShape);
    }
    // Reached only by a value outside the enum, since each named build returns above.
    return false;
}
