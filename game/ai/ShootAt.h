#pragma once

#include "game/ai/BTNode.h"

#include <cstdint>

// A fixed-direction shooter (the wisps): fires along a diagonal ("tl", "tr", "bl",
// "br"), at the hero ("player"), or along a diagonal drawn once ("random"), one shot
// per monster cooldown of wall-clock time.
class ShootAt : public BTNode
{
public:
    static ShootAt* create(const std::string& target);
    bool init(const std::string& target);

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    // The first initialisation draws a corner for "random" again, and the shot timer
    // starts now, as for a tree built now.
    void Rewind() override;

    const std::string& getTarget() const { return target; }
    // Seconds the shooter holds fire after the hero lands from a dash, so that a dash
    // that missed is not always answered by a shot before the next can start.
    void SetLandingGrace(float seconds) { landingGraceMs = seconds > 0 ? seconds * 1000.0f : 0; }

protected:
    ShootAt() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    uint32_t lastShotMs = 0;
    float landingGraceMs = 0;
    bool heroDashing = false;
    bool heroLanded = false;
    uint32_t landedMs = 0;
    uint32_t startMs = 0;
    std::string target;
    std::string builtTarget; // as given to init
};
