/*
 * Answers a distance question anew on each Update, so the Running set by OnInitialize never
 * outlives the first tick.
 */
#include "game/ai/SensePlayerAround.h"

#include "game/ai/AIDebugDraw.h"
#include "game/ai/UpdateContext.h"
#include "game/entities/Player.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

SensePlayerAround* SensePlayerAround::create(float radius)
{
    return engine::createAutoreleased<SensePlayerAround>(radius);
}

bool SensePlayerAround::init(float r)
{
    radius = r;
    return true;
}

void SensePlayerAround::OnInitialize(UpdateContext* ctx)
{
    AIDebugDraw::AddRadius(ctx, radius);
    status = Running;
}

void SensePlayerAround::OnTerminate(UpdateContext*) {}

BTNode::eStatus SensePlayerAround::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    Player* player = ctx->GetPlayer();
    // Failure comes first so that a missing monster or player counts as not sensed.
    status = Failure;
    if (monster && player)
    {
        const engine::Vec2 d = monster->GetGamePos() - player->GetGamePos();
        // Comparing squares avoids a square root. With radius 5, an offset of (3, 4) gives 25 <
        // 25, which fails.
        if (d.x * d.x + d.y * d.y < radius * radius) status = Success;
    }
    return status;
}

std::string SensePlayerAround::ToString()
{
    return "SensePlayerAround";
}
