/*
 * Turns game events into sound through a table read from JSON. init parses the file, works out the
 * paths and makes a counter object for each looping effect; after that audioEventHandler looks an
 * event up, draws one of its choices at random and runs an action, changes the music or starts an
 * effect. Overlapping starts of a loop share one sound through its count, and two frequent effects
 * pass through limiters that update runs down. Whatever stops sound must also reset the current
 * music path or the loop counts, or later starts are skipped.
 */
#include "game/services/AudioManager.h"

#include "game/core/GameEvent.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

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

// Keep these names equal to the branches of runAction: one known only there would be taken for a
// sound file, and one known only here would do nothing.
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
    // Data that did not parse to an object becomes an empty one, because walking members is only
    // allowed on an object. The game then runs without event sounds.
    if (!mAudioDocument.IsObject()) mAudioDocument.SetObject();
    checkEntries(dataPath);
    buildEntries();

    // The manager's own stream gets the same handler as the combat and UI streams joined later in
    // setupSubscriptions.
    mEventStream = EventStream::create("audio");
    mEventStream->Subscribe(this, &AudioManager::audioEventHandler);

    auto& audio = engine::audio();
    audio.preloadBackgroundMusic(kPreloadedMusic);
    for (const char* effect : kPreloadedEffects)
        audio.preloadEffect(effect);

    // The two slots are reused for every limited sound. A limiter holds one entry at most, so room
    // for one means no allocation during play.
    mHitSlot = SFXObject::create();
    mKillSlot = SFXObject::create();
    mHitLimiter.reserve(1);
    mKillLimiter.reserve(1);
    mCurrentMusicPath.reserve(64);
    mExpired.reserve(8);
    return true;
}

