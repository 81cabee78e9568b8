// The headless host's input script: any text parses into events sorted by frame.
#include "FuzzSupport.h"

#include "common/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quietLog();
    InputScript script;
    script.parse(fuzz::text(data, size), "fuzz.txt");
    const auto& events = script.events();
    for (size_t i = 1; i < events.size(); ++i)
        fuzz::check(events[i - 1].frame <= events[i].frame);
    size_t seen = 0;
    for (unsigned frame = 0; frame < 64; ++frame)
        script.forEachAt(frame, [&](const InputEvent&) { ++seen; });
    fuzz::check(seen <= events.size());
    return 0;
}
