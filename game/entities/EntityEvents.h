#pragma once

#include <string>

namespace engine
{
class Node;
}

// A layer that runs the costume tutorial when the first costume piece is picked up
// (the dungeon's): the pickups live below the scenes and find it among their parents.
class CostumeTutorialHost
{
public:
    virtual ~CostumeTutorialHost() = default;
    virtual void RunCostumeTutorial() = 0;
};

// What the hero, the effects and the pickups ask of the rest of the game, in one
// place: publishing on the game manager's streams without allocating (each event
// name keeps one event object that is published again and again), and the calls into
// the equipment manager, game services and the scene that hosts play.
class EntityEvents
{
public:
    EntityEvents() = delete;

    // `name` must be a string literal (it is kept and compared by address first).
    static void PublishCombat(const char* name);
    static void PublishUI(const char* name);
    static void PublishTransition(const char* name);

    // EquipmentManager::AddEquipment(id, 1, false); ids below 0 grant nothing.
    static void GrantEquipment(int equipmentID);
    // EquipmentManager::convertSetNameToID; -1 for a set it does not know.
    static int ConvertSetNameToID(const std::string& setName);
    // EquipmentManager::convertPartToSlot: head 0, clothes 1, weapon 2.
    static int ConvertPartToSlot(int playerPartID);
    // Totals of the worn items (EquipmentManager::GetEquipmentStats): health, damage, speed.
    static float EquipmentHealthBonus();
    static float EquipmentDamageBonus();
    static float EquipmentSpeedBonus();
    // GameAPIManager::completeNaturalTalentAchievement.
    static void CompleteNaturalTalentAchievement();
    // The costume tutorial, when `parent` is a layer that runs it.
    static void RunCostumeTutorial(engine::Node* parent);

    // Counts for tests.
    static int GetNaturalTalentReports();
    static int GetGrantedEquipmentCount();
};
