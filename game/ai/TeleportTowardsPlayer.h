#pragma once

#include "game/ai/BTNode.h"

// Once per initialisation: jumps toward the hero by at most `maxDistance`, landing on
// him when he is nearer.
class TeleportTowardsPlayer : public BTNode
{
public:
    static TeleportTowardsPlayer* create(float maxDistance);
    bool init(float maxDistance);

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;

protected:
    TeleportTowardsPlayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    float maxDistance = 0;
};
