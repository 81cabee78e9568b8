/*
 * Keeps the hero's owned items in one list and the worn ones as indices into that list, one per
 * slot, with -1 for an empty slot. Found items either raise the level of an owned copy or join the
 * list, which is then sorted by id while the worn indices are rebuilt. Loading skips the merging,
 * sorting and events so that saved positions can still be translated, which is why LoadInventory
 * has to run before LoadEquippedItems. Wearing and removing items adjust the hero's health and
 * tell the interface, while the totals are summed afresh from the slots on each request.
 */
#include "game/progression/EquipmentManager.h"

#include "game/core/EventStream.h"
#include "game/core/FileOperation.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/UIEvent.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentEvent.h"
#include "game/progression/EquipmentStats.h"
#include "game/progression/Profile.h"
#include "game/services/GameAPIManager.h"
#include "game/services/ServiceHost.h"

#include "engine/base/Log.h"

#include <algorithm>

// The position is the set number, and item ids are computed from it. Inserting or reordering names
// would make the ids in existing save records point at other items, so new sets belong at the end.
const std::array<const char*, EquipmentManager::kSetCount> EquipmentManager::set_names{
    "dino_",    "ninja_",        "alien_",     "wizard_",    "red_",     "ghost_",    "mummy_",
    "barber_",  "franken_",      "detective_", "bear_",      "boss1_",   "boss1s2_",  "boss2_",
    "giraffe_", "nightdrooler_", "cyborg_",    "dragon_",    "longcat_", "mechanic_", "pew_",
    "robot_",   "werewolf_",     "bucket_",    "rabbitman_", "snowman_", "vedar_"};

namespace
{
constexpr const char* kPieceKeys[EquipmentManager::kSlotCount] = {"head", "clothes", "weapon"};
constexpr const char* kPieceTextSuffixes[EquipmentManager::kSlotCount] = {"HEAD", "CLOTHES", "WEAPON"};
// Indexed by slot; convertPartToSlot is the inverse and has to change together with it.
constexpr int kSlotParts[EquipmentManager::kSlotCount] = {0, 2, 4}; // Player::eBodyParts

// Gives an empty string while there is no service host, so items can still be built without one.
std::string text(const std::string& key)
{
    const ServiceHost* host = ServiceHost::Get();
    return host ? host->getText(key.c_str()) : std::string();
}
} // namespace

EquipmentManager* EquipmentManager::create()
{
    return engine::createAutoreleased<EquipmentManager>();
}

EquipmentManager::~EquipmentManager() = default;

bool EquipmentManager::init()
{
    Helper::parseJSON(catalogue, kCatalogueFile);
    slots = {-1, -1, -1};
    store.clear();
    // Found duplicates raise a level instead of adding an entry, so one place per id is normally
    // enough.
    store.reserve(kItemCount);
    setEventStream(EventStream::create("equipment"));
    return true;
}

void EquipmentManager::setEventStream(EventStream* stream)
{
    eventStream = stream;
}

