/*
 * Owns the room being played: its map, its portals, its spawn locations and the timed change to
 * the next room. A portal's target leads through SwitchMapTarget and SwitchMap to SwitchTileMap,
 * which only resets a timer; TransitMap, driven by update, later exchanges the maps, places hero
 * and portal, and unlocks the hero. The current map, its collision layer and its RoomProbe change
 * together in ShowMap and RemoveCurrentMap. Hooks called on the way may destroy the manager, so
 * update holds a reference and checks the singleton after each stage.
 */
#include "game/world/TileMapManager.h"

#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"
#include "game/world/WorldHooks.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <cstdlib>

using engine::Vec2;

namespace
{
constexpr const char* kLevelFile = "data/level.json";
constexpr int kRoomZ = -999999;
// One above the room, so portals draw over the floor but below nodes of ordinary order.
constexpr int kPortalZ = -999998;
constexpr float kSwapTime = 0.25f;  // the rooms are exchanged under the flash
constexpr float kSwitchTime = 0.5f; // the hero may move again
// Must be at least kSwitchTime, so that TransitMap returns at once.
constexpr float kIdleTimer = 0.6f;

std::string noRoomKey(int stage)
{
    // One key for both SetLevel and FloorHasRoom, so a stage without a room is logged by whichever
    // notices it first.
    return "|no room|" + std::to_string(stage);
}

const engine::ValueVector& emptyObjects()
{
    // Static, so that GetMapObjects can return a reference to it.
    static const engine::ValueVector empty;
    return empty;
}
} // namespace

TileMapManager* TileMapManager::mSingleton = nullptr;

TileMapManager* TileMapManager::GetInstance()
{
    if (!mSingleton)
    {
        mSingleton = engine::createAutoreleased<TileMapManager>();
        // An autoreleased object would go with its pool; this reference keeps it until Destroy
        // gives it up.
        if (mSingleton) mSingleton->retain();
    }
    return mSingleton;
}

void TileMapManager::Destroy()
{
    if (!mSingleton) return;
    TileMapManager* old = mSingleton;
    // Cleared before the release, so code that runs during destruction finds no manager, and an
    // update still in progress sees that mSingleton is no longer itself.
    mSingleton = nullptr;
    old->release();
}

const engine::TMXTiledMap* TileMapManager::GetCurrentTileMapIfAny()
{
    return mSingleton ? mSingleton->getCurrentTileMap() : nullptr;
}

const Helper::RoomProbe& TileMapManager::GetCurrentRoomIfAny()
{
    // A probe without a map has no layers, so callers get a room without walls or spikes instead
    // of a null check.
    static const Helper::RoomProbe none(nullptr);
    return mSingleton ? mSingleton->getCurrentRoom() : none;
}

bool TileMapManager::init()
{
    Helper::parseJSON(mLevelData, kLevelFile);
    const rapidjson::Value& levels = JsonData::getArray(mLevelData, "Level");
    mLevelCount = static_cast<int>(levels.Size());
    return true;
}

std::string TileMapManager::GetLevelFile(int levelIndex) const
{
    if (levelIndex < 0 || levelIndex >= mLevelCount) return {};
    const rapidjson::Value& entry = JsonData::at(JsonData::getArray(mLevelData, "Level"), levelIndex);
    // A level entry is itself an array whose first element is the room's file name.
    return JsonData::asString(JsonData::at(JsonData::asArray(entry), 0));
}

std::string TileMapManager::RoomName() const
{
    return mCurrentMap ? mCurrentMap->getFileName() : std::string("(no room)");
}

// --- Set-up ---

void TileMapManager::Init(engine::Node* layer, int level)
{
    mFloorLayer = layer;
    mPreviousLevel = -1;
    // The level comes before the portals and items, which read their objects from the current map.
    SetLevel(level);
    InitPortals();
    SpawnRoomItem();
    // SetLevel left mNextLevel on the level just loaded, and the portals lead to mNextLevel.
    // Starting at level 3 thus gives current 3 and next 4.
    mNextLevel = mCurrentLevel + 1;
}

