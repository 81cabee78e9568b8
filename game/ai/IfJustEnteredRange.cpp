/*
 * Turns the distance to the player into an edge trigger: `wasInside` remembers the last answer, so
 * a stay within the radius gives one Success and then Failure until the player has left and
 * returned.
 */
#include "game/ai/IfJustEnteredRange.h"

#include "game/ai/AIDebugDraw.h"
#include "game/ai/UpdateContext.h"
#include "game/entities/Player.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

IfJustEnteredRange* IfJustEnteredRange::create(float radius)
{
    return engine::createAutoreleased<IfJustEnteredRange>(radius);
}

bool IfJustEnteredRange::init(float r)
{
    radius = r;
    return true;
}

void IfJustEnteredRange::OnInitialize(UpdateContext* ctx)
{
    AIDebugDraw::AddRadius(ctx, radius);
    status = Running;
}

void IfJustEnteredRange::OnTerminate(UpdateContext*) {}

BTNode::eStatus IfJustEnteredRange::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    Player* player = ctx->GetPlayer();
    bool inside = false;
    if (monster && player)
    {
        const engine::Vec2 d = monster->GetGamePos() - player->GetGamePos();
        // Comparing squares avoids a square root. With radius 100, an offset of (60, 80) gives
        // 10000 < 10000, so the exact edge is outside.
        inside = d.x * d.x + d.y * d.y < radius * radius;
    }
    if (inside && !wasInside)
    {
        wasInside = true;
        status = Success;
    }
    else
    {
        // Leaving re-arms the trigger; a missing monster or player counts as leaving.
        if (!inside) wasInside = false;
        status = Failure;
    }
    return status;
}

void IfJustEnteredRange::Rewind()
{
    BTNode::Rewind();
    // OnInitialize does not clear this, so a reused tree depends on it being done here.
    wasInside = false;
}

std::string IfJustEnteredRange::ToString()
{
    return "IfJustEnteredRange";
}
