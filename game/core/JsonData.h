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
};
