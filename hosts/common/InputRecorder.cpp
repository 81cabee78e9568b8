/*
 * Writes a session as lines of text that InputScript can read back. open() puts down the session
 * lines, the input methods add one line each, and finish() adds the end line and closes the file.
 * A null mFile means no recording, and then those later calls do nothing, so callers need not ask
 * first.
 */
#include "InputRecorder.h"

#include "engine/base/Log.h"

// Closes a recording that finish() never reached; such a file has no end line.
InputRecorder::~InputRecorder()
{
    if (mFile) std::fclose(mFile);
}

bool InputRecorder::open(const std::string& path, long long seed, const std::string& start, int windowWidth,
                         int windowHeight)
{
    mFile = std::fopen(path.c_str(), "w");
    if (!mFile)
    {
        engine::log("record: cannot write %s", path.c_str());
        return false;
    }
    mPath = path;
    // The scene name is the player's own option; a blank in it would break the line.
    std::string scene = start;
    // The reader splits at blanks and expects exactly two words on a start line: "a b" is written
    // as "a_b".
    for (char& c : scene)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    std::fprintf(mFile, "# tarvolin input recording: tarvolin-headless --input %s replays it\n", path.c_str());
    std::fprintf(mFile, "seed %lld\nstart %s\nwindow %dx%d\n", seed, scene.c_str(), windowWidth, windowHeight);
    // Pushes the session lines out at once; later lines may wait in the buffer until the file is
    // closed.
    std::fflush(mFile);
    return true;
}

void InputRecorder::clock(long long seconds, long long micros)
{
    if (mFile) std::fprintf(mFile, "clock %lld %lld\n", seconds, micros);
}

void InputRecorder::touch(unsigned frame, engine::TouchPhase phase, int id, const engine::Vec2& location)
{
    if (!mFile) return;
    // The words must match those toPhase() in InputScript.cpp accepts.
    const char* name = phase == engine::TouchPhase::Began   ? "began"
                       : phase == engine::TouchPhase::Moved ? "moved"
                       : phase == engine::TouchPhase::Ended ? "ended"
                                                            : "cancelled";
    // Nine digits give the float back exactly.
    std::fprintf(mFile, "%u touch %d %s %.9g %.9g\n", frame, id, name, static_cast<double>(location.x),
                 static_cast<double>(location.y));
}

void InputRecorder::key(unsigned frame, const char* name)
{
    if (mFile) std::fprintf(mFile, "%u key %s\n", frame, name);
}

void InputRecorder::event(unsigned frame, const char* name)
{
    if (mFile) std::fprintf(mFile, "%u %s\n", frame, name);
}

void InputRecorder::finish(unsigned frames)
{
    if (!mFile) return;
    std::fprintf(mFile, "%u end\n", frames);
    // Buffered output may fail only now, so the result of closing decides which line is logged.
    if (std::fclose(mFile) != 0) engine::log("record: could not finish %s", mPath.c_str());
    else engine::log("record: %u frames in %s", frames, mPath.c_str());
    mFile = nullptr;
}
