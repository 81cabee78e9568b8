/*
 * Fires pooled projectiles at the hero on a timer and stays Running once initialised. Update turns
 * the monster, checks the cooldown against milliseconds counted from startMs, then takes a
 * projectile and fires it.
 */
#include "game/ai/ShootAtPlayer.h"

#include "game/ai/UpdateContext.h"
#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"
#include "game/entities/VFXProjectile.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

#include "engine/base/Clock.h"

ShootAtPlayer* ShootAtPlayer::create()
{
    return engine::createAutoreleased<ShootAtPlayer>();
}

bool ShootAtPlayer::init()
{
    startMs = engine::clock().milliseconds32();
    return true;
}

void ShootAtPlayer::OnInitialize(UpdateContext*)
{
    status = Running;
}

void ShootAtPlayer::OnTerminate(UpdateContext*) {}

BTNode::eStatus ShootAtPlayer::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    Player* player = ctx->GetPlayer();
    if (status != Running || !monster || !player) return status;

    const engine::Vec2 m = monster->GetGamePos();
    const engine::Vec2 p = player->GetGamePos();
    // Comes before the cooldown test so that the monster keeps turning between shots.
    monster->LookAt(p - m);

    const uint32_t elapsed = engine::clock().milliseconds32() - startMs;
    // After a shot at 5000 with a cooldown of 1.5, the next needs elapsed above 6500.
    if (!(static_cast<float>(lastShotMs) + monster->getCooldown() * 1000.0f < static_cast<float>(elapsed)))
        return status;

    const int type = monster->getMonsterType();
    const int kind = type == 7 ? 1 : type == 11 ? 3 : 0;
    VFXProjectile* projectile = PlayContext::Get()->GetProjectile(kind);
    // lastShotMs is left alone here, so the next tick tries again without a new cooldown.
    if (!projectile) return status;

    const engine::Vec2 from = monster->GetEmitterPos();
    const engine::Vec2 aim = p - m; // from the feet, not the muzzle
    const float length = aim.length();
    // A zero aim cannot be normalised, so a hero on the same spot is shot at along (1, 0).
    const engine::Vec2 direction = length > 0 ? aim / length : engine::Vec2(1, 0);
    projectile->Fire(from, direction, monster->getProjectileSpeed(), static_cast<float>(monster->getDMG()));
    lastShotMs = elapsed;
    return status;
}

void ShootAtPlayer::Rewind()
{
    BTNode::Rewind();
    lastShotMs = 0;
    startMs = engine::clock().milliseconds32();
}

std::string ShootAtPlayer::ToString()
{
    return "ShootAtPlayer";
}
