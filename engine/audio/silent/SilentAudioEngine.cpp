/*
 * Stands in for a real audio device by logging calls and keeping just enough state to answer
 * queries. Each playback or volume method passes its arguments to record() and updates the music,
 * effect or preload state. That state changes even when recording is off, but callsOf, wasPlayed
 * and describeCalls see only what was recorded since the last clearCalls().
 */
#include "engine/audio/silent/SilentAudioEngine.h"

#include <algorithm>
#include <cstdio>

namespace engine
{

std::string AudioCall::toString() const
{
    std::string s = op;
    if (!path.empty()) s += " " + path;
    if (loop) s += " loop";
    // A zero value is left out, so a gain or volume of 0 prints like a call that has none. Three
    // significant digits are kept: 0.33333 prints as 0.333.
    if (value != 0)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %.3g", static_cast<double>(value));
        s += buf;
    }
    if (id != 0) s += " id=" + std::to_string(id);
    return s;
}

void SilentAudioEngine::record(const char* op, const std::string& path, bool loop, float value, unsigned id)
{
    if (!mRecording) return;
    mCalls.push_back({op, path, loop, value, id});
}

std::vector<AudioCall> SilentAudioEngine::callsOf(const std::string& op, const std::string& path) const
{
    std::vector<AudioCall> out;
    // An empty path matches every call with this op, so calls cannot be filtered for an empty path
    // itself.
    for (const auto& c : mCalls)
        if (c.op == op && (path.empty() || c.path == path)) out.push_back(c);
    return out;
}

bool SilentAudioEngine::wasPlayed(const std::string& path, bool loop) const
{
    // Both the path and the loop flag must match: a looping start does not count when loop is
    // false.
    return std::any_of(mCalls.begin(), mCalls.end(),
                       [&](const AudioCall& c) {
                           return (c.op == "playEffect" || c.op == "playBackgroundMusic") && c.path == path &&
                                  c.loop == loop;
                       });
}

std::string SilentAudioEngine::describeCalls() const
{
    std::string s;
    for (const auto& c : mCalls)
        s += c.toString() + "\n";
    return s;
}

void SilentAudioEngine::preloadBackgroundMusic(const std::string& path)
{
    record("preloadBackgroundMusic", path);
    mPreloaded.insert(path);
}

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    record("playBackgroundMusic", path, loop);
    mMusicPath = path;
    mMusicLoop = loop;
    mMusicPlaying = true;
    // A new track starts unpaused even if the previous one was paused.
    mMusicPaused = false;
}

void SilentAudioEngine::stopBackgroundMusic()
{
    record("stopBackgroundMusic");
    // The path and loop flag stay, so getMusicPath() still names the last track after a stop.
    mMusicPlaying = false;
    mMusicPaused = false;
}

void SilentAudioEngine::pauseBackgroundMusic()
{
    record("pauseBackgroundMusic");
    // Pausing without music has no effect, so a track started later is not held back by it.
    if (mMusicPlaying) mMusicPaused = true;
}

void SilentAudioEngine::resumeBackgroundMusic()
{
    record("resumeBackgroundMusic");
    mMusicPaused = false;
}

bool SilentAudioEngine::isBackgroundMusicPlaying() const
{
    return mMusicPlaying && !mMusicPaused;
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume)
{
    // Clamped before recording, so a request for 1.5 is logged as 1. playEffect, by contrast, logs
    // its gain as given.
    mMusicVolume = std::clamp(volume, 0.0f, 1.0f);
    record("setBackgroundMusicVolume", {}, false, mMusicVolume);
}

void SilentAudioEngine::preloadEffect(const std::string& path)
{
    record("preloadEffect", path);
    mPreloaded.insert(path);
}

void SilentAudioEngine::unloadEffect(const std::string& path)
{
    record("unloadEffect", path);
    mPreloaded.erase(path);
    // Active effects of this path end with it, as they would when a real mixer frees the sound.
    std::erase_if(mEffects, [&](const auto& e) { return e.second.path == path; });
}

unsigned SilentAudioEngine::playEffect(const std::string& path, bool loop, float gain)
{
    unsigned id = mNextId++;
    // After the counter overflows, 0 is skipped because it stands for no effect.
    if (mNextId == 0) mNextId = 1;
    record("playEffect", path, loop, gain, id);
    // Only looping effects are stored, so pausing or stopping the id of a one-shot is recorded but
    // changes nothing else.
    if (loop) mEffects[id] = {path, loop, false, gain};
    return id;
}

void SilentAudioEngine::stopEffect(unsigned id)
{
    record("stopEffect", {}, false, 0, id);
    mEffects.erase(id);
}

void SilentAudioEngine::pauseEffect(unsigned id)
{
    record("pauseEffect", {}, false, 0, id);
    if (auto it = mEffects.find(id); it != mEffects.end()) it->second.paused = true;
}

void SilentAudioEngine::resumeEffect(unsigned id)
{
    record("resumeEffect", {}, false, 0, id);
    if (auto it = mEffects.find(id); it != mEffects.end()) it->second.paused = false;
}

void SilentAudioEngine::stopAllEffects()
{
    record("stopAllEffects");
    mEffects.clear();
}

void SilentAudioEngine::pauseAllEffects()
{
    record("pauseAllEffects");
    // This reaches only the effects active now; one started afterwards begins unpaused.
    for (auto& [id, e] : mEffects)
        e.paused = true;
}

void SilentAudioEngine::resumeAllEffects()
{
    record("resumeAllEffects");
    for (auto& [id, e] : mEffects)
        e.paused = false;
}

void SilentAudioEngine::setEffectsVolume(float volume)
{
    mEffectsVolume = std::clamp(volume, 0.0f, 1.0f);
    record("setEffectsVolume", {}, false, mEffectsVolume);
}

void SilentAudioEngine::end()
{
    record("end");
    // Preloaded paths, volumes and the recorded calls survive, so they can still be inspected
    // after the engine has ended.
    mEffects.clear();
    mMusicPlaying = mMusicPaused = false;
}

} // namespace engine
