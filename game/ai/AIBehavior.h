#pragma once

#include <rapidjson/document.h>

#include <string>

class BTNode;

// Turns a behaviour name into a ready behaviour tree. The shape of a tree is fixed
// per kind of monster; its numbers come from the behaviour's definition in
// "data/ai.json", keyed by the behaviour name.
class AIBehavior
{
public:
    AIBehavior() = delete;

    // The parsed "data/ai.json", loaded on the first createBehavior and kept.
    static rapidjson::Document aiData;
    static bool aiDataParsed;

    // A new tree (autoreleased). "ghost_boss" and "skeleton_boss" build the boss
    // trees; otherwise the name's prefix picks the kind ("ghost", "wisp",
    // "skullcopter", "pumpkin", "tombstone", "present"); any other name builds the
    // ghost tree of "ghost_coward".
    static BTNode* createBehavior(std::string name);

    static BTNode* createGhostBehavior(const std::string& name);
    static BTNode* createWispBehavior(const std::string& name);
    static BTNode* createSkullcopterBehavior(const std::string& name);
    static BTNode* createPumpkinBehavior(const std::string& name);
    static BTNode* createGhostBossBehavior();
    static BTNode* createSkeletonBossBehavior();

    // Loads "data/ai.json" if it is not loaded yet.
    static void LoadData();
    // Forgets the document and the reported faults (tests swap the data).
    static void UnloadData();

    // The definition of a behaviour (an empty object when there is none; logged once).
    static const rapidjson::Value& GetDefinition(const std::string& name);
    // A text member of a definition's object (`path` like "ShootAt.target"). A missing
    // one is logged once, naming the behaviour and the key, and `fallback` is used.
    static std::string ReadText(const std::string& behaviour, const rapidjson::Value& definition,
                                const char* path, const std::string& fallback);
    // The first monster name of "data/monsters.json" ("ghost1" if there is none): the
    // safe stand-in for a summon type that the data does not give.
    static std::string FirstMonsterName();
    // A monster name member (a boss's summon type), or FirstMonsterName() (logged once).
    static std::string ReadMonsterName(const std::string& behaviour, const rapidjson::Value& definition,
                                       const char* path);
};
