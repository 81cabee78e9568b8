#pragma once

#include "engine/base/Ref.h"

// One playing effect the audio manager keeps track of: a loop started by several
// sources (counted by reference), or a rate-limited effect waiting out its timer.
class SFXObject : public engine::Ref
{
public:
    static SFXObject* create();
    bool init() { return true; }

    virtual unsigned getSoundId() const { return mSoundId; }
    virtual void setSoundId(unsigned id) { mSoundId = id; }
    virtual unsigned getSoundRefCount() const { return mSoundRefCount; }
    virtual void setSoundRefCount(unsigned count) { mSoundRefCount = count; }
    virtual float getTimer() const { return mTimer; }
    virtual void setTimer(float seconds) { mTimer = seconds; }

protected:
    SFXObject() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    unsigned mSoundId = 0;
    unsigned mSoundRefCount = 0;
    float mTimer = 0;
};
