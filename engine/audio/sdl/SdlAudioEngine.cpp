/*
 * Plays music and effects through SDL_mixer. A path is resolved and loaded on first use, and the
 * handle, or null after a failure, is cached under that path for later calls. An effect starts on
 * a free mixer channel, and the id handed back packs the channel with a generation count, so stop,
 * pause and resume can find the channel again. Once end() has cleared mOpen, playback calls do
 * nothing, while the volume setters still store their values.
 */
#include "engine/audio/sdl/SdlAudioEngine.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
int toMixVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Ids are (generation << 6) | (channel + 1): never 0, and unique per start.
constexpr unsigned kChannelBits = 6;
// channel + 1 goes up to kChannels and must fit in the low six bits, or it would spill into the
// generation.
static_assert(SdlAudioEngine::kChannels < (1 << kChannelBits));
} // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::create()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        log("audio: no audio device (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    {
        log("audio: cannot open the audio device (%s); playing silently", Mix_GetError());
        // Balances the SDL_InitSubSystem above, as no engine will exist whose end() could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // WAV needs no decoder library; without OGG the music stays quiet but effects play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log("audio: no OGG decoder: %s", Mix_GetError());
    Mix_AllocateChannels(kChannels);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlAudioEngine> engine(new SdlAudioEngine());
    engine->mOpen = true;
    return engine;
}

SdlAudioEngine::~SdlAudioEngine()
{
    end();
}

// The first call clears mOpen, so a later one, such as the destructor's, returns at once. Playback
// is halted before the chunks and music are freed, and they are freed before the device closes.
void SdlAudioEngine::end()
{
    if (!mOpen) return;
    mOpen = false;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, c] : mChunks)
        if (c) Mix_FreeChunk(c);
    for (auto& [path, m] : mMusic)
        if (m) Mix_FreeMusic(m);
    mChunks.clear();
    mMusic.clear();
    mCurrentMusic = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// True only the first time a path comes in. Music and sounds share the set, so a path gets one
// failure line between them.
bool SdlAudioEngine::reportOnce(const std::string& path)
{
    return mReported.insert(path).second;
}

Mix_Music* SdlAudioEngine::music(const std::string& path)
{
    if (!mOpen) return nullptr;
    auto it = mMusic.find(path);
    if (it != mMusic.end()) return it->second;
    std::string full = FileUtils::get().fullPathForFilename(path);
    Mix_Music* m = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
    if (!m && reportOnce(path))
        log("audio: cannot load music %s: %s", path.c_str(), full.empty() ? "no such file" : Mix_GetError());
    // A null is stored too, so a file that failed is not looked up again on every play.
    mMusic.emplace(path, m);
    return m;
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path)
{
    if (!mOpen) return nullptr;
    auto it = mChunks.find(path);
    if (it != mChunks.end()) return it->second;
    std::string full = FileUtils::get().fullPathForFilename(path);
    Mix_Chunk* c = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
    if (!c && reportOnce(path))
        log("audio: cannot load sound %s: %s", path.c_str(), full.empty() ? "no such file" : Mix_GetError());
    mChunks.emplace(path, c);
    return c;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path)
{
    music(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    Mix_Music* m = music(path);
    if (!m) return;
    Mix_HaltMusic();
    // A paused track must not leave the new one paused.
    Mix_ResumeMusic();
    // Mix_PlayMusic counts plays, so 1 means once, whereas Mix_PlayChannel counts repeats, so 0
    // means once there. In both, -1 loops without end.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0)
    {
        if (reportOnce(path)) log("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        mCurrentMusic = nullptr;
        return;
    }
    mCurrentMusic = m;
    Mix_VolumeMusic(toMixVolume(mMusicVolume));
}

void SdlAudioEngine::stopBackgroundMusic()
{
    if (!mOpen) return;
    Mix_HaltMusic();
    mCurrentMusic = nullptr;
}

void SdlAudioEngine::pauseBackgroundMusic()
{
    if (mOpen) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic()
{
    if (mOpen) Mix_ResumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const
{
    // The mixer still counts a paused track as playing, so the pause needs its own test.
    return mOpen && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume)
{
    mMusicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (mOpen) Mix_VolumeMusic(toMixVolume(mMusicVolume));
}

void SdlAudioEngine::preloadEffect(const std::string& path)
{
    chunk(path);
}

void SdlAudioEngine::unloadEffect(const std::string& path)
{
    auto it = mChunks.find(path);
    if (it == mChunks.end()) return;
    // Mix_FreeChunk halts every channel still playing it.
    if (it->second) Mix_FreeChunk(it->second);
    // This also drops a cached failure, so the next use of the path tries the file again.
    mChunks.erase(it);
}

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop, float gain)
{
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
    {
        if (channel >= kChannels) Mix_HaltChannel(channel);
        return 0; // every channel busy: this one is dropped
    }
    Channel& ch = mChannels[static_cast<size_t>(channel)];
    ++ch.generation;
    // For channel 2 at generation 5 this is (5 << 6) | 3 = 323.
    unsigned id = (ch.generation << kChannelBits) | static_cast<unsigned>(channel + 1);
    if (id >> kChannelBits == 0) // generation wrapped to 0: skip it so ids stay non-zero and fresh
        id = (++ch.generation << kChannelBits) | static_cast<unsigned>(channel + 1);
    ch.id = id;
    ch.gain = std::clamp(gain, 0.0f, 1.0f);
    // A mixer channel keeps the volume set for its previous sound, so each start sets it anew.
    applyChannelVolume(channel);
    return id;
}

int SdlAudioEngine::channelOf(unsigned id) const
{
    if (id == 0 || !mOpen) return -1;
    // Reverses the packing in playEffect: 323 & 63 is 3, hence channel 2. Low bits of 0 give -1
    // and are rejected below.
    int channel = static_cast<int>(id & ((1u << kChannelBits) - 1)) - 1;
    if (channel < 0 || channel >= kChannels) return -1;
    // The id matches until another effect starts on the channel, even after its own sound has
    // ended.
    return mChannels[static_cast<size_t>(channel)].id == id ? channel : -1;
}

void SdlAudioEngine::applyChannelVolume(int channel)
{
    // The two factors multiply: an effects volume of 0.5 and a gain of 0.5 give 0.25, which is 32
    // of 128.
    Mix_Volume(channel, toMixVolume(mEffectsVolume * mChannels[static_cast<size_t>(channel)].gain));
}

bool SdlAudioEngine::isEffectPlaying(unsigned id) const
{
    int channel = channelOf(id);
    // A matching id does not prove that the sound is still going, so the mixer is asked as well.
    return channel >= 0 && Mix_Playing(channel);
}

void SdlAudioEngine::stopEffect(unsigned id)
{
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioEngine::pauseEffect(unsigned id)
{
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudioEngine::resumeEffect(unsigned id)
{
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudioEngine::stopAllEffects()
{
    if (mOpen) Mix_HaltChannel(-1);
}

void SdlAudioEngine::pauseAllEffects()
{
    if (mOpen) Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects()
{
    if (mOpen) Mix_Resume(-1);
}

void SdlAudioEngine::setEffectsVolume(float volume)
{
    mEffectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!mOpen) return;
    // Each channel's own gain is kept, so sounds already playing are rescaled without losing their
    // relative loudness.
    for (int channel = 0; channel < kChannels; ++channel)
        applyChannelVolume(channel);
}

} // namespace engine
