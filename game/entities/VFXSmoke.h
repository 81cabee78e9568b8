#pragma once

#include "engine/armature/Armature.h"

// A pooled puff of smoke (the dash's "smoke_v2", deaths' "smoke_v3"). Stepped by
// the engine; free once its animation has ended.
class VFXSmoke : public engine::Armature
{
public:
    static VFXSmoke* create();   // "smoke_v2"
    static VFXSmoke* createV3(); // "smoke_v3"
    bool initSmoke(const std::string& armatureName);

    // Shows the puff at `position` after `delay` seconds.
    void Play(const engine::Vec2& position, float delay);
    void update(float dt) override;

    bool IsFree() const { return !getAnimation()->isPlaying() && startDelay < 0; }
    float GetStartDelay() const { return startDelay; }

protected:
    VFXSmoke() = default;

private:
    float startDelay = -1;
};
