#pragma once

#include "engine/base/Types.h"
#include "engine/input/TouchDispatcher.h"

#include <cstdio>
#include <string>

// Writes a session's input as an input script (see InputScript) while it is played:
// what the session started with first, then every input stamped with the frame it
// came before, and at the end the last frame. tarvolin-headless --input replays it.
class InputRecorder
{
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False (logged) when the file cannot be created.
    bool open(const std::string& path, long long seed, const std::string& start, int windowWidth, int windowHeight);
    bool isOpen() const { return mFile != nullptr; }
    // The game's wall clock at frame 0.
    void clock(long long seconds, long long micros);

    void touch(unsigned frame, engine::TouchPhase phase, int id, const engine::Vec2& location);
    void key(unsigned frame, const char* name); // "back", "memory"
    void event(unsigned frame, const char* name); // "background", "foreground"
    // Writes the last frame and closes the file.
    void finish(unsigned frames);

private:
    std::FILE* mFile = nullptr;
    std::string mPath;
};
