/*
 * Maps the boss's health share to a phase, stores it in the context and ticks that stage's
 * subtree. The phase is written first because the actions below read it.
 */
#include "game/monsters/GhostBossScript.h"

#include "game/ai/UpdateContext.h"
#include "game/monsters/Monster.h"

GhostBossScript* GhostBossScript::create()
{
    return engine::createAutoreleased<GhostBossScript>();
}

void GhostBossScript::OnInitialize(UpdateContext*)
{
    status = Running;
}

void GhostBossScript::OnTerminate(UpdateContext*) {}

BTNode::eStatus GhostBossScript::Update(UpdateContext* ctx)
{
    status = Running;
    const Monster* boss = ctx ? ctx->GetMonster() : nullptr;
    // The check on the maximum keeps the division below from dividing by zero.
    if (!boss || boss->getMaxHP() <= 0) return status;
    // The quotient is a float compared in double: 66 of 100 (0.66000003) is still stage 1.
    const float f = static_cast<float>(boss->getHP()) / static_cast<float>(boss->getMaxHP());
    const double health = f;
    BTNode* stage = nullptr;
    if (health > kStage2Above)
    {
        ctx->setPhase(1);
        stage = stage1.get();
    }
    else if (health > kStage3Above)
    {
        // With 100 maximum, 65 down to 33 land here: 33 gives 0.33000001 as a float, just above
        // the limit. At 0 no stage is ticked.
        ctx->setPhase(2);
        stage = stage2.get();
    }
    else if (health > 0)
    {
        ctx->setPhase(3);
        stage = stage3.get();
    }
    // Stage roots are parallels, which need no initialisation.
    if (stage) stage->Update(ctx);
    return Running;
}
