/*
 * Gives the monster one buff, with the settings stored by init, and then reports Success until the
 * node is initialised again.
 */
#include "game/ai/GainBuff.h"

#include "game/ai/UpdateContext.h"
#include "game/monsters/Buff.h"
#include "game/monsters/Monster.h"

GainBuff* GainBuff::create(const std::string& name, float amount, float duration)
{
    return engine::createAutoreleased<GainBuff>(name, amount, duration);
}

bool GainBuff::init(const std::string& name, float a, float d)
{
    buffName = name;
    amount = a;
    duration = d;
    return true;
}

void GainBuff::OnInitialize(UpdateContext*)
{
    status = Running;
}

void GainBuff::OnTerminate(UpdateContext*) {}

BTNode::eStatus GainBuff::Update(UpdateContext* ctx)
{
    Monster* monster = ctx->GetMonster();
    // After the grant the status is Success, so later ticks stop here and do not give the buff
    // again. Without a monster the status stays Running and the next tick retries.
    if (status != Running || !monster) return status;
    monster->GainBuff(buffName, amount, duration);
    status = Success;
    return status;
}

std::string GainBuff::ToString()
{
    return "GainBuff";
}
