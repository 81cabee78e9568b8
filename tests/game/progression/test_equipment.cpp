/*
 * Checks the equipment store from finding items to wearing them, saving them and loading them
 * back. The manager keeps owned items sorted by id, and its worn slots hold positions in that
 * store, so several cases check that a slot still means the same item after the order changes. The
 * fixture gives each test its own save directory and game instance, and records the toasts the
 * manager sends on its event stream. Tests about health or costume create the hero first; the
 * others work on the manager alone.
 */
#include "game/core/EventStream.h"
#include "game/core/FileOperation.h"
#include "game/core/GameEvent.h"
#include "game/entities/Player.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentEvent.h"
#include "game/progression/EquipmentManager.h"
#include "game/progression/EquipmentStats.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// An id is set x 3 + slot, where slot 0 is the head, 1 the clothes and 2 the weapon. The wizard
// weapon below is 3 x 3 + 2 = 11.
constexpr int kDinoClothes = 1; // set 0, slot 1
constexpr int kNinjaWeapon = 5; // set 1, slot 2
constexpr int kAlienHead = 6;   // set 2, slot 0
constexpr int kWizardWeapon = 11;

class EquipmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the first call to game(), which creates the instance: a new game
        // reads the saved inventory from this path, and it must find the empty temporary
        // directory.
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        manager = game()->GetEquipmentManager();
        toasts =
            manager->getEventStream()->Subscribe(this,
                                                 [this](engine::Ref* event)
                                                 {
                                                     if (auto* e = dynamic_cast<EquipmentEvent*>(event))
                                                         found.push_back({e->getEquipment(), e->getText()});
                                                 });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it is removed while the manager and its stream
        // still exist. A test that recreates the game must therefore renew both manager and toasts
        // before it ends.
        manager->getEventStream()->Unsubscribe(toasts.get());
        toasts = nullptr;
        game()->CleanUp();
        hero = nullptr;
        GameManager::DestroyInstance();
        engine::Director::get().reset();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }
    static GameManager* game() { return GameManager::GetInstance(); }
    void makeHero()
    {
        hero = Player::create("");
        game()->SetPlayer(hero.get());
    }
    // Ids are unique in the store, so the first match is the only one. The pointer is borrowed
    // from the store; an id that is not owned gives nullptr.
    Equipment* owned(int eqID)
    {
        for (const auto& item : manager->GetStore())
            if (item->getEqID() == eqID) return item.get();
        return nullptr;
    }
    // An item of the store built by hand, with a set health bonus.
    Equipment* addHealthItem(int eqID, int health)
    {
        manager->AddEquipment(eqID, 1, false);
        Equipment* item = owned(eqID);
        item->setBaseHP(health);
        // With no gain per level, the bonus equals health at any level, even if the item was
        // already owned and AddEquipment raised it.
        item->setStackHP(0);
        return item;
    }

    // Holds a reference to the item, so a recorded toast can still be compared after the event is
    // gone.
    struct Found
    {
        engine::RefPtr<Equipment> item;
        std::string text;
    };
    LogCapture log;
    TempDir dir;
    engine::ScriptedServices services;
    EquipmentManager* manager = nullptr;
    engine::RefPtr<Subscription> toasts;
    std::vector<Found> found;
    engine::RefPtr<Player> hero;
};

TEST(EquipmentIds, SetNamesAndPartsConvertToIds)
{
    EXPECT_EQ(EquipmentManager::set_names.size(), 27u);
    EXPECT_EQ(EquipmentManager::convertSetNameToID("dino_"), 0);
    EXPECT_EQ(EquipmentManager::convertSetNameToID("boss1s2_"), 12);
    EXPECT_EQ(EquipmentManager::convertSetNameToID("vedar_"), 26);
    for (const char* other : {"", "dino", "Dino_", "pirate_"})
        EXPECT_EQ(EquipmentManager::convertSetNameToID(other), -1);
    // Costume parts 0, 2 and 4 map to slots 0, 1 and 2. Any other number tried here falls back to
    // slot 0, so a result of 0 does not prove that the part was valid.
    EXPECT_EQ(EquipmentManager::convertPartToSlot(0), 0);
    EXPECT_EQ(EquipmentManager::convertPartToSlot(2), 1);
    EXPECT_EQ(EquipmentManager::convertPartToSlot(4), 2);
    for (int other : {-1, 1, 3, 8, 10})
        EXPECT_EQ(EquipmentManager::convertPartToSlot(other), 0);
}

