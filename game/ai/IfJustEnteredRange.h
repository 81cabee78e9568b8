#pragma once

#include "game/ai/BTNode.h"

// Succeeds only on the first tick of each entry of the hero into `radius`.
class IfJustEnteredRange : public BTNode
{
public:
    static IfJustEnteredRange* create(float radius);
    bool init(float radius);

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void Rewind() override;

    float getRadius() const { return radius; }

protected:
    IfJustEnteredRange() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    float radius = 0;
    bool wasInside = false; // survives re-initialisation
};
