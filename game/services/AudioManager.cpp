#include "game/services/AudioManager.h"

#include "game/core/GameEvent.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

#include <cstdlib>

namespace
{
constexpr const char* kDataFile = "data/audio.json";
constexpr float kMusicVolume = 0.25f;
constexpr float kEffectsVolume = 1.0f;
constexpr float kHitInterval = 0.1f;
constexpr float kKillInterval = 0.2f;

// Loaded at start so the first play does not stall.
constexpr const char* kPreloadedMusic = "sounds/Boss_02B.ogg";
constexpr const char* kPreloadedEffects[] = {
    "sounds/Buttonpress2.wav",
    "sounds/Cashin.wav",
    "sounds/coins.wav",
    "sounds/EnemyHit.wav",
    "sounds/FireBurning (loop).wav",
    "sounds/gettinghit.wav",
    "sounds/NPC.wav",
    "sounds/NPC2.wav",
    "sounds/NPC3.wav",
    "sounds/OpenBagInventory.wav",
    "sounds/OtherPickUp.wav",
    "sounds/Portal.wav",
    "sounds/cloth04.wav",
    "sounds/Gameover02.wav",
    "sounds/Woosh.wav",
};

bool isAction(const std::string& name)
{
    return name == "stopBGM" || name == "pauseAudio" || name == "resumeAudio" || name == "stopSFX";
}
} // namespace

AudioManager* AudioManager::create()
{
    return engine::createAutoreleased<AudioManager>(std::string(kDataFile));
}

AudioManager* AudioManager::createFromFile(const std::string& dataPath)
{
    return engine::createAutoreleased<AudioManager>(dataPath);
}

bool AudioManager::init(const std::string& dataPath)
{
    Helper::parseJSON(mAudioDocument, dataPath);
    if (!mAudioDocument.IsObject()) mAudioDocument.SetObject();
    checkEntries(dataPath);

    mEventStream = EventStream::create("audio");
    mEventStream->Subscribe(this, &AudioManager::audioEventHandler);

    auto& audio = engine::audio();
    audio.preloadBackgroundMusic(kPreloadedMusic);
    for (const char* effect : kPreloadedEffects)
        audio.preloadEffect(effect);

    mHitLimiter.reserve(1);
    mKillLimiter.reserve(1);
    mExpired.reserve(8);
    return true;
}

// A type that plays nothing is almost always a typing slip in the data: say so once.
void AudioManager::checkEntries(const std::string& dataPath) const
{
    for (auto it = mAudioDocument.MemberBegin(); it != mAudioDocument.MemberEnd(); ++it)
    {
        const rapidjson::Value& files = JsonData::getArray(it->value, "files");
        bool onlyActions = true;
        for (const auto& file : files.GetArray())
            onlyActions = onlyActions && isAction(JsonData::asString(file));
        if (onlyActions) continue;
        std::string type = JsonData::getString(it->value, "type");
        if (type != "bgm" && type != "sfx")
            engine::log("%s: \"%s\" has type \"%s\" (not \"bgm\" or \"sfx\"); it plays nothing",
                        dataPath.c_str(), it->name.GetString(), type.c_str());
    }
}

void AudioManager::setupSubscriptions(EventStream* combat, EventStream* ui, EventStream* transition)
{
    if (combat) combat->Subscribe(this, &AudioManager::audioEventHandler);
    if (ui) ui->Subscribe(this, &AudioManager::audioEventHandler);
    if (transition) transition->Subscribe(this, &AudioManager::transitionEventHandler);
}

void AudioManager::audioEventHandler(GameEvent* event)
{
    if (!event) return;
    const std::string& name = event->getEventName();
    releaseStopPair(name);

    const rapidjson::Value& entry = JsonData::getObject(mAudioDocument, name);
    if (!JsonData::has(mAudioDocument, name)) return;
    const rapidjson::Value& files = JsonData::getArray(entry, "files");
    if (files.Empty()) return;
    std::string file = JsonData::asString(files[static_cast<rapidjson::SizeType>(lrand48() % files.Size())]);
    if (runAction(file)) return;

    std::string type = JsonData::getString(entry, "type");
    bool loop = JsonData::get(entry, "loop").IsTrue();
    if (type == "bgm")
        playMusic(name, file, loop);
    else if (type == "sfx")
        playEffect(name, file, loop);
}

// A stop event releases one start of its loop; the last release ends it.
void AudioManager::releaseStopPair(const std::string& name)
{
    const char* start = name == "onSweetStopSucking"        ? "onSweetSucking"
                        : name == "onMonsterStopGettingHit" ? "onMonsterStartGettingHit"
                                                            : nullptr;
    if (!start) return;
    auto it = mLoopingEffects.find(start);
    if (it == mLoopingEffects.end()) return;
    SFXObject* sfx = it->second.get();
    unsigned count = sfx->getSoundRefCount();
    sfx->setSoundRefCount(count > 0 ? count - 1 : 0);
    if (sfx->getSoundRefCount() == 0)
    {
        engine::audio().stopEffect(sfx->getSoundId());
        mLoopingEffects.erase(it);
    }
}

