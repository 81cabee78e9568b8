#pragma once

#include <vector>

namespace engine
{

// Where the main thread's time goes before the first frame: each mark holds the wall
// time and the calling thread's CPU time since the process started marking. The
// start-up bench reads them; after the first frame marking stops (a few calls at
// launch, nothing a frame).
struct StartupMark
{
    const char* what; // a literal
    double wallMs;
    double cpuMs;
};

class StartupMarks
{
public:
    static void begin(); // restarts the clocks and forgets the marks
    static void mark(const char* what);
    static void stop(); // the first frame is drawn
    static const std::vector<StartupMark>& all();
};

} // namespace engine
