#pragma once

#include "game/ai/BTNode.h"

#include <string>

// What a summoning action of the ghost boss needs; copied into each action.
struct GhostBossActionData
{
    std::string summonType; // a monster name of data/monsters.json
    int summonCount = 0;
    float summonRadius = 0;
};

// One named action of the ghost boss ("gainSpeedBuff", "summonGhosts1", "isBuffed?",
// ...). Every tick it gets, it first lets the boss shed the armour the current phase
// calls for, then acts.
class GhostBossActions : public BTNode
{
public:
    static GhostBossActions* create(std::string action, GhostBossActionData data);
    bool init(std::string action, GhostBossActionData data);

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override { return "GhostBossActions"; }

    const std::string& GetActionName() const { return actionName; }

protected:
    GhostBossActions() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    // The name, decided once so a tick compares no text.
    enum class Kind
    {
        None,
        LoseSpeedBuff,
        GainSpeedBuff,
        Summon,
        IsBuffed,
        IsBuffable,
        BecomeBuffable
    };

    std::string actionName;
    std::string summonType;
    int summonCount = 0;
    float summonRadius = 0;
    Kind kind = Kind::None;
};
