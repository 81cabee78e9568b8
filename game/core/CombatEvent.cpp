/*
 * Passes the name on to the event's set-up through the shared factory.
 */
#include "game/core/CombatEvent.h"

CombatEvent* CombatEvent::create(const std::string& name)
{
    return engine::createAutoreleased<CombatEvent>(name);
}