TEST_F(EquipmentTest, FindingTheSameItemTwiceRaisesItsLevelWithTwoToasts)
{
    manager->AddEquipment(kDinoClothes, 1, false);
    manager->AddEquipment(kDinoClothes, 1, false);
    ASSERT_EQ(manager->GetInventoryCount(), 1);
    Equipment* clothes = manager->GetStore()[0].get();
    EXPECT_EQ(clothes->getItemLevel(), 2);
    EXPECT_EQ(clothes->getCostumeSet(), "dino_");
    EXPECT_EQ(clothes->getCostumePart(), 2);
    EXPECT_EQ(EquipmentManager::convertToEqID(clothes), kDinoClothes);
    EXPECT_FALSE(clothes->getPartName().empty());
    EXPECT_FALSE(clothes->getDescription().empty());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, game()->getText("UI_EQUIPMENT_TOAST_NEWITEM"));
    EXPECT_EQ(found[1].text, game()->getText("UI_EQUIPMENT_TOAST_LEVELUP"));
    // Keeps the two checks above meaningful: if both lookups gave the same string, they could not
    // tell a new item from a level-up.
    EXPECT_NE(found[0].text, found[1].text);
    // The second find raises the level of the stored object itself, so the toast carries the same
    // pointer.
    EXPECT_EQ(found[1].item.get(), clothes);
    EXPECT_TRUE(manager->HasChanged());
    manager->ClearChangeFlag();
    EXPECT_FALSE(manager->HasChanged());
}

TEST_F(EquipmentTest, IdsOutsideTheCatalogueAddNothing)
{
    // 27 sets of 3 slots give the ids 0 to 80, so 81 is the first one past the end.
    for (int id : {-1, 81, 500})
    {
        EXPECT_EQ(manager->AddEquipment(id, 1, false), nullptr);
        EXPECT_EQ(manager->AddEquipment(id, 1, true), nullptr);
    }
    EXPECT_EQ(manager->GetInventoryCount(), 0);
    EXPECT_TRUE(found.empty());
    // Three ids with two calls each: unlike a toast, the log line comes with every refused call.
    EXPECT_EQ(log.countContaining("outside the catalogue"), 6u);
}

TEST_F(EquipmentTest, BonusesComeFromTheCatalogueAndGrowWithLevel)
{
    // Attack always equals stamina; computed = base + stack x (level - 1).
    Equipment* weapon = manager->AddEquipment(kWizardWeapon, 3, true);
    ASSERT_NE(weapon, nullptr);
    EXPECT_GT(weapon->getBaseStamina(), 0);
    EXPECT_EQ(weapon->getBaseAttack(), weapon->getBaseStamina());
    EXPECT_EQ(weapon->getStackAttack(), weapon->getStackStamina());
    EXPECT_EQ(weapon->getComputedStamina(), weapon->getBaseStamina() + 2 * weapon->getStackStamina());
    EXPECT_EQ(weapon->getComputedAttack(), weapon->getComputedStamina());
    EXPECT_EQ(weapon->getBaseHP(), 0) << "a key the piece lacks stays 0";

    // Known numbers replace the catalogue's, so the totals do not depend on the data file. At
    // level 3 each total is 2 + 1 x (3 - 1) = 4.
    weapon->setBaseStamina(2), weapon->setStackStamina(1), weapon->setBaseAttack(2),
        weapon->setStackAttack(1);
    manager->ChangeEquipment(weapon);
    engine::RefPtr<EquipmentStats> stats = manager->GetEquipmentStats();
    EXPECT_EQ(stats->totalStamina, 4);
    EXPECT_EQ(stats->totalAttack, 4);
    EXPECT_EQ(stats->totalHP, 0);
}

