/*
 * Looks values up in parsed JSON, converts them to C++ types and holds numbers within range.
 * Look-ups go through get(), which yields one shared null value on a miss; the as* conversions
 * then see a wrong type and return the fallback, so missing and mistyped keys take the same path.
 * Returned references point into the caller's tree or at static values, so the tree must outlive
 * them. clampNumbers() is a separate pass that rewrites the tree in place, while the look-ups
 * leave it unchanged.
 */
#include "game/core/JsonData.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
const rapidjson::Value& nullValue()
{
    // One static object keeps one address for the whole run. has() recognises a miss by that
    // address, so a failed look-up must return this object and not some other null.
    static const rapidjson::Value value;
    return value;
}
const rapidjson::Value& emptyArray()
{
    // Has the array type so a caller can ask its size or iterate it; RapidJSON asserts when that
    // is done on a null value.
    static const rapidjson::Value value(rapidjson::kArrayType);
    return value;
}
const rapidjson::Value& emptyObject()
{
    static const rapidjson::Value value(rapidjson::kObjectType);
    return value;
}

const rapidjson::Value* member(const rapidjson::Value& object, std::string_view name)
{
    if (!object.IsObject()) return nullptr;
    // StringRef wraps the characters without copying them. The explicit length matters because a
    // segment cut from a dotted key has no terminating NUL of its own.
    const auto it = object.FindMember(
        rapidjson::Value(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size()))));
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// One move down the tree: an array takes the segment as an index, anything else as a member name,
// which fails for scalars.
const rapidjson::Value* step(const rapidjson::Value& value, std::string_view segment)
{
    if (value.IsArray())
    {
        size_t index = 0;
        const auto [end, err] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
        // The number must use up the whole segment, so "2x", "-1" and an empty segment are misses
        // rather than element 2 or 0.
        if (err != std::errc() || end != segment.data() + segment.size() || index >= value.Size())
            return nullptr;
        return &value[static_cast<rapidjson::SizeType>(index)];
    }
    return member(value, segment);
}

// Doubles outside the target's range would be undefined to convert.
template <typename T> T clampedNumber(const rapidjson::Value& value, T fallback)
{
    // long long holds the limits of both int and unsigned, so one clamp serves both: -5 read as
    // unsigned becomes 0, and 3000000000 read as int passes to the next branch and becomes
    // 2147483647.
    if (value.IsInt())
        return static_cast<T>(std::clamp<long long>(value.GetInt(), std::numeric_limits<T>::min(),
                                                    std::numeric_limits<T>::max()));
    if (value.IsInt64())
        return static_cast<T>(std::clamp<long long>(value.GetInt64(), std::numeric_limits<T>::min(),
                                                    std::numeric_limits<T>::max()));
    // Reached only above the int64 range, since RapidJSON reports smaller unsigned values as int64
    // too; no lower bound is needed.
    if (value.IsUint64())
        return static_cast<T>(std::min<unsigned long long>(
            value.GetUint64(), static_cast<unsigned long long>(std::numeric_limits<T>::max())));
    if (value.IsNumber())
    {
        const double d = value.GetDouble();
        if (!std::isfinite(d)) return fallback;
        // The fraction is dropped towards zero before the clamp: 2.9 gives 2 and -2.9 gives -2.
        // The clamp comes before the cast, so the cast sees a value the target can hold.
        return static_cast<T>(std::clamp<double>(std::trunc(d),
                                                 static_cast<double>(std::numeric_limits<T>::min()),
                                                 static_cast<double>(std::numeric_limits<T>::max())));
    }
    return fallback;
}
} // namespace

