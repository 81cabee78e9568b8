#pragma once

#include "engine/base/Types.h"

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

class AIDirector;
class GameObject;
class LocalisationManager;
class TileMapManager;

// The room's objective ("data/objectives.json"): tested when a monster dies; once
// met, the way on opens beside the hero.
class RoomObjective
{
public:
    // The room's monsters as the check sees them. The AI director's agents feed it (a
    // roster that is not set means there is no director yet).
    struct RoomMonster
    {
        int type = -1;
        bool dead = false;
    };
    using MonsterRoster = std::function<void(std::vector<RoomMonster>&)>;

    void LoadObjectives();
    void SetMonsterRoster(MonsterRoster roster) { mRoster = std::move(roster); }
    // The director's agents (the dead stay listed until the tick after their death).
    static MonsterRoster RosterOf(const AIDirector& director);

    // Opens the way on beside `hero` when the objective is met (and no portal shows).
    void Process(const GameObject* hero, TileMapManager* room);
    bool IsMet(const TileMapManager* room) const;
    // The exit portal goes to a free cell beside the hero.
    void Complete(const engine::Vec2& hero, TileMapManager* room);
    bool IsCleared() const { return mCleared; }
    void Reset() { mCleared = false; }
    // The text key and icon of the room's objective ("" when it has none).
    std::string TextKey(const TileMapManager* room) const;
    // The objective in the player's language ("" when the room has none).
    std::string Text(const TileMapManager* room, LocalisationManager* texts) const;
    std::string Icon(const TileMapManager* room) const;

private:
    const rapidjson::Value& entryOf(const TileMapManager* room) const;

    rapidjson::Document mObjectives;
    MonsterRoster mRoster;
    bool mCleared = false;
};
