/*
 * Loads the endless mode's squads from JSON into a table indexed by cost, then hands out random
 * picks from it. An absent table is logged but does not fail the load. Lookups return references
 * into the table or to a shared empty squad, so loading again invalidates those taken earlier.
 */
#include "game/scenes/InfinityHelper.h"

#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/monsters/MonsterNames.h"

#include "engine/base/Log.h"

#include <cstdlib>

namespace
{
const InfinityHelper::Squad kNoSquad;
} // namespace

InfinityHelper* InfinityHelper::create()
{
    return engine::createAutoreleased<InfinityHelper>();
}

bool InfinityHelper::init()
{
    return initFromFile(kSpawnDataFile);
}

bool InfinityHelper::initFromFile(const std::string& path)
{
    rapidjson::Document data;
    Helper::parseJSON(data, path);
    squads.clear();
    // Names the game does not know are left out of their squad (one line per file):
    // the spawner would otherwise turn each into a plain ghost.
    bool reported = false;
    const rapidjson::Value& entries = JsonData::getArray(data, "Squads");
    squads.reserve(entries.Size());
    for (const rapidjson::Value& entry : entries.GetArray())
    {
        // Added even when the JSON entry holds no squads, which keeps index cost - 1 aligned. A
        // squad whose names are all unknown likewise stays, as an empty one that can be drawn.
        std::vector<Squad>& ofCost = squads.emplace_back();
        for (const rapidjson::Value& squad : JsonData::asArray(entry).GetArray())
        {
            Squad& names = ofCost.emplace_back();
            for (const rapidjson::Value& name : JsonData::asArray(squad).GetArray())
            {
                const std::string text = JsonData::asString(name);
                if (Helper::ConvertMonsterNameToEnum(text.c_str()) >= 0)
                {
                    names.push_back(text);
                    continue;
                }
                if (!reported)
                    engine::log("%s: \"%s\" is not a monster name; left out of its squad", path.c_str(),
                                text.c_str());
                reported = true;
            }
        }
    }
    if (squads.empty()) engine::log("%s: no \"Squads\"; the endless mode will send no waves", path.c_str());
    return true;
}

const InfinityHelper::Squad& InfinityHelper::GetRandomSquad(int cost) const
{
    if (squads.empty()) return kNoSquad;
    // With 5 entries, cost 0 gives index 0, cost 3 gives 2 and cost 9 gives 4. The empty check has
    // to come first, as an empty table has no valid index.
    const size_t entry =
        static_cast<size_t>(cost < 1 ? 0 : (cost > GetMaxCost() ? GetMaxCost() - 1 : cost - 1));
    const std::vector<Squad>& ofCost = squads[entry];
    if (ofCost.empty()) return kNoSquad;
    return ofCost[static_cast<size_t>(lrand48()) % ofCost.size()];
}
