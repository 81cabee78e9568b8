#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// A small dynamic value: the dictionaries of map objects and of the message bridge.
// Conversions are lenient (a string "12" reads as 12, a number as its text) because
// map attributes arrive as text.
class Value
{
public:
    enum class Type
    {
        Null,
        Bool,
        Int,
        Float,
        String,
        Vector,
        Map
    };

    Value() = default;
    Value(bool v) : mType(Type::Bool), mInt(v) {}
    Value(int v) : mType(Type::Int), mInt(v) {}
    Value(unsigned v) : mType(Type::Int), mInt(static_cast<long long>(v)) {}
    Value(long v) : mType(Type::Int), mInt(v) {}
    Value(long long v) : mType(Type::Int), mInt(v) {}
    Value(float v) : mType(Type::Float), mFloat(v) {}
    Value(double v) : mType(Type::Float), mFloat(v) {}
    Value(const char* v) : mType(Type::String), mString(v ? v : "") {}
    Value(std::string v) : mType(Type::String), mString(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    Type getType() const { return mType; }
    bool isNull() const { return mType == Type::Null; }

    bool asBool() const;
    int asInt() const;
    unsigned asUnsignedInt() const { return static_cast<unsigned>(asLongLong()); }
    long long asLongLong() const;
    float asFloat() const; // beyond a float's range: infinity of the same sign
    double asDouble() const;
    std::string asString() const;
    // Empty collections for values of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Compact JSON text (traces, records).
    std::string toJson() const;

    static const Value Null;

private:
    Type mType = Type::Null;
    long long mInt = 0;
    double mFloat = 0;
    std::string mString;
    std::unique_ptr<ValueVector> mVector;
    std::unique_ptr<ValueMap> mMap;
};

// Reads `key` of `map`, or Value::Null when absent.
const Value& valueAt(const ValueMap& map, const std::string& key);

} // namespace engine
