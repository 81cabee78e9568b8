#pragma once

#include "engine/base/Ref.h"

#include <string>

class Monster;

// A timed change of one monster value ("movespeed" or "cooldown"). The amount
// replaces the value while the buff lasts; the value from before comes back after.
class Buff : public engine::Ref
{
public:
    static Buff* create(const std::string& name, float amount, float duration);
    bool init(const std::string& name, float amount, float duration);

    virtual const std::string& getBuffName() const { return buffName; }
    virtual void setBuffName(const std::string& name) { buffName = name; }
    virtual float getAmount() const { return amount; }
    virtual void setAmount(float a) { amount = a; }
    virtual float getDuration() const { return duration; }
    virtual void setDuration(float d) { duration = d; }
    virtual float getRemainingDuration() const { return remainingDuration; }
    virtual void setRemainingDuration(float d) { remainingDuration = d; }

    void update(float dt) { remainingDuration -= dt; }
    bool isExpired() const { return remainingDuration <= 0; }

    void Apply(Monster* monster);
    void Unapply(Monster* monster);

protected:
    Buff() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    std::string buffName;
    float amount = 0;
    float duration = 0;
    float remainingDuration = 0;
    float savedMSModifier = 0;
    float savedCooldown = 0;
};
