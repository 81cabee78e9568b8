#pragma once

#include "game/core/EventStream.h"
#include "game/services/SFXObject.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class GameEvent;

// Every sound of the game follows an event: "data/audio.json" says which file (or
// which audio action) answers each event name. Also the music and effects switches,
// and pausing while the app is away or an outside window is open.
class AudioManager : public engine::Ref
{
public:
    static AudioManager* create();
    // The same with another data file (tests).
    static AudioManager* createFromFile(const std::string& dataPath);
    bool init(const std::string& dataPath);

    // Rate-limiter timers; called only while play is not paused.
    virtual void update(float dt);
    virtual EventStream* getEventStream() const { return mEventStream.get(); }
    virtual void setEventStream(EventStream* stream) { mEventStream = stream; }

    // The general handler on the combat and UI streams; the transition handler on the
    // transition stream.
    void setupSubscriptions(EventStream* combat, EventStream* ui, EventStream* transition);
    // Where updateAudio() finds the sound settings (the save record's); both switches
    // read as on until one is given.
    using SettingsSource = std::function<uint32_t()>;
    void setSettingsSource(SettingsSource source) { mSettingsSource = std::move(source); }

    void audioEventHandler(GameEvent* event);
    void transitionEventHandler(GameEvent* event);

    // Bit 0: music at 0.25, else 0. Bit 1: effects at 1, else 0. Music switched off
    // keeps playing silently, so switching it on resumes it where it is.
    void updateAudio(int flags);
    // With the save record's sound settings.
    void updateAudio();
    void pauseAudio();
    void resumeAudio();
    void stopAudio();

    const std::string& getCurrentMusicPath() const { return mCurrentMusicPath; }
    // Outstanding starts of the loop of `eventName`; 0 when it is not playing.
    unsigned getLoopRefCount(const std::string& eventName) const;

protected:
    AudioManager() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    // One event's entry of the data, with the resource paths worked out at load so
    // that playing a sound allocates nothing.
    struct Choice
    {
        std::string file; // as the data names it (or an action)
        std::string path; // "sounds/<file>.wav" or ".ogg"
        bool action = false;
    };
    struct Entry
    {
        enum class Type
        {
            None,
            Music,
            Effect
        } type = Type::None;
        bool loop = false;
        std::vector<Choice> choices;
    };
    void buildEntries();
    void releaseStopPair(const std::string& name);
    bool runAction(const std::string& action);
    void playMusic(const std::string& path, bool loop);
    void playEffect(const std::string& eventName, const std::string& path, bool loop);
    void playLimited(std::vector<engine::RefPtr<SFXObject>>& limiter, SFXObject* slot,
                     const std::string& path, float seconds);
    void stopLoop(std::string_view eventName);
    void stopAllLoops();
    void stepLimiter(std::vector<engine::RefPtr<SFXObject>>& limiter, float dt);
    void checkEntries(const std::string& dataPath) const;

    rapidjson::Document mAudioDocument;
    engine::RefPtr<EventStream> mEventStream;
    std::string mCurrentMusicPath;
    std::map<std::string, Entry, std::less<>> mEntries;
    // One object per looping effect of the data, made at load; a reference count of 0
    // means it is not playing.
    std::map<std::string, engine::RefPtr<SFXObject>, std::less<>> mLoopingEffects;
    engine::RefPtr<SFXObject> mHitSlot, mKillSlot;
    std::vector<engine::RefPtr<SFXObject>> mHitLimiter;
    std::vector<engine::RefPtr<SFXObject>> mKillLimiter;
    std::vector<SFXObject*> mExpired;
    SettingsSource mSettingsSource;
};
