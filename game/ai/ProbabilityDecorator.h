#pragma once

#include "game/ai/BTNodeDecorator.h"

// On each tick runs its child with the given probability (0..1) and reports
// whether it did.
class ProbabilityDecorator : public BTNodeDecorator
{
public:
    static ProbabilityDecorator* create(BTNode* child, float probability);
    bool init(BTNode* child, float probability);

    void OnInitialize(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;

protected:
    ProbabilityDecorator() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    float probability = 0;
};
