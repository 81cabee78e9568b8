/*
 * Steers the monster at the player with a fresh move order on each update; nothing here ends the
 * chase, so it goes on reporting Running.
 */
#include "game/ai/ChasePlayer.h"

#include "game/ai/UpdateContext.h"
#include "game/entities/Player.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

ChasePlayer* ChasePlayer::create()
{
    return engine::createAutoreleased<ChasePlayer>();
}

void ChasePlayer::OnInitialize(UpdateContext*)
{
    status = Running;
}

void ChasePlayer::OnTerminate(UpdateContext*) {}

BTNode::eStatus ChasePlayer::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    Player* player = ctx->GetPlayer();
    // The position is read again each time to follow a moving player. If either pointer is null,
    // no order is given but the status is unchanged.
    if (status == Running && monster && player) monster->MoveTo(player->GetGamePos(), true);
    return status;
}

std::string ChasePlayer::ToString()
{
    return "ChasePlayer";
}
