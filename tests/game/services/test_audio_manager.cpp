/*
 * Feeds named events to an AudioManager and checks what reaches a silent engine that records its
 * calls. The data in kAudioJson decides which sound, track or action a name stands for, while the
 * rules under test lie in the manager: loop counting, hit and kill limits, no restart of the
 * current track, and volumes taken from two switch bits. UI and combat events enter through one
 * handler and transitions through another, which also ends running loops. Each test installs its
 * engine before creating the manager, and clears the recorded calls before counting where creation
 * would disturb the count.
 */
#include "game/core/CombatEvent.h"
#include "game/core/EventStream.h"
#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"
#include "game/services/AudioManager.h"

#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/silent/SilentAudioEngine.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{

// A small data file that exercises every kind of entry.
const char* kAudioJson = R"json({
    "onEnterDungeon": { "files": ["Dungeon"], "type": "bgm", "loop": true },
    "onEnterHome": { "files": ["Home"], "type": "bgm", "loop": true },
    "onIntroCutscene": { "files": ["Intro"], "type": "bgm" },
    "onGameOver": { "files": ["GameOver"], "type": "bgm", "loop": true },
    "onVisitCampfire": { "files": ["FireBurning (loop)"], "type": "sfx", "loop": true },
    "onSweetSucking": { "files": ["Suck"], "type": "sfx", "loop": true },
    "onSweetStopSucking": { "files": ["coins"], "type": "sfx" },
    "onMonsterStartGettingHit": { "files": ["Burn"], "type": "sfx", "loop": true },
    "onMonsterGetHit": { "files": ["EnemyHit"], "type": "sfx" },
    "onMonsterGetKilled": { "files": ["EnemyDie"], "type": "sfx" },
    "onSlashStart": { "files": ["Woosh", "Woosh2", "Woosh3"], "type": "sfx" },
    "onButtonPress": { "files": ["Buttonpress2"], "type": "sfx", "loop": "yes" },
    "onPortalEntered": { "files": ["Portal"], "type": "sfx" },
    "onAdOpened": { "files": ["pauseAudio"] },
    "onAdClosed": { "files": ["resumeAudio"] },
    "stopSFX": { "files": ["stopSFX"] },
    "onStopMusic": { "files": ["stopBGM"] },
    "hideGameUI": { "files": [] },
    "noFiles": { "type": "sfx" },
    "oddType": { "files": ["Woosh"], "type": "music" }
})json";

class AudioManagerTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the manager
    // without checking it again. TearDown still runs.
    void SetUp() override
    {
        auto silent = std::make_unique<engine::SilentAudioEngine>();
        // The raw pointer is taken before ownership moves to the engine setter, because the
        // unique_ptr is empty afterwards. It is the tests' only way to read the recorded calls.
        audio = silent.get();
        engine::setAudioEngine(std::move(silent));
        // A fixed seed makes draws from the drand48 family repeat from run to run, so a random
        // choice made with them cannot pass once and fail the next time.
        srand48(7);
        manager = AudioManager::createFromFile(dir.write("audio.json", kAudioJson));
        ASSERT_NE(manager.get(), nullptr);
        // The lambda reads the member when it is called, not now, so a test can change settings
        // later and have the manager pick up the new value.
        manager->setSettingsSource([this] { return settings; });
        // Calls made during creation, such as preloads, are dropped so that each test counts from
        // zero.
        audio->clearCalls();
    }
    void TearDown() override
    {
        // The order matters: the test's reference goes first, then those still held by the
        // autorelease pool, and only then is the engine replaced. That way the manager is not left
        // to be destroyed after the engine it used.
        manager = nullptr;
        engine::AutoreleasePool::get().clear();
        // A fresh engine keeps recorded calls and volumes from leaking into the next test. The
        // audio pointer must not be used after this.
        engine::setAudioEngine(std::make_unique<engine::SilentAudioEngine>());
    }

    void ui(const char* name) { manager->audioEventHandler(UIEvent::create(name)); }
    void combat(const char* name) { manager->audioEventHandler(CombatEvent::create(name)); }
    void transition(const char* name) { manager->transitionEventHandler(TransitionEvent::create(name)); }
    // Counts starts, not sounds still running: a loop that was started, stopped and started again
    // counts as two.
    size_t plays(const std::string& path) const { return audio->callsOf("playEffect", path).size(); }
    size_t musicStarts() const { return audio->callsOf("playBackgroundMusic").size(); }

    TempDir dir;
    // Built together with the fixture, before SetUp loads the data, so messages logged during
    // loading are caught too.
    LogCapture log; // the odd type below is logged on purpose
    engine::SilentAudioEngine* audio = nullptr;
    engine::RefPtr<AudioManager> manager;
    // Bit 1 switches music on and bit 2 switches effects on, so 3 means both.
    uint32_t settings = 3;
};

