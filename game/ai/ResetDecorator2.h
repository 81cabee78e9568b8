#pragma once

#include "game/ai/BTNodeDecorator.h"

#include <cstdint>

// Holds either result of its child for `interval` seconds of wall-clock time, then
// clears only the child's status (the child is ticked again without initialisation,
// which suits conditions that evaluate on every tick). Its clock starts at creation.
class ResetDecorator2 : public BTNodeDecorator
{
public:
    static ResetDecorator2* create(BTNode* child, float interval);
    bool init(BTNode* child, float interval);

    void OnInitialize(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void Rewind() override;

    bool getHolding() const { return holding; }

protected:
    ResetDecorator2() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    float interval = 0;
    float heldSinceMs = 0;
    bool holding = false;
    uint32_t startMs = 0;
};
