/*
 * Creates named, autoreleased transition events and hands a published one to the stream it is
 * given.
 */
#include "game/core/TransitionEvent.h"

#include "game/core/EventStream.h"

TransitionEvent* TransitionEvent::create(const std::string& name)
{
    return engine::createAutoreleased<TransitionEvent>(name);
}

void TransitionEvent::Publish(EventStream* stream, const std::string& name)
{
    if (stream) stream->Publish(create(name));
}
