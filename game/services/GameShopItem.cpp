/*
 * Makes shop items, which start free, empty and without a tier.
 */
#include "game/services/GameShopItem.h"

GameShopItem* GameShopItem::create()
{
    return engine::createAutoreleased<GameShopItem>();
}
