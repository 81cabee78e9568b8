/*
 * Formats printf-style messages in log() and passes them to logLine(), which writes to stderr
 * unless that is switched off, and to the sink if one is set. The newline goes to stderr alone.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine
{

namespace
{
LogSink& sink()
{
    static LogSink s;
    return s;
}
bool gToStderr = true;
} // namespace

void logLine(std::string_view line)
{
    if (gToStderr)
    {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (sink()) sink()(line);
}

void log(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof buffer)
    {
        logLine(std::string_view(buffer, static_cast<size_t>(n)));
        return;
    }
    // vsnprintf returned the full length without the terminator, so a 1500-character message needs
    // 1501 bytes. The first pass used up args, hence the second va_start.
    std::vector<char> big(static_cast<size_t>(n) + 1);
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    logLine(std::string_view(big.data(), static_cast<size_t>(n)));
}

LogSink setLogSink(LogSink s)
{
    // The previous sink is handed back so that a caller can restore it later.
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogToStderr(bool enabled)
{
    gToStderr = enabled;
}

} // namespace engine
