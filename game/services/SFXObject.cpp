/*
 * Makes effect records, which start with no references and no time.
 */
#include "game/services/SFXObject.h"

SFXObject* SFXObject::create()
{
    return engine::createAutoreleased<SFXObject>();
}
