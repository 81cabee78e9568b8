#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

// Keeps what libraries print straight to stderr (ALSA's dozen lines on a machine with
// no sound card) out of the player's terminal while it lives. The game's own log lines
// meanwhile are held back and printed, in order, when it ends.
class QuietStderr
{
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved = -1;
    engine::LogSink mPreviousSink;
    std::vector<std::string> mLines;
};
