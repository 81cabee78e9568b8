#pragma once

#include <string>
#include <utility>
#include <vector>

namespace assetgen
{

// A tiny Apple XML property list: dictionaries (keys kept in insertion order),
// strings, integers and booleans.
class PlistValue
{
public:
    enum class Kind
    {
        Dict,
        String,
        Integer,
        Bool
    };

    static PlistValue dict() { return PlistValue(Kind::Dict); }
    static PlistValue string(std::string s);
    static PlistValue integer(long v);
    static PlistValue boolean(bool v);

    // Adds (or replaces) a key of a dictionary and returns the stored value.
    PlistValue& set(const std::string& key, PlistValue value);

    Kind kind() const { return mKind; }
    std::string toXml() const; // the whole document

private:
    explicit PlistValue(Kind kind) : mKind(kind) {}
    void write(std::string& out, int depth) const;

    Kind mKind;
    std::string mText;
    long mInt = 0;
    bool mBool = false;
    std::vector<std::pair<std::string, PlistValue>> mEntries;
};

std::string xmlEscape(const std::string& text);

} // namespace assetgen
