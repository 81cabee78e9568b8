#pragma once

#include "game/ai/BTNode.h"

// Succeeds when the monster's feet are inside the hero's shape while the hero is not
// slashing: the monster has bumped into him.
class IfHitPlayer : public BTNode
{
public:
    static IfHitPlayer* create();
    bool init() { return true; }

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;

protected:
    IfHitPlayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
