#include "game/ai/UpdateContext.h"

UpdateContext* UpdateContext::create()
{
    return engine::createAutoreleased<UpdateContext>();
}
