/*
 * Makes autoreleased UI events; a holder that needs one longer must retain it.
 */
#include "game/core/UIEvent.h"

UIEvent* UIEvent::create(const std::string& name)
{
    return engine::createAutoreleased<UIEvent>(name);
}
