/*
 * Builds autoreleased events and stores the name their handlers match on.
 */
#include "game/core/GameEvent.h"

GameEvent* GameEvent::create(const std::string& name)
{
    return engine::createAutoreleased<GameEvent>(name);
}

bool GameEvent::init(const std::string& name)
{
    mEventName = name;
    return true;
}
