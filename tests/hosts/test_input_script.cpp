/*
 * Checks the text format in which player input is replayed: InputScript parses it into events
 * sorted by frame plus a recorded session, and InputRecorder writes it. Some tests parse literal
 * text and compare the events, others write a file with a recorder and load it back, one of them
 * from a child process that is killed midway. The fixture captures the engine's log, so a test can
 * assert how many lines were rejected and which file and line each message names.
 */
#include "common/InputRecorder.h"
#include "common/InputScript.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using Kind = InputEvent::Kind;

class InputScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures this and appends to logged, so TearDown has to remove it before the
        // fixture is destroyed; otherwise a later log line would write into a dead vector. Stderr
        // is switched off here and back on there because the setting outlives a single test.
        engine::setLogToStderr(false);
        engine::setLogSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }
    std::vector<std::string> logged;
};

TEST_F(InputScriptTest, ReadsEveryKindInFrameOrder)
{
    InputScript script;
    // Ten lines give eight events: the comment and the blank line yield nothing and are not logged
    // as errors. The text also mixes in a CRLF ending and spaces around a word, which must parse
    // like plain lines.
    script.parse("# a comment\n"
                 "20 touch 0 moved 100.5 -3\n"
                 "\n"
                 "10 touch 2 began 960 540\r\n"
                 "20 touch 0 ended 101 -3\n"
                 "30 key back\n"
                 "30 key memory\n"
                 "  40   background  \n"
                 "50 foreground\n"
                 "15 touch 2 cancelled 0 0\n",
                 "in.txt");
    EXPECT_TRUE(logged.empty());

    const auto& e = script.events();
    ASSERT_EQ(e.size(), 8u);
    // Events are sorted by frame, not by place in the text: the frame 15 line comes last in the
    // script but lands at index 1, between frames 10 and 20.
    EXPECT_EQ(e[0].frame, 10u);
    EXPECT_EQ(e[0].kind, Kind::Touch);
    EXPECT_EQ(e[0].touchId, 2);
    EXPECT_EQ(e[0].phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(e[0].location.x, 960);
    EXPECT_FLOAT_EQ(e[0].location.y, 540);
    EXPECT_EQ(e[1].phase, engine::TouchPhase::Cancelled);
    // Same frame: file order kept.
    EXPECT_EQ(e[2].phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(e[2].location.x, 100.5f);
    EXPECT_FLOAT_EQ(e[2].location.y, -3);
    EXPECT_EQ(e[3].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(e[4].kind, Kind::Back);
    EXPECT_EQ(e[5].kind, Kind::Memory);
    EXPECT_EQ(e[6].kind, Kind::Background);
    EXPECT_EQ(e[7].kind, Kind::Foreground);
}

TEST_F(InputScriptTest, BadLinesAreLoggedWithFileAndLineAndSkipped)
{
    InputScript script;
    script.parse("1 touch 0 began 1 2\n"
                 "x touch 0 began 1 2\n"   // 2: frame
                 "3 touch 0 hover 1 2\n"   // 3: phase
                 "4 touch 0 began 1\n"     // 4: missing y
                 "5 touch -1 began 1 2\n"  // 5: id
                 "6 touch 0 began 1 2 3\n" // 6: extra word
                 "7 key home\n"            // 7: key
                 "8 background now\n"      // 8: extra word
                 "9 jump\n"                // 9: event
                 "10 touch 0 began 1e 2\n" // 10: number
                 "11 key back\n",
                 "moves.txt");
    ASSERT_EQ(script.events().size(), 2u);
    EXPECT_EQ(script.events()[1].kind, Kind::Back);
    ASSERT_EQ(logged.size(), 9u);
    for (size_t i = 0; i < logged.size(); ++i)
        EXPECT_NE(logged[i].find("moves.txt:" + std::to_string(i + 2)), std::string::npos) << logged[i];
}

TEST_F(InputScriptTest, ForEachAtHandsOutEachFrameOnce)
{
    InputScript script;
    script.parse("0 key back\n2 key memory\n2 key back\n5 background\n", "in.txt");
    std::vector<std::pair<unsigned, Kind>> seen;
    // Frames are asked for in rising order, as a running game would. Frames 1, 3, 4, 6 and 7 have
    // no events and must add nothing, while frame 2 hands out both of its events in file order.
    for (unsigned frame = 0; frame < 8; ++frame)
        script.forEachAt(frame, [&](const InputEvent& e) { seen.emplace_back(frame, e.kind); });
    EXPECT_EQ(seen, (std::vector<std::pair<unsigned, Kind>>{
                        {0, Kind::Back}, {2, Kind::Memory}, {2, Kind::Back}, {5, Kind::Background}}));
}

TEST_F(InputScriptTest, MissingFileIsOneLogLineAndNoEvents)
{
    InputScript script;
    EXPECT_FALSE(script.load("/nonexistent/input.txt"));
    EXPECT_TRUE(script.events().empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("/nonexistent/input.txt"), std::string::npos);
}

} // namespace

// What tarvolin --record writes reads back: the session lines, the inputs, and a
// recorder's float that comes back exactly.
TEST_F(InputScriptTest, ARecordingBringsItsSessionAndItsLastFrame)
{
    const std::string path = ::testing::TempDir() + "tarvolin-recording.txt";
    {
        // The inner scope destroys the recorder before the file is loaded.
        InputRecorder recorder;
        ASSERT_TRUE(recorder.open(path, -42, "dungeon:3", 960, 540));
        recorder.clock(1798000000, 123456);
        recorder.key(5, "back");
        recorder.touch(9, engine::TouchPhase::Began, 0, {960.123456f, 0.1f});
        recorder.event(12, "background");
        recorder.finish(77);
    }
    InputScript script;
    ASSERT_TRUE(script.load(path));
    // The message after << is evaluated only when the check fails, which means at least two lines
    // were logged, so front() is not called on an empty vector.
    EXPECT_TRUE(logged.size() <= 1u) << logged.front(); // the recorder's own "frames in" line
    const RecordedSession& s = script.session();
    EXPECT_TRUE(s.hasSeed);
    EXPECT_EQ(s.seed, -42);
    EXPECT_EQ(s.start, "dungeon:3");
    EXPECT_EQ(s.windowWidth, 960);
    EXPECT_EQ(s.windowHeight, 540);
    EXPECT_TRUE(s.hasClock);
    EXPECT_EQ(s.clockSeconds, 1798000000);
    EXPECT_EQ(s.clockMicros, 123456);
    EXPECT_TRUE(s.hasEnd);
    // The end frame is stored apart from the inputs: finish got 77, while the last input is at
    // frame 12.
    EXPECT_EQ(s.endFrame, 77u);
    ASSERT_EQ(script.events().size(), 3u);
    EXPECT_EQ(script.events()[0].kind, Kind::Back);
    EXPECT_EQ(script.events()[1].frame, 9u);
    // EXPECT_EQ, not EXPECT_FLOAT_EQ: the written text must carry enough digits to restore the
    // same float bit for bit, without the few units of tolerance the other macro allows.
    EXPECT_EQ(script.events()[1].location.x, 960.123456f);
    EXPECT_EQ(script.events()[1].location.y, 0.1f);
    EXPECT_EQ(script.events()[2].kind, Kind::Background);

    // A plain script has no session.
    script.parse("3 key back\n", "plain");
    // The same script object was loaded from the recording above, so this also shows that parse
    // drops the earlier session instead of merging into it.
    EXPECT_FALSE(script.session().hasSeed);
    EXPECT_FALSE(script.session().hasEnd);
}

// A recording's session lines pass the command line's checks: a window SDL cannot make
// or a clock the host's microsecond sums overflow on is a bad line, logged and skipped.
TEST_F(InputScriptTest, SessionLinesOutOfTheCommandLinesRangeAreSkipped)
{
    const char* const bad[] = {
        "window 30000x30000", "window 1000000x1000000",      "window 0x540", "window 960x-1",
        "window big",         "clock 9223372036854775807 0", "clock -1 0",   "clock 1798000000 1000000",
        "clock 1 -5",         "seed 99999999999999999999",   "seed twelve",  "200000000 end",
    };
    for (const char* line : bad)
    {
        // The log is shared by all rounds of the loop; without clearing it, the count of one
        // message would fail from the second bad line on.
        logged.clear();
        InputScript script;
        script.parse(std::string("seed 3\n") + line + "\n", "rec.txt");
        const RecordedSession& s = script.session();
        EXPECT_EQ(s.windowWidth, 0) << line;
        EXPECT_FALSE(s.hasClock) << line;
        EXPECT_FALSE(s.hasEnd) << line;
        EXPECT_EQ(s.seed, 3) << line;
        EXPECT_TRUE(script.events().empty()) << line;
        ASSERT_EQ(logged.size(), 1u) << line;
        EXPECT_NE(logged[0].find("rec.txt:2"), std::string::npos) << logged[0];
    }
    InputScript script;
    // Large values that must still be accepted. In microseconds this clock is about 2.5e17, well
    // under the signed 64-bit limit of about 9.2e18.
    script.parse("window 16384x1\nclock 253402300799 999999\n", "rec.txt");
    EXPECT_EQ(script.session().windowWidth, 16384);
    EXPECT_EQ(script.session().clockSeconds, 253402300799LL);
}

// The recorder writes as it goes: a session killed with SIGKILL (no destructor, no
// flush at exit) leaves every input it had recorded.
TEST_F(InputScriptTest, AKilledSessionsRecordingHoldsEveryInput)
{
    const std::string path = ::testing::TempDir() + "tarvolin-killed-recording.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        InputRecorder recorder;
        // _exit ends the child without running the exit handlers and stdio flushes it inherited
        // from the test process.
        if (!recorder.open(path, 7, "dungeon:0", 960, 540)) ::_exit(1);
        recorder.clock(1798000000, 0);
        for (unsigned i = 0; i < 25; ++i)
            recorder.touch(10 + i, i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved, 0,
                           {100.0f + i, 200.0f});
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that could not open the file exits with 1 and is not signalled, so the test stops
    // here instead of reading a file that was not written.
    ASSERT_TRUE(WIFSIGNALED(status));
    InputScript script;
    ASSERT_TRUE(script.load(path));
    EXPECT_EQ(script.session().seed, 7);
    EXPECT_TRUE(script.session().hasClock);
    // The child died before calling finish, so the recording has no end line, yet it must load.
    EXPECT_FALSE(script.session().hasEnd);
    ASSERT_EQ(script.events().size(), 25u);
    // The 25 touches were recorded at frames 10 + i, so the last one is at 10 + 24 = 34.
    EXPECT_EQ(script.events().back().frame, 34u);
    std::remove(path.c_str());
}
