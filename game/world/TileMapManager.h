#pragma once

#include "game/world/IsoHelper.h"
#include "game/world/Portal.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <rapidjson/document.h>

#include <array>
#include <set>
#include <string>
#include <vector>

class GameObject;

namespace engine
{
class Node;
}

// The rooms of a run: loads the room of the current stage from "data/level.json",
// finds its spawn points, portals and item areas, and switches rooms behind a white
// flash when the hero steps into a portal. Single-room scenes (hub, boss arena,
// endless arena, test scenes) use it for one room. Made by the first GetInstance of a
// scene and destroyed by the next scene's clean-up.
class TileMapManager : public engine::Ref
{
public:
    static constexpr int kPortalSlots = 6;

    static TileMapManager* GetInstance();
    static void Destroy();
    // The current room of the live manager, or null when there is none (no scene
    // has set up rooms): walking objects then meet no walls.
    static const engine::TMXTiledMap* GetCurrentTileMapIfAny();
    // The current room's walls and spikes, looked up once when it is shown (an empty
    // probe when there is none): walkers probe it every frame.
    static const Helper::RoomProbe& GetCurrentRoomIfAny();

    void Init(engine::Node* layer, int level);
    void InitSingle(engine::Node* layer, const std::string& file, bool withPortal);
    void SetPlayer(GameObject* hero);
    GameObject* GetPlayer() const { return mPlayer; }

    engine::TMXTiledMap* getCurrentTileMap() const { return mCurrentMap.get(); }
    engine::TMXLayer* getCurrentCollisionLayer() const { return mCollisionLayer; }
    const Helper::RoomProbe& getCurrentRoom() const { return mCurrentRoom; }

    engine::Vec2 GetSpawnPoint();
    engine::Vec2 GetFixSpawnPoint(int ignored = -1);
    engine::Vec2 GetMapObjPoint(const std::string& group, const std::string& name);
    // Empty when the room lacks the group.
    const engine::ValueVector& GetEnemyObjects() const { return GetMapObjects("Enemy"); }
    const engine::ValueVector& GetMapObjects(const std::string& group) const;
    std::string GetLevelType() const;
    std::string GetLevelClearType() const;

    Portal* GetPortal(int type) const;
    void PlacePortal(int type);
    void PlacePortal(int type, const engine::Vec2& point);

    void SwitchMap(int levelIndex);
    void SwitchTileMap(int levelIndex);
    bool CheckIfTransition();
    void SpawnRoomItem();

    // The portal target: data points to the level index to switch to.
    static void SwitchMapTarget(void* levelIndex);

    void update(float dt);

    int GetLevelCount() const { return mLevelCount; }
    int GetCurrentLevel() const { return mCurrentLevel; }
    int GetNextLevel() const { return mNextLevel; }
    int GetPreviousLevel() const { return mPreviousLevel; }
    float GetTransitionTimer() const { return mTransitionTimer; }
    bool GetInTransition() const { return mInTransition; }
    // File of a level entry ("" when the index is out of range).
    std::string GetLevelFile(int levelIndex) const;

    static TileMapManager* mSingleton;

private:
    TileMapManager() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
    bool init();

    void SetLevel(int level);
    void InitPortals();
    void InitPortalsIndex();
    void ClearPortals();
    // A free "Teleporter" object, now used; null when none is left.
    const engine::ValueMap* GetFreeSpawnLocation();
    // False (logged once per stage) when the floor has no room to leave.
    bool FloorHasRoom();
    // Where to stand when the room has no free spawn location left.
    engine::Vec2 SpawnFallback(const char* what);
    void SpawnPortals();
    void TransitMap(float dt);
    void UpdatePortal(float dt);
    void SpawnSweet();
    void SpawnHealth();
    void SpawnChest();
    void ShowMap(engine::TMXTiledMap* map);
    void RemoveCurrentMap();
    std::string RoomName() const;

    rapidjson::Document mLevelData;
    engine::Node* mFloorLayer = nullptr; // not owned
    engine::RefPtr<engine::TMXTiledMap> mCurrentMap;
    engine::TMXLayer* mCollisionLayer = nullptr; // child of mCurrentMap
    Helper::RoomProbe mCurrentRoom{nullptr};     // of mCurrentMap
    int mLevelCount = 0;
    int mCurrentLevel = 0;
    int mNextLevel = 0;
    int mPreviousLevel = -1;
    bool mInTransition = false;
    float mTransitionTimer = 0.6f;
    std::array<engine::RefPtr<Portal>, kPortalSlots> mPortals;
    engine::ValueVector mSpawnLocations;
    std::vector<bool> mSpawnUsed;
    std::vector<engine::RefPtr<engine::TMXTiledMap>> mMaps;
    GameObject* mPlayer = nullptr; // not owned
    std::set<std::string> mReportedRooms;
};