bool AudioManager::runAction(const std::string& action)
{
    if (action == "stopBGM")
    {
        engine::audio().stopBackgroundMusic();
        mCurrentMusicPath.clear();
    }
    else if (action == "pauseAudio")
        pauseAudio();
    else if (action == "resumeAudio")
        resumeAudio();
    else if (action == "stopSFX")
    {
        engine::audio().stopAllEffects();
        mLoopingEffects.clear();
    }
    else
        return false;
    return true;
}

void AudioManager::playMusic(const std::string& eventName, const std::string& file, bool loop)
{
    // The campfire's track is the one music file kept as WAV.
    std::string path = "sounds/" + file + (eventName == "onVisitCampfire" ? ".wav" : ".ogg");
    if (path == mCurrentMusicPath) return; // already playing: do not restart it
    auto& audio = engine::audio();
    audio.stopBackgroundMusic();
    mCurrentMusicPath = path;
    audio.playBackgroundMusic(path, loop);
}

void AudioManager::playEffect(const std::string& eventName, const std::string& file, bool loop)
{
    std::string path = "sounds/" + file + ".wav";
    if (loop)
    {
        auto it = mLoopingEffects.find(eventName);
        if (it != mLoopingEffects.end())
        {
            it->second->setSoundRefCount(it->second->getSoundRefCount() + 1);
            return;
        }
        SFXObject* sfx = SFXObject::create();
        sfx->setSoundId(engine::audio().playEffect(path, true));
        sfx->setSoundRefCount(1);
        mLoopingEffects.emplace(eventName, sfx);
    }
    else if (eventName == "onMonsterGetHit")
        playLimited(mHitLimiter, path, kHitInterval);
    else if (eventName == "onMonsterGetKilled")
        playLimited(mKillLimiter, path, kKillInterval);
    else
        engine::audio().playEffect(path, false);
}

// Frequent sounds start at most once per interval; a start inside it is dropped.
void AudioManager::playLimited(std::vector<engine::RefPtr<SFXObject>>& limiter, const std::string& path,
                               float seconds)
{
    if (!limiter.empty()) return;
    SFXObject* sfx = SFXObject::create();
    sfx->setSoundId(engine::audio().playEffect(path, false));
    sfx->setSoundRefCount(1);
    sfx->setTimer(seconds);
    limiter.emplace_back(sfx);
}

void AudioManager::transitionEventHandler(GameEvent* event)
{
    if (!event) return;
    if (event->getEventName() == "onGameOver") stopAudio();
    // Scene-bound loops never outlive the scene, whatever the new scene plays.
    stopLoop("onVisitCampfire");
    stopLoop("onSweetSucking");
    audioEventHandler(event);
}

void AudioManager::stopLoop(const char* eventName)
{
    auto it = mLoopingEffects.find(eventName);
    if (it == mLoopingEffects.end()) return;
    engine::audio().stopEffect(it->second->getSoundId());
    mLoopingEffects.erase(it);
}

void AudioManager::update(float dt)
{
    stepLimiter(mHitLimiter, dt);
    stepLimiter(mKillLimiter, dt);
}

void AudioManager::stepLimiter(std::vector<engine::RefPtr<SFXObject>>& limiter, float dt)
{
    for (auto& sfx : limiter)
    {
        sfx->setTimer(sfx->getTimer() - dt);
        if (sfx->getTimer() <= 0) mExpired.push_back(sfx.get());
    }
    // The limited sound itself plays on; only its slot is freed.
    for (SFXObject* done : mExpired)
        for (auto it = limiter.begin(); it != limiter.end(); ++it)
            if (it->get() == done)
            {
                limiter.erase(it);
                break;
            }
    mExpired.clear();
}

void AudioManager::updateAudio(int flags)
{
    auto& audio = engine::audio();
    audio.setBackgroundMusicVolume((flags & 1) ? kMusicVolume : 0.0f);
    audio.setEffectsVolume((flags & 2) ? kEffectsVolume : 0.0f);
}

void AudioManager::updateAudio()
{
    updateAudio(static_cast<int>(mSettingsSource ? mSettingsSource() : 3u));
}

void AudioManager::pauseAudio()
{
    auto& audio = engine::audio();
    if (audio.isBackgroundMusicPlaying()) audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    updateAudio(0);
}

void AudioManager::resumeAudio()
{
    auto& audio = engine::audio();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
    updateAudio();
}

void AudioManager::stopAudio()
{
    auto& audio = engine::audio();
    audio.stopBackgroundMusic();
    mCurrentMusicPath.clear();
    audio.stopAllEffects();
    mLoopingEffects.clear();
}

unsigned AudioManager::getLoopRefCount(const std::string& eventName) const
{
    auto it = mLoopingEffects.find(eventName);
    return it == mLoopingEffects.end() ? 0 : it->second->getSoundRefCount();
}
