#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine
{

class Animation;
class SpriteFrame;

// Plays an Animation on a Sprite: the whole run lasts frames × delay × loops and
// ends on the last frame, unless the animation asks to restore the frame the
// sprite showed before (then stop() puts it back). Targets that are not sprites
// are left alone.
class Animate : public ActionInterval
{
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return mAnimation.get(); }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return mCurrentIndex; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;

    RefPtr<Animation> mAnimation;
    RefPtr<SpriteFrame> mOriginalFrame;
    int mCurrentIndex = -1;
};

} // namespace engine
