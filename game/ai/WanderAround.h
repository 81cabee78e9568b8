#pragma once

#include "game/ai/BTNode.h"

#include "engine/base/Types.h"

// Strolls to random points on a circle around where it was initialised. An idle or
// blocked monster gets a fresh point; one still walking keeps its target.
class WanderAround : public BTNode
{
public:
    static WanderAround* create(float radius);
    bool init(float radius);

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void Rewind() override;

    float getRadius() const { return radius; }
    const engine::Vec2& getHome() const { return home; }

protected:
    WanderAround() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    engine::Vec2 home;
    float radius = 0;
};
