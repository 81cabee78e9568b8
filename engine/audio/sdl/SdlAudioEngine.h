#pragma once

#include "engine/audio/AudioEngine.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine
{

// SDL_mixer playback: WAV and OGG, one music track, effects on mixer channels.
// An effect id names a channel and that channel's generation (bumped on every
// start), so a stale id never stops the sound that later took its channel.
// Paths are resource names, resolved through FileUtils.
class SdlAudioEngine : public AudioEngine
{
public:
    static constexpr int kChannels = 32;

    // Null, after one log line, when no audio device can be opened.
    static std::unique_ptr<SdlAudioEngine> create();
    ~SdlAudioEngine() override;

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

    // True while the effect with this id is still sounding (or paused).
    bool isEffectPlaying(unsigned id) const;

private:
    SdlAudioEngine() = default;
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    int channelOf(unsigned id) const; // -1 when the id is stale or unknown
    void applyChannelVolume(int channel);
    bool reportOnce(const std::string& path);

    struct Channel
    {
        unsigned generation = 0;
        unsigned id = 0;
        float gain = 1;
    };
    std::array<Channel, kChannels> mChannels{};
    std::map<std::string, Mix_Chunk*> mChunks;
    std::map<std::string, Mix_Music*> mMusic;
    std::set<std::string> mReported;
    Mix_Music* mCurrentMusic = nullptr;
    float mMusicVolume = 1, mEffectsVolume = 1;
    bool mOpen = false;
};

} // namespace engine