TEST(AudioManagerCreate, PreloadsTheListedSoundsInOrderAndSubscribesItsOwnStream)
{
    auto silent = std::make_unique<engine::SilentAudioEngine>();
    auto* audio = silent.get();
    // Creation does the preloading, so an engine installed any later would record none of it.
    engine::setAudioEngine(std::move(silent));
    engine::RefPtr<AudioManager> manager = AudioManager::create();
    ASSERT_NE(manager.get(), nullptr);

    std::vector<std::string> effects;
    for (const auto& c : audio->callsOf("preloadEffect"))
        effects.push_back(c.path);
    // The vectors are compared whole, so a missing, repeated or reordered preload fails. The order
    // is not alphabetical: cloth04 comes after Portal.
    const std::vector<std::string> expected = {"sounds/Buttonpress2.wav",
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
                                               "sounds/Woosh.wav"};
    EXPECT_EQ(effects, expected);
    // Must be fatal, because the next line reads element 0.
    ASSERT_EQ(audio->callsOf("preloadBackgroundMusic").size(), 1u);
    EXPECT_EQ(audio->callsOf("preloadBackgroundMusic")[0].path, "sounds/Boss_02B.ogg");

    // The shipped data answers a slash on the manager's own stream.
    audio->clearCalls();
    // The count is read straight after publishing, so this relies on the stream delivering the
    // event before Publish returns.
    manager->getEventStream()->Publish(CombatEvent::create("onSlashStart"));
    EXPECT_EQ(audio->callsOf("playEffect").size(), 1u) << audio->describeCalls();

    manager = nullptr;
    engine::AutoreleasePool::get().clear();
    engine::setAudioEngine(std::make_unique<engine::SilentAudioEngine>());
}

TEST(AudioManagerCreate, AMissingDataFileIsLoggedOnceAndEverythingIsSilent)
{
    LogCapture log;
    auto silent = std::make_unique<engine::SilentAudioEngine>();
    auto* audio = silent.get();
    engine::setAudioEngine(std::move(silent));
    engine::RefPtr<AudioManager> manager = AudioManager::createFromFile("/nonexistent/audio.json");
    // A missing file still gives a usable manager, not null; its handlers simply find no entry to
    // play.
    ASSERT_NE(manager.get(), nullptr);
    EXPECT_EQ(log.countContaining("/nonexistent/audio.json"), 1u);
    audio->clearCalls();
    manager->audioEventHandler(CombatEvent::create("onSlashStart"));
    manager->transitionEventHandler(TransitionEvent::create("onGameOver"));
    EXPECT_TRUE(audio->callsOf("playEffect").empty());
    EXPECT_TRUE(audio->callsOf("playBackgroundMusic").empty());

    manager = nullptr;
    engine::AutoreleasePool::get().clear();
    engine::setAudioEngine(std::make_unique<engine::SilentAudioEngine>());
}

// Loops started by many sources play once and end with the last stop.
struct LoopPair
{
    // This name also keys the loop's reference count, so the count is asked for by the start event
    // and not by the stop event or the path.
    const char* start;
    const char* stop;
    const char* path;
};
// Joining the fixture with the parameter interface gives each pair its own manager and engine, so
// no count carries over from one pair to the next.
class AudioLoopPairs : public AudioManagerTest, public ::testing::WithParamInterface<LoopPair>
{
};

TEST_P(AudioLoopPairs, ThreeStartsNeedThreeStops)
{
    const LoopPair pair = GetParam();
    for (int i = 0; i < 3; ++i)
        ui(pair.start);
    // Only the first start reaches the engine; the other two just raise the count. The check is
    // fatal because the next line reads the first call.
    ASSERT_EQ(plays(pair.path), 1u) << audio->describeCalls();
    unsigned id = audio->callsOf("playEffect", pair.path)[0].id;
    EXPECT_TRUE(audio->isEffectActive(id));
    EXPECT_EQ(manager->getLoopRefCount(pair.start), 3u);

    // The count goes from 3 to 2 to 1, and the engine is left alone while a source still needs the
    // loop.
    ui(pair.stop);
    ui(pair.stop);
    EXPECT_TRUE(audio->isEffectActive(id));
    EXPECT_EQ(manager->getLoopRefCount(pair.start), 1u);

    ui(pair.stop);
    EXPECT_FALSE(audio->isEffectActive(id));
    EXPECT_EQ(manager->getLoopRefCount(pair.start), 0u);
    // The stop must name the id that the engine gave at the start, which shows that the manager
    // kept it through all three starts.
    ASSERT_EQ(audio->callsOf("stopEffect").size(), 1u);
    EXPECT_EQ(audio->callsOf("stopEffect")[0].id, id);

    // A stop without a running loop stops nothing; the next start starts afresh.
    ui(pair.stop);
    // The extra stop must not push the count below zero. If it did, the start that follows would
    // not bring it to 1 with a second play.
    EXPECT_EQ(audio->callsOf("stopEffect").size(), 1u);
    ui(pair.start);
    EXPECT_EQ(plays(pair.path), 2u);
    EXPECT_EQ(manager->getLoopRefCount(pair.start), 1u);
}

