/*
 * Runs one named action of the ghost boss as a behaviour tree node. init turns the name into a
 * Kind and keeps its own copy of the summon data; each Update first brings the boss's armour in
 * line with the phase in the context, then carries out that Kind and answers Success or Failure
 * within the same tick.
 */
#include "game/monsters/GhostBossActions.h"

#include "game/ai/UpdateContext.h"
#include "game/monsters/Boss1.h"

#include <utility>

GhostBossActions* GhostBossActions::create(std::string action, GhostBossActionData data)
{
    return engine::createAutoreleased<GhostBossActions>(std::move(action), std::move(data));
}

bool GhostBossActions::init(std::string action, GhostBossActionData data)
{
    actionName = std::move(action);
    summonType = std::move(data.summonType);
    summonCount = data.summonCount;
    summonRadius = data.summonRadius;
    // An unknown name still initialises but leaves Kind::None: such a node sheds armour when due
    // and then reports Failure. Both summon names share one Kind, so they differ only through the
    // data passed in.
    if (actionName == "loseSpeedBuff")
        kind = Kind::LoseSpeedBuff;
    else if (actionName == "gainSpeedBuff")
        kind = Kind::GainSpeedBuff;
    else if (actionName == "summonGhosts1" || actionName == "summonGhosts2")
        kind = Kind::Summon;
    else if (actionName == "isBuffed?")
        kind = Kind::IsBuffed;
    else if (actionName == "isBuffable")
        kind = Kind::IsBuffable;
    else if (actionName == "becomeBuffable")
        kind = Kind::BecomeBuffable;
    return true;
}

void GhostBossActions::OnInitialize(UpdateContext*)
{
    status = Running;
}

void GhostBossActions::OnTerminate(UpdateContext*) {}

BTNode::eStatus GhostBossActions::Update(UpdateContext* ctx)
{
    // Failure is the answer unless a case below changes it, which covers a null context and a
    // monster that is not a Boss1.
    status = Failure;
    auto* boss = ctx ? dynamic_cast<Boss1*>(ctx->GetMonster()) : nullptr;
    if (!boss) return status;

    // Armour follows the phase one layer per action: a boss still in stage 1 when the
    // phase jumps to 3 sheds one layer here and the next at the next action.
    if (boss->GetCurrentStage() <= 1 && ctx->getPhase() == 2)
    {
        boss->ResetSummonCount();
        boss->PlayDropArmor();
    }
    // Phase 3 takes a boss at stage 1 or 2; once its stage reaches 3 neither check passes and the
    // armour is left alone.
    if (boss->GetCurrentStage() <= 2 && ctx->getPhase() == 3)
    {
        boss->ResetSummonCount();
        boss->PlayDropArmor();
    }

    switch (kind)
    {
    case Kind::LoseSpeedBuff:
        boss->LoseSpeedBuff();
        status = Success;
        break;
    case Kind::GainSpeedBuff:
        boss->GainSpeedBuff();
        status = Success;
        break;
    case Kind::Summon:
        // Success is reported as soon as the call returns; the node does not wait for the summoned
        // ghosts.
        boss->SummonGhosts(summonType, summonCount, summonRadius);
        status = Success;
        break;
    case Kind::IsBuffed:
        status = boss->IsBuffed() ? Success : Failure;
        break;
    case Kind::IsBuffable:
        status = boss->IsBuffable() ? Success : Failure;
        break;
    case Kind::BecomeBuffable:
        boss->BecomeBuffable();
        status = Success;
        break;
    case Kind::None:
        break;
    }
    return status;
}
