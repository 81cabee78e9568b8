#pragma once

#include <memory>
#include <string>

namespace engine
{

// One music track and any number of effects. Paths are resource names
// (resolved through FileUtils). Effect ids are never 0.
class AudioEngine
{
public:
    virtual ~AudioEngine() = default;

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0; // 0..1
    virtual float getBackgroundMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop = false, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0; // 0..1
    virtual float getEffectsVolume() const = 0;

    // Releases the device.
    virtual void end() = 0;
};

// The process-wide audio engine; a silent one until a host installs another.
AudioEngine& audio();
void setAudioEngine(std::unique_ptr<AudioEngine> engine);

} // namespace engine
