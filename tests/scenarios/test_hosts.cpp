// Runs the built tarvolin-headless as a player or a test script would.
#include "HeadlessProcess.h"
#include "ShellQuote.h"

#include "game/core/FileOperation.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct HostRun
{
    // Stays -1 when the pipe cannot be opened or the shell does not exit normally; no exit status
    // is negative.
    int status = -1;
    std::string output; // stdout and stderr
};

// `program` is "tarvolin-headless" or "tarvolin".
HostRun runHost(const std::string& program, const std::vector<std::string>& args)
{
    std::string command = quote(std::string(TARVOLIN_BINARY_DIR) + "/hosts/" + program);
    for (const std::string& a : args)
        command += " " + quote(a);
    command += " 2>&1";
    HostRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

HostRun runHeadless(const std::vector<std::string>& args)
{
    return runHost("tarvolin-headless", args);
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, which the callers then reject as JSON
    // or as a PNG.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<rapidjson::Document> readJsonLines(const std::string& path)
{
    std::vector<rapidjson::Document> lines;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);)
    {
        lines.emplace_back();
        lines.back().Parse(line.c_str());
        EXPECT_TRUE(lines.back().IsObject()) << "not a JSON object: " << line;
        // A broken line fails the test through EXPECT, yet is dropped so that callers can look up
        // members in each entry.
        if (!lines.back().IsObject()) lines.pop_back();
    }
    return lines;
}

// Width and height from a PNG's header, or 0x0 when it is not a PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& path)
{
    const std::string data = readFile(path);
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto be32 = [&](size_t at)
    {
        return (unsigned(uint8_t(data[at])) << 24) | (unsigned(uint8_t(data[at + 1])) << 16) |
               (unsigned(uint8_t(data[at + 2])) << 8) | unsigned(uint8_t(data[at + 3]));
    };
    return {be32(16), be32(20)};
}

class HeadlessHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tarvolin-hosts-XXXXXX";
        // mkdtemp writes the chosen name into the array, so it must be a writable copy; each test
        // gets a directory of its own.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::string dir;
};

