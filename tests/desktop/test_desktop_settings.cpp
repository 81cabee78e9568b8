/*
 * Checks that settings survive a save and a new session, that a damaged file still yields what is
 * readable, and that a failed save is reported. The fixture gives each test an unused folder and
 * catches log lines in a vector, so a test can count complaints. Tests put raw text into the file
 * or read it back raw, and a second settings object on the same path plays the next session.
 */
#include "desktop/DesktopSettings.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class DesktopSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tarvolin-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
        // The folders below mDir do not exist yet, so a first save has to create them.
        mPath = mDir + "/config/tarvolin/settings.ini";
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // object dies.
        mPrevious = engine::setLogSink([this](std::string_view line) { mLog.emplace_back(line); });
        engine::setLogToStderr(false);
    }
    void TearDown() override
    {
        engine::setLogSink(mPrevious);
        engine::setLogToStderr(true);
        std::filesystem::remove_all(mDir);
    }
    void write(const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(mPath).parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a test loads it.
        std::ofstream(mPath) << text;
    }
    std::string read() const
    {
        std::ifstream in(mPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string mDir, mPath;
    std::vector<std::string> mLog;
    engine::LogSink mPrevious;
};

TEST_F(DesktopSettingsTest, WrittenValuesReadBackInANewSession)
{
    {
        DesktopSettings settings(mPath);
        settings.load(); // first run: no file, no complaint
        EXPECT_TRUE(mLog.empty());
        // The key's built-in default of 1.0 wins over the caller's fallback of 0.5, even with no
        // file.
        EXPECT_FLOAT_EQ(settings.getFloat("music_volume", 0.5f, 0, 1), 1.0f);
        settings.setFloat("music_volume", 0.3f);
        settings.setBool("fullscreen", true);
        settings.setInt("window_width", 1600);
        settings.set("last_input", "pad");
        settings.set("language", "fr"); // a key of a later version
        ASSERT_TRUE(settings.saveIfChanged());
    }
    // The first object is gone by now, so each value below can only come from the file or the
    // defaults.
    DesktopSettings again(mPath);
    again.load();
    EXPECT_FLOAT_EQ(again.getFloat("music_volume", 1, 0, 1), 0.3f);
    EXPECT_TRUE(again.getBool("fullscreen", false));
    EXPECT_EQ(again.getInt("window_width", 0, 0, 10000), 1600);
    EXPECT_EQ(again.get("last_input"), "pad");
    EXPECT_EQ(again.get("language"), "fr");
    EXPECT_EQ(again.get("key_slash"), "Space"); // untouched keys keep their defaults
    EXPECT_TRUE(mLog.empty());
    // Every known key is documented in the file itself.
    const std::string text = read();
    for (const auto& key : DesktopSettings::keys())
        EXPECT_NE(text.find(std::string(key.name) + " = "), std::string::npos);
    EXPECT_NE(text.find("# music volume"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mPath + ".tmp-" + std::to_string(getpid())));
}

TEST_F(DesktopSettingsTest, GarbledFileKeepsWhatItCanAndLogsOnce)
{
    write("# hand edited\nmusic_volume = 7\neffects_volume = loud\nthis is no setting\n= 3\n"
          "fullscreen=maybe\n  key_up =  Up \r\nwindow_x = -40\n");
    DesktopSettings settings(mPath);
    settings.load();
    EXPECT_FLOAT_EQ(settings.getFloat("music_volume", 1, 0, 1), 1.0f);   // clamped
    EXPECT_FLOAT_EQ(settings.getFloat("effects_volume", 1, 0, 1), 1.0f); // not a number: default
    EXPECT_FALSE(settings.getBool("fullscreen", false));
    // Spaces around the value and the carriage return are trimmed.
    EXPECT_EQ(settings.get("key_up"), "Up");
    EXPECT_EQ(settings.getInt("window_x", 0, -16384, 16384), -40);
    ASSERT_EQ(mLog.size(), 1u);
    EXPECT_NE(mLog[0].find(mPath), std::string::npos);
    EXPECT_NE(mLog[0].find("2 line(s)"), std::string::npos);
    EXPECT_NE(mLog[0].find("line 4"), std::string::npos);
}

TEST_F(DesktopSettingsTest, FirstRunWritesTheFileLaterOnlyChangesDo)
{
    {
        DesktopSettings first(mPath);
        first.load();
        ASSERT_TRUE(first.saveIfChanged());
        EXPECT_NE(read().find("key_up = W"), std::string::npos);
    }
    // With a single line in the file, a needless rewrite would show, as it would add the other
    // keys.
    write("key_up = W\n");
    DesktopSettings settings(mPath);
    settings.load();
    settings.set("key_up", "W"); // as it was: no change
    // True here means that nothing failed, not that a file was written.
    EXPECT_TRUE(settings.saveIfChanged());
    EXPECT_EQ(read(), "key_up = W\n");
    settings.set("key_up", "W\nfullscreen = 1"); // one line per value, whatever it holds
    ASSERT_TRUE(settings.saveIfChanged());
    DesktopSettings again(mPath);
    again.load();
    EXPECT_FALSE(again.getBool("fullscreen", false));
}

TEST_F(DesktopSettingsTest, UnwritablePlaceFailsLoudly)
{
    write("");
    // Read and execute without write lets the folder be entered but no file be created in it.
    std::filesystem::permissions(std::filesystem::path(mPath).parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    DesktopSettings settings(mPath);
    settings.set("music_volume", "0.5");
    const bool saved = settings.saveIfChanged();
    // Rights come back before any check or skip can leave the test, or TearDown could not delete
    // the folder.
    std::filesystem::permissions(std::filesystem::path(mPath).parent_path(),
                                 std::filesystem::perms::owner_all);
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    EXPECT_FALSE(saved);
    ASSERT_EQ(mLog.size(), 1u);
    EXPECT_NE(mLog[0].find("cannot write"), std::string::npos);
}

TEST(DesktopSettingsPath, FollowsXdgConfigHome)
{
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied, because a later setenv may invalidate the pointer getenv returned.
    const std::string config = savedConfig ? savedConfig : "";
    setenv("XDG_CONFIG_HOME", "/somewhere", 1);
    EXPECT_EQ(DesktopSettings::defaultPath(), "/somewhere/tarvolin/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    // HOME must have a value, since the expected path is built from it and a null pointer cannot
    // become a string.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(DesktopSettings::defaultPath(),
              std::string(std::getenv("HOME")) + "/.config/tarvolin/settings.ini");
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
