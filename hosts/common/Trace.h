#pragma once

#include "LineFile.h"

#include "engine/base/Value.h"

#include <string>

// The headless run's record: one JSON object a line, each stamped with the
// director's frame count.
//   {"frame":N,"kind":"scene","name":"HomeLayer"}
//   {"frame":N,"kind":"send","name":"showRV","params":{"adType":0}}
//   {"frame":N,"kind":"selector","name":"onRVAdRewarded","params":{"adType":"0"}}
//   {"frame":N,"kind":"event","stream":"combat","name":"onSlashStart"}
// A closed trace ignores every call, so hosts call it unconditionally.
class Trace
{
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace() { close(); }

    // Logs one line and returns false when the file cannot be created.
    bool open(const std::string& path);
    // False (logged) when a line could not be written.
    bool close() { return mFile.close(); }
    bool isOpen() const { return mFile.isOpen(); }

    void scene(const std::string& name);
    void send(const std::string& name, const engine::ValueMap& params);
    void selector(const std::string& name, const engine::ValueMap& params);
    void event(const std::string& stream, const std::string& name);

private:
    void begin(const char* kind);
    void end();
    LineFile mFile;
    std::string mLine;
};