TEST_F(EquipmentTest, AWornSlotFollowsItsItemWhenTheStoreResorts)
{
    // Sorted by id these are 1, 6, 11, 19 and 40, which puts the wizard weapon at index 2 and 19
    // at index 3.
    for (int id : {kDinoClothes, kAlienHead, kWizardWeapon, 19, 40})
        manager->AddEquipment(id, 1, false);
    Equipment* weapon = owned(kWizardWeapon);
    ASSERT_EQ(manager->IndexOf(weapon), 2);
    Equipment* later = owned(19);
    ASSERT_EQ(manager->IndexOf(later), 3);
    // 19 is the mummy's clothes; wear them and the wizard's staff.
    manager->ChangeEquipment(weapon);
    manager->ChangeEquipment(later);
    ASSERT_EQ(manager->GetSlots()[2], 2);
    ASSERT_EQ(manager->GetSlots()[1], 3);

    // The store becomes 1, 5, 6, 11, 19, 40, so both worn items move up by one. A slot left at its
    // old index would now point at the alien head in place of the weapon, and at the weapon in
    // place of the clothes.
    manager->AddEquipment(kNinjaWeapon, 1, false); // sorts in before both
    EXPECT_EQ(manager->GetSlots()[2], 3);
    EXPECT_EQ(manager->GetSlots()[1], 4);
    EXPECT_EQ(manager->GetEquipped(2), weapon);
    EXPECT_EQ(manager->GetEquipped(1), later);
    EXPECT_TRUE(weapon->getIsEquipped());
    EXPECT_FALSE(owned(kNinjaWeapon)->getIsEquipped());
    // The strict comparison checks the order and also that no id appears twice.
    for (int i = 1; i < manager->GetInventoryCount(); ++i)
        EXPECT_LT(manager->GetStore()[i - 1]->getEqID(), manager->GetStore()[i]->getEqID());
}

TEST_F(EquipmentTest, WearingAndTakingOffMoveTheHerosHealth)
{
    makeHero();
    Equipment* armour = addHealthItem(kDinoClothes, 20);
    struct Case
    {
        int before, worn, off;
    };
    for (const Case& c : {Case{5, 25, 5}, Case{15, 35, 15}})
    {
        hero->SetCurrHp(c.before);
        manager->ChangeEquipment(armour);
        EXPECT_EQ(hero->GetCurrHP(), c.worn);
        EXPECT_EQ(manager->GetEquippedCount(), 1);
        manager->UnequipEquipment(armour);
        EXPECT_EQ(hero->GetCurrHP(), c.off);
        EXPECT_EQ(manager->GetEquippedCount(), 0);
        EXPECT_FALSE(armour->getIsEquipped());
    }
    // Taken off at 15 health, a 20-point item leaves 1, never 0 or less.
    manager->ChangeEquipment(armour);
    // Health is set after the item is put on, so its bonus does not shift the starting value. 15 -
    // 20 would be -5, which is raised to 1.
    hero->SetCurrHp(15);
    manager->UnequipEquipment(armour);
    EXPECT_EQ(hero->GetCurrHP(), 1);

    // Swapping in the same slot takes the old bonus off first.
    Equipment* other = addHealthItem(kDinoClothes + 3 * 4, 8); // red_ clothes
    manager->ChangeEquipment(armour);
    // From 30, the old bonus of 20 goes and the new one of 8 comes, which leaves 18.
    hero->SetCurrHp(30);
    manager->ChangeEquipment(other);
    EXPECT_EQ(hero->GetCurrHP(), 18);
    EXPECT_FALSE(armour->getIsEquipped());
    EXPECT_EQ(manager->GetEquipped(1), other);
    // Taking off an item that is not the one worn changes nothing.
    manager->UnequipEquipment(armour);
    EXPECT_EQ(hero->GetCurrHP(), 18);
    EXPECT_EQ(manager->GetEquipped(1), other);
}

