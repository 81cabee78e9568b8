#include "game/monsters/SkeletonBossScript.h"

#include "game/ai/UpdateContext.h"
#include "game/entities/EntityEvents.h"
#include "game/monsters/Boss2.h"

SkeletonBossScript* SkeletonBossScript::create()
{
    return engine::createAutoreleased<SkeletonBossScript>();
}

void SkeletonBossScript::OnInitialize(UpdateContext*)
{
    status = Running;
}

void SkeletonBossScript::OnTerminate(UpdateContext*) {}

void SkeletonBossScript::EnterStage(UpdateContext* ctx, int phase, int bossArea)
{
    ctx->setPhase(phase);
    ctx->setPhaseChanged(true);
    if (auto* boss = dynamic_cast<Boss2*>(ctx->GetMonster())) boss->Teleport(bossArea);
    EntityEvents::PublishUI("showWhiteFlash");
    EntityEvents::PublishCombat("onPortalEntered");
}

BTNode::eStatus SkeletonBossScript::Update(UpdateContext* ctx)
{
    status = Running;
    const Monster* boss = ctx ? ctx->GetMonster() : nullptr;
    if (!boss || boss->getMaxHP() <= 0) return status;
    // Float quotient compared in double: 70 of 100 (0.69999999) is already stage 2.
    const float f = static_cast<float>(boss->getHP()) / static_cast<float>(boss->getMaxHP());
    const double health = f;
    if (health > kStage2Above)
    {
        ctx->setPhase(1);
        if (stage1) stage1->Update(ctx);
    }
    else if (health > kStage3Above)
    {
        // The phase lives on the shared context, so a fight that starts with it already
        // at 2 does not announce the stage again.
        if (ctx->getPhase() != 2) EnterStage(ctx, 2, 0);
        if (stage2) stage2->Update(ctx);
    }
    else if (health > 0)
    {
        if (ctx->getPhase() != 3) EnterStage(ctx, 3, 1);
        if (stage3) stage3->Update(ctx);
    }
    ctx->setPhaseChanged(false);
    return Running;
}
