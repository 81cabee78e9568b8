/*
 * Gives the monster a fresh flight target on each running tick; nothing here ends the flight, so
 * Update keeps returning Running.
 */
#include "game/ai/RunAwayFromPlayer.h"

#include "game/ai/UpdateContext.h"
#include "game/entities/Player.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

RunAwayFromPlayer* RunAwayFromPlayer::create()
{
    return engine::createAutoreleased<RunAwayFromPlayer>();
}

void RunAwayFromPlayer::OnInitialize(UpdateContext*)
{
    status = Running;
}

void RunAwayFromPlayer::OnTerminate(UpdateContext*) {}

BTNode::eStatus RunAwayFromPlayer::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    Player* player = ctx->GetPlayer();
    if (status == Running && monster && player)
    {
        const engine::Vec2 m = monster->GetGamePos();
        // With the monster at (5, 3) and the hero at (2, 3), the difference is (3, 0) and the
        // target is (8, 3).
        monster->MoveTo(m + (m - player->GetGamePos()), true);
    }
    return status;
}

std::string RunAwayFromPlayer::ToString()
{
    return "RunAwayFromPlayer";
}