// The second pair's stop event has no entry in the data. It still ends the loop, so the pairing
// does not depend on the stop event having a sound.
INSTANTIATE_TEST_SUITE_P(
    Pairs, AudioLoopPairs,
    ::testing::Values(LoopPair{"onSweetSucking", "onSweetStopSucking", "sounds/Suck.wav"},
                      LoopPair{"onMonsterStartGettingHit", "onMonsterStopGettingHit", "sounds/Burn.wav"}),
    [](const auto& info) { return std::string(info.param.start); });

TEST_F(AudioManagerTest, TheStopEventStillPlaysItsOwnSound)
{
    ui("onSweetSucking");
    ui("onSweetStopSucking");
    // One event does two jobs: it ends the sucking loop and then plays as a normal effect, without
    // looping.
    EXPECT_EQ(plays("sounds/coins.wav"), 1u);
    EXPECT_FALSE(audio->wasPlayed("sounds/coins.wav", true));
}

// Hits and kills start at most once per window of unpaused time.
struct Limiter
{
    const char* event;
    const char* path;
    // Measured in the same unit as the step passed to update.
    float window;
};
class AudioLimiters : public AudioManagerTest, public ::testing::WithParamInterface<Limiter>
{
};

// With a window of 0.1 the attempts fall at 0, 0.04, 0.04 again, 0.08 and 0.11. Only the first and
// last play. A refused attempt must not restart the window: otherwise the last one would come just
// 0.03 after the refusal at 0.08 and be refused as well.
TEST_P(AudioLimiters, OnePlayPerWindowOfUnpausedTime)
{
    const Limiter l = GetParam();
    combat(l.event);
    manager->update(l.window * 0.4f);
    combat(l.event);
    EXPECT_EQ(plays(l.path), 1u);

    // Paused play does not step the manager, so the window does not run out.
    combat(l.event);
    EXPECT_EQ(plays(l.path), 1u);

    manager->update(l.window * 0.4f);
    combat(l.event);
    EXPECT_EQ(plays(l.path), 1u);
    manager->update(l.window * 0.3f);
    combat(l.event);
    EXPECT_EQ(plays(l.path), 2u);
    // The limited sound is never cut short.
    EXPECT_TRUE(audio->callsOf("stopEffect").empty());
}

INSTANTIATE_TEST_SUITE_P(HitAndKill, AudioLimiters,
                         ::testing::Values(Limiter{"onMonsterGetHit", "sounds/EnemyHit.wav", 0.1f},
                                           Limiter{"onMonsterGetKilled", "sounds/EnemyDie.wav", 0.2f}),
                         [](const auto& info) { return std::string(info.param.event); });

TEST_F(AudioManagerTest, HitAndKillLimitersAreIndependentAndOtherEffectsAreNotLimited)
{
    combat("onMonsterGetHit");
    combat("onMonsterGetKilled");
    EXPECT_EQ(plays("sounds/EnemyHit.wav"), 1u);
    EXPECT_EQ(plays("sounds/EnemyDie.wav"), 1u);
    // 0.15 is past the hit window of 0.1 but inside the kill window of 0.2, so only the hit may
    // sound again. A shared timer would treat both alike.
    manager->update(0.15f);
    combat("onMonsterGetHit");
    combat("onMonsterGetKilled");
    EXPECT_EQ(plays("sounds/EnemyHit.wav"), 2u);
    EXPECT_EQ(plays("sounds/EnemyDie.wav"), 1u);

    // Three events with no update in between all play, so the limit belongs to those two events
    // and not to effects in general.
    for (int i = 0; i < 3; ++i)
        combat("onPortalEntered");
    EXPECT_EQ(plays("sounds/Portal.wav"), 3u);
}

