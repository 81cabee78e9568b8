/*
 * Makes an autoreleased totals object, zero until GetEquipmentStats fills it in.
 */
#include "game/progression/EquipmentStats.h"

EquipmentStats* EquipmentStats::create()
{
    return engine::createAutoreleased<EquipmentStats>();
}
