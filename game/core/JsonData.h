#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

// Look-ups in parsed data files with defaults, so "a missing or mistyped key reads
// as zero or empty" is written once. A key is a member name, or a dotted path
// ("hero.speed", "waves.2.budget": numbers index arrays); an exact member name is
// tried first, so a name that itself holds a dot still works.
class JsonData
{
public:
    JsonData() = delete;

    // The value at `key`, or a null value.
    static const rapidjson::Value& get(const rapidjson::Value& object, std::string_view key);
    static bool has(const rapidjson::Value& object, std::string_view key);

    static int getInt(const rapidjson::Value& object, std::string_view key, int fallback = 0);
    static unsigned getUInt(const rapidjson::Value& object, std::string_view key, unsigned fallback = 0);
    static float getFloat(const rapidjson::Value& object, std::string_view key, float fallback = 0);
    static bool getBool(const rapidjson::Value& object, std::string_view key, bool fallback = false);
    static std::string getString(const rapidjson::Value& object, std::string_view key,
                                 const std::string& fallback = {});
    // An empty array / object when missing or of another type.
    static const rapidjson::Value& getArray(const rapidjson::Value& object, std::string_view key);
    static const rapidjson::Value& getObject(const rapidjson::Value& object, std::string_view key);

    // The same conversions for a value already in hand (array elements).
    static int asInt(const rapidjson::Value& value, int fallback = 0);
    static unsigned asUInt(const rapidjson::Value& value, unsigned fallback = 0);
    static float asFloat(const rapidjson::Value& value, float fallback = 0);
    static bool asBool(const rapidjson::Value& value, bool fallback = false);
    static std::string asString(const rapidjson::Value& value, const std::string& fallback = {});
    static const rapidjson::Value& asArray(const rapidjson::Value& value);
    static const rapidjson::Value& asObject(const rapidjson::Value& value);
    // Element `index` of an array, or a null value.
    static const rapidjson::Value& at(const rapidjson::Value& array, size_t index);

    // Every number a data file may hold lies within +-kMaxValue (fifty times the
    // largest the game ships); the loader brings every number into that range as the
    // file is read, one log line naming the file and the key each (see clampNumbers).
    // Values that drive a loop or a sum get a tighter range where they are read.
    static constexpr double kMaxValue = 1000000;
    // Clamps every number under `root` to +-kMaxValue, logging `fileName` and the key
    // path of each (the first few; then a count). Returns how many it changed.
    static size_t clampNumbers(rapidjson::Value& root, const std::string& fileName);
    // getInt / getFloat held to min..max: a value outside is clamped and logged with
    // `fileName` and `key`; a missing one is `fallback` (not logged).
    static int getIntIn(const rapidjson::Value& object, std::string_view key, int min, int max, int fallback,
                        const char* fileName);
    static float getFloatIn(const rapidjson::Value& object, std::string_view key, float min, float max,
                            float fallback, const char* fileName);
};