TEST_F(HeadlessHost, CleanRunLeavesTraceStateAndScreenshots)
{
    const HostRun run =
        runHeadless({"--frames", "20", "--seed", "1", "--window", "640x360", "--trace", path("t.jsonl"),
                     "--state", path("s.json"), "--save-dir", path("save"), "--screenshot",
                     "19:" + path("last.png"), "--screenshot", "0:" + path("first.png")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("seed 1"), std::string::npos) << run.output;

    const auto trace = readJsonLines(path("t.jsonl"));
    ASSERT_FALSE(trace.empty());
    for (const auto& line : trace)
    {
        EXPECT_TRUE(line.HasMember("frame") && line["frame"].IsUint());
        EXPECT_TRUE(line.HasMember("kind") && line["kind"].IsString());
    }
    // The game's start-up messages may come first; the first scene is shown at frame 0.
    const auto firstScene =
        std::find_if(trace.begin(), trace.end(),
                     [](const auto& line) { return std::string(line["kind"].GetString()) == "scene"; });
    ASSERT_NE(firstScene, trace.end());
    EXPECT_EQ((*firstScene)["frame"].GetUint(), 0u);

    rapidjson::Document state;
    state.Parse(readFile(path("s.json")).c_str());
    ASSERT_TRUE(state.IsObject());
    EXPECT_EQ(state["frame"].GetUint(), 20u);
    EXPECT_GT(state["scene"].GetStringLength(), 0u);

    EXPECT_EQ(pngSize(path("first.png")), std::make_pair(640u, 360u));
    EXPECT_EQ(pngSize(path("last.png")), std::make_pair(640u, 360u));
}

TEST_F(HeadlessHost, ScriptedInputReachesTheGameAndBadLinesAreSkipped)
{
    std::ofstream(path("input.txt")) << "3 key back\n"
                                        "4 key memory\n"
                                        "5 touch 0 sideways 1 2\n"
                                        "6 background\n"
                                        "16 foreground\n"
                                        "20 touch 0 began 960 540\n"
                                        "21 touch 0 ended 960 540\n";
    const HostRun run = runHeadless({"--frames", "30", "--input", path("input.txt"), "--trace",
                                     path("t.jsonl"), "--state", path("s.json"), "--save-dir", path("save")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(path("input.txt") + ":3"), std::string::npos) << run.output;

    std::vector<std::pair<std::string, unsigned>> selectors;
    for (const auto& line : readJsonLines(path("t.jsonl")))
        if (std::string(line["kind"].GetString()) == "selector")
        {
            // Only the two that the input script causes; the services answer the game's
            // own start-up messages as well.
            const std::string name = line["name"].GetString();
            if (name == "onBackPressed" || name == "onMemoryWarningReceived")
                selectors.emplace_back(name, line["frame"].GetUint());
        }
    EXPECT_EQ(selectors, (std::vector<std::pair<std::string, unsigned>>{{"onBackPressed", 3},
                                                                        {"onMemoryWarningReceived", 4}}));

    // Ten frames in the background: the game's loop stood still while the host counted on.
    rapidjson::Document state;
    state.Parse(readFile(path("s.json")).c_str());
    ASSERT_TRUE(state.IsObject());
    EXPECT_EQ(state["frame"].GetUint(), 20u);
}

TEST_F(HeadlessHost, UnknownSceneRunsThePlaceholder)
{
    const HostRun run =
        runHeadless({"--frames", "3", "--start", "nowhere:at/all", "--save-dir", path("save")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("'nowhere'"), std::string::npos) << run.output;
}

TEST_F(HeadlessHost, BadCommandLineExitsWithStatusTwoAndAMessage)
{
    // The first word of each case is the option that the message has to name.
    const std::vector<std::vector<std::string>> cases{
        {"--frames", "many"}, {"--bogus"}, {"--screenshot", "12"}, {"--window", "big"},
        {"--fullscreen"},     {"--ads"},   {"--games", "maybe"},
    };
    for (const auto& args : cases)
    {
        const HostRun run = runHeadless(args);
        EXPECT_EQ(run.status, 2) << args[0] << ": " << run.output;
        EXPECT_NE(run.output.find(args[0]), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage"), std::string::npos) << run.output;
    }
}

TEST_F(HeadlessHost, RunThatCannotStartOrFinishCleanlyFails)
{
    const std::vector<std::vector<std::string>> cases{
        {"--input", path("missing.txt")},
        {"--input", dir}, // a directory opens as a stream and reads as nothing
        {"--assets", path("no-such-assets")},
        {"--trace", path("no/such/dir/t.jsonl")},
        {"--screenshot", "50:" + path("never.png")}, // the run ends first
        {"--screenshot", "1:" + path("no/such/dir/a.png")},
    };
    for (const auto& args : cases)
    {
        std::vector<std::string> full = args;
        for (const char* a : {"--frames", "5", "--save-dir"})
            full.emplace_back(a);
        full.push_back(path("save"));
        const HostRun run = runHeadless(full);
        EXPECT_EQ(run.status, 1) << args[1] << ": " << run.output;
        if (args[0] == "--input")
        {
            EXPECT_NE(run.output.find(args[1]), std::string::npos) << run.output;
        }
    }
}

} // namespace

TEST_F(HeadlessHost, VersionPrintsOneLineAndStartsNothing)
{
    const HostRun run = runHeadless({"--version", "--save-dir", path("save")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::regex_match(run.output, std::regex("tarvolin-headless [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(path("save"))) << "no game was started";
    EXPECT_EQ(runHeadless({"--version=2"}).status, 2);
}

// Output paths that are not regular files are written through, never replaced by a
// rename: a FIFO (a reader waits on it), a symlink (it keeps pointing at its file).
TEST_F(HeadlessHost, OutputsThatAreNotRegularFilesAreWrittenInPlace)
{
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkfifo(path("state.fifo").c_str(), 0600), 0);
    const int reader = ::open(path("state.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::ofstream(path("target.json")) << "old\n";
    std::ofstream(path("target.png")) << "old\n";
    fs::create_symlink(path("target.json"), path("link.json"));
    fs::create_symlink(path("target.png"), path("link.png"));
    fs::create_directory(path("a-directory"));

    HostRun run = runHeadless({"--frames", "3", "--save-dir", path("save"), "--state", path("state.fifo"),
                               "--screenshot", "1:" + path("link.png")});
    EXPECT_EQ(run.status, 0) << run.output;
    char buffer[65536];
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    ASSERT_GT(got, 0);
    rapidjson::Document state;
    state.Parse(std::string(buffer, static_cast<size_t>(got)).c_str());
    EXPECT_TRUE(state.IsObject());
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path("state.fifo"))));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("link.png"))));
    EXPECT_EQ(pngSize(path("target.png")), std::make_pair(1920u, 1080u));

    run = runHeadless({"--frames", "3", "--save-dir", path("save"), "--state", path("link.json")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("link.json"))));
    state.Parse(readFile(path("target.json")).c_str());
    EXPECT_TRUE(state.IsObject());

    run = runHeadless({"--frames", "3", "--save-dir", path("save"), "--state", path("a-directory")});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(path("a-directory")), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_directory(path("a-directory")));
}

// A write that fails (a full disk: /dev/full) is reported and fails the run.
TEST_F(HeadlessHost, AFailedWriteOfAnyOutputFailsTheRun)
{
    // As root, a host that renamed over its output would replace the system's /dev/full:
    // root gets a node of its own in the scratch directory.
    std::string full = "/dev/full";
    if (::geteuid() == 0)
    {
        full = path("full");
        if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            GTEST_SKIP() << "root, and cannot make a device node of its own";
    }
    else if (!std::filesystem::is_character_file(full))
        GTEST_SKIP() << "no /dev/full";
    for (const char* option : {"--samples", "--trace", "--state", "--screenshot"})
    {
        const std::string value = std::string(option) == "--screenshot" ? "1:" + full : full;
        const HostRun run = runHeadless({"--frames", "70", "--save-dir", path("save"), option, value});
        EXPECT_EQ(run.status, 1) << option << ": " << run.output;
        EXPECT_NE(run.output.find(full), std::string::npos) << option << ": " << run.output;
        EXPECT_TRUE(std::filesystem::is_character_file(full)) << option << " replaced the device";
    }
}