// A type that plays nothing is almost always a typing slip in the data: say so once.
void AudioManager::checkEntries(const std::string& dataPath) const
{
    for (auto it = mAudioDocument.MemberBegin(); it != mAudioDocument.MemberEnd(); ++it)
    {
        const rapidjson::Value& files = JsonData::getArray(it->value, "files");
        // Stays true for an entry with no files or with actions only. Those need no type, since
        // audioEventHandler runs an action before it looks at the type.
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

void AudioManager::buildEntries()
{
    for (auto it = mAudioDocument.MemberBegin(); it != mAudioDocument.MemberEnd(); ++it)
    {
        const std::string name = it->name.GetString();
        Entry entry;
        const std::string type = JsonData::getString(it->value, "type");
        entry.type = type == "bgm"   ? Entry::Type::Music
                     : type == "sfx" ? Entry::Type::Effect
                                     : Entry::Type::None;
        entry.loop = JsonData::get(it->value, "loop").IsTrue();
        for (const auto& file : JsonData::getArray(it->value, "files").GetArray())
        {
            Choice choice;
            choice.file = JsonData::asString(file);
            choice.action = isAction(choice.file);
            // The campfire's track is the one music file kept as WAV.
            const bool wav = entry.type != Entry::Type::Music || name == "onVisitCampfire";
            // The music file "Boss_02B" becomes "sounds/Boss_02B.ogg", and the effect "coins"
            // becomes "sounds/coins.wav". Actions get a path too, but it is not used.
            choice.path = "sounds/" + choice.file + (wav ? ".wav" : ".ogg");
            entry.choices.push_back(std::move(choice));
        }
        // playEffect and stopLoop ignore a loop that has no counter object here. This comes before
        // the entry is moved into the map below.
        if (entry.type == Entry::Type::Effect && entry.loop)
            mLoopingEffects.emplace(name, SFXObject::create());
        mEntries.emplace(name, std::move(entry));
    }
}

void AudioManager::setupSubscriptions(EventStream* combat, EventStream* ui, EventStream* transition)
{
    if (combat) combat->Subscribe(this, &AudioManager::audioEventHandler);
    if (ui) ui->Subscribe(this, &AudioManager::audioEventHandler);
    if (transition) transition->Subscribe(this, &AudioManager::transitionEventHandler);
}

// The stop pair is released before the lookup, so a stop event works even with no entry in the
// data, and one that has an entry also plays its own sound.
void AudioManager::audioEventHandler(GameEvent* event)
{
    if (!event) return;
    const std::string& name = event->getEventName();
    releaseStopPair(name);

    auto found = mEntries.find(name);
    if (found == mEntries.end() || found->second.choices.empty()) return;
    const Entry& entry = found->second;
    // The check above keeps the divisor from being zero. With three choices, a draw of 7 gives
    // index 1, the second file.
    const Choice& choice = entry.choices[static_cast<size_t>(lrand48()) % entry.choices.size()];
    if (choice.action)
    {
        runAction(choice.file);
        return;
    }
    if (entry.type == Entry::Type::Music)
        playMusic(choice.path, entry.loop);
    else if (entry.type == Entry::Type::Effect)
        playEffect(name, choice.path, entry.loop);
}

// A stop event releases one start of its loop; the last release ends it.
void AudioManager::releaseStopPair(const std::string& name)
{
    const char* start = name == "onSweetStopSucking"        ? "onSweetSucking"
                        : name == "onMonsterStopGettingHit" ? "onMonsterStartGettingHit"
                                                            : nullptr;
    if (!start) return;
    // The map compares with std::less<>, so the lookup needs no temporary string.
    auto it = mLoopingEffects.find(std::string_view(start));
    if (it == mLoopingEffects.end()) return;
    SFXObject* sfx = it->second.get();
    unsigned count = sfx->getSoundRefCount();
    if (count == 0) return;
    sfx->setSoundRefCount(count - 1);
    // count is the value before the release. After three starts, two stops lower it from 3 to 1
    // and the sound goes on; the third stop finds 1 and ends it. Stops beyond that return above,
    // so the unsigned count cannot wrap.
    if (count == 1) engine::audio().stopEffect(sfx->getSoundId());
}

bool AudioManager::runAction(const std::string& action)
{
    if (action == "stopBGM")
    {
        engine::audio().stopBackgroundMusic();
        // With the path left in place, playMusic would take the same track for one still playing
        // and stay silent.
        mCurrentMusicPath.clear();
    }
    else if (action == "pauseAudio")
        pauseAudio();
    else if (action == "resumeAudio")
        resumeAudio();
    else if (action == "stopSFX")
    {
        engine::audio().stopAllEffects();
        stopAllLoops();
    }
    else
        return false;
    return true;
}

void AudioManager::playMusic(const std::string& path, bool loop)
{
    if (path == mCurrentMusicPath) return; // already playing: do not restart it
    auto& audio = engine::audio();
    audio.stopBackgroundMusic();
    mCurrentMusicPath = path;
    audio.playBackgroundMusic(path, loop);
}

void AudioManager::playEffect(const std::string& eventName, const std::string& path, bool loop)
{
    if (loop)
    {
        auto it = mLoopingEffects.find(eventName);
        if (it == mLoopingEffects.end()) return;
        SFXObject* sfx = it->second.get();
        // Only the first start plays a file. Later ones just raise the count, even if another file
        // was drawn, so each start needs its own stop event.
        if (sfx->getSoundRefCount() == 0) sfx->setSoundId(engine::audio().playEffect(path, true));
        sfx->setSoundRefCount(sfx->getSoundRefCount() + 1);
    }
    else if (eventName == "onMonsterGetHit")
        playLimited(mHitLimiter, mHitSlot.get(), path, kHitInterval);
    else if (eventName == "onMonsterGetKilled")
        playLimited(mKillLimiter, mKillSlot.get(), path, kKillInterval);
    else
        engine::audio().playEffect(path, false);
}

// Frequent sounds start at most once per interval; a start inside it is dropped.
void AudioManager::playLimited(std::vector<engine::RefPtr<SFXObject>>& limiter, SFXObject* slot,
                               const std::string& path, float seconds)
{
    // An entry in the limiter means the interval is still running. With 0.1 seconds for hits, a
    // second hit 0.05 seconds after the first makes no sound.
    if (!limiter.empty()) return;
    slot->setSoundId(engine::audio().playEffect(path, false));
    slot->setSoundRefCount(1);
    slot->setTimer(seconds);
    limiter.emplace_back(slot);
}

// The order matters: old sounds stop first and the event is handled last, so whatever this event
// starts is not cut off by the clean-up.
void AudioManager::transitionEventHandler(GameEvent* event)
{
    if (!event) return;
    if (event->getEventName() == "onGameOver") stopAudio();
    // Scene-bound loops never outlive the scene, whatever the new scene plays.
    stopLoop("onVisitCampfire");
    stopLoop("onSweetSucking");
    audioEventHandler(event);
}

// Ends the loop at once however many starts are outstanding, unlike releaseStopPair, which takes
// off one.
void AudioManager::stopLoop(std::string_view eventName)
{
    auto it = mLoopingEffects.find(eventName);
    if (it == mLoopingEffects.end() || it->second->getSoundRefCount() == 0) return;
    engine::audio().stopEffect(it->second->getSoundId());
    it->second->setSoundRefCount(0);
}

// Resets the counts only; callers silence the effects themselves first.
void AudioManager::stopAllLoops()
{
    for (auto& [name, sfx] : mLoopingEffects)
        sfx->setSoundRefCount(0);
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
        // A timer of 0.1 with steps of 0.04 goes to 0.06, 0.02 and -0.02, so the slot is freed on
        // the third step. Expired entries are collected first because erasing here would upset the
        // loop.
        sfx->setTimer(sfx->getTimer() - dt);
        if (sfx->getTimer() <= 0) mExpired.push_back(sfx.get());
    }
    // The limited sound itself plays on; only its slot is freed.
    for (SFXObject* done : mExpired)
        for (auto it = limiter.begin(); it != limiter.end(); ++it)
            if (it->get() == done)
            {
                // The object outlives this erase, as mHitSlot or mKillSlot still holds it. The
                // iterator is invalid afterwards, hence the break.
                limiter.erase(it);
                break;
            }
    mExpired.clear();
}

void AudioManager::updateAudio(int flags)
{
    auto& audio = engine::audio();
    // The player's volume sliders scale the designed levels; the switches still mute.
    const engine::Settings& settings = engine::settings();
    // A slider at 0.5 gives a music volume of 0.25 * 0.5 = 0.125.
    audio.setBackgroundMusicVolume((flags & 1) ? kMusicVolume * settings.getFloat("music_volume", 1, 0, 1)
                                               : 0.0f);
    audio.setEffectsVolume((flags & 2) ? kEffectsVolume * settings.getFloat("effects_volume", 1, 0, 1)
                                       : 0.0f);
}

void AudioManager::updateAudio()
{
    // 3 sets both bits, so music and effects are on when no source is given.
    updateAudio(static_cast<int>(mSettingsSource ? mSettingsSource() : 3u));
}

void AudioManager::pauseAudio()
{
    auto& audio = engine::audio();
    if (audio.isBackgroundMusicPlaying()) audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    // The volumes also go to zero, so a sound started during the pause is not heard; resumeAudio
    // brings back the levels from the settings.
    updateAudio(0);
}

void AudioManager::resumeAudio()
{
    auto& audio = engine::audio();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
    updateAudio();
}

// Stops the sound and clears the bookkeeping together, so the next music or loop event starts
// afresh.
void AudioManager::stopAudio()
{
    auto& audio = engine::audio();
    audio.stopBackgroundMusic();
    mCurrentMusicPath.clear();
    audio.stopAllEffects();
    stopAllLoops();
}

unsigned AudioManager::getLoopRefCount(const std::string& eventName) const
{
    auto it = mLoopingEffects.find(eventName);
    return it == mLoopingEffects.end() ? 0 : it->second->getSoundRefCount();
}
