/*
 * Creates the shop's video offers as autoreleased objects.
 */
#include "game/services/AdsItem.h"

AdsItem* AdsItem::create()
{
    return engine::createAutoreleased<AdsItem>();
}
