/*
 * Declares the leaf that grants a buff once per initialisation and carries that buff's settings.
 */
#pragma once

#include "game/ai/BTNode.h"

// Once per initialisation: gives the monster a timed buff.
class GainBuff : public BTNode
{
public:
    static GainBuff* create(const std::string& name, float amount, float duration);
    bool init(const std::string& name, float amount, float duration);

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;

    const std::string& getBuffName() const { return buffName; }
    float getAmount() const { return amount; }
    float getDuration() const { return duration; }

protected:
    GainBuff() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    // Set by init and left alone by OnInitialize, Update and Rewind, so a reused tree grants the
    // same buff again with the same amount and duration.
    std::string buffName;
    float amount = 0;
    float duration = 0;
};
