#pragma once

#include <functional>
#include <string>

namespace engine
{

class Armature;
struct ArmatureData;
struct AnimationData;

enum class MovementEventType
{
    Start,
    Complete,
    LoopComplete
};

// Playback state of one armature: which animation, where in it, playing or not.
// Time advances only through the armature's update (the engine schedules it; game
// objects may call it again to advance it themselves).
class ArmatureAnimation
{
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;

    // durationTo is accepted for callers that pass a blend time (blending is not
    // done); loop < 0 keeps the file's loop flag, 0 plays once, > 0 loops.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    // Jumps to a frame (1/60 s each) and holds it.
    void gotoAndPause(int frameIndex);
    void gotoAndPlay(int frameIndex);
    void pause();
    void resume();
    void stop();
    bool isPlaying() const { return mPlaying && !mPaused; }
    bool isPaused() const { return mPaused; }
    bool isComplete() const { return mComplete; }
    int getCurrentIndex() const { return mIndex; }
    const std::string& getCurrentMovementID() const;
    int getCurrentFrameIndex() const;
    float getCurrentTime() const { return mTime; }
    size_t getMovementCount() const;
    void setSpeedScale(float scale) { mSpeedScale = scale; }
    float getSpeedScale() const { return mSpeedScale; }
    void setMovementEventCallFunc(MovementCallback callback) { mCallback = std::move(callback); }

    void advance(float dt);
    const AnimationData* current() const;

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature* owner) : mOwner(owner) {}
    void fire(MovementEventType type);

    Armature* mOwner;
    const ArmatureData* mData = nullptr;
    int mIndex = -1;
    float mTime = 0;
    float mSpeedScale = 1;
    bool mLoop = false;
    bool mPlaying = false;
    bool mPaused = false;
    bool mComplete = false;
    MovementCallback mCallback;
};

} // namespace engine
