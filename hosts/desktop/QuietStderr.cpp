/*
 * Points descriptor 2 at /dev/null and collects log lines through a sink; the destructor undoes
 * both, then replays the lines.
 */
#include "QuietStderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

QuietStderr::QuietStderr()
{
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    mSaved = ::dup(2);
    if (mSaved >= 0) ::dup2(null, 2);
    ::close(null);
    // Still -1 if nothing was redirected, which tells the destructor to leave everything alone.
    if (mSaved < 0) return;
    engine::setLogToStderr(false);
    mPreviousSink = engine::setLogSink([this](std::string_view line) { mLines.emplace_back(line); });
}

QuietStderr::~QuietStderr()
{
    if (mSaved < 0) return;
    std::fflush(stderr);
    ::dup2(mSaved, 2);
    ::close(mSaved);
    engine::setLogSink(mPreviousSink);
    engine::setLogToStderr(true);
    for (const std::string& line : mLines)
        engine::logLine(line);
}
