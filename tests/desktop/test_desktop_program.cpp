// The built tarvolin, started as a player would start it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A status of -1 means the shell did not exit normally, so it can't be mistaken for a program's
// own 0 or 1; output holds stdout and stderr together.
struct ProgramRun
{
    int status = -1;
    std::string output;
};

// `command` runs under sh with the built programs' folder in $bin and a scratch HOME.
ProgramRun run(const std::string& command, const fs::path& dir)
{
    // HOME and both XDG folders lie inside dir, which keeps the player's real settings out of the
    // run and lets a test plant its own under config. The redirection binds to the last command
    // only, so `command` should be a single one.
    const std::string full = "cd '" + dir.string() + "' && export bin='" + TARVOLIN_BINARY_DIR +
                             "/hosts' HOME='" + dir.string() + "' XDG_CONFIG_HOME='" + dir.string() +
                             "/config' XDG_DATA_HOME='" + dir.string() + "/data'; " + command +
                             " > out.txt 2>&1";
    // system returns an encoded wait status, which the macros below turn into the exit code.
    const int raw = std::system(full.c_str());
    std::ifstream in(dir / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

bool have(const char* program)
{
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

class DesktopProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side apart; tests within one process
        // share the name, so the folder is emptied before and after each.
        mDir = fs::temp_directory_path() / ("tarvolin-desktop-" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    fs::path mDir;
};

TEST_F(DesktopProgram, WithoutADisplaySaysSoInOneLineAndFails)
{
    // SDL_VIDEODRIVER is dropped too, as an inherited value could pick a driver that needs no
    // display.
    const ProgramRun r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \"$bin/tarvolin\"", mDir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    // rfind from position 0 can match only at the very start of the output.
    EXPECT_EQ(r.output.rfind("tarvolin: no display", 0), 0u) << r.output;
    // Asked for by name, the off-screen driver runs.
    const ProgramRun offscreen =
        run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "ASAN_OPTIONS=detect_leaks=0 \"$bin/tarvolin\" --quit-after 0.5",
            mDir);
    EXPECT_EQ(offscreen.status, 0) << offscreen.output;
}

TEST_F(DesktopProgram, HelpDescribesEveryOption)
{
    const ProgramRun r = run("\"$bin/tarvolin\" --help", mDir);
    EXPECT_EQ(r.status, 0);
    // The newline and indent before the option and the space after it demand an entry of its own,
    // so a mention in running text or a longer option with the same beginning doesn't count.
    for (const char* option :
         {"--window", "--fullscreen", "--start", "--lang", "--save-dir", "--assets", "--seed", "--ads",
          "--games", "--guest", "--show-collision", "--quit-after", "--autoplay", "--record", "--state",
          "--fps-log", "--developer", "--help", "--version"})
        EXPECT_NE(r.output.find(std::string("\n  ") + option + " "), std::string::npos) << option;
}

// The file shapes the window; Alt+Enter switches to full screen and the next start remembers it.
TEST_F(DesktopProgram, TheSettingsFileShapesTheWindowAndKeepsFullScreen)
{
    if (!have("xvfb-run") || !have("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/bootstrap)";
    fs::create_directories(mDir / "config/tarvolin");
    // music_volume is written without spaces on purpose of the check below: finding it there with
    // spaces shows that the game rewrote the file and kept the value.
    std::ofstream(mDir / "config/tarvolin/settings.ini")
        << "window_width = 800\nwindow_height = 500\nmusic_volume=0.4\n";
    // The game runs in the background so the script can send it keys. The wait for its texts lasts
    // up to 600 times 0.1 seconds, and its exit status is saved before cat would replace it.
    std::ofstream(mDir / "session.sh") << R"(unset SDL_VIDEODRIVER
"$bin/tarvolin" --quit-after 4 > game.log 2>&1 &
pid=$!
win=$(xdotool search --sync --name Tarvolin | head -1)
# The window opens before the pictures are decoded (many seconds for the sanitizer build on
# a loaded machine); the game asks for its texts once it runs.
for _ in $(seq 1 600); do grep -q "^texts: " game.log 2>/dev/null && break; sleep 0.1; done
sleep 0.5
xdotool key --window "$win" alt+Return
wait $pid
status=$?
cat game.log
exit $status
)";
    // The screen is larger than the 800x500 window, so a saved full-screen width would show up as
    // 1280.
    const ProgramRun r =
        run("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' "
            "bash session.sh",
            mDir);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("window of 800x500 pixels"), std::string::npos) << r.output;
    std::ifstream in(mDir / "config/tarvolin/settings.ini");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nfullscreen = 1\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\nmusic_volume = 0.4\n"), std::string::npos) << text.str(); // kept as it was
    EXPECT_NE(text.str().find("\nwindow_width = 800\n"), std::string::npos)
        << text.str(); // the window's, not the screen's
}

} // namespace
