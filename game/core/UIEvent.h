#pragma once

#include "game/core/GameEvent.h"

class EventStream;

// Published on the UI stream.
class UIEvent : public GameEvent
{
public:
    static UIEvent* create(const std::string& name);
    // One named `name` on `stream`; nothing (not even the event) without a stream.
    static void Publish(EventStream* stream, const std::string& name);

protected:
    UIEvent() = default;
    // Lets the helper reach the protected constructor.
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
