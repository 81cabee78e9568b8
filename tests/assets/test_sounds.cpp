// The shipped sounds against the audio data file and the audio manager's preloads.
#include "game/core/JsonData.h"
#include "game/services/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/silent/SilentAudioEngine.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string assetsDir()
{
    return std::string(TARVOLIN_SOURCE_ASSETS) + "/";
}

// A file that cannot be opened gives an empty vector, not an error, so the callers' own checks
// (the JSON parse, the size tests) have to catch it.
std::vector<uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes. There is no bounds check, so the caller must
// know that at + bytes fits. The hex bytes 44 AC 00 00 are taken from the last down and give
// 0xAC44, which is 44100.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// These commands can stand in a "files" list beside sound names; namedByData skips them, since no
// sound file belongs to them.
bool isAction(const std::string& name)
{
    return name == "stopBGM" || name == "pauseAudio" || name == "resumeAudio" || name == "stopSFX";
}

// Resource names ("sounds/x.wav") the data file can ask for, by the manager's rules.
std::set<std::string> namedByData()
{
    std::string text;
    for (uint8_t c : readAll(assetsDir() + "data/audio.json"))
        text += static_cast<char>(c);
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    EXPECT_FALSE(doc.HasParseError()) << "data/audio.json does not parse";
    std::set<std::string> names;
    // Without an object there are no members to walk. The empty set then fails the minimum count
    // in the first test.
    if (!doc.IsObject()) return names;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it)
    {
        const std::string event = it->name.GetString();
        const std::string type = JsonData::getString(it->value, "type");
        for (const auto& f : JsonData::getArray(it->value, "files").GetArray())
        {
            std::string file = JsonData::asString(f);
            if (isAction(file)) continue;
            EXPECT_TRUE(type == "bgm" || type == "sfx") << event << " has type '" << type << "'";
            // Effects are .wav and music is .ogg, except that onVisitCampfire is looked up as .wav
            // whatever its type. A "bgm" file "x" under another event becomes "sounds/x.ogg".
            bool wav = type == "sfx" || event == "onVisitCampfire";
            names.insert("sounds/" + file + (wav ? ".wav" : ".ogg"));
        }
    }
    return names;
}

std::vector<std::string> preloadedByManager()
{
    auto silent = std::make_unique<engine::SilentAudioEngine>();
    // The global setter takes ownership, so this plain pointer is the way back to the call log. It
    // must not be used once another engine is installed below.
    auto* audio = silent.get();
    engine::setAudioEngine(std::move(silent));
    std::vector<std::string> names;
    {
        engine::RefPtr<AudioManager> manager = AudioManager::create();
        for (const auto& c : audio->getCalls())
            if (c.op == "preloadEffect" || c.op == "preloadBackgroundMusic") names.push_back(c.path);
    }
    // The pool is emptied while the recording engine is still installed; only then does a fresh
    // one take its place for later tests.
    engine::AutoreleasePool::get().clear();
    engine::setAudioEngine(std::make_unique<engine::SilentAudioEngine>());
    return names;
}

TEST(Sounds, EverySoundTheGameAsksForExists)
{
    std::set<std::string> wanted = namedByData();
    EXPECT_GE(wanted.size(), 20u);
    std::vector<std::string> preloaded = preloadedByManager();
    // The list keeps duplicates, so this counts preload calls, not distinct sounds. Adding or
    // dropping a preload means changing this number.
    EXPECT_EQ(preloaded.size(), 16u);
    wanted.insert(preloaded.begin(), preloaded.end());
    for (const auto& name : wanted)
        EXPECT_TRUE(fs::is_regular_file(assetsDir() + name)) << name;
}

TEST(Sounds, NoStrayFilesAndTheWholeSetStaysUnderFifteenMegabytes)
{
    std::set<std::string> wanted = namedByData();
    for (const auto& p : preloadedByManager())
        wanted.insert(p);
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(assetsDir() + "sounds"))
    {
        total += entry.file_size();
        EXPECT_TRUE(wanted.count("sounds/" + entry.path().filename().string()))
            << entry.path().filename() << " is shipped but nothing plays it";
    }
    EXPECT_LT(total, 15u * 1024 * 1024);
}

// The mixer reads these without conversion surprises; a loop's last sample leads
// smoothly into its first.
TEST(Sounds, EffectsAre16BitPcmAt44kAndLoopsHaveNoSeam)
{
    for (const auto& entry : fs::directory_iterator(assetsDir() + "sounds"))
    {
        const std::string name = entry.path().filename().string();
        std::vector<uint8_t> b = readAll(entry.path().string());
        if (entry.path().extension() == ".ogg")
        {
            EXPECT_TRUE(b.size() > 4 && std::equal(b.begin(), b.begin() + 4, "OggS")) << name;
            continue;
        }
        // The header fields below are read at fixed offsets up to byte 43, so a shorter file must
        // stop the test here.
        ASSERT_GE(b.size(), 44u) << name;
        EXPECT_TRUE(std::equal(b.begin(), b.begin() + 4, "RIFF") &&
                    std::equal(b.begin() + 8, b.begin() + 12, "WAVE"))
            << name;
        EXPECT_EQ(le(b, 20, 2), 1u) << name << ": not PCM";
        EXPECT_EQ(le(b, 24, 4), 44100u) << name;
        EXPECT_EQ(le(b, 34, 2), 16u) << name;
        const uint32_t channels = le(b, 22, 2);
        const uint32_t dataBytes = le(b, 40, 4);
        // The samples must fill everything after the 44-byte header. The loop below sizes its
        // reads from dataBytes and relies on this.
        ASSERT_EQ(dataBytes + 44, b.size()) << name;
        // With more than one channel, neighbouring samples belong to different channels, so their
        // differences would say nothing about the seam.
        if (name.find("(loop)") == std::string::npos || channels != 1) continue;

        std::vector<int> x(dataBytes / 2);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<int16_t>(le(b, 44 + 2 * i, 2));
        std::vector<int> steps;
        for (size_t i = 1; i < x.size(); ++i)
            steps.push_back(std::abs(x[i] - x[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The step at the 99th percentile: of 1000 sorted steps it is index 990, leaving nine at
        // or above it. The jump from last sample to first may be no larger.
        const int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(x.front() - x.back()), typical) << name << ": the loop seam jumps";
    }
}

} // namespace
