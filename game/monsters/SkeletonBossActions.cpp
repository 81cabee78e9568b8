/*
 * Behaviour tree leaves that make the skeleton boss shoot or summon. The action name is translated
 * to a Kind once in init, and each Update switches on that, takes the boss from the context and
 * passes it the matching numbers from the record. An action finishes within a single Update and
 * does no waiting or cooldown counting of its own.
 */
#include "game/monsters/SkeletonBossActions.h"

#include "game/ai/UpdateContext.h"
#include "game/monsters/Boss2.h"

#include <utility>

SkeletonBossActions* SkeletonBossActions::create(std::string action, SkeletonBossActionData data)
{
    return engine::createAutoreleased<SkeletonBossActions>(std::move(action), std::move(data));
}

bool SkeletonBossActions::init(std::string action, SkeletonBossActionData d)
{
    actionName = std::move(action);
    data = std::move(d);
    // A name that matches none of these leaves the kind at None, and Update then reports Failure.
    if (actionName == "shootStage1")
        kind = Kind::Stage1;
    else if (actionName == "shootStage2")
        kind = Kind::Stage2;
    else if (actionName == "shootStage3A")
        kind = Kind::Stage3A;
    else if (actionName == "shootStage3B")
        kind = Kind::Stage3B;
    else if (actionName == "summonGhosts")
        kind = Kind::Summon;
    return true;
}

void SkeletonBossActions::OnInitialize(UpdateContext*)
{
    status = Running;
}

void SkeletonBossActions::OnTerminate(UpdateContext*) {}

BTNode::eStatus SkeletonBossActions::Update(UpdateContext* ctx)
{
    // Failure is the default result: it stands when there is no context, when the monster is not a
    // Boss2, or when the kind is None.
    status = Failure;
    auto* boss = ctx ? dynamic_cast<Boss2*>(ctx->GetMonster()) : nullptr;
    if (!boss) return status;

    switch (kind)
    {
    case Kind::Stage1:
        boss->ShootStage1(data.stage1ProjectileSpeed, data.stage1Damage);
        status = Success;
        break;
    case Kind::Stage2:
        boss->ShootStage2(data.stage2ProjectileSpeed, data.stage2Damage);
        status = Success;
        break;
    case Kind::Stage3A:
        boss->ShootStage3A(data.projectileSpeedA, data.damageA);
        status = Success;
        break;
    case Kind::Stage3B:
        boss->ShootStage3B(data.projectileSpeedB, data.damageB);
        status = Success;
        break;
    case Kind::Summon:
        // Only on the tick that announces stage 3.
        if (ctx->getPhaseChanged() && ctx->getPhase() == 3)
            boss->SummonGhosts(data.summonType, data.summonCount, data.summonRadius);
        // Reported even on ticks that summon nothing, so a skipped summon does not count as a
        // failed action.
        status = Success;
        break;
    case Kind::None:
        break;
    }
    return status;
}
