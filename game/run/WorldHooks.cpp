/*
 * Lets rooms and portals reach the game manager without knowing it. Each hook looks the manager up
 * through its singleton when called and forwards the request, publishes an event on one of its
 * streams, or takes an object from it to place in the room. The hero hooks work on the object
 * handed in and leave the manager out.
 */
#include "game/world/WorldHooks.h"

#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"
#include "game/entities/AnimatedItem.h"
#include "game/entities/Chest.h"
#include "game/entities/Item.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/services/GameAPIManager.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"

#include "engine/assets/SpriteFrameCache.h"

namespace
{
// The instance is dereferenced without a check, so the game manager has to exist before a hook is
// called.
GameManager& game()
{
    return *GameManager::GetInstance();
}
} // namespace

void WorldHooks::PublishTransition(const std::string& name)
{
    // The event is created once a stream is known to exist; without one the name is dropped
    // silently.
    if (EventStream* stream = game().getTransitionEventStream())
        stream->Publish(TransitionEvent::create(name));
}

void WorldHooks::PublishUI(const std::string& name)
{
    if (EventStream* stream = game().getUIEventStream()) stream->Publish(UIEvent::create(name));
}

void WorldHooks::Save()
{
    game().Save();
}

int WorldHooks::GetStageCounter()
{
    return game().GetStageCounter();
}

void WorldHooks::IncrementStage()
{
    game().IncrementStage();
}

void WorldHooks::ResetFloor()
{
    game().ResetFloor();
}

void WorldHooks::Complete()
{
    game().Complete();
}

void WorldHooks::GoToBoss()
{
    game().GoToBoss();
}

void WorldHooks::ReportLevelOneCleared()
{
    GameManager& manager = game();
    // A flag already set ends the call here, so clearing the floor again in a later run reports
    // nothing.
    if (manager.IsFlagSet(GameManager::FLAG_FLOOR1_CLEARED_REPORTED)) return;
    if (GameAPIManager* services = manager.GetGameAPIManager())
        services->reportTutorialComplete("FTUE", "Level 1 Cleared", 4, false);
    // Stands outside the check for services: the flag is set whether or not the report could be
    // made.
    manager.SetFlag(GameManager::FLAG_FLOOR1_CLEARED_REPORTED); // saves
}

// The hero is the only walker the rooms and portals lock and turn; other objects
// handed in (tests, developer scenes) simply walk.
void WorldHooks::SetHeroInputLocked(GameObject* hero, bool locked)
{
    // The cast yields null for a null hero as well as for another kind of object, so both are
    // ignored.
    if (auto* player = dynamic_cast<Player*>(hero)) player->SetInputLocked(locked);
}

void WorldHooks::HeroEntersPortal(GameObject* hero)
{
    if (auto* player = dynamic_cast<Player*>(hero))
    {
        // Stops the attack first and then shuts out input, which stays locked until
        // HeroArrivedInPortal.
        player->SetIsAttacking(false);
        player->SetInputLocked(true);
    }
}

void WorldHooks::HeroArrivedInPortal(GameObject* hero)
{
    if (auto* player = dynamic_cast<Player*>(hero))
    {
        // The hero is turned to the front before input returns, so the player's first move is not
        // overridden by the turn.
        player->FaceFront();
        player->SetInputLocked(false);
    }
}

bool WorldHooks::PlaceSweet(const engine::ValueMap& area, const engine::TMXTiledMap* map)
{
    Item* sweet = game().GetSweet();
    // With nothing to hand out the room is left as it was and the caller learns it from the
    // result.
    if (!sweet) return false;
    sweet->Place(Helper::GetRandomPositionInMapObject(area, map));
    return true;
}

bool WorldHooks::PlaceHealth(const engine::Vec2& point)
{
    AnimatedItem* health = game().GetHealth();
    if (!health) return false;
    health->place(point);
    return true;
}

bool WorldHooks::PlaceChest(const engine::Vec2& point, unsigned tier)
{
    Chest* chest = game().GetChest();
    if (!chest) return false;
    // Tier first, then position: the chest is complete by the time it is placed.
    chest->SetTier(tier);
    chest->Place(point);
    return true;
}
