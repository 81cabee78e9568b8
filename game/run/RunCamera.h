#pragma once

#include "engine/base/Types.h"

namespace engine
{
class Node;
}

class GameObject;

// The camera of the scenes that host play: it keeps the hero at the centre of the
// screen, glides to a new offset when the inventory opens or closes, and shakes when
// the hero is hit. The game manager holds one for every floor; CleanUp resets it.
class RunCamera
{
public:
    // The view travels to a new offset in ten equal steps.
    void SetOffset(const engine::Vec2& offset);
    void ComputeOffset();
    // One step: the hero (when there is one) stays at the centre of the screen, moved
    // by the offset and the shake; `fixed` puts the layer at `point` instead (the hub).
    void Update(engine::Node* layer, float dt, bool paused, bool fixed, const engine::Vec2& point,
                const GameObject* hero);
    // Seconds, points; the direction is drawn now.
    void Shake(float seconds, unsigned magnitude);
    void Reset();

    const engine::Vec2& GetOffset() const { return mOffset; }
    const engine::Vec2& GetTarget() const { return mTarget; }

private:
    engine::Vec2 mTarget;
    engine::Vec2 mPrevious;
    engine::Vec2 mOffset;
    float mShakeTime = 0;
    unsigned mShakeMagnitude = 0;
    bool mShakeUp = false;
};
