/*
 * Derives the monster from the current agent, so switching agents switches both together.
 */
#include "game/ai/UpdateContext.h"

#include "game/ai/AIAgent.h"

UpdateContext* UpdateContext::create()
{
    return engine::createAutoreleased<UpdateContext>();
}

Monster* UpdateContext::GetMonster() const
{
    return agent ? agent->GetMonster() : nullptr;
}
