/*
 * Builds the shop's catalogue from a JSON file and carries out purchases against the player's
 * profile. init parses the document and hands its three lists to addItems, which drops unusable
 * entries and turns the rest into GameShopItem objects. Buying is static and reads no catalogue
 * state: BuyItem asks CanAfford, which asks PriceOf, and they reach the profile through the
 * installed ServiceHost. Without a host nothing can be bought and no bonus is granted. Goods are
 * credited before the write that records the payment, and that order has to stay.
 */
#include "game/services/ShopManager.h"

#include "game/core/EventStream.h"
#include "game/core/GenericEvent.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/Nights.h"
#include "game/core/UIEvent.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/progression/LootTable.h"
#include "game/progression/Profile.h"
#include "game/services/ServiceHost.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The night surcharge must be read before the addItems calls, because each item priced in sweets
// gets its own copy of it. The order of those calls is also the order of the catalogue.
bool ShopManager::init(const std::string& dataPath)
{
    mShopEventStream = EventStream::create("shop");
    Helper::parseJSON(mShopDocument, dataPath);

    const rapidjson::Value& sweets = JsonData::getArray(mShopDocument, "sweets");
    const rapidjson::Value& presents = JsonData::getArray(mShopDocument, "presents");
    const rapidjson::Value& sweetPresents = JsonData::getArray(mShopDocument, "sweetPresents");
    mGameShopItems.reserve(sweets.Size() + presents.Size() + sweetPresents.Size());
    // A falling price would reward finishing nights with cheaper presents.
    mSweetPricePerNight = std::max(0.0f, JsonData::getFloat(mShopDocument, "sweetPricePerNight", 0));
    addItems("sweets", GameShopItem::TYPE_SWEETS, GameShopItem::CURRENCY_GEMS, dataPath);
    addItems("presents", GameShopItem::TYPE_PRESENT, GameShopItem::CURRENCY_GEMS, dataPath);
    addItems("sweetPresents", GameShopItem::TYPE_PRESENT, GameShopItem::CURRENCY_SWEETS, dataPath);

    // Set before the event goes out, so a handler that asks getInited() gets true and finds the
    // list complete.
    mInited = true;
    mShopEventStream->Publish(GenericEvent::create("onInitShopManager"));
    return true;
}

// Entries are refused in two ways: a bad amount or cost is only counted and reported in one line
// at the end, while a bad present is logged by itself with its values and stays out of that count.
void ShopManager::addItems(const char* key, int type, int currency, const std::string& dataPath)
{
    const rapidjson::Value& entries = JsonData::getArray(mShopDocument, key);
    unsigned skipped = 0;
    for (const rapidjson::Value& entry : entries.GetArray())
    {
        // The default of -1 makes a missing field fail the check below. A cost of 0 passes, so a
        // free entry is possible.
        const int amount = JsonData::getInt(entry, "amount", -1);
        const int cost = JsonData::getInt(entry, "cost", -1);
        // A price below zero would hand out gems, and a pack of nothing is not worth a box.
        if (!entry.IsObject() || amount <= 0 || cost < 0)
        {
            ++skipped;
            continue;
        }
        // A present without a tier gets -1, for which PresentContents returns an empty list, so it
        // is refused as well. Sweets packs ignore the tier.
        const int tier = JsonData::getInt(entry, "tier", -1);
        if (type == GameShopItem::TYPE_PRESENT)
        {
            // Nobody pays for a present that cannot hold anything.
            if (amount > kMaxPresentsPerItem || PresentContents(tier).empty())
            {
                engine::log("%s: a present entry (amount %d, tier %d) needs an amount up to %d and a "
                            "\"tier\" of data/chest.json with equipment; left out",
                            dataPath.c_str(), amount, tier, kMaxPresentsPerItem);
                continue;
            }
        }
        GameShopItem* item = GameShopItem::create();
        item->setAmount(amount);
        item->setCost(cost);
        item->setType(type);
        item->setCurrency(currency);
        if (currency == GameShopItem::CURRENCY_SWEETS) item->setPricePerNight(mSweetPricePerNight);
        if (type == GameShopItem::TYPE_PRESENT) item->setTier(tier);
        mGameShopItems.emplace_back(item);
    }
    if (skipped > 0)
        engine::log(
            "%s: %u \"%s\" entries without a positive \"amount\" and a \"cost\" of 0 or more left out",
            dataPath.c_str(), skipped, key);
}

