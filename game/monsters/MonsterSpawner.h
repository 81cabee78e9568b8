#pragma once

// Builds monsters from "data/monster_data.json" (statistics by type number) and
// "data/monsters.json" (the names rooms, bosses and the endless mode use). A name or
// type number the data lacks is logged once and gives the plain ghost of type 0.

#include "engine/base/Ref.h"

#include <rapidjson/document.h>

#include <set>
#include <string>

class Monster;

class MonsterSpawner : public engine::Ref
{
public:
    static MonsterSpawner* create();
    bool init();

    // A monster of a type number (0 to 16) with that type's statistics and behaviour.
    Monster* CreateMonster(int type);
    // A monster of a monsters.json name, with that entry's behaviour.
    Monster* CreateMonster(const std::string& name);
    // The statistics, behaviour and offsets of a checked type number, put on a monster
    // of that kind (a new one, or a pooled one revived for its next life).
    void Prepare(Monster* monster, int type);
    // `type` when the data has it, else the plain ghost's 0 (logged once per number).
    int CheckedType(int type);
    // The behaviour a type number's monsters get ("" when the data names none).
    const char* BehaviorOf(int type) const;
    // The behaviour a data entry names ("" for none), without a copy.
    static const char* BehaviorIn(const rapidjson::Value& entry);
    // The "data/monsters.json" entry of a name (an empty object when there is none).
    const rapidjson::Value& EntryOf(const std::string& name) const;

    // A harder night's monsters: their health and damage times these (1 on the first night).
    void SetToughness(float health, float damage)
    {
        healthFactor = health;
        damageFactor = damage;
    }
    float GetHealthFactor() const { return healthFactor; }
    float GetDamageFactor() const { return damageFactor; }

    bool getIsDebug() const { return isDebug; }
    void setIsDebug(bool debug) { isDebug = debug; }

    // Type number of a monster type name, or -1.
    static int TypeOfName(const std::string& name);
    // Monster type name of a number, or "".
    static std::string NameOfType(int type);

protected:
    MonsterSpawner() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    const rapidjson::Value& DataOf(int type) const;

    rapidjson::Document monsterData;
    rapidjson::Document monsters;
    bool isDebug = false;
    float healthFactor = 1;
    float damageFactor = 1;
    // Names and type numbers already reported missing, so each is logged once.
    std::set<std::string> reportedNames;
    std::set<int> reportedTypes;
};