TEST_F(AudioManagerTest, MusicIsNotRestartedForTheTrackAlreadyPlaying)
{
    transition("onEnterDungeon");
    transition("onEnterDungeon");
    EXPECT_EQ(musicStarts(), 1u);
    EXPECT_EQ(audio->getMusicPath(), "sounds/Dungeon.ogg");
    EXPECT_TRUE(audio->isMusicLooping());

    transition("onIntroCutscene");
    ASSERT_EQ(musicStarts(), 2u);
    EXPECT_EQ(manager->getCurrentMusicPath(), "sounds/Intro.ogg");
    EXPECT_FALSE(audio->isMusicLooping());                       // "loop" absent
    // The first track is preceded by a stop even though nothing was playing, and the second adds
    // another. The repeated dungeon event adds none.
    EXPECT_EQ(audio->callsOf("stopBackgroundMusic").size(), 2u); // stop before each new track
}

TEST_F(AudioManagerTest, MusicSwitchedOffKeepsTheTrackPlayingAtVolumeZero)
{
    transition("onEnterHome");
    // Flags passed directly are used in place of the settings source, which still returns 3 here.
    manager->updateAudio(2); // music off, effects on
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getMusicPath(), "sounds/Home.ogg");
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);

    manager->updateAudio(3);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    EXPECT_EQ(musicStarts(), 1u); // it carries on where it was
    // The single stop is the one made before Home started; switching music off and on added
    // neither a stop nor a start.
    EXPECT_EQ(audio->callsOf("stopBackgroundMusic").size(), 1u);
}

TEST_F(AudioManagerTest, SwitchFlagsSetTheTwoVolumes)
{
    const struct
    {
        int flags;
        // Music at full is 0.25 while effects at full are 1, so the two must not share one
        // constant.
        float music, effects;
    } cases[] = {{0, 0, 0}, {1, 0.25f, 0}, {2, 0, 1}, {3, 0.25f, 1}};
    for (const auto& c : cases)
    {
        manager->updateAudio(c.flags);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.music) << c.flags;
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effects) << c.flags;
    }
    settings = 1;
    // Without an argument the flags come from the settings source, now 1: music on, effects off.
    manager->updateAudio();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
}

TEST_F(AudioManagerTest, ResumeRestoresTheSavedVolumesNotFull)
{
    settings = 1; // music on, effects off
    transition("onEnterHome");
    // The loop gets an id and stays active although effects are switched off. The switch silences
    // through volume and does not prevent the start.
    transition("onVisitCampfire");
    unsigned fire = audio->getLastEffectId();

    manager->pauseAudio();
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_TRUE(audio->getActiveEffects().at(fire).paused);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);

    // Resuming must follow the switches: music returns to 0.25, and effects stay at 0 because bit
    // 2 is clear.
    manager->resumeAudio();
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_FALSE(audio->getActiveEffects().at(fire).paused);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
}

TEST_F(AudioManagerTest, AdEventsPauseAndResumeThroughTheirActions)
{
    transition("onEnterDungeon");
    // The entry's file name is pauseAudio and it has no type, so it is carried out as an action
    // instead of being looked up as a sound.
    ui("onAdOpened");
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    ui("onAdClosed");
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    EXPECT_EQ(musicStarts(), 1u);
}

TEST_F(AudioManagerTest, StopActionsEndMusicOrEffects)
{
    transition("onEnterDungeon");
    ui("onSweetSucking");
    ui("onSweetSucking");
    ui("stopSFX");
    EXPECT_EQ(audio->callsOf("stopAllEffects").size(), 1u);
    // Two starts had raised the count to 2. It must drop to 0 with the sounds, or the next start
    // would count as a third source and play nothing.
    EXPECT_EQ(manager->getLoopRefCount("onSweetSucking"), 0u);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    ui("onStopMusic");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(manager->getCurrentMusicPath(), "");
    transition("onEnterDungeon"); // the path was cleared, so the same track starts again
    EXPECT_EQ(musicStarts(), 2u);
}

