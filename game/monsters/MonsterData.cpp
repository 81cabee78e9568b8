/*
 * Parses each tuning table on its first request and hands out the same document afterwards. Forget
 * only clears the loaded flags, so the next request parses into the same document object, and
 * references handed out earlier refer to that reparsed object.
 */
#include "game/monsters/MonsterData.h"

#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/monsters/MonsterNames.h"

namespace
{
struct Cached
{
    rapidjson::Document document;
    bool loaded = false;
};
Cached gStats;
Cached gScores;

const rapidjson::Document& load(Cached& cache, const char* file)
{
    if (!cache.loaded)
    {
        Helper::parseJSON(cache.document, file);
        cache.loaded = true;
    }
    return cache.document;
}
} // namespace

const rapidjson::Document& MonsterData::Stats()
{
    return load(gStats, kMonsterDataFile);
}

const rapidjson::Document& MonsterData::Scores()
{
    return load(gScores, kScoreFile);
}

int MonsterData::ScoreOf(int type)
{
    // Type 6 becomes "wisp1", the key then looked up in the score table.
    const std::string name = Helper::ConvertMonsterEnumToName(type);
    // Points are summed over a whole run: a hundred thousand a kill at most.
    return name.empty() ? 0 : JsonData::getIntIn(Scores(), name, 0, 100000, 0, kScoreFile);
}

void MonsterData::Forget()
{
    gStats.loaded = false;
    gScores.loaded = false;
}
