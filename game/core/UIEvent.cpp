/*
 * Builds autoreleased UI events by name and passes them to a given stream.
 */
#include "game/core/UIEvent.h"

#include "game/core/EventStream.h"

UIEvent* UIEvent::create(const std::string& name)
{
    return engine::createAutoreleased<UIEvent>(name);
}

void UIEvent::Publish(EventStream* stream, const std::string& name)
{
    if (stream) stream->Publish(create(name));
}
