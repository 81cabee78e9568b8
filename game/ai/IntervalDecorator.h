#pragma once

#include "game/ai/BTNodeDecorator.h"

// Runs its child once every `interval` seconds of frame time, so it stops while the
// game is paused. The first run comes one interval after creation; time left over
// below zero is dropped.
class IntervalDecorator : public BTNodeDecorator
{
public:
    static IntervalDecorator* create(BTNode* child, float interval);
    bool init(BTNode* child, float interval);

    void OnInitialize(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void Rewind() override;

    float getInterval() const { return interval; }
    float getTimeLeft() const { return timeLeft; }

protected:
    IntervalDecorator() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    float interval = 0;
    float timeLeft = 0;
};
