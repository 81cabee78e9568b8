/*
 * Hangs a debug circle on the monster as a child, so it follows the monster; each call adds
 * another, and a 40 by 60 monster gets it at (20, -30).
 */
#include "game/ai/AIDebugDraw.h"

#include "game/ai/BTDebug.h"
#include "game/ai/UpdateContext.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

#include "engine/scene/DrawNode.h"

void AIDebugDraw::AddRadius(UpdateContext* ctx, float radius)
{
    Monster* monster = ctx->GetMonster();
    if (!ctx->getDebug() || !monster) return;
    engine::DrawNode* circle = BTDebug::createCircle(radius, BTDebug::ORANGE);
    const engine::Size size = monster->getContentSize();
    circle->setPosition(size.width * 0.5f, size.height * -0.5f);
    monster->addChild(circle);
}
