/*
 * Turns calls made during a session into text lines through one printf-style helper, line(), which
 * hands each finished line to the LineFile. open() writes the header lines, and the later calls do
 * nothing while no file is open, so callers need not check first. finish() adds the closing frame
 * count and closes the file, which is also when an earlier failed write comes to light.
 */
#include "InputRecorder.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

bool InputRecorder::open(const std::string& path, long long seed, const std::string& start, int windowWidth,
                         int windowHeight)
{
    if (!mFile.open(path, "record")) return false;
    // The scene name is the player's own option; a blank in it would break the line.
    std::string scene = start;
    // parseSession() takes a start line of exactly two words, so "my room" is written as
    // "my_room".
    for (char& c : scene)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    line("# tarvolin input recording: tarvolin-headless --input %s replays it", path.c_str());
    line("seed %lld", seed);
    line("start %s", scene.c_str());
    line("window %dx%d", windowWidth, windowHeight);
    return true;
}

// One line, flushed at once: a killed session's recording replays to its last input.
void InputRecorder::line(const char* format, ...)
{
    if (!mFile.isOpen()) return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the whole text would have had, not what it stored: a result of
    // 600 with this 512-byte buffer is cut to the 511 characters really there.
    std::string text(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
    text += '\n';
    mFile.write(text);
}

void InputRecorder::clock(long long seconds, long long micros)
{
    line("clock %lld %lld", seconds, micros);
}

void InputRecorder::touch(unsigned frame, engine::TouchPhase phase, int id, const engine::Vec2& location)
{
    const char* name = phase == engine::TouchPhase::Began   ? "began"
                       : phase == engine::TouchPhase::Moved ? "moved"
                       : phase == engine::TouchPhase::Ended ? "ended"
                                                            : "cancelled";
    // Nine digits give the float back exactly.
    line("%u touch %d %s %.9g %.9g", frame, id, name, static_cast<double>(location.x),
         static_cast<double>(location.y));
}

void InputRecorder::key(unsigned frame, const char* name)
{
    line("%u key %s", frame, name);
}

void InputRecorder::event(unsigned frame, const char* name)
{
    line("%u %s", frame, name);
}

bool InputRecorder::finish(unsigned frames)
{
    if (!mFile.isOpen()) return true;
    line("%u end", frames);
    const std::string path = mFile.path();
    if (!mFile.close()) return false; // logged
    engine::log("record: %u frames in %s", frames, path.c_str());
    return true;
}
