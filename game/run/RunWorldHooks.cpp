/*
 * Carries out what rooms and portals ask of the run. Most requests go straight to the game manager
 * or a part of it; the boss arena goes through the scene registry, and hero requests act on the
 * object handed in. The placing hooks take an object from the manager, set it down and tell the
 * caller whether there was one to take.
 */
#include "game/run/RunWorldHooks.h"

#include "game/core/SceneRegistry.h"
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
#include "engine/scene/Director.h"

void RunWorldHooks::PublishTransition(const std::string& name)
{
    TransitionEvent::Publish(mGame.getTransitionEventStream(), name);
}

void RunWorldHooks::PublishUI(const std::string& name)
{
    UIEvent::Publish(mGame.getUIEventStream(), name);
}

void RunWorldHooks::Save()
{
    mGame.Save();
}

int RunWorldHooks::GetStageCounter()
{
    return mGame.GetStage().Get();
}

void RunWorldHooks::IncrementStage()
{
    mGame.GetStage().Increment();
}

void RunWorldHooks::ResetFloor()
{
    mGame.ResetFloor();
}

void RunWorldHooks::Complete()
{
    // The death count is read now and handed over, as the nights keep none themselves.
    mGame.GetNights().Complete(mGame.GetGameAPIManager(), mGame.getDeathCount());
}

// The boss arena replaces the running scene at once.
void RunWorldHooks::GoToBoss()
{
    SceneRegistry& scenes = SceneRegistry::get();
    // Without a registered boss scene the request does nothing and the running scene stays.
    if (scenes.has("boss")) engine::Director::get().replaceScene(scenes.create("boss"));
}

void RunWorldHooks::ReportLevelOneCleared()
{
    GameManager& manager = mGame;
    // The saved flag makes this a one-time report: a second call returns here.
    if (manager.IsFlagSet(Profile::FLAG_FLOOR1_CLEARED_REPORTED)) return;
    if (GameAPIManager* services = manager.GetGameAPIManager())
        services->reportTutorialComplete("FTUE", "Level 1 Cleared", 4, false);
    // Set even when there are no services, so the report is not made later if they appear.
    manager.SetFlag(Profile::FLAG_FLOOR1_CLEARED_REPORTED); // saves
}

// The hero is the only walker the rooms and portals lock and turn; other objects
// handed in (tests, developer scenes) simply walk.
void RunWorldHooks::SetHeroInputLocked(GameObject* hero, bool locked)
{
    if (auto* player = dynamic_cast<Player*>(hero)) player->SetInputLocked(locked);
}

void RunWorldHooks::HeroEntersPortal(GameObject* hero)
{
    if (auto* player = dynamic_cast<Player*>(hero))
    {
        // An attack under way is ended before the lock, so the hero does not enter the portal
        // still attacking.
        player->SetIsAttacking(false);
        player->SetInputLocked(true);
    }
}

void RunWorldHooks::HeroArrivedInPortal(GameObject* hero)
{
    if (auto* player = dynamic_cast<Player*>(hero))
    {
        player->FaceFront();
        // Undoes the lock set by HeroEntersPortal; the two have to be called as a pair.
        player->SetInputLocked(false);
    }
}

bool RunWorldHooks::PlaceSweet(const engine::ValueMap& area, const engine::TMXTiledMap* map)
{
    Item* sweet = mGame.GetSweet();
    // False tells the caller that nothing was placed; no random point is drawn in that case.
    if (!sweet) return false;
    sweet->Place(Helper::GetRandomPositionInMapObject(area, map));
    return true;
}

bool RunWorldHooks::PlaceHealth(const engine::Vec2& point)
{
    AnimatedItem* health = mGame.GetHealth();
    if (!health) return false;
    health->place(point);
    return true;
}

bool RunWorldHooks::PlaceChest(const engine::Vec2& point, unsigned tier)
{
    Chest* chest = mGame.GetChest();
    if (!chest) return false;
    // The tier is set before the chest is placed, so Place already finds the right one.
    chest->SetTier(tier);
    chest->Place(point);
    return true;
}