TEST_F(AudioManagerTest, AnyTransitionEndsTheCampfireAndSweetLoops)
{
    // The campfire is started by a transition, yet transitions end this loop. The old loops must
    // therefore end before the event's own sound starts, or the campfire would silence itself.
    transition("onVisitCampfire");
    ui("onSweetSucking");
    ui("onSweetSucking");
    ASSERT_EQ(audio->getActiveEffects().size(), 2u);

    // A combat-stream portal is not a transition: the loops play on.
    combat("onPortalEntered");
    EXPECT_EQ(audio->getActiveEffects().size(), 2u);

    // Loops end before any lookup matters: a name without an entry has the same effect.
    transition("someTransitionWithoutAnEntry");
    EXPECT_TRUE(audio->getActiveEffects().empty());
    EXPECT_EQ(manager->getLoopRefCount("onVisitCampfire"), 0u);
    EXPECT_EQ(manager->getLoopRefCount("onSweetSucking"), 0u);

    // Visiting the campfire again starts a single fresh loop, not a second reference.
    transition("onVisitCampfire");
    transition("onVisitCampfire");
    EXPECT_EQ(manager->getLoopRefCount("onVisitCampfire"), 1u);
    EXPECT_EQ(audio->getActiveEffects().size(), 1u);
}

TEST_F(AudioManagerTest, GameOverStopsEverythingThenPlaysItsOwnTrack)
{
    transition("onEnterDungeon");
    ui("onSweetSucking");
    combat("onSlashStart");
    // Stopping has to come before the new track starts, or the game over music would be stopped
    // along with the rest.
    transition("onGameOver");
    EXPECT_EQ(audio->callsOf("stopAllEffects").size(), 1u);
    EXPECT_TRUE(audio->getActiveEffects().empty());
    EXPECT_EQ(audio->getMusicPath(), "sounds/GameOver.ogg");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // After the game over the dungeon track starts again from a clean slate.
    transition("onEnterDungeon");
    EXPECT_EQ(audio->getMusicPath(), "sounds/Dungeon.ogg");
}

TEST_F(AudioManagerTest, SilentEntriesPlayNothing)
{
    // Four ways to be silent: an empty file list, no list, an unknown type and a name that is
    // absent.
    for (const char* name : {"hideGameUI", "noFiles", "oddType", "notInTheFile"})
        ui(name);
    EXPECT_TRUE(audio->callsOf("playEffect").empty()) << audio->describeCalls();
    EXPECT_TRUE(audio->callsOf("playBackgroundMusic").empty());
    EXPECT_EQ(log.countContaining("\"oddType\""), 1u); // the slip is logged once, at load
}

TEST_F(AudioManagerTest, LoopIsOnlyTheBooleanTrue)
{
    // The entry's loop value is the text "yes", which counts as false, so no reference is kept.
    ui("onButtonPress");
    EXPECT_TRUE(audio->wasPlayed("sounds/Buttonpress2.wav", false));
    EXPECT_EQ(manager->getLoopRefCount("onButtonPress"), 0u);
}

TEST_F(AudioManagerTest, EveryCandidateIsChosenSometimesAndNothingElse)
{
    std::set<std::string> heard;
    // Slashes are not limited, so all 60 play. With an even choice, one given file would be missed
    // with a chance of (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i)
        combat("onSlashStart");
    for (const auto& c : audio->callsOf("playEffect"))
        heard.insert(c.path);
    EXPECT_EQ(heard, (std::set<std::string>{"sounds/Woosh.wav", "sounds/Woosh2.wav", "sounds/Woosh3.wav"}));
}

TEST_F(AudioManagerTest, SubscribedStreamsReachTheRightHandler)
{
    engine::RefPtr<EventStream> combatStream = EventStream::create("combat");
    engine::RefPtr<EventStream> uiStream = EventStream::create("ui");
    engine::RefPtr<EventStream> transitionStream = EventStream::create("transition");
    // All three arguments have the same type, so the compiler cannot catch a swap; the order is
    // combat, UI, transition.
    manager->setupSubscriptions(combatStream.get(), uiStream.get(), transitionStream.get());

    transitionStream->Publish(TransitionEvent::create("onVisitCampfire"));
    uiStream->Publish(UIEvent::create("onSweetSucking"));
    combatStream->Publish(CombatEvent::create("onMonsterGetHit"));
    EXPECT_EQ(plays("sounds/EnemyHit.wav"), 1u);
    // The hit has just played but is not counted: the two active effects are the campfire and
    // sucking loops.
    EXPECT_EQ(audio->getActiveEffects().size(), 2u);

    combatStream->Publish(CombatEvent::create("onPortalEntered"));
    EXPECT_EQ(audio->getActiveEffects().size(), 2u);
    // The same name on another stream plays the same sound, but only here does it end the loops.
    transitionStream->Publish(TransitionEvent::create("onPortalEntered"));
    EXPECT_TRUE(audio->getActiveEffects().empty());
    EXPECT_EQ(plays("sounds/Portal.wav"), 2u);
}

} // namespace
