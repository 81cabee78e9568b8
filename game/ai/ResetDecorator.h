#pragma once

#include "game/ai/BTNodeDecorator.h"

#include <cstdint>

// Lets its child run until it succeeds, then reports Success for `interval` seconds
// of wall-clock time without ticking it, then restarts it (its own status becomes
// Invalid, so the parent re-initialises the subtree). Wall-clock time keeps running
// while the game is paused, so a long pause ends the hold.
class ResetDecorator : public BTNodeDecorator
{
public:
    static ResetDecorator* create(BTNode* child, float interval);
    bool init(BTNode* child, float interval);

    void OnInitialize(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    void Rewind() override;

    bool getHolding() const { return holding; }
    float getInterval() const { return interval; }

protected:
    ResetDecorator() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    // Milliseconds since startMs, in the clock's wrapping 32-bit arithmetic.
    uint32_t elapsedMs() const;

    float interval = 0;
    float heldSinceMs = 0;
    bool holding = false;
    uint32_t startMs = 0;
};
