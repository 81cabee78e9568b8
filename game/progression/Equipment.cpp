/*
 * Creates autoreleased equipment pieces that start at level 1 without bonuses.
 */
#include "game/progression/Equipment.h"

Equipment* Equipment::create()
{
    return engine::createAutoreleased<Equipment>();
}
