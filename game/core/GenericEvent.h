#pragma once

#include "game/core/GameEvent.h"

// Published on the shop manager's stream.
class GenericEvent : public GameEvent
{
public:
    static GenericEvent* create(const std::string& name);

protected:
    GenericEvent() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
