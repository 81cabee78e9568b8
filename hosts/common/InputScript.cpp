/*
 * Turns the text of an input script into a list of events sorted by frame, plus what a recording
 * says about its session. load() reads the file and passes its text to parse(), which splits each
 * line into words and tries it first as a session line, then as an event. The small converters
 * accept a word only if all of it is used up, so "12a" is refused as a number. A host then walks
 * the frames upwards with forEachAt(), whose cursor relies on the sorting done here.
 */
#include "InputScript.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

bool toUnsigned(const std::string& word, unsigned& out)
{
    // strtoul would accept a minus sign and wrap the value round to a positive one, so the sign is
    // refused beforehand.
    if (word.empty() || word[0] == '-') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(word.c_str(), &end, 10);
    // The upper limit also catches overflow, where strtoul returns its largest value.
    if (*end != '\0' || v > 100000000ul) return false;
    out = static_cast<unsigned>(v);
    return true;
}

// Accepts 0 to 1000000; used for touch ids and for both window sides.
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
    // strtof reads "inf" and "nan" as valid and turns overflow into infinity; none of them may
    // become a coordinate.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool toPhase(const std::string& word, engine::TouchPhase& out)
{
    if (word == "began") out = engine::TouchPhase::Began;
    else if (word == "moved") out = engine::TouchPhase::Moved;
    else if (word == "ended") out = engine::TouchPhase::Ended;
    else if (word == "cancelled") out = engine::TouchPhase::Cancelled;
    else return false;
    return true;
}

// On false the event may be half filled, so the caller must throw it away. "120 touch 0 began 640
// 360" has six words and gives a touch at frame 120; its kind is already the default.
bool parseLine(const std::vector<std::string>& w, InputEvent& e)
{
    if (w.size() < 2 || !toUnsigned(w[0], e.frame)) return false;
    const std::string& what = w[1];
    if (what == "touch")
        return w.size() == 6 && toInt(w[2], e.touchId) && toPhase(w[3], e.phase) && toFloat(w[4], e.location.x) &&
               toFloat(w[5], e.location.y);
    if (what == "key" && w.size() == 3)
    {
        if (w[2] == "back") e.kind = InputEvent::Kind::Back;
        else if (w[2] == "memory") e.kind = InputEvent::Kind::Memory;
        else return false;
        return true;
    }
    // The remaining kinds take no arguments, so an extra word makes the line unreadable.
    if (w.size() != 2) return false;
    if (what == "background") e.kind = InputEvent::Kind::Background;
    else if (what == "foreground") e.kind = InputEvent::Kind::Foreground;
    else return false;
    return true;
}

bool toLongLong(const std::string& word, long long& out)
{
    if (word.empty()) return false;
    char* end = nullptr;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}

// The session lines of a recording; false for any other line.
bool parseSession(const std::vector<std::string>& w, RecordedSession& s)
{
    // A malformed number makes this return false. The line then goes on to parseLine(), fails
    // there as well and is logged as skipped.
    if (w.size() == 2 && w[0] == "seed") return (s.hasSeed = toLongLong(w[1], s.seed));
    if (w.size() == 2 && w[0] == "start") return (s.start = w[1], true);
    if (w.size() == 2 && w[0] == "window")
    {
        // "1280x720" splits at index 4 into 1280 and 720. With "1280x" the second part is empty,
        // which toInt() refuses, and the stored size stays as it was.
        const size_t x = w[1].find('x');
        int width = 0, height = 0;
        if (x == std::string::npos || !toInt(w[1].substr(0, x), width) || !toInt(w[1].substr(x + 1), height) ||
            width <= 0 || height <= 0)
            return false;
        s.windowWidth = width;
        s.windowHeight = height;
        return true;
    }
    // The flag is set only if both numbers can be read.
    if (w.size() == 3 && w[0] == "clock")
        return (s.hasClock = toLongLong(w[1], s.clockSeconds) && toLongLong(w[2], s.clockMicros));
    // Here the frame comes first, as in an event line, so the second word tells the two apart.
    if (w.size() == 2 && w[1] == "end") return (s.hasEnd = toUnsigned(w[0], s.endFrame));
    return false;
}

} // namespace

bool InputScript::load(const std::string& path)
{
    // A directory opens as a stream on Linux and reads as nothing.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
    {
        engine::log("input: %s is a directory, not an input script", path.c_str());
        mEvents.clear();
        mNext = 0;
        return false;
    }
    // Read as raw bytes; a carriage return before a line end does no harm, as splitting into words
    // treats it as a blank.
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
    // Starts from a fresh session, so nothing carries over from a script parsed earlier.
    mSession = RecordedSession();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<std::string> words;
    while (std::getline(lines, line))
    {
        // Counted before blank lines and comments are passed over, so the logged number matches
        // the file.
        ++number;
        std::istringstream in(line);
        words.clear();
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty() || words[0][0] == '#') continue;
        if (parseSession(words, mSession)) continue;
        InputEvent event;
        if (!parseLine(words, event))
        {
            engine::log("input: %s:%d: cannot read this line, skipped", fileName.c_str(), number);
            continue;
        }
        mEvents.push_back(event);
    }
    // The sort must be stable: a touch that begins and ends in one frame has to keep that order.
    std::stable_sort(mEvents.begin(), mEvents.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
}
