#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <string>

class GameObject;

namespace engine
{
class TMXTiledMap;
}

// What the rooms and portals need from the rest of the game (the run's streams,
// counters and pools, and the hero's input lock), in one place, so the world code
// reads like its rules. The run, a floor above, answers through a Host it installs
// while it exists; without one the calls do nothing (and the Place calls fail).
class WorldHooks
{
public:
    WorldHooks() = delete;

    class Host
    {
    public:
        virtual void PublishTransition(const std::string& name) = 0;
        virtual void PublishUI(const std::string& name) = 0;
        virtual void Save() = 0;
        virtual int GetStageCounter() = 0;
        virtual void IncrementStage() = 0;
        virtual void ResetFloor() = 0;
        virtual void Complete() = 0;
        virtual void GoToBoss() = 0;
        virtual void ReportLevelOneCleared() = 0;
        virtual void SetHeroInputLocked(GameObject* hero, bool locked) = 0;
        virtual void HeroEntersPortal(GameObject* hero) = 0;
        virtual void HeroArrivedInPortal(GameObject* hero) = 0;
        virtual bool PlaceSweet(const engine::ValueMap& area, const engine::TMXTiledMap* map) = 0;
        virtual bool PlaceHealth(const engine::Vec2& point) = 0;
        virtual bool PlaceChest(const engine::Vec2& point, unsigned tier) = 0;

    protected:
        ~Host() = default;
    };
    static void Install(Host* host) { sHost = host; }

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

private:
    static inline Host* sHost = nullptr;
};
