#pragma once

#include "engine/base/Ref.h"

class AIAgent;
class Monster;
class Player;

// What one tick needs. The director owns one and reuses it for every agent; nodes
// reach the monster through the agent and the hero through the player.
class UpdateContext : public engine::Ref
{
public:
    static UpdateContext* create();
    bool init() { return true; }

    virtual bool getPhaseChanged() const { return phaseChanged; }
    virtual void setPhaseChanged(bool changed) { phaseChanged = changed; }
    virtual int getPhase() const { return phase; }
    virtual void setPhase(int p) { phase = p; }
    virtual bool getDebug() const { return debug; }
    virtual void setDebug(bool d) { debug = d; }

    float GetDeltaTime() const { return deltaTime; }
    void SetDeltaTime(float dt) { deltaTime = dt; }
    Player* GetPlayer() const { return player; }
    void SetPlayer(Player* p) { player = p; }
    AIAgent* GetAgent() const { return agent; }
    void SetAgent(AIAgent* a) { agent = a; }
    // The monster of the agent being ticked (null without an agent).
    Monster* GetMonster() const;

protected:
    UpdateContext() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    bool phaseChanged = false;
    int phase = 1;
    bool debug = false;
    float deltaTime = 0;
    Player* player = nullptr; // not retained: the scene owns the hero
    AIAgent* agent = nullptr; // not retained: the one being ticked
};
