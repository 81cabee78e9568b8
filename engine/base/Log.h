#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine
{

// One line to the engine's log (stderr, plus an optional sink for tests and the
// headless trace). The format is always our own literal, never data.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

using LogSink = std::function<void(std::string_view)>;
// Replaces the extra sink; returns the previous one. Pass nullptr to remove.
LogSink setLogSink(LogSink sink);
// Silences stderr (tests that provoke errors on purpose).
void setLogToStderr(bool enabled);

} // namespace engine