// Any part other than 2 and 4 counts as the head slot, so the result is always a valid slot index.
int EquipmentManager::convertPartToSlot(int part)
{
    switch (part)
    {
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

int EquipmentManager::convertSetNameToID(const std::string& name)
{
    for (size_t i = 0; i < set_names.size(); ++i)
        if (name == set_names[i]) return static_cast<int>(i);
    return -1;
}

int EquipmentManager::convertToEqID(const Equipment* item)
{
    // The id is the set number times the slots per set, plus the slot. Clothes of "wizard_", set
    // 3, give 3 * 3 + 1 = 10.
    if (!item) return -1;
    return convertSetNameToID(item->getCostumeSet()) * kSlotCount + convertPartToSlot(item->getCostumePart());
}

int EquipmentManager::convertPartNameToPart(const std::string& name)
{
    if (name == "clothes") return kSlotParts[1];
    if (name == "weapon") return kSlotParts[2];
    return kSlotParts[0]; // "head" and anything else
}

int EquipmentManager::convertLootToEqID(const std::string& setName, const std::string& partName)
{
    const int setID = convertSetNameToID(setName);
    // Only an unknown set is refused; an unknown part name falls back to the head piece of the
    // set.
    if (setID < 0) return -1;
    return setID * kSlotCount + convertPartToSlot(convertPartNameToPart(partName));
}

// ---------------------------------------------------------------- finding

Equipment* EquipmentManager::buildItem(int eqID, int level)
{
    // Reverses the id formula: 10 / 3 is set 3, "wizard_", and 10 % 3 is slot 1, clothes. The set
    // number indexes the name table unchecked, so the id must already be in range, which
    // AddEquipment ensures.
    const int setID = eqID / kSlotCount;
    const int slot = eqID % kSlotCount;
    const std::string setName = set_names[static_cast<size_t>(setID)];
    const rapidjson::Value& set = JsonData::getObject(catalogue, setName);
    if (!set.IsObject() || set.MemberCount() == 0)
    {
        // Still a working item (no bonuses, the set's plain texts), reported once per set.
        if (!reportedSets[static_cast<size_t>(setID)])
        {
            reportedSets[static_cast<size_t>(setID)] = true;
            engine::log("%s: no set \"%s\"; its items carry no bonuses", kCatalogueFile, setName.c_str());
        }
    }
    const std::string key = JsonData::getString(set, "text_key");

    Equipment* item = Equipment::create();
    item->setEqID(eqID);
    item->setCostumeName(text(key + "_SETNAME"));
    item->setPartName(text(key + "_" + kPieceTextSuffixes[slot]));
    item->setDescription(text(key + "_DESCRIPTION"));
    item->setItemLevel(level);
    item->setCostumeSet(setName);
    item->setCostumePart(kSlotParts[slot]);
    item->setIsEquipped(false);

    // The same slot number picks the "head", "clothes" or "weapon" object of the set here and the
    // text suffix above.
    const rapidjson::Value& stats = JsonData::getObject(JsonData::getObject(set, kPieceKeys[slot]), "stats");
    item->setBaseHP(JsonData::getInt(stats, "baseHP"));
    item->setStackHP(JsonData::getInt(stats, "stackHP"));
    item->setBaseStamina(JsonData::getInt(stats, "baseStamina"));
    item->setStackStamina(JsonData::getInt(stats, "stackStamina"));
    item->setBaseSpeed(JsonData::getInt(stats, "baseSpeed"));
    item->setStackSpeed(JsonData::getInt(stats, "stackSpeed"));
    // Attack has no keys of its own: it always equals the stamina bonus.
    item->setBaseAttack(JsonData::getInt(stats, "baseStamina"));
    item->setStackAttack(JsonData::getInt(stats, "stackStamina"));
    return item;
}

Equipment* EquipmentManager::AddEquipment(int eqID, int level, bool loading)
{
    // Ids can come straight from a save record, so the range is checked here before buildItem uses
    // them as indices.
    if (eqID < 0 || eqID >= kItemCount)
    {
        engine::log("%s: equipment id %d is outside the catalogue (0 to %d); nothing added", kCatalogueFile,
                    eqID, kItemCount - 1);
        return nullptr;
    }
    // Levels below 1 are raised to 1. When loading, the item is appended as it is, without
    // merging, sorting, an event or the changed flag. Otherwise it goes through the overload below
    // and may only level up an owned copy, in which case the returned object is not the one in the
    // store.
    Equipment* item = buildItem(eqID, std::max(level, 1));
    if (loading)
        store.emplace_back(item);
    else
        AddEquipment(item);
    return item;
}

void EquipmentManager::AddEquipment(Equipment* item)
{
    if (!item) return;
    hasChanged = true;
    for (const auto& owned : store)
    {
        if (owned->getEqID() != item->getEqID()) continue;
        // The level of the found item is not added: an owned item at level 3 becomes level 4
        // whatever the new one's level was. The order of the store does not change, so no sort is
        // needed.
        owned->setItemLevel(owned->getItemLevel() + 1);
        publishFound(owned.get(), "UI_EQUIPMENT_TOAST_LEVELUP");
        return;
    }
    store.emplace_back(item);
    // Published before the sort, so a listener asking for the item's index during the event gets
    // the last position and not the final one.
    publishFound(item, "UI_EQUIPMENT_TOAST_NEWITEM");
    sortStore();
}

// The names and description in the language now in force (a piece loaded before the
// device's language answer arrived carries the first language's texts).
void EquipmentManager::RefreshItemTexts(Equipment* item) const
{
    if (!item) return;
    const rapidjson::Value& set = JsonData::getObject(catalogue, item->getCostumeSet());
    const std::string key = JsonData::getString(set, "text_key");
    const int slot = convertPartToSlot(item->getCostumePart());
    // A set without a text key leaves the item's present texts alone instead of looking up keys
    // that lack their first part.
    if (key.empty() || slot < 0 || slot >= kSlotCount) return;
    item->setCostumeName(text(key + "_SETNAME"));
    item->setPartName(text(key + "_" + kPieceTextSuffixes[slot]));
    item->setDescription(text(key + "_DESCRIPTION"));
}

void EquipmentManager::publishFound(Equipment* item, const char* textKey)
{
    // The event holds a reference to the item, so the item lives at least as long as the event.
    EquipmentEvent* event = EquipmentEvent::create();
    event->setEquipment(item);
    event->setText(text(textKey));
    if (eventStream) eventStream->Publish(event);
}

void EquipmentManager::sortStore()
{
    // Worn items leave their slots, the store is sorted, and each goes back to the slot
    // of its part at its new index.
    std::array<engine::RefPtr<Equipment>, kSlotCount> worn;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        // Read the slot before it is emptied below, since GetEquipped needs the old index and the
        // store in its old order.
        if (Equipment* item = GetEquipped(slot))
        {
            item->setIsEquipped(false);
            worn[static_cast<size_t>(slot)] = item;
        }
        slots[static_cast<size_t>(slot)] = -1;
    }
    loadedIndex.clear(); // the saved order no longer holds
    // Loading does not merge duplicates, so equal ids are possible, and the stable sort keeps them
    // in their existing order.
    std::stable_sort(store.begin(), store.end(),
                     [](const engine::RefPtr<Equipment>& a, const engine::RefPtr<Equipment>& b)
                     { return a->getEqID() < b->getEqID(); });
    for (const auto& item : worn)
    {
        if (!item) continue;
        // Looks the item up again by identity. If the head with id 6 is worn at index 0 and id 3
        // is added, the sorted store is 3, 6 and the slot now holds 1.
        slots[static_cast<size_t>(convertPartToSlot(item->getCostumePart()))] = IndexOf(item.get());
        item->setIsEquipped(true);
    }
}

// ---------------------------------------------------------------- the save record

void EquipmentManager::LoadInventory(const int32_t* eqIDs, const int32_t* levels, int count)
{
    // Everything is emptied before the arguments are checked, so null arrays or a count of 0 leave
    // an empty inventory with nothing worn.
    store.clear();
    loadedIndex.clear();
    slots = {-1, -1, -1};
    if (!eqIDs || !levels || count <= 0) return;
    loadedIndex.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const Equipment* item = AddEquipment(eqIDs[i], levels[i], true);
        // One entry per saved position, including refused ones. Saved ids 5, -4, 7 store two items
        // and record 0, -1, 1.
        loadedIndex.push_back(item ? static_cast<int>(store.size()) - 1 : -1);
    }
}

