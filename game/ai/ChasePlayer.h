/*
 * Declares the leaf that keeps a monster heading for the player; it adds no state to the base
 * status.
 */
#pragma once

#include "game/ai/BTNode.h"

// Walks toward the hero's position, every tick while Running.
class ChasePlayer : public BTNode
{
public:
    static ChasePlayer* create();
    bool init() { return true; }

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;

protected:
    // Protected, so outside code goes through create(); the friend line lets the engine's factory
    // template construct it.
    ChasePlayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
