#include "game/services/ShopManager.h"

#include "game/core/GameManager.h"
#include "game/core/GenericEvent.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/UIEvent.h"

#include "engine/base/Log.h"

namespace
{
constexpr const char* kDataFile = "data/shop.json";
} // namespace

ShopManager* ShopManager::create()
{
    return engine::createAutoreleased<ShopManager>(std::string(kDataFile));
}

ShopManager* ShopManager::createFromFile(const std::string& dataPath)
{
    return engine::createAutoreleased<ShopManager>(dataPath);
}

bool ShopManager::init(const std::string& dataPath)
{
    mShopEventStream = EventStream::create("shop");
    Helper::parseJSON(mShopDocument, dataPath);

    const rapidjson::Value& sweets = JsonData::getArray(mShopDocument, "sweets");
    const rapidjson::Value& presents = JsonData::getArray(mShopDocument, "presents");
    mGameShopItems.reserve(sweets.Size() + presents.Size());
    addItems("sweets", GameShopItem::TYPE_SWEETS, dataPath);
    addItems("presents", GameShopItem::TYPE_PRESENT, dataPath);

    mInited = true;
    mShopEventStream->Publish(GenericEvent::create("onInitShopManager"));
    return true;
}

void ShopManager::addItems(const char* key, int type, const std::string& dataPath)
{
    const rapidjson::Value& entries = JsonData::getArray(mShopDocument, key);
    unsigned skipped = 0;
    for (const rapidjson::Value& entry : entries.GetArray())
    {
        const int amount = JsonData::getInt(entry, "amount", -1);
        const int cost = JsonData::getInt(entry, "cost", -1);
        // A price below zero would hand out gems, and a pack of nothing is not worth a box.
        if (!entry.IsObject() || amount <= 0 || cost < 0)
        {
            ++skipped;
            continue;
        }
        GameShopItem* item = GameShopItem::create();
        item->setAmount(amount);
        item->setCost(cost);
        item->setType(type);
        mGameShopItems.emplace_back(item);
    }
    if (skipped > 0)
        engine::log(
            "%s: %u \"%s\" entries without a positive \"amount\" and a \"cost\" of 0 or more left out",
            dataPath.c_str(), skipped, key);
}

bool ShopManager::CanAfford(const GameShopItem* item)
{
    return item && GameManager::GetInstance()->GetGemCount() >= item->getCost();
}

bool ShopManager::BuyItem(const GameShopItem* item)
{
    if (!CanAfford(item)) return false;
    GameManager* game = GameManager::GetInstance();
    // Sweets first: AddGems saves, and that one save then carries both halves.
    if (item->getType() == GameShopItem::TYPE_SWEETS) game->AddSweetCounter(item->getAmount());
    game->AddGems(-item->getCost());
    return true;
}

bool ShopManager::GrantLoginBonus()
{
    GameManager* game = GameManager::GetInstance();
    if (game->IsFlagSet(GameManager::FLAG_LOGIN_BONUS_CLAIMED)) return false;
    game->AddSweetCounter(kLoginBonusSweets);
    game->SetFlag(GameManager::FLAG_LOGIN_BONUS_CLAIMED); // saves the sweets with the bit
    game->getUIEventStream()->Publish(UIEvent::create("showMorvantaLoginBonusClaimed"));
    return true;
}
