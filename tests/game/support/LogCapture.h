#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

// Collects the engine's log lines for the lifetime of the object (and keeps them off
// stderr, since these tests provoke errors on purpose).
class LogCapture
{
public:
    LogCapture()
    {
        mPrevious = engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
        engine::setLogToStderr(false);
    }
    ~LogCapture()
    {
        engine::setLogSink(mPrevious);
        engine::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t countContaining(const std::string& text) const
    {
        size_t n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> lines;

private:
    engine::LogSink mPrevious;
};
