/*
 * Decides when a room's monsters are beaten and then places the exit portal beside the hero.
 * Process is the guarded way in: it asks IsMet and, on success, hands the hero's position to
 * Complete. IsMet sees monsters only through the roster callback, so the objective stays unmet
 * until SetMonsterRoster has supplied one. The JSON filled by LoadObjectives serves the text and
 * icon lookups and has no part in that decision.
 */
#include "game/run/RoomObjective.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterNames.h"
#include "game/services/LocalisationManager.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"
#include "game/world/Portal.h"
#include "game/world/TileMapManager.h"

#include "engine/tilemap/TMXTiledMap.h"

void RoomObjective::LoadObjectives()
{
    Helper::parseJSON(mObjectives, "data/objectives.json");
}

void RoomObjective::Process(const GameObject* hero, TileMapManager* room)
{
    if (!hero || !room || room->CheckIfTransition()) return;
    Portal* portal = room->GetPortal(0);
    // A portal already showing ends the check, so an open exit is not placed a second time.
    if (!portal || portal->isVisible()) return;
    if (IsMet(room)) Complete(hero->GetGamePos(), room);
}

RoomObjective::MonsterRoster RoomObjective::RosterOf(const AIDirector& director)
{
    // The director is captured by reference and read at each call, so it must outlive the returned
    // roster.
    return [&director](std::vector<RoomMonster>& out)
    {
        for (const auto& agent : director.GetAgents())
            if (const Monster* monster = agent->GetMonster())
                out.push_back({monster->getMonsterType(), monster->GetIsDead()});
    };
}

bool RoomObjective::IsMet(const TileMapManager* room) const
{
    if (!room || room->GetLevelType() != "clear" || !mRoster) return false;
    // A negative result means the clear type names no single kind, and every monster then counts.
    const int type = Helper::ConvertMonsterNameToEnum(room->GetLevelClearType().c_str());
    std::vector<RoomMonster> monsters;
    mRoster(monsters);
    for (const RoomMonster& monster : monsters)
    {
        // A type that names a monster waits only for that kind; anything else for all.
        if (type >= 0 && monster.type != type) continue;
        if (!monster.dead) return false;
    }
    // Also reached when nothing matched, so an empty room is met. With type 3, a dead 3 and a
    // living 5 pass; with type -1 the living 5 blocks.
    return true;
}

void RoomObjective::Complete(const engine::Vec2& hero, TileMapManager* room)
{
    const engine::TMXTiledMap* map = room->getCurrentTileMap();
    const engine::TMXLayer* walls = room->getCurrentCollisionLayer();
    const engine::TMXLayer* spikes = map ? map->getLayer("spike") : nullptr;
    const engine::Vec2 g = Helper::GetGridIndex(hero, map);
    engine::Vec2 cell = g + engine::Vec2(-1, 0); // taken untested when the three below are closed
    // The first open cell wins. For a hero at (4, 7) the order is (4, 8), (4, 6), (5, 7), and (3,
    // 7) is the fallback.
    for (const engine::Vec2& step : {engine::Vec2(0, 1), engine::Vec2(0, -1), engine::Vec2(1, 0)})
    {
        const engine::Vec2 candidate = g + step;
        if (!Helper::IsCollisionTile(walls, candidate) &&
            !(spikes && Helper::IsCollisionTile(spikes, candidate)))
        {
            cell = candidate;
            break;
        }
    }
    room->PlacePortal(0, Helper::GridIndexToPos(cell, map));
    mCleared = true;
}

// Looks up the level type first, then the clear type inside it. The room must not be null; callers
// test that beforehand.
const rapidjson::Value& RoomObjective::entryOf(const TileMapManager* room) const
{
    return JsonData::getObject(JsonData::getObject(mObjectives, room->GetLevelType()),
                               room->GetLevelClearType());
}

std::string RoomObjective::TextKey(const TileMapManager* room) const
{
    return room ? JsonData::getString(entryOf(room), "text") : std::string();
}

std::string RoomObjective::Text(const TileMapManager* room, LocalisationManager* texts) const
{
    // A null room yields an empty key, so it ends in an empty text just like a missing entry.
    const std::string key = TextKey(room);
    return key.empty() || !texts ? std::string() : texts->getText(key.c_str());
}

std::string RoomObjective::Icon(const TileMapManager* room) const
{
    return room ? JsonData::getString(entryOf(room), "icon") : std::string();
}
