// A bug report's replay: a desktop session under a virtual X display, played with the
// mouse and the keyboard by xdotool and recorded with --record, replays headless to the
// same end state.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Plays one scripted desktop session, then feeds its recording to the headless host and compares
// the two state dumps. The shell script acts as the player, and files in one scratch directory
// carry everything between the steps: the recording, both dumps and both logs. The order matters,
// as the replay needs a recording that the desktop game has finished writing.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the exit status of the shell command, or -1 when it did not exit normally, so a check
// against 0 also catches that case.
int run(const std::string& command)
{
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool have(const char* program)
{
    // `command -v` is built into the shell and succeeds only when it finds the name, so nothing is
    // started to find out.
    return run(std::string("command -v ") + program + " > /dev/null 2>&1") == 0;
}

// The player's part: close the slashing tutorial, draw a slash from the ring, tap to walk.
const char* const kSession = R"(#!/bin/bash
bin=$1; out=$2
unset SDL_VIDEODRIVER
export XDG_CONFIG_HOME="$out/config"
"$bin/tarvolin" --start dungeon:0 --seed 7 --window 960x540 --save-dir "$out/desktop-save" \
    --record "$out/recording.txt" --state "$out/desktop.json" --quit-after 16 > "$out/desktop.log" 2>&1 &
pid=$!
win=$(xdotool search --sync --name Tarvolin | head -1)
# The window opens before the pictures are decoded, which takes the sanitizer build many
# seconds on a loaded machine: wait for the game to ask for its texts (after the decode),
# then give the first room and its tutorial time to fade in.
for _ in $(seq 1 600); do grep -q "^texts: " "$out/desktop.log" 2>/dev/null && break; sleep 0.1; done
sleep 2
xdotool key --window "$win" Escape
sleep 1
xdotool mousemove --window "$win" 480 225 mousedown 1
for x in 520 560 600 640 680 720; do sleep 0.05; xdotool mousemove --window "$win" $x $((225 + (x - 480) / 3)); done
xdotool mouseup 1
sleep 1.5
xdotool mousemove --window "$win" 300 400 click 1
wait $pid
)";
} // namespace

TEST(RecordReplay, ADesktopSessionReplaysHeadlessToTheSameState)
{
    if (!have("xvfb-run") || !have("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/bootstrap)";
    const fs::path dir = fs::temp_directory_path() / ("tarvolin-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The script ends with `wait $pid`, so its exit status is that of the desktop game, and the
    // game has closed its files by then.
    std::ofstream(dir / "session.sh") << kSession;
    const std::string bin = std::string(TARVOLIN_BINARY_DIR) + "/hosts";
    // The desktop libraries (D-Bus, the X client) keep a little memory at exit.
    ASSERT_EQ(run("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' "
                  "bash '" +
                  (dir / "session.sh").string() + "' '" + bin + "' '" + dir.string() + "'"),
              0)
        << readFile(dir / "desktop.log");

    const std::string recording = readFile(dir / "recording.txt");
    EXPECT_NE(recording.find("seed 7\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("start dungeon:0\n"), std::string::npos) << recording;
    // The script's Escape key is recorded as "back", and its mouse press as a touch. The leading
    // space follows the frame number that begins an input line.
    EXPECT_NE(recording.find(" key back\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find(" touch 0 began "), std::string::npos) << recording;
    // The end line makes the replay run as long as the session did; without one it would stop at
    // the last input.
    EXPECT_NE(recording.find(" end\n"), std::string::npos) << recording;

    // No seed, scene or frame count is passed, as the recording supplies them. The separate save
    // directory keeps the desktop run's progress out of the replay.
    ASSERT_EQ(run("'" + bin + "/tarvolin-headless' --input '" + (dir / "recording.txt").string() +
                  "' --save-dir '" + (dir / "headless-save").string() + "' --state '" +
                  (dir / "headless.json").string() + "' > '" + (dir / "headless.log").string() + "' 2>&1"),
              0)
        << readFile(dir / "headless.log");
    rapidjson::Document desktop, headless;
    desktop.Parse(readFile(dir / "desktop.json").c_str());
    headless.Parse(readFile(dir / "headless.json").c_str());
    ASSERT_TRUE(desktop.IsObject() && headless.IsObject());
    // Guards against two dumps that agree only because hardly anything was played.
    EXPECT_GT(desktop["frame"].GetInt(), 100);
    EXPECT_TRUE(desktop["save"]["tutorialFlags"].GetUint() & 2u) << "the tutorial was closed";
    // Compares the whole documents, whatever the order of their members. Both dumps go into the
    // message because the directory is removed below even when this check fails.
    EXPECT_TRUE(desktop == headless) << "desktop:\n"
                                     << readFile(dir / "desktop.json") << "headless:\n"
                                     << readFile(dir / "headless.json");
    fs::remove_all(dir);
}
