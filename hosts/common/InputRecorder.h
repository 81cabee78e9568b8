#pragma once

#include "LineFile.h"

#include "engine/base/Types.h"
#include "engine/input/TouchDispatcher.h"

#include <string>

// Writes a session's input as an input script (see InputScript) while it is played:
// what the session started with first, then every input stamped with the frame it
// came before, and at the end the last frame. tarvolin-headless --input replays it.
// Each line reaches the file as it is written, so a session that dies still leaves
// a recording that replays to its last input.
class InputRecorder
{
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False (logged) when the file cannot be created.
    bool open(const std::string& path, long long seed, const std::string& start, int windowWidth,
              int windowHeight);
    bool isOpen() const { return mFile.isOpen(); }
    // The game's wall clock at frame 0.
    void clock(long long seconds, long long micros);

    void touch(unsigned frame, engine::TouchPhase phase, int id, const engine::Vec2& location);
    void key(unsigned frame, const char* name);   // "back", "memory"
    void event(unsigned frame, const char* name); // "background", "foreground"
    // Writes the last frame and closes the file; false (logged) when a line could not
    // be written.
    bool finish(unsigned frames);

private:
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    LineFile mFile;
};
