/*
 * Writes one JSON object a line for scene changes, bridge traffic and published events. Each
 * record method returns if no file is open, then calls begin() for the common fields, appends its
 * own to mLine and lets end() write the line out. The methods share that one buffer, so a record
 * must be finished before the next begins.
 */
#include "Trace.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <cerrno>
#include <cstring>

namespace
{
// Leaves the quoting to the engine's own JSON writer.
std::string quoted(const std::string& text)
{
    return engine::Value(text).toJson();
}
} // namespace

bool Trace::open(const std::string& path)
{
    // Opening again first closes the file of an earlier trace.
    close();
    mFile = std::fopen(path.c_str(), "w");
    if (!mFile)
    {
        engine::log("trace: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    mLine.reserve(256);
    return true;
}

void Trace::close()
{
    if (!mFile) return;
    std::fclose(mFile);
    mFile = nullptr;
}

// Leaves the object open for more fields. The kind goes in unescaped, so it must be a plain word.
void Trace::begin(const char* kind)
{
    mLine = "{\"frame\":";
    mLine += std::to_string(engine::Director::get().getTotalFrames());
    mLine += ",\"kind\":\"";
    mLine += kind;
    mLine += '"';
}

// Needs an open file, which the callers check before begin().
void Trace::end()
{
    mLine += "}\n";
    std::fwrite(mLine.data(), 1, mLine.size(), mFile);
    // Flushed a line at a time so a run that dies still leaves its record behind.
    std::fflush(mFile);
}

void Trace::scene(const std::string& name)
{
    if (!mFile) return;
    begin("scene");
    // A finished record looks like {"frame":12,"kind":"scene","name":"Menu"}.
    mLine += ",\"name\":" + quoted(name);
    end();
}

void Trace::send(const std::string& name, const engine::ValueMap& params)
{
    if (!mFile) return;
    begin("send");
    mLine += ",\"name\":" + quoted(name) + ",\"params\":" + engine::Value(params).toJson();
    end();
}

void Trace::selector(const std::string& name, const engine::ValueMap& params)
{
    if (!mFile) return;
    begin("selector");
    mLine += ",\"name\":" + quoted(name) + ",\"params\":" + engine::Value(params).toJson();
    end();
}

void Trace::event(const std::string& stream, const std::string& name)
{
    if (!mFile) return;
    begin("event");
    mLine += ",\"stream\":" + quoted(stream) + ",\"name\":" + quoted(name);
    end();
}
