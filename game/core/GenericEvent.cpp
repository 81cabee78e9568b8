/*
 * Creates a named event through the engine's autoreleasing factory.
 */
#include "game/core/GenericEvent.h"

GenericEvent* GenericEvent::create(const std::string& name)
{
    return engine::createAutoreleased<GenericEvent>(name);
}
