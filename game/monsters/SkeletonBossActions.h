#pragma once

#include "game/ai/BTNode.h"

#include <string>

// The skeleton boss's numbers, one record shared by all of its actions.
struct SkeletonBossActionData
{
    float stage1Cooldown = 0;
    float stage1ProjectileSpeed = 0;
    float stage1Damage = 0;
    float stage2Cooldown = 0;
    float stage2ProjectileSpeed = 0;
    float stage2Damage = 0;
    float stage3CooldownA = 0;
    float projectileSpeedA = 0;
    float damageA = 0;
    float stage3CooldownB = 0;
    float projectileSpeedB = 0;
    float damageB = 0;
    std::string summonType;
    int summonCount = 0;
    float summonRadius = 0;
};

// One named action of the skeleton boss: a shot pattern per stage ("shootStage1",
// "shootStage2", "shootStage3A", "shootStage3B") or "summonGhosts".
class SkeletonBossActions : public BTNode
{
public:
    static SkeletonBossActions* create(std::string action, SkeletonBossActionData data);
    bool init(std::string action, SkeletonBossActionData data);

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override { return "SkeletonBossActions"; }

    const std::string& GetActionName() const { return actionName; }
    const SkeletonBossActionData& GetData() const { return data; }

protected:
    SkeletonBossActions() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    enum class Kind
    {
        None,
        Stage1,
        Stage2,
        Stage3A,
        Stage3B,
        Summon
    };

    std::string actionName;
    SkeletonBossActionData data;
    Kind kind = Kind::None;
};
