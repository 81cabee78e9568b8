#pragma once

#include <rapidjson/document.h>

// The monster tuning that deaths read ("data/monster_data.json" for drops,
// "data/monster_score.json" for score), parsed once on first use rather than at
// every death.
class MonsterData
{
public:
    MonsterData() = delete;

    static constexpr const char* kMonsterDataFile = "data/monster_data.json";
    static constexpr const char* kMonstersFile = "data/monsters.json";
    static constexpr const char* kScoreFile = "data/monster_score.json";

    static const rapidjson::Document& Stats();
    static const rapidjson::Document& Scores();
    // Score for a monster type number (0 when the table has none).
    static int ScoreOf(int type);
    // Parse again on next use (tests that swap the resource root).
    static void Forget();
};
