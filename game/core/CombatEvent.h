/*
 * Gives combat its own type over GameEvent without adding state; outside code obtains one through
 * create.
 */
#pragma once

#include "game/core/GameEvent.h"

// Published on the combat stream.
class CombatEvent : public GameEvent
{
public:
    static CombatEvent* create(const std::string& name);

protected:
    CombatEvent() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
