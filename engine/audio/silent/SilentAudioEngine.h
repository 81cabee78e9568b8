#pragma once

#include "engine/audio/AudioEngine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine
{

// One call made to the silent engine.
struct AudioCall
{
    std::string op;   // the method's name, e.g. "playEffect"
    std::string path; // empty when the call takes none
    bool loop = false;
    float value = 0; // gain or volume
    unsigned id = 0; // effect id passed in or handed out

    // "playEffect sounds/Woosh.wav loop id=3" — for test failure messages.
    std::string toString() const;
};

// Plays nothing and remembers everything, so tests can assert what the game asked
// for. Music and effect state is kept as a real engine would: a looping effect stays
// active until stopped; an effect that does not loop ends at once (there is nothing
// to hear), though its id stays unique.
class SilentAudioEngine : public AudioEngine
{
public:
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return mMusicVolume; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false, float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return mEffectsVolume; }
    void end() override;

    // --- what tests look at ---
    struct ActiveEffect
    {
        std::string path;
        bool loop = false;
        bool paused = false;
        float gain = 1;
    };
    const std::vector<AudioCall>& getCalls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }
    // The process-wide default engine does not record, so long headless runs keep no
    // ever-growing call list; tests install a recording one.
    void setRecording(bool recording) { mRecording = recording; }
    bool isRecording() const { return mRecording; }
    // Calls with this op (and path, when given), in order.
    std::vector<AudioCall> callsOf(const std::string& op, const std::string& path = {}) const;
    // True when `path` was started with this loop flag (as music or as an effect).
    bool wasPlayed(const std::string& path, bool loop) const;
    // Every call, one per line (for failure messages).
    std::string describeCalls() const;

    const std::string& getMusicPath() const { return mMusicPath; }
    bool isMusicLooping() const { return mMusicLoop; }
    bool isMusicPaused() const { return mMusicPaused; }
    bool isEffectActive(unsigned id) const { return mEffects.count(id) != 0; }
    const std::map<unsigned, ActiveEffect>& getActiveEffects() const { return mEffects; }
    bool isPreloaded(const std::string& path) const { return mPreloaded.count(path) != 0; }
    unsigned getLastEffectId() const { return mNextId - 1; }

private:
    void record(const char* op, const std::string& path = {}, bool loop = false, float value = 0,
                unsigned id = 0);

    std::vector<AudioCall> mCalls;
    bool mRecording = true;
    std::set<std::string> mPreloaded;
    std::string mMusicPath;
    bool mMusicPlaying = false, mMusicPaused = false, mMusicLoop = false;
    float mMusicVolume = 1, mEffectsVolume = 1;
    std::map<unsigned, ActiveEffect> mEffects;
    unsigned mNextId = 1;
};

} // namespace engine
