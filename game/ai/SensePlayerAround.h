/*
 * Declares a distance test whose radius is fixed at creation and whose answer is worked out again
 * on each Update, with no memory between ticks.
 */
#pragma once

#include "game/ai/BTNode.h"

// Succeeds while the hero is strictly within `radius` of the monster.
class SensePlayerAround : public BTNode
{
public:
    static SensePlayerAround* create(float radius);
    bool init(float radius);

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;

    float getRadius() const { return radius; }

protected:
    SensePlayerAround() = default;
    // Lets the factory reach the protected constructor.
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    float radius = 0;
};
