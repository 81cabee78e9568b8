/*
 * Checks the two audio engines: the silent one as a recorder of calls and state, the SDL one by
 * really playing sounds. Tests of the SDL engine share a fixture that creates it under a log sink,
 * so a test can count the lines it logs as well as look at its answers. Where no device opens the
 * engine pointer is null, and the tests that play anything skip themselves. The sounds are mostly
 * a generated tone that loops, so that it cannot end by itself between two checks. Effects are
 * followed by id, and an id of 0 means that nothing was started.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/audio/silent/SilentAudioEngine.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// A short mono 16-bit tone, enough for the mixer to load and loop. CTest runs these
// tests in parallel processes, so each test writes its own file: a shared name let one
// test truncate the tone while another was loading it.
std::string writeToneWav(const std::string& name)
{
    // Null when no test is running, hence the fallback name below. In
    // EffectIdsSurviveChannelReuse, "tone.wav" becomes "EffectIdsSurviveChannelReuse-tone.wav".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path =
        std::string(TARVOLIN_BINARY_DIR) + "/" + (info ? info->name() : "tone") + "-" + name;
    // A tenth of a second: 22050 / 10 = 2205 samples, which makes 4410 bytes of data.
    const uint32_t rate = 22050, samples = rate / 10;
    std::vector<int16_t> pcm(samples);
    // The product is already a double when it is divided by rate, so no fraction is lost; the peak
    // of 8000 is well within int16_t.
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    // Both helpers write a value's bytes as they lie in memory, which on a little-endian machine
    // is the order WAV wants.
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    const uint32_t dataBytes = samples * 2;
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 44 bytes of headers + 4410 of data - 8
    // = 4446.
    u32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(f, 16);
    u16(f, 1); // PCM
    u16(f, 1); // mono
    u32(f, rate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must agree with
    // mono 16-bit data.
    u32(f, rate * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, dataBytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
    // The stream closes, and so flushes, as the function returns; the caller can load the file at
    // once.
    return path;
}
} // namespace

TEST(SilentAudioEngine, RecordsCallsAndKeepsState)
{
    SilentAudioEngine a;
    a.preloadEffect("sounds/Woosh.wav");
    a.playBackgroundMusic("sounds/Boss_02B.ogg", true);
    unsigned loop = a.playEffect("sounds/FireBurning (loop).wav", true);
    unsigned once = a.playEffect("sounds/Woosh.wav", false, 0.5f);

    EXPECT_TRUE(a.wasPlayed("sounds/Boss_02B.ogg", true));
    EXPECT_TRUE(a.wasPlayed("sounds/FireBurning (loop).wav", true));
    // It was played, but not looped, and the flag has to match too.
    EXPECT_FALSE(a.wasPlayed("sounds/Woosh.wav", true));
    EXPECT_TRUE(a.isPreloaded("sounds/Woosh.wav"));
    // An assertion, because the next check indexes the second record.
    ASSERT_EQ(a.callsOf("playEffect").size(), 2u) << a.describeCalls();
    EXPECT_EQ(a.callsOf("playEffect")[1].toString(),
              "playEffect sounds/Woosh.wav 0.5 id=" + std::to_string(once));

    // Ids are unique and never 0; a looping effect stays until stopped, a one-shot ends at once.
    EXPECT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    EXPECT_TRUE(a.isEffectActive(loop));
    EXPECT_FALSE(a.isEffectActive(once));

    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.pauseBackgroundMusic();
    a.pauseAllEffects();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_TRUE(a.isMusicPaused());
    EXPECT_TRUE(a.getActiveEffects().at(loop).paused);
    a.resumeBackgroundMusic();
    a.resumeAllEffects();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_FALSE(a.getActiveEffects().at(loop).paused);

    // Out-of-range volumes are clamped to 0..1: 1.5 reads back as 1 and -1 as 0.
    a.setBackgroundMusicVolume(1.5f);
    a.setEffectsVolume(-1);
    EXPECT_EQ(a.getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(a.getEffectsVolume(), 0.0f);

    a.stopEffect(loop);
    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isEffectActive(loop));
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.getMusicPath(), "sounds/Boss_02B.ogg"); // stopped, not forgotten
}

TEST(SilentAudioEngine, IsTheDefaultAndIsReplacedCleanly)
{
    auto* silent = dynamic_cast<SilentAudioEngine*>(&audio());
    ASSERT_NE(silent, nullptr);
    silent->clearCalls();

    setAudioEngine(std::make_unique<SilentAudioEngine>());
    auto* fresh = dynamic_cast<SilentAudioEngine*>(&audio());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, silent);
    EXPECT_TRUE(fresh->getCalls().empty());
    setAudioEngine(nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioEngine*>(&audio()), nullptr); // falls back to silence
}

// Under SDL_AUDIODRIVER=dummy the mixer either opens (and then really mixes) or
// declines with one log line; both are fine, a crash is not.
class SdlAudioEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The final 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Installed before the engine is created, so that lines logged during creation are caught
        // as well.
        mOldSink = setLogSink([this](std::string_view line) { mLog.emplace_back(line); });
        setLogToStderr(false);
        mEngine = SdlAudioEngine::create();
    }
    void TearDown() override
    {
        // The engine goes while the sink is still in place; the sink writes to this fixture's
        // mLog, so it must be replaced before the fixture dies.
        mEngine.reset();
        setLogToStderr(true);
        setLogSink(std::move(mOldSink));
    }
    std::unique_ptr<SdlAudioEngine> mEngine;
    std::vector<std::string> mLog;
    LogSink mOldSink;
};

TEST_F(SdlAudioEngineTest, CreateWorksOrReturnsNullWithOneLine)
{
    if (!mEngine)
    {
        EXPECT_EQ(mLog.size(), 1u);
        return;
    }
    EXPECT_TRUE(mLog.empty() || mLog.size() == 1u); // at most the missing-OGG note
}

TEST_F(SdlAudioEngineTest, EffectIdsSurviveChannelReuse)
{
    // The skip returns from the test body, so nothing below touches a null engine.
    if (!mEngine) GTEST_SKIP() << "no audio device here";
    const std::string tone = writeToneWav("tone.wav");

    unsigned first = mEngine->playEffect(tone, true);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(mEngine->isEffectPlaying(first));
    mEngine->stopEffect(first);
    EXPECT_FALSE(mEngine->isEffectPlaying(first));

    // The next sound takes the freed channel; the old id must not reach it.
    unsigned second = mEngine->playEffect(tone, true);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    mEngine->stopEffect(first);
    mEngine->pauseEffect(first);
    EXPECT_TRUE(mEngine->isEffectPlaying(second));

    // Paused effects still hold their channels and come back.
    mEngine->pauseAllEffects();
    EXPECT_TRUE(mEngine->isEffectPlaying(second));
    mEngine->resumeAllEffects();
    mEngine->stopAllEffects();
    EXPECT_FALSE(mEngine->isEffectPlaying(second));
}

TEST_F(SdlAudioEngineTest, FullMixerDropsTheExtraSoundAndMissingFilesLogOnce)
{
    if (!mEngine) GTEST_SKIP() << "no audio device here";
    const std::string tone = writeToneWav("tone.wav");
    std::vector<unsigned> ids;
    for (int i = 0; i < SdlAudioEngine::kChannels; ++i)
        ids.push_back(mEngine->playEffect(tone, true));
    for (unsigned id : ids)
        EXPECT_TRUE(mEngine->isEffectPlaying(id));
    EXPECT_EQ(mEngine->playEffect(tone, true), 0u);
    // Frees the channels, so that the zeros below come from the missing file and not from a full
    // mixer.
    mEngine->stopAllEffects();

    // Drops earlier lines: the count below is for the two failed plays alone.
    mLog.clear();
    EXPECT_EQ(mEngine->playEffect("sounds/no-such-sound.wav"), 0u);
    EXPECT_EQ(mEngine->playEffect("sounds/no-such-sound.wav"), 0u);
    EXPECT_EQ(mLog.size(), 1u);
    mEngine->stopEffect(0); // harmless
}

TEST_F(SdlAudioEngineTest, MusicPlaysPausesAndStops)
{
    if (!mEngine) GTEST_SKIP() << "no audio device here";
    const std::string tone = writeToneWav("music.wav");
    mEngine->setBackgroundMusicVolume(0.25f);
    mEngine->playBackgroundMusic(tone, true);
    EXPECT_TRUE(mEngine->isBackgroundMusicPlaying());
    mEngine->pauseBackgroundMusic();
    // Unlike a paused effect, paused music does not count as playing.
    EXPECT_FALSE(mEngine->isBackgroundMusicPlaying());
    // Starting a track while paused plays it.
    mEngine->playBackgroundMusic(tone, true);
    EXPECT_TRUE(mEngine->isBackgroundMusicPlaying());
    mEngine->stopBackgroundMusic();
    EXPECT_FALSE(mEngine->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(mEngine->getBackgroundMusicVolume(), 0.25f);

    // The shipped OGG track, by resource name.
    mEngine->playBackgroundMusic("sounds/Boss_02B.ogg", false);
    // On failure this shows the last log line; back() must not be called on an empty log.
    EXPECT_TRUE(mEngine->isBackgroundMusicPlaying()) << (mLog.empty() ? "" : mLog.back());
    mEngine->stopBackgroundMusic();
}