void EquipmentManager::LoadEquippedItems(const int32_t* storeIndices, int count)
{
    // A null array leaves the slots untouched, and a count below the number of slots leaves the
    // remaining ones as they were.
    if (!storeIndices) return;
    for (int i = 0; i < std::min(count, kSlotCount); ++i)
    {
        const int saved = storeIndices[i];
        slots[static_cast<size_t>(i)] = -1;
        if (saved == -1) continue;
        // The saved index names a position of the saved list; entries dropped on load
        // shift the store, so translate it, and refuse anything that does not fit.
        int index = saved;
        // With the recorded positions 0, -1, 1, a saved index of 2 becomes 1, and a saved index of
        // 1 is refused because that entry was dropped. Without a recorded list the saved index is
        // used directly.
        if (!loadedIndex.empty())
            index = saved >= 0 && saved < static_cast<int>(loadedIndex.size())
                        ? loadedIndex[static_cast<size_t>(saved)]
                        : -1;
        // The two range tests come first because the part test reads the store at that index.
        if (index < 0 || index >= static_cast<int>(store.size()) ||
            convertPartToSlot(store[static_cast<size_t>(index)]->getCostumePart()) != i)
        {
            engine::log(
                "save record: worn slot %d holds item %d, which is not an item of that slot; slot emptied", i,
                saved);
            continue;
        }
        slots[static_cast<size_t>(i)] = index;
        store[static_cast<size_t>(index)]->setIsEquipped(true);
    }
}

void EquipmentManager::GiveEverythingLv1()
{
    // Needs a running service host, since the profile is reached through it.
    Profile& profile = ServiceHost::Get()->GetProfile();
    // Works on a copy of the current record, so fields not overwritten below are saved with their
    // present values.
    sSaveData record = profile.Record();
    for (int i = 0; i < kItemCount; ++i)
    {
        record.itemIds[static_cast<size_t>(i)] = i;
        record.itemLevels[static_cast<size_t>(i)] = 1;
    }
    record.inventoryCount = kItemCount;
    // Worn indices of the old list would point at other items now.
    record.equippedSlots = {-1, -1, -1};
    record.equippedCount = 0;
    // Saved first and then loaded again, so that the profile reads the new record before the
    // inventory is rebuilt from the same values.
    FileOperation::Save(record);
    profile.Load();
    LoadInventory(record.itemIds.data(), record.itemLevels.data(), record.inventoryCount);
    LoadEquippedItems(record.equippedSlots.data(), kSlotCount);
    // Set by hand because loading does not mark the inventory as changed.
    hasChanged = true;
}

