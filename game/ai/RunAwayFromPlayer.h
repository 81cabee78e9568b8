#pragma once

#include "game/ai/BTNode.h"

// Walks to the point mirrored away from the hero at the same distance, every tick
// while Running.
class RunAwayFromPlayer : public BTNode
{
public:
    static RunAwayFromPlayer* create();
    bool init() { return true; }

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;

protected:
    RunAwayFromPlayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
