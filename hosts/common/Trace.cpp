/*
 * Builds each record in the reused mLine: begin() writes the frame and kind, the public method
 * appends its own fields, and end() closes the object and writes it out. The three have to run in
 * that order.
 */
#include "Trace.h"

#include "engine/scene/Director.h"

namespace
{
std::string quoted(const std::string& text)
{
    return engine::Value(text).toJson();
}
} // namespace

bool Trace::open(const std::string& path)
{
    close();
    mLine.reserve(256);
    return mFile.open(path, "trace");
}

// `kind` goes in without escaping, so it has to be a plain word; names go through quoted().
void Trace::begin(const char* kind)
{
    mLine = "{\"frame\":";
    mLine += std::to_string(engine::Director::get().getTotalFrames());
    mLine += ",\"kind\":\"";
    mLine += kind;
    mLine += '"';
}

void Trace::end()
{
    mLine += "}\n";
    mFile.write(mLine);
}

void Trace::scene(const std::string& name)
{
    if (!mFile.isOpen()) return;
    begin("scene");
    mLine += ",\"name\":" + quoted(name);
    end();
}

void Trace::send(const std::string& name, const engine::ValueMap& params)
{
    // Checked before the parameters are turned into JSON, so a closed trace does not pay for that.
    if (!mFile.isOpen()) return;
    begin("send");
    mLine += ",\"name\":" + quoted(name) + ",\"params\":" + engine::Value(params).toJson();
    end();
}

void Trace::selector(const std::string& name, const engine::ValueMap& params)
{
    if (!mFile.isOpen()) return;
    begin("selector");
    mLine += ",\"name\":" + quoted(name) + ",\"params\":" + engine::Value(params).toJson();
    end();
}

void Trace::event(const std::string& stream, const std::string& name)
{
    if (!mFile.isOpen()) return;
    begin("event");
    mLine += ",\"stream\":" + quoted(stream) + ",\"name\":" + quoted(name);
    end();
}
