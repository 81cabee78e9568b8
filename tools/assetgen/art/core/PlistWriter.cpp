/*
 * Builds a property list as a tree of values and turns it into XML text. Callers create values
 * with the factories and nest them through set; toXml then adds the document header and walks the
 * tree recursively, escaping keys and strings on the way out. Values therefore hold their raw text
 * and must not be escaped beforehand.
 */
#include "core/PlistWriter.h"

namespace assetgen
{

// Works in one pass over the input, so the ampersands it produces are not escaped again: a<b&c
// becomes a&lt;b&amp;c.
std::string xmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

PlistValue PlistValue::string(std::string s)
{
    PlistValue v(Kind::String);
    v.mText = std::move(s);
    return v;
}

PlistValue PlistValue::integer(long i)
{
    PlistValue v(Kind::Integer);
    v.mInt = i;
    return v;
}

PlistValue PlistValue::boolean(bool b)
{
    PlistValue v(Kind::Bool);
    v.mBool = b;
    return v;
}

// Replacing a key keeps its original position. The returned reference points into the entry
// vector, so adding another key to the same dictionary may invalidate it; finish filling a nested
// dictionary first.
PlistValue& PlistValue::set(const std::string& key, PlistValue value)
{
    for (auto& entry : mEntries)
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return entry.second;
        }
    mEntries.emplace_back(key, std::move(value));
    return mEntries.back().second;
}

// Each value ends its own line. Keys are indented one level deeper than their dictionary, and the
// value follows at the same depth as its key.
void PlistValue::write(std::string& out, int depth) const
{
    std::string pad(static_cast<size_t>(depth) * 4, ' ');
    switch (mKind)
    {
    case Kind::String:
        out += pad + "<string>" + xmlEscape(mText) + "</string>\n";
        break;
    case Kind::Integer:
        out += pad + "<integer>" + std::to_string(mInt) + "</integer>\n";
        break;
    case Kind::Bool:
        out += pad + (mBool ? "<true/>\n" : "<false/>\n");
        break;
    case Kind::Dict:
        out += pad + "<dict>\n";
        for (const auto& [key, value] : mEntries)
        {
            out += pad + "    <key>" + xmlEscape(key) + "</key>\n";
            value.write(out, depth + 1);
        }
        out += pad + "</dict>\n";
        break;
    }
}

std::string PlistValue::toXml() const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    write(out, 0);
    out += "</plist>\n";
    return out;
}

} // namespace assetgen
