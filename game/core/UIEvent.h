/*
 * Adds no fields to GameEvent, so a UI event differs from it by type alone.
 */
#pragma once

#include "game/core/GameEvent.h"

// Published on the UI stream.
class UIEvent : public GameEvent
{
public:
    static UIEvent* create(const std::string& name);

protected:
    UIEvent() = default;
    // Lets the helper reach the protected constructor.
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
