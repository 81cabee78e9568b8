#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <string>

class GameObject;

namespace engine
{
class TMXTiledMap;
}

// What the rooms and portals need from the rest of the game (the game manager's
// streams, counters and pools, and the hero's input lock), in one place, so the world
// code reads like its rules and its tests can watch these calls.
class WorldHooks
{
public:
    WorldHooks() = delete;

    static void PublishTransition(const std::string& name);
    static void PublishUI(const std::string& name);
    static void Save();
    static int GetStageCounter();
    static void IncrementStage();
    // Monsters of the new room, pickups back to their pools.
    static void ResetFloor();
    // The last room has been left.
    static void Complete();
    static void GoToBoss();
    // The first room switch to level 1 is reported once (flag bit 2).
    static void ReportLevelOneCleared();

    static void SetHeroInputLocked(GameObject* hero, bool locked);
    // Stops a dash and locks the hero as he starts walking into a portal.
    static void HeroEntersPortal(GameObject* hero);
    // Front view and input back once he stands in it.
    static void HeroArrivedInPortal(GameObject* hero);

    // Room items from the pools; false when the pool had nothing free. A sweet goes to
    // a random point of its area, drawn once a sweet has been taken.
    static bool PlaceSweet(const engine::ValueMap& area, const engine::TMXTiledMap* map);
    static bool PlaceHealth(const engine::Vec2& point);
    static bool PlaceChest(const engine::Vec2& point, unsigned tier);
};
