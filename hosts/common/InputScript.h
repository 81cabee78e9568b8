#pragma once

#include "engine/base/Types.h"
#include "engine/input/TouchDispatcher.h"

#include <string>
#include <vector>

// Scripted input for the headless host, one event a line:
//   FRAME touch ID began|moved|ended|cancelled X Y   (design points, y up)
//   FRAME key back | FRAME key memory
//   FRAME background | FRAME foreground
// FRAME counts the host's steps from 0. Blank lines and lines starting with '#'
// are ignored; a line that cannot be read is logged (file and line) and skipped.
// A recording (tarvolin --record) starts with what the session was started with and
// ends with its last frame:
//   seed N | start SCENE | window WxH | clock SECONDS MICROSECONDS | FRAME end
struct InputEvent
{
    enum class Kind
    {
        Touch,
        Back,
        Memory,
        Background,
        Foreground
    };
    unsigned frame = 0;
    Kind kind = Kind::Touch;
    int touchId = 0;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    engine::Vec2 location;
};

// What a recording says about the session it came from.
struct RecordedSession
{
    bool hasSeed = false;
    long long seed = 0;
    std::string start;
    int windowWidth = 0, windowHeight = 0;
    bool hasClock = false;
    long long clockSeconds = 0, clockMicros = 0;
    bool hasEnd = false;
    unsigned endFrame = 0;
};

class InputScript
{
public:
    // A missing file logs one line and gives an empty script.
    bool load(const std::string& path);
    // `fileName` only names the source in log lines.
    void parse(const std::string& text, const std::string& fileName);

    // Sorted by frame; events of one frame keep their order in the file.
    const std::vector<InputEvent>& events() const { return mEvents; }
    const RecordedSession& session() const { return mSession; }

    // The events of `frame`, for a host that walks the frames in order.
    template <typename F> void forEachAt(unsigned frame, F&& apply)
    {
        while (mNext < mEvents.size() && mEvents[mNext].frame < frame)
            ++mNext;
        while (mNext < mEvents.size() && mEvents[mNext].frame == frame)
            apply(mEvents[mNext++]);
    }

private:
    std::vector<InputEvent> mEvents;
    size_t mNext = 0;
    RecordedSession mSession;
};
