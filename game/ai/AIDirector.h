#pragma once

#include "game/ai/MonsterPool.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine
{
class Node;
}

class AIAgent;
class MonsterSpawner;
class UpdateContext;

// Owns one agent per living monster, ticks each once per frame with one shared
// context, retires the agents of dead monsters, and fills a room with its monsters.
class AIDirector : public engine::Ref
{
public:
    static AIDirector* create();
    bool init();
    ~AIDirector() override;

    virtual engine::Node* getScene() const { return scene; }
    virtual void setScene(engine::Node* node) { scene = node; }
    virtual MonsterSpawner* getMonsterSpawner() const;
    virtual void setMonsterSpawner(MonsterSpawner* spawner);
    virtual bool getIsUpdating() const { return isUpdating; }
    virtual void setIsUpdating(bool updating) { isUpdating = updating; }

    // During a tick the agent waits until the tick ends (summons start next frame).
    void AddAgent(AIAgent* agent);
    // Agents leave only when their monster dies or all are removed.
    void RemoveAgent(AIAgent* agent);
    // Takes every agent's monster off the scene and forgets the agents (their
    // monsters go back to the pool).
    void RemoveAllAgents();
    // Where dead monsters go, and where waves and rooms take theirs from.
    MonsterPool& GetMonsterPool() { return monsterPool; }
    void Update(float dt);
    // Spawns the monsters of the current room's "Enemy" objects.
    void SpawnMonsters();
    UpdateContext* GetUpdateContext() const;

    // How many monsters a room entry of `count` spawns at `difficulty`: the product
    // (in float) rounded up (in double), and at least one.
    static int SpawnCount(float difficulty, int count);

    const std::vector<engine::RefPtr<AIAgent>>& GetAgents() const { return agents; }
    size_t GetAgentCount() const { return agents.size(); }

protected:
    AIDirector();
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    engine::Node* scene = nullptr; // not retained: the layer that receives monsters
    engine::RefPtr<MonsterSpawner> monsterSpawner;
    engine::RefPtr<UpdateContext> updateContext;
    std::vector<engine::RefPtr<AIAgent>> agents;
    std::vector<engine::RefPtr<AIAgent>> agentsToAdd;
    std::vector<engine::RefPtr<AIAgent>> agentsToRemove;
    MonsterPool monsterPool;
    bool isUpdating = false;
};
