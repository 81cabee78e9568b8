/*
 * Implements the dynamic value: copying, lenient conversion between its types, comparison and JSON
 * output. Bool and Int share the integer field, and collections live behind owning pointers that
 * stay null for other types. Conversions never report failure but fall back to zero, false, empty
 * text or an empty collection. JSON is written by recursion, appending to a single string passed
 * down through the levels.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine
{

const Value Value::Null;

namespace
{
// Shared empties let the const accessors return a reference even when the value holds no
// collection.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

void appendJsonString(std::string& out, const std::string& s)
{
    out += '"';
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not taken for negative
    // numbers and escaped as control characters.
    for (unsigned char ch : s)
    {
        switch (ch)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (ch < 0x20)
            {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out += buf;
            }
            else
                out += static_cast<char>(ch);
        }
    }
    out += '"';
}

void appendJson(std::string& out, const Value& v)
{
    switch (v.getType())
    {
    case Value::Type::Null:
        out += "null";
        break;
    case Value::Type::Bool:
        out += v.asBool() ? "true" : "false";
        break;
    case Value::Type::Int:
        out += std::to_string(v.asLongLong());
        break;
    case Value::Type::Float:
    {
        double d = v.asDouble();
        // JSON has no notation for infinity or NaN.
        if (!std::isfinite(d))
        {
            out += "null";
            break;
        }
        char buf[32];
        // Nine significant digits are enough to restore a value that began as a float; a double is
        // rounded to them.
        std::snprintf(buf, sizeof buf, "%.9g", d);
        out += buf;
        break;
    }
    case Value::Type::String:
        appendJsonString(out, v.asString());
        break;
    case Value::Type::Vector:
    {
        out += '[';
        bool first = true;
        for (const auto& item : v.asValueVector())
        {
            if (!first) out += ',';
            first = false;
            appendJson(out, item);
        }
        out += ']';
        break;
    }
    case Value::Type::Map:
    {
        out += '{';
        bool first = true;
        // The map iterates in key order, so equal maps give the same text whatever the order of
        // insertion.
        for (const auto& [key, item] : v.asValueMap())
        {
            if (!first) out += ',';
            first = false;
            appendJsonString(out, key);
            out += ':';
            appendJson(out, item);
        }
        out += '}';
        break;
    }
    }
}
} // namespace

Value::Value(ValueVector v) : mType(Type::Vector), mVector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : mType(Type::Map), mMap(std::make_unique<ValueMap>(std::move(v))) {}

// Copies are deep: nested collections are duplicated, so changing one value never shows in the
// other, and the cost grows with the whole tree.
Value::Value(const Value& other)
    : mType(other.mType), mInt(other.mInt), mFloat(other.mFloat), mString(other.mString),
      mVector(other.mVector ? std::make_unique<ValueVector>(*other.mVector) : nullptr),
      mMap(other.mMap ? std::make_unique<ValueMap>(*other.mMap) : nullptr)
{
}

Value& Value::operator=(const Value& other)
{
    if (this != &other)
    {
        // The copy is made before anything is overwritten, because other may be an element inside
        // this value's own collection and would be destroyed with it.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value::~Value() = default;

bool Value::asBool() const
{
    switch (mType)
    {
    case Type::Bool:
    case Type::Int:
        return mInt != 0;
    case Type::Float:
        return mFloat != 0;
    case Type::String:
        // Just these exact texts are false; "0.0" and "no" read as true.
        return !(mString.empty() || mString == "0" || mString == "false");
    default:
        return false;
    }
}

namespace
{
// Numbers from files may lie outside any integer: they saturate (NaN reads as 0).
long long saturatedLongLong(double v)
{
    if (std::isnan(v)) return 0;
    // Casting a double outside the integer's range is undefined, and the largest long long rounds
    // up to 2^63 as a double, so the limit sits slightly below it.
    if (v >= 9.2e18) return std::numeric_limits<long long>::max();
    if (v <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}
} // namespace

long long Value::asLongLong() const
{
    switch (mType)
    {
    case Type::Bool:
    case Type::Int:
        return mInt;
    case Type::Float:
        return saturatedLongLong(mFloat);
    case Type::String:
        // strtod takes the leading number and ignores the rest: "12abc" gives 12, "2.9" gives 2
        // and "abc" gives 0. Going through double, integers beyond 2^53 may lose their last
        // digits.
        return saturatedLongLong(std::strtod(mString.c_str(), nullptr));
    default:
        return 0;
    }
}

int Value::asInt() const
{
    // Saturates instead of wrapping: 3000000000 reads as 2147483647.
    return static_cast<int>(std::clamp<long long>(asLongLong(), std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

double Value::asDouble() const
{
    switch (mType)
    {
    case Type::Bool:
    case Type::Int:
        return static_cast<double>(mInt);
    case Type::Float:
        return mFloat;
    case Type::String:
        return std::strtod(mString.c_str(), nullptr);
    default:
        return 0;
    }
}

float Value::asFloat() const
{
    const double d = asDouble();
    // The range is checked first because converting a finite double beyond it to float is
    // undefined.
    if (std::isnan(d) || std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

std::string Value::asString() const
{
    switch (mType)
    {
    case Type::Bool:
        return mInt ? "true" : "false";
    case Type::Int:
        return std::to_string(mInt);
    case Type::Float:
    {
        char buf[32];
        // %g keeps six significant digits, so 0.5 reads "0.5" but 1234567.0 reads "1.23457e+06".
        std::snprintf(buf, sizeof buf, "%g", mFloat);
        return buf;
    }
    case Type::String:
        return mString;
    default:
        return {};
    }
}

const ValueVector& Value::asValueVector() const
{
    return mVector ? *mVector : kEmptyVector;
}

const ValueMap& Value::asValueMap() const
{
    return mMap ? *mMap : kEmptyMap;
}

ValueVector& Value::asValueVector()
{
    // Asking a non-const value for a vector turns it into one: an Int 5 becomes an empty vector
    // and the 5 is lost. Read through a const reference to leave the value unchanged; the map
    // accessor behaves alike.
    if (!mVector)
    {
        *this = Value(ValueVector{});
    }
    return *mVector;
}

ValueMap& Value::asValueMap()
{
    if (!mMap)
    {
        *this = Value(ValueMap{});
    }
    return *mMap;
}

bool Value::operator==(const Value& other) const
{
    // No conversion takes place here: Int 1, Float 1.0 and Bool true all differ from one another.
    if (mType != other.mType) return false;
    switch (mType)
    {
    case Type::Null:
        return true;
    case Type::Bool:
    case Type::Int:
        return mInt == other.mInt;
    case Type::Float:
        return mFloat == other.mFloat;
    case Type::String:
        return mString == other.mString;
    case Type::Vector:
        return asValueVector() == other.asValueVector();
    case Type::Map:
        return asValueMap() == other.asValueMap();
    }
    return false;
}

std::string Value::toJson() const
{
    std::string out;
    appendJson(out, *this);
    return out;
}

const Value& valueAt(const ValueMap& map, const std::string& key)
{
    auto it = map.find(key);
    // Looking up an absent key does not insert it, as operator[] would. The reference points into
    // the map, so it lasts no longer than that entry.
    return it == map.end() ? Value::Null : it->second;
}

} // namespace engine
