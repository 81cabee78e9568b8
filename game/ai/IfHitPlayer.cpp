/*
 * A condition leaf that settles its answer afresh on each tick: Update overwrites the Running set
 * by OnInitialize with Success or Failure.
 */
#include "game/ai/IfHitPlayer.h"

#include "game/ai/UpdateContext.h"
#include "game/entities/Player.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"
#include "game/world/IsoHelper.h"

IfHitPlayer* IfHitPlayer::create()
{
    return engine::createAutoreleased<IfHitPlayer>();
}

void IfHitPlayer::OnInitialize(UpdateContext*)
{
    status = Running;
}

void IfHitPlayer::OnTerminate(UpdateContext*) {}

BTNode::eStatus IfHitPlayer::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    Player* player = ctx->GetPlayer();
    // Failure stands unless each test below passes, so a missing monster or hero fails without
    // being dereferenced.
    status = Failure;
    if (monster && player && !player->GetIsAttacking() &&
        Helper::IsoCollisionChecker(monster->GetGamePos(), player->GetCollisionData()))
        status = Success;
    return status;
}

std::string IfHitPlayer::ToString()
{
    return "IfHitPlayer";
}