TEST_F(EquipmentTest, TheSaveRecordKeepsItemsLevelsAndWornSlots)
{
    makeHero();
    manager->AddEquipment(kNinjaWeapon, 1, false);
    manager->AddEquipment(kNinjaWeapon, 1, false);
    manager->AddEquipment(kAlienHead, 1, false);
    manager->ChangeEquipment(owned(kNinjaWeapon));
    ASSERT_TRUE(game()->Save());

    // Stands in for a restart: the save file stays in the temporary directory while the instance
    // goes. The old manager pointer dies with it and has to be fetched again.
    GameManager::DestroyInstance();
    manager = game()->GetEquipmentManager();
    // A save before any hero arrives (a flag set in a menu) keeps what is owned.
    EXPECT_EQ(manager->GetInventoryCount(), 2);
    ASSERT_TRUE(game()->Save());
    EXPECT_EQ(game()->GetSaveData().inventoryCount, 2);
    EXPECT_EQ(game()->GetSaveData().equippedSlots[2], 0); // the ninja weapon sorts first
    makeHero();
    // The hero's arrival must not add the saved items a second time; that would show as a higher
    // count, or as a level above 2.
    ASSERT_EQ(manager->GetInventoryCount(), 2);
    EXPECT_EQ(owned(kNinjaWeapon)->getItemLevel(), 2);
    EXPECT_EQ(manager->GetEquipped(2), owned(kNinjaWeapon));
    EXPECT_EQ(manager->GetEquipped(0), nullptr);
    EXPECT_EQ(hero->GetCostume(Player::WEAPON), "ninja_");
    EXPECT_EQ(hero->GetCurrHP(), hero->GetMaxHP());
    toasts =
        manager->getEventStream()->Subscribe(this, [](engine::Ref*) {}); // for TearDown, on the new stream
}

TEST_F(EquipmentTest, ABadSavedEntryDoesNotShiftTheWornSlotsOntoOtherItems)
{
    // Saved list: alien head, a garbage id, ninja weapon (worn in slot 2 as index 2),
    // and a head index in the weapon slot's place would be refused.
    const int32_t ids[] = {kAlienHead, 999, kNinjaWeapon};
    const int32_t levels[] = {1, 1, 0};
    manager->LoadInventory(ids, levels, 3);
    ASSERT_EQ(manager->GetInventoryCount(), 2);
    EXPECT_EQ(owned(kNinjaWeapon)->getItemLevel(), 1) << "a level below 1 is brought into range";
    // These numbers are positions in the saved list, not in the store. The store drops 999 and
    // sorts to 5, 6, yet saved position 0 must still mean the alien head and 2 the ninja weapon.
    // An entry of -1 leaves the slot empty.
    const int32_t slots[] = {0, -1, 2};
    manager->LoadEquippedItems(slots, 3);
    EXPECT_EQ(manager->GetEquipped(0), owned(kAlienHead));
    EXPECT_EQ(manager->GetEquipped(2), owned(kNinjaWeapon));

    // Each entry is refused for its own reason: 2 is a weapon offered to the head slot, 7 lies
    // past the three saved entries, and 0 is a head offered to the weapon slot.
    const int32_t crossed[] = {2, 7, 0};
    // The inventory is loaded first again, because the slot positions are read against the list
    // given here.
    manager->LoadInventory(ids, levels, 3);
    manager->LoadEquippedItems(crossed, 3);
    EXPECT_EQ(manager->GetEquippedCount(), 0);
    // Three refusals from the crossed list and none from the first one, so an empty slot of -1 is
    // not reported.
    EXPECT_EQ(log.countContaining("worn slot"), 3u);
}

} // namespace
