/*
 * Collects launch timings in one function-local record, created on first use: begin resets both
 * clocks, mark appends the elapsed times, and stop closes the list until the next begin.
 */
#include "engine/base/StartupMarks.h"

#include <chrono>
#include <ctime>

namespace engine
{
namespace
{
struct Timeline
{
    std::chrono::steady_clock::time_point wall0 = std::chrono::steady_clock::now();
    double cpu0 = 0;
    bool stopped = false;
    std::vector<StartupMark> marks;
};

Timeline& timeline()
{
    static Timeline t;
    return t;
}

double threadCpuMs()
{
    timespec t{};
    // This clock belongs to the calling thread, so begin and mark must run on the same one for
    // their difference to mean anything.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
} // namespace

void StartupMarks::begin()
{
    Timeline& t = timeline();
    t.wall0 = std::chrono::steady_clock::now();
    t.cpu0 = threadCpuMs();
    t.stopped = false;
    t.marks.clear();
}

void StartupMarks::mark(const char* what)
{
    Timeline& t = timeline();
    if (t.stopped) return;
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t.wall0).count();
    t.marks.push_back({what, wall, threadCpuMs() - t.cpu0});
}

void StartupMarks::stop()
{
    Timeline& t = timeline();
    if (t.stopped) return;
    // This must come before the flag is set, since mark does nothing once stopped.
    mark("presented");
    t.stopped = true;
}

const std::vector<StartupMark>& StartupMarks::all()
{
    return timeline().marks;
}

} // namespace engine
