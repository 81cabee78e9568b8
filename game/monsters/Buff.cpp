/*
 * Swaps one monster value for the buff's amount and later puts the saved one back, so Unapply
 * makes sense only after Apply on the same monster.
 */
#include "game/monsters/Buff.h"

#include "game/monsters/Monster.h"

Buff* Buff::create(const std::string& name, float amount, float duration)
{
    return engine::createAutoreleased<Buff>(name, amount, duration);
}

bool Buff::init(const std::string& name, float a, float d)
{
    // Runs again when a spare buff is reused; the saved values need no reset, as Apply overwrites
    // the one Unapply will read.
    buffName = name;
    amount = a;
    duration = d;
    remainingDuration = d;
    return true;
}

void Buff::Apply(Monster* monster)
{
    if (buffName == "movespeed")
    {
        savedMSModifier = monster->getMSModifier();
        monster->setMSModifier(amount);
    }
    else if (buffName == "cooldown")
    {
        savedCooldown = monster->getCooldown();
        monster->setCooldown(amount);
    }
}

void Buff::Unapply(Monster* monster)
{
    if (buffName == "movespeed")
        monster->setMSModifier(savedMSModifier);
    else if (buffName == "cooldown")
        monster->setCooldown(savedCooldown);
}
