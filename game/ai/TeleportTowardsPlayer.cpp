/*
 * Moves the monster in a single jump and then reports Success, which blocks further jumps until
 * OnInitialize sets Running again.
 */
#include "game/ai/TeleportTowardsPlayer.h"

#include "game/ai/UpdateContext.h"
#include "game/entities/Player.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

TeleportTowardsPlayer* TeleportTowardsPlayer::create(float maxDistance)
{
    return engine::createAutoreleased<TeleportTowardsPlayer>(maxDistance);
}

bool TeleportTowardsPlayer::init(float distance)
{
    maxDistance = distance;
    return true;
}

void TeleportTowardsPlayer::OnInitialize(UpdateContext*)
{
    status = Running;
}

void TeleportTowardsPlayer::OnTerminate(UpdateContext*) {}

BTNode::eStatus TeleportTowardsPlayer::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    Player* player = ctx->GetPlayer();
    // Without a monster or a player the node stays Running, and the jump waits for a later tick.
    if (status != Running || !monster || !player) return status;
    const engine::Vec2 m = monster->GetGamePos();
    const engine::Vec2 toPlayer = player->GetGamePos() - m;
    const float distance = toPlayer.length();
    // With maxDistance 300, a hero 500 away gives a step of 300, and one 120 away gives 120.
    const float step = maxDistance > distance ? distance : maxDistance;
    // Avoids dividing by zero when both stand on the same point.
    const engine::Vec2 direction = distance > 0 ? toPlayer / distance : engine::Vec2(1, 0);
    monster->SetGamePos(m + direction * step);
    status = Success;
    return status;
}

std::string TeleportTowardsPlayer::ToString()
{
    return "TeleportTowardsPlayer";
}