void TileMapManager::ShowMap(engine::TMXTiledMap* map)
{
    // Does not take down an earlier map: TransitMap and InitSingle call RemoveCurrentMap first. A
    // null map leaves the room empty with no layer and no walls.
    mCurrentMap = map;
    mCollisionLayer = map ? map->getLayer("collision") : nullptr;
    mCurrentRoom = Helper::RoomProbe(map);
    if (!map) return;
    map->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // The layer is hidden but still looked up for collisions.
    if (mCollisionLayer) mCollisionLayer->setVisible(false);
    if (mFloorLayer) mFloorLayer->addChild(map, kRoomZ);
    map->setVisible(true);
}

void TileMapManager::RemoveCurrentMap()
{
    if (!mCurrentMap) return;
    mCurrentMap->setVisible(false);
    if (mCurrentMap->getParent()) mCurrentMap->getParent()->removeChild(mCurrentMap.get(), true);
    mCurrentMap = nullptr;
    mCollisionLayer = nullptr;
    // The probe holds plain pointers to the map and its layers, so it must not outlive the map.
    mCurrentRoom = Helper::RoomProbe(nullptr);
}

void TileMapManager::SetLevel(int level)
{
    // An index outside the level list falls back to the first level.
    const int i = level >= 0 && level < mLevelCount ? level : 0;
    const std::string file = GetLevelFile(i);
    // Reported once per stage, here or when a portal is wanted (FloorHasRoom).
    if (file.empty() && mReportedRooms.insert(noRoomKey(i)).second)
        engine::log("%s: stage entry %d names no room; the floor stays put with no portal", kLevelFile, i);
    // A room that does not load has already been reported by the loader; the stage
    // then plays as an empty floor rather than stopping the game.
    ShowMap(file.empty() ? nullptr : engine::TMXTiledMap::create(file));
    mCurrentLevel = mNextLevel = i;
}

void TileMapManager::InitSingle(engine::Node* layer, const std::string& file, bool withPortal)
{
    mFloorLayer = layer;
    RemoveCurrentMap();
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(file);
    mMaps.clear();
    if (map) mMaps.emplace_back(map);
    ShowMap(map);

    mPreviousLevel = -1;
    mCurrentLevel = mNextLevel = 0;

    ClearPortals();
    // Reads the new map's spawn locations, which PlacePortal below may draw from.
    InitPortalsIndex();
    if (withPortal)
    {
        // This portal gets no target here, and Portal::UpdatePortal ignores the hero until
        // SetTarget has been called.
        mPortals[0] = Portal::create(0);
        if (mPortals[0])
        {
            mPortals[0]->SetPlayer(mPlayer);
            if (mFloorLayer) mFloorLayer->addChild(mPortals[0].get(), kPortalZ);
            PlacePortal(0);
        }
    }
    SpawnRoomItem();
}

void TileMapManager::ClearPortals()
{
    for (auto& portal : mPortals)
    {
        if (portal && portal->getParent()) portal->getParent()->removeChild(portal.get(), true);
        portal = nullptr;
    }
}

void TileMapManager::InitPortals()
{
    ClearPortals();
    InitPortalsIndex();
    for (int type = 0; type < kPortalSlots; ++type)
    {
        Portal* portal = Portal::create(type);
        if (!portal) continue;
        mPortals[type] = portal;
        // Spare portals wait hidden until something places them.
        portal->setVisible(false);
        portal->SetPlayer(mPlayer);
        // Passes the address, not the number: the level is read when the portal fires, so later
        // changes to mNextLevel count.
        portal->SetTarget(&TileMapManager::SwitchMapTarget, &mNextLevel);
        if (mFloorLayer) mFloorLayer->addChild(portal, kPortalZ);
    }
}

void TileMapManager::InitPortalsIndex()
{
    mSpawnLocations.clear();
    if (mCurrentMap)
        if (engine::TMXObjectGroup* group = mCurrentMap->getObjectGroup("Teleporter"))
            mSpawnLocations = group->getObjects();
    // Runs parallel to mSpawnLocations, one flag per location, and has to be refilled with it.
    mSpawnUsed.assign(mSpawnLocations.size(), false);
    // Hiding also frees the portals for placing at a given point, which skips visible ones.
    for (auto& portal : mPortals)
        if (portal) portal->setVisible(false);
}

