/*
 * Makes autoreleased transition events whose scene names stay empty until set.
 */
#include "game/core/TransitionEvent.h"

TransitionEvent* TransitionEvent::create(const std::string& name)
{
    return engine::createAutoreleased<TransitionEvent>(name);
}
