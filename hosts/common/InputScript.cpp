/*
 * Reads an input script into frame-stamped events and, for a recording, the settings of the
 * session it came from. load() reads the whole file and passes it to parse(), which splits each
 * line into words and offers them to parseSession() first and to parseLine() only when that
 * answers No. A bad line is logged and dropped without stopping the rest. The events end up sorted
 * by frame, which the forward-only cursor in forEachAt() relies on.
 */
#include "InputScript.h"
#include "HostOptions.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// The game's wall clock from a recording: 0 (1970) to the end of year 9999, so the
// host's microsecond arithmetic cannot overflow.
constexpr long long kMaxClockSeconds = 253402300799LL;

bool toUnsigned(const std::string& word, unsigned& out)
{
    return HostOptions::parseCount(word, out);
}

// Accepts 0 to 1000000 with nothing after the digits. A number too big for long comes back from
// strtol as LONG_MAX, so the same range check refuses it.
bool toInt(const std::string& word, int& out)
{
    if (word.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

bool toFloat(const std::string& word, float& out)
{
    if (word.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(word.c_str(), &end);
    // strtof also reads "inf" and "nan", and turns a value too big for a float into infinity;
    // isfinite refuses all three.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool toPhase(const std::string& word, engine::TouchPhase& out)
{
    if (word == "began")
        out = engine::TouchPhase::Began;
    else if (word == "moved")
        out = engine::TouchPhase::Moved;
    else if (word == "ended")
        out = engine::TouchPhase::Ended;
    else if (word == "cancelled")
        out = engine::TouchPhase::Cancelled;
    else
        return false;
    return true;
}

// Fills `e` from one event line. On false `e` may be half filled, so the caller has to drop it.
bool parseLine(const std::vector<std::string>& w, InputEvent& e)
{
    if (w.size() < 2 || !toUnsigned(w[0], e.frame)) return false;
    const std::string& what = w[1];
    // The kind is not set here: a new InputEvent is already a Touch, so `e` must come in fresh.
    if (what == "touch")
        return w.size() == 6 && toInt(w[2], e.touchId) && toPhase(w[3], e.phase) &&
               toFloat(w[4], e.location.x) && toFloat(w[5], e.location.y);
    if (what == "key" && w.size() == 3)
    {
        if (w[2] == "back")
            e.kind = InputEvent::Kind::Back;
        else if (w[2] == "memory")
            e.kind = InputEvent::Kind::Memory;
        else
            return false;
        return true;
    }
    if (w.size() != 2) return false;
    if (what == "background")
        e.kind = InputEvent::Kind::Background;
    else if (what == "foreground")
        e.kind = InputEvent::Kind::Foreground;
    else
        return false;
    return true;
}

// Three answers instead of a bool: No lets parse() try the line as an event, Bad has it logged and
// skipped at once.
enum class SessionLine
{
    No,
    Read,
    Bad
};

// The session lines of a recording, held to the command line's limits: a value out
// of range is a bad line (logged and skipped), not a session setting.
SessionLine parseSession(const std::vector<std::string>& w, RecordedSession& s)
{
    auto read = [](bool ok) { return ok ? SessionLine::Read : SessionLine::Bad; };
    if (w.size() == 2 && w[0] == "seed")
    {
        // Read into a local first, so a bad value leaves the session as it was.
        long long seed = 0;
        if (!HostOptions::parseInteger(w[1], seed)) return SessionLine::Bad;
        s.seed = seed;
        s.hasSeed = true;
        return SessionLine::Read;
    }
    if (w.size() == 2 && w[0] == "start") return (s.start = w[1], SessionLine::Read);
    if (w.size() == 2 && w[0] == "window")
        return read(HostOptions::parseWindow(w[1], s.windowWidth, s.windowHeight));
    if (w.size() == 3 && w[0] == "clock")
    {
        long long seconds = 0, micros = 0;
        if (!HostOptions::parseInteger(w[1], seconds) || !HostOptions::parseInteger(w[2], micros) ||
            seconds < 0 || seconds > kMaxClockSeconds || micros < 0 || micros > 999999)
            return SessionLine::Bad;
        s.clockSeconds = seconds;
        s.clockMicros = micros;
        s.hasClock = true;
        return SessionLine::Read;
    }
    // The one session line that starts with a number, so its second word tells it apart from an
    // event: "900 end" gives endFrame 900.
    if (w.size() == 2 && w[1] == "end")
    {
        unsigned frame = 0;
        if (!toUnsigned(w[0], frame)) return SessionLine::Bad;
        s.endFrame = frame;
        s.hasEnd = true;
        return SessionLine::Read;
    }
    // A session word that gets this far has the wrong number of words, such as "seed" alone.
    if (!w.empty() && (w[0] == "seed" || w[0] == "start" || w[0] == "window" || w[0] == "clock"))
        return SessionLine::Bad;
    return SessionLine::No;
}

} // namespace

bool InputScript::load(const std::string& path)
{
    // A directory opens as a stream on Linux and reads as nothing.
    std::error_code ec;
    // With an error_code this call does not throw; a path that cannot be examined gives false and
    // is left to the stream below to report.
    if (std::filesystem::is_directory(path, ec))
    {
        engine::log("input: %s is a directory, not an input script", path.c_str());
        mEvents.clear();
        mNext = 0;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        engine::log("input: cannot read %s; no scripted input", path.c_str());
        mEvents.clear();
        mNext = 0;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    parse(text.str(), path);
    return true;
}

void InputScript::parse(const std::string& text, const std::string& fileName)
{
    mEvents.clear();
    mNext = 0;
    mSession = RecordedSession();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<std::string> words;
    while (std::getline(lines, line))
    {
        ++number;
        std::istringstream in(line);
        words.clear();
        // Extraction splits at any whitespace, so the carriage return of a Windows line ending
        // vanishes here too.
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty() || words[0][0] == '#') continue;
        const SessionLine session = parseSession(words, mSession);
        if (session == SessionLine::Read) continue;
        InputEvent event;
        if (session == SessionLine::Bad || !parseLine(words, event))
        {
            engine::log("input: %s:%d: cannot read this line, skipped", fileName.c_str(), number);
            continue;
        }
        mEvents.push_back(event);
    }
    // Must be stable: a touch may begin and end in one frame, and swapping the two would change
    // the input. Sorting also lets a script list its frames out of order.
    std::stable_sort(mEvents.begin(), mEvents.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
}