void TileMapManager::SetPlayer(GameObject* hero)
{
    mPlayer = hero;
    for (auto& portal : mPortals)
        if (portal) portal->SetPlayer(hero);
}

// --- Map objects ---

const engine::ValueVector& TileMapManager::GetMapObjects(const std::string& group) const
{
    // A missing map or group gives an empty list, so callers can loop without checks.
    if (!mCurrentMap) return emptyObjects();
    engine::TMXObjectGroup* objects = mCurrentMap->getObjectGroup(group);
    return objects ? objects->getObjects() : emptyObjects();
}

Vec2 TileMapManager::GetMapObjPoint(const std::string& group, const std::string& name)
{
    if (mCurrentMap)
        if (engine::TMXObjectGroup* objects = mCurrentMap->getObjectGroup(group))
            for (const engine::Value& object : objects->getObjects())
                if (Helper::GetMapObjectAttribute(object.asValueMap(), "name") == name)
                    return Helper::GetIsoGridPos(object.asValueMap(), mCurrentMap.get());
    // Reached when the map, the group or the name is missing. The key holds all three, so each gap
    // is logged once however often it is asked for.
    const std::string key = RoomName() + "|" + group + "|" + name;
    if (mReportedRooms.insert(key).second)
        engine::log("rooms: %s has no object \"%s\" in the group \"%s\"; using the room's centre",
                    RoomName().c_str(), name.c_str(), group.c_str());
    if (!mCurrentMap) return {};
    const engine::Size size = mCurrentMap->getContentSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

Vec2 TileMapManager::GetFixSpawnPoint(int)
{
    // The argument is not used; a room has one fixed start.
    return GetMapObjPoint("StartPoint", "SpawnPt");
}

std::string TileMapManager::GetLevelType() const
{
    const engine::ValueVector& info = GetMapObjects("Level info");
    // PlacePortal handles "fail" like other objectives it does not name: the portal goes to a free
    // spawn location.
    if (info.empty()) return "fail";
    return Helper::GetMapObjectAttribute(info.front().asValueMap(), "Objective");
}

std::string TileMapManager::GetLevelClearType() const
{
    const engine::ValueVector& info = GetMapObjects("Level info");
    if (info.empty()) return "fail";
    return Helper::GetMapObjectAttribute(info.front().asValueMap(), "Type");
}

// --- Spawn locations and portals ---

const engine::ValueMap* TileMapManager::GetFreeSpawnLocation()
{
    size_t freeCount = 0;
    for (bool used : mSpawnUsed)
        if (!used) ++freeCount;
    if (freeCount == 0) return nullptr;
    // Picks evenly among the unused locations by counting only those. With the first of three
    // used, freeCount is 2; pick = 1 passes over the second and takes the third.
    size_t pick = static_cast<size_t>(lrand48()) % freeCount;
    for (size_t i = 0; i < mSpawnUsed.size(); ++i)
    {
        if (mSpawnUsed[i]) continue;
        if (pick-- == 0)
        {
            mSpawnUsed[i] = true;
            // Points into mSpawnLocations, so it holds only until InitPortalsIndex refills that
            // list.
            return &mSpawnLocations[i].asValueMap();
        }
    }
    return nullptr;
}

Vec2 TileMapManager::SpawnFallback(const char* what)
{
    const bool haveObject = !mSpawnLocations.empty();
    // The key leaves out what was being placed, so a room is logged once, for the hero or the
    // portal, whichever runs short first.
    if (mReportedRooms.insert(RoomName() + "|spawn").second)
        engine::log("rooms: %s has no free \"Teleporter\" spawn location for the %s; using %s",
                    RoomName().c_str(), what, haveObject ? "its first one" : "the room's centre");
    if (haveObject) return Helper::GetIsoGridPos(mSpawnLocations.front().asValueMap(), mCurrentMap.get());
    if (!mCurrentMap) return {};
    const engine::Size size = mCurrentMap->getContentSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

Vec2 TileMapManager::GetSpawnPoint()
{
    // The hero's location is drawn before the portal's, which marks it used and keeps the portal
    // from landing on it.
    const engine::ValueMap* location = GetFreeSpawnLocation();
    SpawnPortals();
    if (!location) return SpawnFallback("hero");
    return Helper::GetIsoGridPos(*location, mCurrentMap.get());
}

void TileMapManager::SpawnPortals()
{
    // Stages 21, 42, ... are rooms whose objective opens the way on itself.
    const int stage = WorldHooks::GetStageCounter();
    // Zero needs its own test, since 0 % 21 is 0 too.
    if (stage != 0 && stage % 21 == 0) return;
    PlacePortal(0);
}

Portal* TileMapManager::GetPortal(int type) const
{
    return type >= 0 && type < kPortalSlots ? mPortals[type].get() : nullptr;
}

bool TileMapManager::FloorHasRoom()
{
    if (mCurrentMap) return true;
    // Without a room there is nowhere to go: a portal would appear under the hero and
    // end the floor at once, again and again. The floor stays put instead.
    if (mReportedRooms.insert(noRoomKey(mCurrentLevel)).second)
        engine::log("rooms: stage entry %d of %s has no room; the floor stays put with no portal",
                    mCurrentLevel, kLevelFile);
    return false;
}

void TileMapManager::PlacePortal(int type)
{
    Portal* portal = GetPortal(type);
    if (!portal || !FloorHasRoom()) return;
    const std::string objective = GetLevelType();
    if (objective == "clear")
    {
        // Shown by the objective once the room is cleared.
        portal->setVisible(false);
        // Re-arms the hidden portal; as it is not visible, the overload that takes a point can
        // place it later.
        portal->PlacePortal(Vec2::ZERO);
        return;
    }
    Vec2 point;
    if (objective == "escape")
    {
        point = GetMapObjPoint("Exit", "portal");
    }
    else
    {
        const engine::ValueMap* location = GetFreeSpawnLocation();
        point = location ? Helper::GetIsoGridPos(*location, mCurrentMap.get()) : SpawnFallback("portal");
    }
    portal->setVisible(true);
    portal->PlacePortal(point);
}

void TileMapManager::PlacePortal(int type, const Vec2& point)
{
    Portal* portal = GetPortal(type);
    // A portal already showing stays where it is.
    if (!portal || portal->isVisible() || !FloorHasRoom()) return;
    portal->setVisible(true);
    portal->PlacePortal(point);
}

// --- Room switch ---

void TileMapManager::SwitchMapTarget(void* levelIndex)
{
    // Static, to fit Portal::TargetCallback; the data is the address of mNextLevel handed over in
    // InitPortals.
    if (mSingleton && levelIndex) mSingleton->SwitchMap(*static_cast<int*>(levelIndex));
}

void TileMapManager::SwitchMap(int levelIndex)
{
    engine::RefPtr<TileMapManager> keepAlive(this); // a scene change may destroy the manager
    WorldHooks::Save();
    if (levelIndex == 22 || levelIndex == 46)
    {
        WorldHooks::PublishTransition("onEnterBossDungeon");
        SwitchTileMap(levelIndex);
    }
    else if (levelIndex == 100)
    {
        // No SwitchTileMap here: the timer is not restarted and the room is not exchanged.
        WorldHooks::GoToBoss();
    }
    else
    {
        WorldHooks::PublishTransition("onEnterDungeon");
        SwitchTileMap(levelIndex);
    }
    if (levelIndex == 1) WorldHooks::ReportLevelOneCleared();
}

void TileMapManager::SwitchTileMap(int levelIndex)
{
    mNextLevel = levelIndex;
    mPreviousLevel = mCurrentLevel;
    // Zero starts the transition; the work happens in TransitMap on the following updates.
    mTransitionTimer = 0;
    // Past the last level there is no room to flash to, and TransitMap ends the level instead.
    if (levelIndex < mLevelCount) WorldHooks::PublishUI("showWhiteFlash");
}

bool TileMapManager::CheckIfTransition()
{
    // The flag is raised here, when somebody asks, and lowered only by TransitMap.
    if (mTransitionTimer < kSwitchTime) mInTransition = true;
    return mInTransition;
}

void TileMapManager::TransitMap(float dt)
{
    // At or beyond kSwitchTime no transition is running.
    if (mTransitionTimer >= kSwitchTime) return;
    if (mTransitionTimer < kSwapTime)
    {
        mTransitionTimer += dt;
        WorldHooks::SetHeroInputLocked(mPlayer, true);
        // Continues only on the update that crosses kSwapTime, so the exchange happens once. With
        // dt = 0.125 the second update swaps the rooms and the fourth unlocks the hero.
        if (mTransitionTimer < kSwapTime) return;
        if (mNextLevel >= mLevelCount)
        {
            // The last room has been left: the level is over. The timer goes idle so
            // nothing more happens in this room while the scene fades out.
            mTransitionTimer = kIdleTimer;
            mInTransition = false;
            WorldHooks::Complete();
            return;
        }
        RemoveCurrentMap();
        SetLevel(mNextLevel);
        // SetLevel put mNextLevel on the room just loaded: going from 4 to 5, it is 5 here and
        // becomes 6, where the new portal leads.
        ++mNextLevel;
        // Must follow SetLevel and precede GetSpawnPoint, which draws from the new map's locations
        // and also places the portal.
        InitPortalsIndex();
        const Vec2 spawn = GetSpawnPoint();
        if (mPlayer) mPlayer->SetGamePos(spawn);
        WorldHooks::ResetFloor();
        // Comes after GetSpawnPoint, so SpawnPortals still tested the count from before this
        // switch.
        WorldHooks::IncrementStage();
        return;
    }
    mTransitionTimer += dt;
    // The lock is renewed on each update until the time is up, then lifted below.
    WorldHooks::SetHeroInputLocked(mPlayer, true);
    if (mTransitionTimer < kSwitchTime) return;
    WorldHooks::SetHeroInputLocked(mPlayer, false);
    mInTransition = false;
    // Items appear only when the hero may move, not at the moment of the exchange.
    SpawnRoomItem();
}

void TileMapManager::UpdatePortal(float dt)
{
    for (auto& slot : mPortals)
    {
        engine::RefPtr<Portal> portal = slot; // its target may clear the slots
        if (portal && portal->isVisible()) portal->UpdatePortal(dt);
        // The target may have destroyed the manager; the reference held by update keeps the slots
        // valid, but the remaining portals must not run.
        if (mSingleton != this) return;
    }
}

void TileMapManager::update(float dt)
{
    engine::RefPtr<TileMapManager> keepAlive(this); // a scene change may destroy the manager
    TransitMap(dt);
    // TransitMap may end the level through WorldHooks::Complete, after which this manager may no
    // longer be the current one.
    if (mSingleton != this) return;
    UpdatePortal(dt);
}

// --- Room items ---

void TileMapManager::SpawnRoomItem()
{
    SpawnSweet();
    SpawnHealth();
    SpawnChest();
}

void TileMapManager::SpawnSweet()
{
    for (const engine::Value& object : GetMapObjects("Sweets"))
    {
        const engine::ValueMap& area = object.asValueMap();
        // A count of zero or less places nothing. The hook gets the whole area each time, not a
        // point.
        const int count = engine::valueAt(area, "count").asInt();
        for (int i = 0; i < count; ++i)
            WorldHooks::PlaceSweet(area, mCurrentMap.get());
    }
}

void TileMapManager::SpawnHealth()
{
    for (const engine::Value& object : GetMapObjects("Health"))
    {
        const engine::ValueMap& spot = object.asValueMap();
        // The draw is 0 to 99, so a rate of 30 succeeds for 0 to 29, 0 never and 100 always.
        if (lrand48() % 100 < engine::valueAt(spot, "rate").asInt())
            WorldHooks::PlaceHealth(Helper::GetIsoGridPos(spot, mCurrentMap.get()));
    }
}

void TileMapManager::SpawnChest()
{
    for (const engine::Value& object : GetMapObjects("Chest"))
    {
        const engine::ValueMap& spot = object.asValueMap();
        // Each chest object draws for itself, so a room can show several or none.
        if (lrand48() % 100 < engine::valueAt(spot, "rate").asInt())
            WorldHooks::PlaceChest(Helper::GetIsoGridPos(spot, mCurrentMap.get()),
                                   engine::valueAt(spot, "type").asUnsignedInt());
    }
}