// ---------------------------------------------------------------- wearing

void EquipmentManager::ChangeEquipment(Equipment* item)
{
    // The store index is what a slot records, so an item that is not in the store, null included,
    // cannot be worn.
    const int index = IndexOf(item);
    if (index < 0)
    {
        engine::log("equipment: asked to wear an item that is not owned; ignored");
        return;
    }
    const int slot = convertPartToSlot(item->getCostumePart());
    Equipment* previous = GetEquipped(slot);
    // Cleared before the new item is marked. If the same item is put on again, its flag goes off
    // and on and the health difference below is 0.
    if (previous) previous->setIsEquipped(false);

    // Only the difference reaches the hero: replacing an item worth 30 health with one worth 50
    // adds 20.
    if (ServiceHost* host = ServiceHost::Get())
        host->ChangeHeroHealth(item->getComputedHP() - (previous ? previous->getComputedHP() : 0));
    slots[static_cast<size_t>(slot)] = index;
    item->setIsEquipped(true);
    publishSlotChange();
    // Counted after the slot is filled, so the new item is included.
    if (GameAPIManager* services = ServiceHost::Get() ? ServiceHost::Get()->GetGameAPIManager() : nullptr)
        services->completeCostumeWearAchievement(GetEquippedCount());
}

void EquipmentManager::UnequipEquipment(Equipment* item)
{
    if (!item) return;
    const int slot = convertPartToSlot(item->getCostumePart());
    // Only the item that is worn there leaves the slot; another item's health and slot
    // stay as they are.
    const bool worn = slots[static_cast<size_t>(slot)] != -1 && GetEquipped(slot) == item;
    if (worn)
    {
        if (ServiceHost* host = ServiceHost::Get()) host->ChangeHeroHealth(-item->getComputedHP());
        // The slot is emptied before the event below goes out, so a listener that asks for the
        // totals no longer finds the item in them.
        slots[static_cast<size_t>(slot)] = -1;
    }
    item->setIsEquipped(false);
    if (worn) publishSlotChange();
}

void EquipmentManager::publishSlotChange()
{
    // Without a host or interface stream the change still holds; it just goes unannounced.
    if (EventStream* ui = ServiceHost::Get() ? ServiceHost::Get()->getUIEventStream() : nullptr)
        ui->Publish(UIEvent::create("onEquipmentChange"));
}

// ---------------------------------------------------------------- queries

EquipmentManager::Totals EquipmentManager::GetEquipmentTotals() const
{
    // Summed from the worn items on each call, so a level gained by a worn item counts at once
    // without any cache to refresh.
    Totals totals;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        const Equipment* item = GetEquipped(slot);
        if (!item) continue;
        totals.hp += item->getComputedHP();
        totals.stamina += item->getComputedStamina();
        totals.attack += item->getComputedAttack();
        totals.speed += static_cast<float>(item->getComputedSpeed());
    }
    return totals;
}

EquipmentStats* EquipmentManager::GetEquipmentStats() const
{
    // Copies the same totals into a separate object, which does not follow later equipment
    // changes.
    const Totals totals = GetEquipmentTotals();
    EquipmentStats* stats = EquipmentStats::create();
    stats->totalHP = totals.hp;
    stats->totalStamina = totals.stamina;
    stats->totalAttack = totals.attack;
    stats->totalSpeed = totals.speed;
    return stats;
}

int EquipmentManager::GetEquippedCount() const
{
    // Counts filled slots by their index alone, without looking at the store.
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](int s) { return s != -1; }));
}

Equipment* EquipmentManager::GetEquipped(int slot) const
{
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    const int index = slots[static_cast<size_t>(slot)];
    // Covers the -1 of an empty slot as well as an index beyond the store, so callers only need to
    // test for null.
    if (index < 0 || index >= static_cast<int>(store.size())) return nullptr;
    return store[static_cast<size_t>(index)].get();
}

// Compares objects, not ids, so another item with the same id is not found in its place.
int EquipmentManager::IndexOf(const Equipment* item) const
{
    for (size_t i = 0; i < store.size(); ++i)
        if (store[i].get() == item) return static_cast<int>(i);
    return -1;
}