// A recording whose session was killed has no end line: it replays to its last input
// and says it was cut short, instead of playing the default 300 frames.
TEST_F(HeadlessHost, ARecordingCutShortReplaysToItsLastInput)
{
    std::ofstream(path("rec.txt")) << "# tarvolin input recording\nseed 7\nstart dungeon:0\nwindow 960x540\n"
                                      "clock 1798000000 0\n10 key back\n40 touch 0 began 480 300\n"
                                      "44 touch 0 ended 520 300\n";
    const HostRun run =
        runHeadless({"--input", path("rec.txt"), "--save-dir", path("save"), "--state", path("s.json")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cut short"), std::string::npos) << run.output;
    rapidjson::Document state;
    state.Parse(readFile(path("s.json")).c_str());
    ASSERT_TRUE(state.IsObject());
    EXPECT_EQ(state["frame"].GetUint(), 45u);
}

// The window and clock lines of a recording get the command line's limits: a window
// of 30000x30000 crashed inside SDL, a clock near the end of time overflowed.
TEST_F(HeadlessHost, ARecordingsHeaderCannotAskForMoreThanTheCommandLine)
{
    std::ofstream(path("rec.txt"))
        << "seed 7\nstart splash\nwindow 30000x30000\nclock 9223372036854775807 0\n"
           "3 end\n";
    const HostRun run = runHeadless(
        {"--input", path("rec.txt"), "--save-dir", path("save"), "--screenshot", "2:" + path("shot.png")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(path("rec.txt") + ":3"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(path("rec.txt") + ":4"), std::string::npos) << run.output;
    EXPECT_EQ(pngSize(path("shot.png")), std::make_pair(1920u, 1080u));
}

// One game per save directory. Another game holding it (here the test itself holds
// the lock): the headless host plays from a copy and leaves the directory as it was,
// or exits when asked to; the desktop game exits with one line.
TEST_F(HeadlessHost, ASecondGameOnASaveDirectoryNeverWritesIt)
{
    namespace fs = std::filesystem;
    fs::create_directories(path("save"));
    std::string record(1108, '\0');
    record[0] = 4; // a version 4 record of defaults
    std::ofstream(path("save/Tarvolin.save"), std::ios::binary) << record;
    const int lock = ::open(path("save/tarvolin.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const std::string before = readFile(path("save/Tarvolin.save"));

    HostRun run = runHeadless({"--frames", "240", "--start", "dungeon:0", "--autoplay", "--save-dir",
                               path("save"), "--state", path("s.json")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("plays without saving"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(path("save/Tarvolin.save")), before);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(path("save")))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Tarvolin.save", "tarvolin.lock"}));

    run = runHeadless({"--frames", "5", "--save-in-use", "exit", "--save-dir", path("save")});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Tarvolin is already running with this save"), std::string::npos) << run.output;
    if (fs::exists(std::string(TARVOLIN_BINARY_DIR) + "/hosts/tarvolin"))
    {
        run = runHost("tarvolin", {"--quit-after", "1", "--save-dir", path("save")});
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("Tarvolin is already running with this save"), std::string::npos)
            << run.output;
    }
    ::close(lock);

    // Free again: the next game saves there.
    run = runHeadless({"--frames", "240", "--start", "dungeon:0", "--autoplay", "--save-dir", path("save")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("plays without saving"), std::string::npos) << run.output;
}

// Two games started on one save directory at once, as a player might by mistake: one
// holds it and saves, the other plays without saving, and no progress on disk is lost
// (before, each removed the other's temporary and a deepest stage of 23 fell to 13).
TEST_F(HeadlessHost, TwoGamesAtOnceOnOneSaveDirectoryLoseNoProgress)
{
    sSaveData seeded;
    seeded.deepestStage = 23;
    seeded.highscore = 660;
    seeded.sweets = 500;
    std::filesystem::create_directories(path("save"));
    const FileOperation::Bytes bytes = FileOperation::toBytes(seeded);
    std::ofstream(path("save/Tarvolin.save"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const std::vector<HeadlessResult> runs = runHeadlessAll(
        {{"--start", "dungeon:0", "--autoplay", "--frames", "1800", "--seed", "1", "--save-dir",
          path("save")},
         {"--start", "endless", "--autoplay", "--frames", "1800", "--seed", "2", "--save-dir", path("save")}},
        dir, 2, 300);
    int unsaved = 0;
    for (const HeadlessResult& run : runs)
    {
        EXPECT_EQ(run.status, 0) << run.output;
        unsaved += run.output.find("plays without saving") != std::string::npos;
    }
    EXPECT_EQ(unsaved, 1);
    const std::string file = readFile(path("save/Tarvolin.save"));
    sSaveData after;
    ASSERT_EQ(FileOperation::fromBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size(), after),
              sSaveData::kFileSize / 4);
    EXPECT_GE(after.deepestStage, 23u);
    EXPECT_GE(after.highscore, 660u);
}
