/*
 * A leaf that fires pooled projectiles on a timer and stays Running, since Update sets no result
 * of its own. OnInitialize settles the target and turns a wisp; Update then tracks the hero's
 * dash, waits out the landing grace and the cooldown, takes a projectile, aims and fires. Times
 * are milliseconds counted from startMs, so init and Rewind restart that clock, and Rewind also
 * restores the target.
 */
#include "game/ai/ShootAt.h"

#include "game/ai/UpdateContext.h"
#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"
#include "game/entities/VFXProjectile.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"
#include "game/monsters/Wisp.h"

#include "engine/base/Clock.h"

#include <cstdlib>
#include <utility>

namespace
{
// Wisps (types 6 to 8) turn to face their shots.
Wisp* AsWisp(Monster* monster)
{
    // The type is tested first, so the cast is tried only for those three; others give null and
    // the callers skip the turn.
    const int type = monster->getMonsterType();
    return type >= 6 && type <= 8 ? dynamic_cast<Wisp*>(monster) : nullptr;
}

// Facing flags (alternate animation, front body) for a target.
std::pair<bool, bool> FacingFor(const std::string& target)
{
    if (target == "tr") return {true, false};
    if (target == "br") return {false, true};
    if (target == "bl") return {true, true};
    return {false, false}; // "tl", "player" and anything else
}
} // namespace

ShootAt* ShootAt::create(const std::string& target)
{
    return engine::createAutoreleased<ShootAt>(target);
}

bool ShootAt::init(const std::string& t)
{
    target = t;
    // Kept apart because OnInitialize overwrites target when it is "random"; Rewind copies this
    // back so that a corner can be drawn anew.
    builtTarget = t;
    startMs = engine::clock().milliseconds32();
    return true;
}

void ShootAt::OnInitialize(UpdateContext* ctx)
{
    if (target == "random")
    {
        // Drawn once; later initialisations keep the corner.
        static const char* const kCorners[4] = {"tl", "tr", "bl", "br"};
        target = kCorners[lrand48() % 4];
    }
    Monster* monster = ctx->GetMonster();
    if (Wisp* wisp = monster ? AsWisp(monster) : nullptr)
    {
        const auto [first, second] = FacingFor(target);
        wisp->SetOrientation(first, second);
    }
    status = Running;
}

void ShootAt::OnTerminate(UpdateContext*) {}

BTNode::eStatus ShootAt::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    Player* player = ctx->GetPlayer();
    if (status != Running || !monster || !player) return status;

    const engine::Vec2 playerPos = player->GetGamePos();
    // Unsigned subtraction stays right when the 32-bit clock wraps between startMs and now.
    const uint32_t elapsed = engine::clock().milliseconds32() - startMs;
    if (player->GetIsAttacking())
    {
        heroDashing = true;
    }
    else if (heroDashing)
    {
        // The first tick after a dash ends. The landing is noted before the timers below can
        // return early, so one during the cooldown still counts.
        heroDashing = false;
        heroLanded = true;
        landedMs = elapsed;
    }
    if (heroLanded && static_cast<float>(elapsed - landedMs) < landingGraceMs) return status;
    // With a cooldown of 2 and no shot yet, firing waits until elapsed exceeds 2000; exactly 2000
    // is still too early.
    if (!(static_cast<float>(lastShotMs) + monster->getCooldown() * 1000.0f < static_cast<float>(elapsed)))
        return status;

    const int type = monster->getMonsterType();
    const int kind = type == 7 ? 1 : type == 8 ? 2 : 0;
    VFXProjectile* projectile = PlayContext::Get()->GetProjectile(kind);
    if (!projectile) return status; // pool empty: try again next tick

    engine::Vec2 aim;
    if (target == "tr")
        aim = {2, 1};
    else if (target == "br")
        aim = {2, -1};
    else if (target == "tl")
        aim = {-2, 1};
    else if (target == "bl")
        aim = {-2, -1};
    else if (target == "player")
        aim = playerPos - monster->GetGamePos();

    monster->LookAt(aim);
    if (Wisp* wisp = AsWisp(monster))
    {
        const auto [first, second] = FacingFor(target);
        wisp->SetOrientation(first, second);
    }
    const engine::Vec2 from = monster->GetEmitterPos();
    const float length = aim.length();
    // Scaled to unit length: {2, 1} becomes about (0.89, 0.45). A zero aim, as when the hero
    // stands on the monster's spot, falls back to (1, 0).
    const engine::Vec2 direction = length > 0 ? aim / length : engine::Vec2(1, 0);
    projectile->Fire(from, direction, monster->getProjectileSpeed(), static_cast<float>(monster->getDMG()));
    lastShotMs = elapsed;
    return status;
}

void ShootAt::Rewind()
{
    BTNode::Rewind();
    target = builtTarget;
    lastShotMs = 0;
    heroDashing = heroLanded = false;
    startMs = engine::clock().milliseconds32();
}

std::string ShootAt::ToString()
{
    return "ShootAt";
}
