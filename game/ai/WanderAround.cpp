/*
 * Keeps a monster moving between random points at a fixed distance from home. It never finishes by
 * itself: Update leaves the status Running and issues a new MoveTo only when one is needed.
 */
#include "game/ai/WanderAround.h"

#include "game/ai/UpdateContext.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"
#include "game/world/IsoHelper.h"
#include "game/world/TileMapManager.h"

#include <cmath>
#include <cstdlib>

WanderAround* WanderAround::create(float radius)
{
    return engine::createAutoreleased<WanderAround>(radius);
}

bool WanderAround::init(float r)
{
    radius = r;
    return true;
}

void WanderAround::OnInitialize(UpdateContext* ctx)
{
    // Each initialisation moves the centre to where the monster then stands; without a monster the
    // earlier home stays.
    if (Monster* monster = ctx->GetMonster()) home = monster->GetGamePos();
    status = Running;
}

void WanderAround::OnTerminate(UpdateContext*) {}

BTNode::eStatus WanderAround::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    if (status != Running || !monster) return status;
    // Drawn on every tick, used or not, so the random stream advances the same way.
    const auto angle = static_cast<float>(lrand48() * 0.6366197723675814);
    const bool blocked = Helper::CheckCollision(TileMapManager::GetCurrentRoomIfAny(), monster->GetGamePos(),
                                                monster->GetCollisionData());
    // A radius of 100 and an angle of 0 give home + (0, 100); other angles also land on the
    // circle, not inside it.
    if (!monster->GetIsMoving() || blocked)
        monster->MoveTo(home + engine::Vec2(radius * std::sin(angle), radius * std::cos(angle)), true);
    return status;
}

void WanderAround::Rewind()
{
    BTNode::Rewind();
    home = engine::Vec2();
}

std::string WanderAround::ToString()
{
    return "WanderAround";
}
