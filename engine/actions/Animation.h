#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace engine
{

class SpriteFrame;

// A list of sprite frames shown one after another, each for `delayPerUnit`
// seconds, `loops` times over (played by Animate).
class Animation : public Ref
{
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    // A missing name is logged once and skipped.
    void addSpriteFrameWithName(const std::string& name);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return mFrames; }

    void setDelayPerUnit(float delay) { mDelayPerUnit = delay < 0 ? 0 : delay; }
    float getDelayPerUnit() const { return mDelayPerUnit; }
    // At least one.
    void setLoops(unsigned loops) { mLoops = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return mLoops; }
    // Whether Animate puts the sprite's previous frame back when it stops.
    void setRestoreOriginalFrame(bool restore) { mRestoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return mRestoreOriginalFrame; }

    // One pass through the frames, seconds.
    float getDuration() const { return mDelayPerUnit * static_cast<float>(mFrames.size()); }

protected:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> mFrames;
    float mDelayPerUnit = 0;
    unsigned mLoops = 1;
    bool mRestoreOriginalFrame = false;
};

} // namespace engine
