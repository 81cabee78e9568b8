/*
 * Tests the shop from its catalogue file to the save on disk: which offers a file yields, what a
 * purchase takes and grants, and when the login bonus is paid. The purchase and bonus tests put a
 * known record in place, act on it, then compare the live profile with what reached the disk, so a
 * change that was never saved shows up. The game manager is a shared instance that carries state
 * from one case to the next, so cases either replace its save data or destroy and rebuild it.
 */
#include "game/services/ServicesFixture.h"

#include "game/core/Nights.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"
#include "game/services/AdsItem.h"
#include "game/services/GameShopItem.h"
#include "game/services/ShopManager.h"

#include <algorithm>
#include <type_traits>
#include <utility>

using engine::ValueMap;

namespace
{
using Catalogue = std::vector<std::pair<int, int>>; // (type, amount) in list order

class ShopTest : public ServicesTest
{
protected:
    // The observer is static and may capture a test's locals by reference, so none may stay behind
    // when a test ends early.
    void TearDown() override
    {
        EventStream::setPublishObserver(nullptr);
        ServicesTest::TearDown();
    }
    // Leaves out cost, tier and currency, so that a whole catalogue compares with a short list of
    // pairs.
    static Catalogue catalogue(const ShopManager* shop)
    {
        Catalogue out;
        for (const auto& item : shop->getGameShopItems())
            out.emplace_back(item->getType(), item->getAmount());
        return out;
    }
    // A tier of -1 stands for none; a present with it cannot be bought.
    static GameShopItem* item(int type, int amount, int cost, int tier = -1)
    {
        GameShopItem* item = GameShopItem::create();
        item->setType(type);
        item->setAmount(amount);
        item->setCost(cost);
        item->setTier(tier);
        return item;
    }
    // The new game manager starts from the save on disk. Pointers taken from the old one are dead
    // afterwards, so callers must fetch its managers again.
    void restart()
    {
        GameManager::DestroyInstance();
        engine::AutoreleasePool::get().clear(); // the old managers go before the new ones come
        game = GameManager::GetInstance();
    }
    // Starts from the current record, so everything but the gems stays as it was.
    void setGems(int gems)
    {
        sSaveData record = game->GetSaveData();
        record.gems = gems;
        useSaveData(record);
    }
};
} // namespace

TEST_F(ShopTest, TheShippedCatalogueListsSweetPacksThenPresentsThenPresentsForSweets)
{
    ShopManager* shop = game->GetShopManager();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->getInited());
    ASSERT_NE(shop->getShopEventStream(), nullptr);
    const auto& items = shop->getGameShopItems();
    ASSERT_GE(items.size(), 4u);
    size_t packs = 0;
    // Counts the packs at the front of the list; the loop below then requires every later item to
    // be a present, so the two kinds cannot mix.
    while (packs < items.size() && items[packs]->getType() == GameShopItem::TYPE_SWEETS)
        ++packs;
    EXPECT_GE(packs, 2u);
    EXPECT_LT(packs, items.size()) << "no presents";
    EXPECT_EQ(items.back()->getCurrency(), GameShopItem::CURRENCY_SWEETS) << "nothing to spend sweets on";
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->getType(), i < packs ? GameShopItem::TYPE_SWEETS : GameShopItem::TYPE_PRESENT);
        if (i >= packs)
        {
            EXPECT_FALSE(ShopManager::PresentContents(items[i]->getTier()).empty());
        }
        EXPECT_GT(items[i]->getAmount(), 0);
        EXPECT_GT(items[i]->getCost(), 0);
        // Bigger packs cost more and give more for each gem (or each sweet).
        if (i > 0 && items[i]->getType() == items[i - 1]->getType() &&
            items[i]->getCurrency() == items[i - 1]->getCurrency())
        {
            // Only neighbours of the same type and currency are compared, so the first present is
            // not measured against the last pack, nor a price in sweets against one in gems.
            EXPECT_GT(items[i]->getCost(), items[i - 1]->getCost());
            // Compares amount per cost without dividing, by multiplying crosswise: 900 for 5 after
            // 100 for 1 gives 900 * 1 against 100 * 5, so the bigger pack is the better deal.
            // Equal rates pass.
            EXPECT_GE(items[i]->getAmount() * items[i - 1]->getCost(),
                      items[i - 1]->getAmount() * items[i]->getCost());
        }
    }
}