// The list is also the draw table of BuyItem: a piece listed twice in a tier appears twice here
// and is twice as likely to be drawn.
std::vector<int> ShopManager::PresentContents(int tier)
{
    std::vector<int> contents;
    const rapidjson::Value& tiers = JsonData::getArray(LootTable::Get(), "Chest");
    // Tiers are indexes from zero: with three in the table, 0 to 2 are accepted and 3 gives an
    // empty list.
    if (tier < 0 || static_cast<rapidjson::SizeType>(tier) >= tiers.Size()) return contents;
    for (const rapidjson::Value& entry :
         JsonData::asArray(tiers[static_cast<rapidjson::SizeType>(tier)]).GetArray())
    {
        if (JsonData::getString(entry, "Type") != "equipment") continue;
        const int eqID = EquipmentManager::convertLootToEqID(JsonData::getString(entry, "Set"),
                                                             JsonData::getString(entry, "Part"));
        if (eqID >= 0 && eqID < EquipmentManager::kItemCount) contents.push_back(eqID);
    }
    return contents;
}

// With a cost of 500, a surcharge of 0.1 and 3 finished nights, the price is 500 * 1.3 = 650.
// Rounding to the nearest whole sweet keeps a float result just under 650 from being cut to 649.
// Without a host the nights count as 0, which leaves the plain cost.
int ShopManager::PriceOf(const GameShopItem* item)
{
    if (!item) return 0;
    if (!item->isPricedInSweets()) return item->getCost();
    const ServiceHost* host = ServiceHost::Get();
    const int nights = host ? Nights::Current(host->GetProfile().Record()) : 0;
    return static_cast<int>(
        std::lround(item->getCost() * (1 + item->getPricePerNight() * static_cast<float>(nights))));
}

bool ShopManager::CanAfford(const GameShopItem* item)
{
    const ServiceHost* host = ServiceHost::Get();
    // PriceOf gives 0 for a null item, which anyone could pay, so null has to be refused here.
    if (!item || !host) return false;
    const Profile& profile = host->GetProfile();
    const long long held = item->isPricedInSweets() ? profile.GetSweets() : profile.GetGems();
    return held >= PriceOf(item);
}

namespace
{
// A bought piece is put on when nothing is worn in its place, so the purchase shows at once.
void wearIfSlotEmpty(EquipmentManager& equipment, int eqID)
{
    // Looks the piece up in the store by its ID, so it must have been added first. The loop ends
    // right after the change and does not go on walking the store.
    for (const auto& owned : equipment.GetStore())
        if (owned->getEqID() == eqID &&
            !equipment.GetEquipped(EquipmentManager::convertPartToSlot(owned->getCostumePart())))
        {
            equipment.ChangeEquipment(owned.get());
            return;
        }
}
} // namespace

// Every check that can refuse comes before the first change, so a false return leaves profile,
// equipment and `granted` as they were.
bool ShopManager::BuyItem(const GameShopItem* item, std::vector<int>* granted)
{
    if (!CanAfford(item)) return false;
    ServiceHost* game = ServiceHost::Get();
    if (item->getType() == GameShopItem::TYPE_PRESENT)
    {
        const std::vector<int> contents = PresentContents(item->getTier());
        EquipmentManager* equipment = game->GetEquipmentManager();
        if (contents.empty() || !equipment) return false;
        // Each present is drawn on its own, so one purchase can yield the same piece several
        // times, and `granted` then lists it as often.
        for (int i = 0; i < item->getAmount(); ++i)
        {
            const int eqID = contents[static_cast<size_t>(lrand48()) % contents.size()];
            equipment->AddEquipment(eqID, 1, false);
            if (granted) granted->push_back(eqID);
            wearIfSlotEmpty(*equipment, eqID);
        }
    }
    // What was bought goes in first: the payment saves, and that one save then carries
    // both halves (the profile's save writes the owned equipment too).
    Profile& profile = game->GetProfile();
    if (item->getType() == GameShopItem::TYPE_SWEETS) profile.AddSweets(item->getAmount());
    if (item->isPricedInSweets())
    {
        // The price depends on the nights and not on the balance, so asking again gives the amount
        // CanAfford compared. The save here follows the deduction; the gem branch leaves saving to
        // AddGems.
        profile.AddSweets(-PriceOf(item));
        profile.Save();
    }
    else
    {
        profile.AddGems(-item->getCost());
    }
    return true;
}

bool ShopManager::GrantLoginBonus()
{
    ServiceHost* game = ServiceHost::Get();
    if (!game) return false;
    Profile& profile = game->GetProfile();
    if (profile.IsFlagSet(Profile::FLAG_LOGIN_BONUS_CLAIMED)) return false;
    // The credit must precede the flag, since setting the flag is what saves. The other way round,
    // the saved profile could hold a claimed bonus without its sweets.
    profile.AddSweets(kLoginBonusSweets);
    profile.SetFlag(Profile::FLAG_LOGIN_BONUS_CLAIMED); // saves the sweets with the bit
    game->getUIEventStream()->Publish(UIEvent::create("showMorvantaLoginBonusClaimed"));
    return true;
}
