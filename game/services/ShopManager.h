#pragma once

#include "game/core/EventStream.h"
#include "game/services/GameShopItem.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

// The catalogue of what the shop sells ("data/shop.json": every "sweets" pack and
// "presents" entry for gems, then every "sweetPresents" entry for sweets), announced on the manager's own
// stream once it is ready, and the currency rules of buying and of the publisher's login bonus, so every
// screen that spends or credits them agrees.
class ShopManager : public engine::Ref
{
public:
    static constexpr int kVideoSweets = 1000;      // a rewarded video for sweets pays this
    static constexpr int kLoginBonusSweets = 1000; // once per save

    static ShopManager* create();
    // The same with another data file (tests).
    static ShopManager* createFromFile(const std::string& dataPath);
    bool init(const std::string& dataPath);

    EventStream* getShopEventStream() const { return mShopEventStream.get(); }
    const std::vector<engine::RefPtr<GameShopItem>>& getGameShopItems() const { return mGameShopItems; }
    bool getInited() const { return mInited; }

    // The price in the item's currency: a price in sweets grows by "sweetPricePerNight"
    // of itself for each night finished before the one under way, so presents stay a
    // weighed choice against the stats after a completion.
    static int PriceOf(const GameShopItem* item);
    // Enough of the item's currency for its price.
    static bool CanAfford(const GameShopItem* item);
    // Takes the price (in gems or sweets) and gives what was bought, all in one save, so a failed
    // write never keeps one half of a purchase: a sweets pack credits its amount; each
    // of a present item's `amount` presents opens like a chest of its tier and grants
    // one piece of that tier's equipment through the equipment manager (a piece already
    // owned levels up; a piece for an empty slot is worn at once). False, and nothing changes, when the gems
    // do not suffice or a present's tier holds no equipment. `granted` receives the EqIDs drawn.
    static bool BuyItem(const GameShopItem* item, std::vector<int>* granted = nullptr);
    // The EqIDs a present of this "data/chest.json" tier can hold, one per equipment
    // entry of a known set (a present always holds equipment, never loose sweets or
    // hearts); empty for a tier the table lacks.
    static std::vector<int> PresentContents(int tier);
    // More presents than this in one entry is a typing error in the file.
    static constexpr int kMaxPresentsPerItem = 99;

    // The publisher's login bonus: 1000 sweets once per save, then
    // "showMorvantaLoginBonusClaimed" on the UI stream. False when already claimed.
    static bool GrantLoginBonus();

protected:
    ShopManager() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void addItems(const char* key, int type, int currency, const std::string& dataPath);

    rapidjson::Document mShopDocument;
    engine::RefPtr<EventStream> mShopEventStream;
    std::vector<engine::RefPtr<GameShopItem>> mGameShopItems;
    float mSweetPricePerNight = 0; // read before the entries it is handed to
    bool mInited = false;
};