TEST_F(ShopTest, CatalogueFilesGoodAndBad)
{
    struct Case
    {
        const char* name;
        const char* json; // null: no file at all
        Catalogue items;
        bool logged;
    };
    // In the expected lists 0 is the type of a sweets pack and 2 that of a present. Packs come
    // first even when the file names the presents first, as in the first case.
    const Case cases[] = {
        {"both kinds",
         R"({"presents": [{"amount": 3, "cost": 5, "tier": 1}], "sweets": [{"amount": 100, "cost": 1}, {"amount": 900, "cost": 5}]})",
         {{0, 100}, {0, 900}, {2, 3}},
         false},
        // A present must be able to hold something: a tier of the chest table with equipment.
        {"present without a tier", R"({"presents": [{"amount": 1, "cost": 2}]})", {}, true},
        {"present of a tier without equipment",
         R"({"presents": [{"amount": 1, "cost": 2, "tier": 0}]})",
         {},
         true},
        {"present of a tier the table lacks",
         R"({"presents": [{"amount": 1, "cost": 2, "tier": 9}]})",
         {},
         true},
        {"a hundred presents at once", R"({"presents": [{"amount": 100, "cost": 2, "tier": 1}]})", {}, true},
        {"empty presents", R"({"sweets": [{"amount": 100, "cost": 1}], "presents": []})", {{0, 100}}, false},
        {"no presents key", R"({"sweets": [{"amount": 100, "cost": 1}]})", {{0, 100}}, false},
        {"free pack is fine", R"({"sweets": [{"amount": 10, "cost": 0}]})", {{0, 10}}, false},
        {"bad entries skipped",
         R"({"sweets": [7, {"amount": 100}, {"amount": 0, "cost": 1}, {"amount": 50, "cost": -3}, {"amount": 60, "cost": 2}]})",
         {{0, 60}},
         true},
        {"not JSON", "{\"sweets\": [", {}, true},
        {"missing file", nullptr, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case's index goes into the name, so the case without a file cannot pick up one
        // written by an earlier case.
        const std::string name = "shop_" + std::to_string(&c - cases) + ".json";
        const std::string path = c.json ? dir.write(name, c.json) : dir.file(name);

        std::vector<std::string> published;
        // Must be set before the shop is created, because the event goes out during
        // createFromFile.
        EventStream::setPublishObserver(
            [&](const char* stream, const std::string& name)
            { published.push_back(std::string(stream ? stream : "") + ":" + name); });
        log.lines.clear();
        engine::RefPtr<ShopManager> shop = ShopManager::createFromFile(path);
        // The observer refers to `published`, which lives for one pass of the loop, so it is
        // removed before an ASSERT can leave the test.
        EventStream::setPublishObserver(nullptr);

        ASSERT_NE(shop.get(), nullptr);
        EXPECT_EQ(catalogue(shop.get()), c.items);
        // Ready even when the file let it down, so the shop screen does not wait forever.
        EXPECT_TRUE(shop->getInited());
        EXPECT_EQ(published, std::vector<std::string>{"shop:onInitShopManager"});
        // One line names the file however many entries are bad: the case of skipped entries has
        // four of them and still logs once.
        EXPECT_EQ(log.countContaining(path), c.logged ? 1u : 0u);
    }
}

TEST_F(ShopTest, BuyingTakesTheGemsAndGivesThePackInOneSave)
{
    struct Case
    {
        int gems, type, amount, cost;
        bool bought;
        int gemsAfter;
        unsigned sweetsAfter;
    };
    const Case cases[] = {
        {30, GameShopItem::TYPE_SWEETS, 2000, 30, true, 0, 2000},
        {30, GameShopItem::TYPE_SWEETS, 2000, 31, false, 30, 0},
        {5, GameShopItem::TYPE_PRESENT, 3, 2, true, 3, 0}, // equipment, not sweets (below)
        {5, GameShopItem::TYPE_PRESENT, 3, 6, false, 5, 0},
        {0, GameShopItem::TYPE_SWEETS, 10, 0, true, 0, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.gems << " gems, type " << c.type << ", cost " << c.cost);
        // Clears the sweets and gems of the case before, as the expected amounts count from zero.
        useSaveData(sSaveData{});
        setGems(c.gems);
        engine::RefPtr<GameShopItem> offer = item(c.type, c.amount, c.cost, 1);

        // Asked before buying, since the purchase changes the answer: 30 gems afford a cost of 30,
        // but nothing is left afterwards.
        EXPECT_EQ(ShopManager::CanAfford(offer.get()), c.bought);
        EXPECT_EQ(ShopManager::BuyItem(offer.get()), c.bought);

        EXPECT_EQ(game->GetProfile().GetGems(), c.gemsAfter);
        EXPECT_EQ(game->GetProfile().GetSweets(), c.sweetsAfter);
        const sSaveData disk = savedOnDisk();
        EXPECT_EQ(disk.gems, c.gemsAfter);
        EXPECT_EQ(disk.sweets, c.sweetsAfter);
    }
    EXPECT_FALSE(ShopManager::BuyItem(nullptr));
}

TEST_F(ShopTest, PresentsGrantEquipmentOfTheirTierInTheSaveThatTakesTheGems)
{
    struct Case
    {
        int tier, amount;
        bool bought;
    };
    const Case cases[] = {{1, 1, true}, {2, 5, true}, {3, 12, true}, {0, 1, false}, {-1, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier << " x" << c.amount);
        GameManager::DestroyInstance();
        engine::AutoreleasePool::get().clear(); // the old managers go before the new ones come
        // Comes after the old manager is gone and before the new one is made, so each case begins
        // with an empty inventory and the levels counted below are its own.
        FileOperation::Reset();
        game = GameManager::GetInstance();
        setGems(20);
        const std::vector<int> contents = ShopManager::PresentContents(c.tier);
        engine::RefPtr<GameShopItem> offer = item(GameShopItem::TYPE_PRESENT, c.amount, 7, c.tier);

        std::vector<int> granted;
        EXPECT_EQ(ShopManager::BuyItem(offer.get(), &granted), c.bought);

        const sSaveData disk = savedOnDisk();
        // The cost is for the whole offer and not for each present: 20 gems less 7 leaves 13,
        // whether it holds 1 present or 12.
        EXPECT_EQ(disk.gems, c.bought ? 13 : 20);
        EXPECT_EQ(disk.sweets, 0u);
        ASSERT_EQ(granted.size(), c.bought ? static_cast<size_t>(c.amount) : 0u);
        // Every present drew a piece of its own tier; repeats levelled the piece up, so
        // the saved levels add up to the number of presents.
        int levels = 0;
        for (int i = 0; i < disk.inventoryCount; ++i)
        {
            EXPECT_NE(std::find(contents.begin(), contents.end(), disk.itemIds[i]), contents.end())
                << disk.itemIds[i];
            // A piece starts at level 1 and gains one with each repeat: five presents that draw
            // three different pieces could leave levels 1, 3 and 1, which add up to 5.
            levels += disk.itemLevels[i];
        }
        EXPECT_EQ(levels, c.bought ? c.amount : 0);
        EXPECT_EQ(game->GetEquipmentManager()->GetInventoryCount(), disk.inventoryCount);
    }
}

TEST_F(ShopTest, APresentForSweetsCostsMoreEachNightIsWornAtOnceAndKeptThroughARestart)
{
    const std::string path =
        dir.write("sweet_shop.json",
                  R"({"sweetPresents": [{"amount": 1, "cost": 600, "tier": 1}], "sweetPricePerNight": 0.5})");
    engine::RefPtr<ShopManager> shop = ShopManager::createFromFile(path);
    ASSERT_EQ(shop->getGameShopItems().size(), 1u);
    // Held by a RefPtr, so the offer outlives the restarts below and one object serves every case.
    engine::RefPtr<GameShopItem> present = shop->getGameShopItems()[0];
    ASSERT_EQ(present->getCurrency(), GameShopItem::CURRENCY_SWEETS);
    const std::vector<int> contents = ShopManager::PresentContents(1);

    struct Case
    {
        int night; // nights finished before the one under way
        unsigned sweets;
        int price;
        bool bought;
    };
    // Each finished night adds half of the base cost, without compounding: after two nights 600
    // becomes 600 * (1 + 2 * 0.5) = 1200. One sweet short of the price is refused.
    const Case cases[] = {
        {0, 600, 600, true}, {0, 599, 600, false}, {2, 1500, 1200, true}, {2, 1199, 1200, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "night " << c.night << ", " << c.sweets << " sweets");
        sSaveData record;
        record.sweets = c.sweets;
        record.gems = 40;
        // The count of finished nights shares the flags word with other bits and starts at
        // kNightShift, so it is shifted into place.
        record.flags = static_cast<uint32_t>(c.night) << Nights::kNightShift;
        // The record goes to disk first and the restart then loads it, so the price comes from the
        // night in the save.
        FileOperation::Save(record);
        restart();

        EXPECT_EQ(ShopManager::PriceOf(present.get()), c.price);
        EXPECT_EQ(ShopManager::CanAfford(present.get()), c.bought);
        std::vector<int> granted;
        EXPECT_EQ(ShopManager::BuyItem(present.get(), &granted), c.bought);

        // The price came out of the sweets, never the gems, and the piece is worn.
        const unsigned sweetsAfter = c.bought ? c.sweets - static_cast<unsigned>(c.price) : c.sweets;
        EXPECT_EQ(game->GetProfile().GetSweets(), sweetsAfter);
        EXPECT_EQ(game->GetProfile().GetGems(), 40);
        const EquipmentManager::Totals worn = game->GetEquipmentManager()->GetEquipmentTotals();
        EXPECT_EQ(game->GetEquipmentManager()->GetEquippedCount(), c.bought ? 1 : 0);
        if (c.bought)
        {
            ASSERT_EQ(granted.size(), 1u);
            EXPECT_NE(std::find(contents.begin(), contents.end(), granted[0]), contents.end());
            // A piece need not raise every value, so only the sum has to be above zero.
            EXPECT_GT(worn.hp + worn.stamina + worn.attack + worn.speed, 0) << "no bonus from the piece";
        }

        // A restart reads all of it back from the one save the purchase made.
        restart();
        EXPECT_EQ(game->GetProfile().GetSweets(), sweetsAfter);
        EXPECT_EQ(savedOnDisk().sweets, sweetsAfter);
        EquipmentManager* equipment = game->GetEquipmentManager();
        ASSERT_EQ(equipment->GetEquippedCount(), c.bought ? 1 : 0);
        if (c.bought)
        {
            // The remainder of a piece's id by the number of slots is the slot it is worn in.
            const int slot = granted[0] % EquipmentManager::kSlotCount;
            ASSERT_NE(equipment->GetEquipped(slot), nullptr);
            EXPECT_EQ(equipment->GetEquipped(slot)->getEqID(), granted[0]);
            EXPECT_EQ(equipment->GetEquipmentTotals().hp, worn.hp);
        }
    }
}

TEST_F(ShopTest, LoginBonusOncePerSaveAndNeverForAGuest)
{
    struct Close
    {
        ValueMap params;
        unsigned sweetsAfter;
        bool claimed; // the event of this close
    };
    struct Case
    {
        const char* name;
        std::vector<Close> closes;
    };
    // The bonus needs a clear "not a guest", as text or as a boolean; with no answer nothing is
    // paid. A guest's close does not use the bonus up, so signing in later still earns it.
    const Case cases[] = {
        {"signed in twice", {{{{"isGuest", "false"}}, 1000, true}, {{{"isGuest", "false"}}, 1000, false}}},
        {"boolean false", {{{{"isGuest", false}}, 1000, true}}},
        {"guest every time", {{{{"isGuest", "true"}}, 0, false}, {{{"isGuest", "true"}}, 0, false}}},
        {"guest then signed in", {{{{"isGuest", "true"}}, 0, false}, {{{"isGuest", "false"}}, 1000, true}}},
        {"no answer about the account", {{{}, 0, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The closes of one case share this save, which is what makes the second one a repeat.
        useSaveData(sSaveData{});
        for (const Close& close : c.closes)
        {
            uiEvents.clear();
            deliver("onMorvantaWindowClosed", close.params);
            EXPECT_EQ(game->GetProfile().GetSweets(), close.sweetsAfter);
            EXPECT_EQ(savedOnDisk().sweets, close.sweetsAfter);
            // The save starts with no sweets, so having some means that the bonus was paid, now or
            // at an earlier close.
            EXPECT_EQ(game->IsFlagSet(Profile::FLAG_LOGIN_BONUS_CLAIMED), close.sweetsAfter > 0);
            // The event belongs to the close that pays: a second close still shows 1000 sweets but
            // publishes nothing.
            EXPECT_EQ(uiEvents, close.claimed ? std::vector<std::string>{"showMorvantaLoginBonusClaimed"}
                                              : std::vector<std::string>{});
        }
    }
}

// The shop tells a video from a pack by class; a video must never be sold for gems.
static_assert(!std::is_base_of_v<GameShopItem, AdsItem>);
