#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Equipment;
class EquipmentStats;
class EventStream;

// The costume catalogue ("data/equipment.json"), the owned items (`store`, kept
// sorted by EqID) and the three worn slots (store indices, -1 empty). Found items
// are merged: a second find raises the owned item's level.
//
// EqID = set ID x 3 + slot; slot 0 head, 1 clothes, 2 weapon.
class EquipmentManager : public engine::Ref
{
public:
    static constexpr int kSetCount = 27;
    static constexpr int kSlotCount = 3;
    static constexpr int kItemCount = kSetCount * kSlotCount;
    static const std::array<const char*, kSetCount> set_names;
    static constexpr const char* kCatalogueFile = "data/equipment.json";

    // Plain totals of the worn items, for callers that ask every frame.
    struct Totals
    {
        int hp = 0;
        int stamina = 0;
        int attack = 0;
        float speed = 0;
    };

    static EquipmentManager* create();
    bool init();
    ~EquipmentManager() override;

    // clothes (2) -> 1, weapon (4) -> 2, anything else -> 0.
    static int convertPartToSlot(int part);
    // The hero's body part a piece's name stands for: "clothes", "weapon", else the head.
    static int convertPartNameToPart(const std::string& name);
    // Position in set_names, or -1.
    static int convertSetNameToID(const std::string& name);
    static int convertToEqID(const Equipment* item);
    // A loot entry's set and part names ("dino_", "head") as an EqID, or -1 for a set
    // the catalogue does not know. Chests and presents both draw from "data/chest.json".
    static int convertLootToEqID(const std::string& setName, const std::string& partName);

    // Builds an item from the catalogue. Loading appends it as it is; otherwise it is
    // merged as a find. An id outside the catalogue adds nothing (one log line) and
    // gives null.
    Equipment* AddEquipment(int eqID, int level, bool loading);
    void AddEquipment(Equipment* item);
    // The save record's owned list, in saved order so saved slot indices stay valid.
    void LoadInventory(const int32_t* eqIDs, const int32_t* levels, int count);
    // Slot i takes value i; values other than -1 mark their store item worn.
    void LoadEquippedItems(const int32_t* storeIndices, int count);

    // Wearing and taking off; the hero's health follows the item's health bonus.
    void ChangeEquipment(Equipment* item);
    void UnequipEquipment(Equipment* item);

    EquipmentStats* GetEquipmentStats() const;
    Totals GetEquipmentTotals() const;

    const std::vector<engine::RefPtr<Equipment>>& GetStore() const { return store; }
    // Looks the piece's names and description up again in the current language.
    void RefreshItemTexts(Equipment* item) const;
    std::array<int, kSlotCount> GetSlots() const { return slots; }
    int GetInventoryCount() const { return static_cast<int>(store.size()); }
    int GetEquippedCount() const;
    // The store item worn in a slot, or null.
    Equipment* GetEquipped(int slot) const;
    // Store index of an item, or -1.
    int IndexOf(const Equipment* item) const;
    bool HasChanged() const { return hasChanged; }
    void ClearChangeFlag() { hasChanged = false; }

    virtual EventStream* getEventStream() const { return eventStream.get(); }
    virtual void setEventStream(EventStream* stream);

    // Testing tool: all 81 items at level 1 into the save record, saved and reloaded.
    void GiveEverythingLv1();

protected:
    EquipmentManager() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    Equipment* buildItem(int eqID, int level);
    void publishFound(Equipment* item, const char* textKey);
    void sortStore();
    void publishSlotChange();

    engine::RefPtr<EventStream> eventStream;
    bool hasChanged = false;
    std::vector<engine::RefPtr<Equipment>> store;
    std::array<int, kSlotCount> slots{-1, -1, -1};
    rapidjson::Document catalogue;
    // Saved position -> store position of the last load, so a skipped bad entry does
    // not shift the saved slot indices onto the wrong items.
    std::vector<int> loadedIndex;
    std::array<bool, kSetCount> reportedSets{};
};
