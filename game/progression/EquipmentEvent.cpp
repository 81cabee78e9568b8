/*
 * Creates autoreleased events that hold the piece of equipment last given to them.
 */
#include "game/progression/EquipmentEvent.h"

#include "game/progression/Equipment.h"

EquipmentEvent* EquipmentEvent::create()
{
    return engine::createAutoreleased<EquipmentEvent>();
}

EquipmentEvent::~EquipmentEvent() = default;

void EquipmentEvent::setEquipment(Equipment* item)
{
    equipment = item;
}
