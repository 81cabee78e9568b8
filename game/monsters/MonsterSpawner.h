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

    bool getIsDebug() const { return isDebug; }
    void setIsDebug(bool debug) { isDebug = debug; }

    // Type number of a monster type name, or -1.
    static int TypeOfName(const std::string& name);
    // Monster type name of a number, or "".
    static std::string NameOfType(int type);

protected:
    MonsterSpawner() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    rapidjson::Document monsterData;
    rapidjson::Document monsters;
    bool isDebug = false;
    // Names and type numbers already reported missing, so each is logged once.
    std::set<std::string> reportedNames;
    std::set<int> reportedTypes;
};