const rapidjson::Value& JsonData::get(const rapidjson::Value& object, std::string_view key)
{
    if (const rapidjson::Value* exact = member(object, key)) return *exact;
    if (key.find('.') == std::string_view::npos) return nullValue();

    // "waves.2.budget" steps to member "waves", then element 2, then member "budget". A failed
    // step leaves current null and ends the walk. After a trailing dot, start equals key.size(),
    // which substr accepts, giving an empty last segment.
    const rapidjson::Value* current = &object;
    size_t start = 0;
    while (current)
    {
        const size_t dot = key.find('.', start);
        const std::string_view segment =
            key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        current = step(*current, segment);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return current ? *current : nullValue();
}

bool JsonData::has(const rapidjson::Value& object, std::string_view key)
{
    // Compares addresses, not contents: a key whose value is an explicit JSON null counts as
    // present.
    return &get(object, key) != &nullValue();
}

int JsonData::getInt(const rapidjson::Value& object, std::string_view key, int fallback)
{
    return asInt(get(object, key), fallback);
}
unsigned JsonData::getUInt(const rapidjson::Value& object, std::string_view key, unsigned fallback)
{
    return asUInt(get(object, key), fallback);
}
float JsonData::getFloat(const rapidjson::Value& object, std::string_view key, float fallback)
{
    return asFloat(get(object, key), fallback);
}
bool JsonData::getBool(const rapidjson::Value& object, std::string_view key, bool fallback)
{
    return asBool(get(object, key), fallback);
}
std::string JsonData::getString(const rapidjson::Value& object, std::string_view key,
                                const std::string& fallback)
{
    return asString(get(object, key), fallback);
}
const rapidjson::Value& JsonData::getArray(const rapidjson::Value& object, std::string_view key)
{
    return asArray(get(object, key));
}
const rapidjson::Value& JsonData::getObject(const rapidjson::Value& object, std::string_view key)
{
    return asObject(get(object, key));
}

int JsonData::asInt(const rapidjson::Value& value, int fallback)
{
    return clampedNumber<int>(value, fallback);
}
unsigned JsonData::asUInt(const rapidjson::Value& value, unsigned fallback)
{
    return clampedNumber<unsigned>(value, fallback);
}
float JsonData::asFloat(const rapidjson::Value& value, float fallback)
{
    // Integers pass this test as well, and GetDouble converts them.
    if (!value.IsNumber()) return fallback;
    // Clamped like the integers: a double beyond a float's range has no float value.
    const double d = value.GetDouble();
    const double limit = std::numeric_limits<float>::max();
    // Only NaN takes the fallback; an infinity is clamped to the largest float, whereas the
    // integer conversions return the fallback for it.
    return std::isnan(d) ? fallback : static_cast<float>(std::clamp(d, -limit, limit));
}
bool JsonData::asBool(const rapidjson::Value& value, bool fallback)
{
    // Numbers are not taken as booleans: 1 yields the fallback, not true.
    return value.IsBool() ? value.GetBool() : fallback;
}
std::string JsonData::asString(const rapidjson::Value& value, const std::string& fallback)
{
    // Built with the stored length, so a NUL inside the JSON string does not cut it short.
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : fallback;
}
const rapidjson::Value& JsonData::asArray(const rapidjson::Value& value)
{
    return value.IsArray() ? value : emptyArray();
}
const rapidjson::Value& JsonData::asObject(const rapidjson::Value& value)
{
    return value.IsObject() ? value : emptyObject();
}
const rapidjson::Value& JsonData::at(const rapidjson::Value& array, size_t index)
{
    if (!array.IsArray() || index >= array.Size()) return nullValue();
    return array[static_cast<rapidjson::SizeType>(index)];
}

namespace
{
constexpr size_t kLoggedPerFile = 8;

// Walks the tree depth first. path is one buffer shared by the whole recursion: each level appends
// its name or index and then cuts back to mark, so siblings start from the same prefix. The result
// is the dotted form that get() accepts.
void clampTree(rapidjson::Value& value, std::string& path, const std::string& fileName, size_t& changed)
{
    if (value.IsObject())
    {
        for (auto& m : value.GetObject())
        {
            const size_t mark = path.size();
            if (!path.empty()) path += '.';
            path.append(m.name.GetString(), m.name.GetStringLength());
            clampTree(m.value, path, fileName, changed);
            path.resize(mark);
        }
        return;
    }
    if (value.IsArray())
    {
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        {
            const size_t mark = path.size();
            if (!path.empty()) path += '.';
            path += std::to_string(i);
            clampTree(value[i], path, fileName, changed);
            path.resize(mark);
        }
        return;
    }
    if (!value.IsNumber()) return;
    const double d = value.GetDouble();
    if (std::fabs(d) <= JsonData::kMaxValue) return;
    const double clamped = d < 0 ? -JsonData::kMaxValue : JsonData::kMaxValue;
    // Counts each change but logs only the first kLoggedPerFile. With 11 changes, eight lines
    // appear here and clampNumbers() reports "3 more".
    if (++changed <= kLoggedPerFile)
        engine::log("data: %s: %s = %g is out of -%.0f..%.0f; clamped to %.0f", fileName.c_str(),
                    path.empty() ? "(the whole file)" : path.c_str(), d, JsonData::kMaxValue,
                    JsonData::kMaxValue, clamped);
    // Keeps the kind of number: a double stays a double and an integer stays an integer, so later
    // type tests on the value give the same answer as before.
    if (value.IsDouble())
        value.SetDouble(clamped);
    else
        value.SetInt64(static_cast<int64_t>(clamped));
}
} // namespace

size_t JsonData::clampNumbers(rapidjson::Value& root, const std::string& fileName)
{
    std::string path;
    size_t changed = 0;
    clampTree(root, path, fileName, changed);
    if (changed > kLoggedPerFile)
        engine::log("data: %s: %zu more numbers out of range clamped", fileName.c_str(),
                    changed - kLoggedPerFile);
    return changed;
}

int JsonData::getIntIn(const rapidjson::Value& object, std::string_view key, int min, int max, int fallback,
                       const char* fileName)
{
    const rapidjson::Value& value = get(object, key);
    // The fallback is returned as given, without being held to min..max, so a caller can use a
    // value outside the range to detect a missing key.
    if (!value.IsNumber()) return fallback;
    const int read = asInt(value, fallback);
    // min must not exceed max, or std::clamp is undefined. The fraction is already gone: 10.7 with
    // a max of 10 reads as 10 and is not logged.
    const int clamped = std::clamp(read, min, max);
    if (clamped != read)
        engine::log("data: %s: %.*s = %d is out of %d..%d; clamped to %d", fileName,
                    static_cast<int>(key.size()), key.data(), read, min, max, clamped);
    return clamped;
}

float JsonData::getFloatIn(const rapidjson::Value& object, std::string_view key, float min, float max,
                           float fallback, const char* fileName)
{
    const rapidjson::Value& value = get(object, key);
    if (!value.IsNumber()) return fallback;
    const float read = asFloat(value, fallback);
    // Fractions count here, unlike in getIntIn(): 10.7 with a max of 10 becomes 10 and is logged.
    // The same min and max precondition holds.
    const float clamped = std::clamp(read, min, max);
    if (clamped != read)
        engine::log("data: %s: %.*s = %g is out of %g..%g; clamped to %g", fileName,
                    static_cast<int>(key.size()), key.data(), static_cast<double>(read),
                    static_cast<double>(min), static_cast<double>(max), static_cast<double>(clamped));
    return clamped;
}
