/*
 * Turns stored preference text into typed values and back, and keeps the process-wide store. The
 * typed getters go through the virtual get and the typed setters through the virtual set, so a
 * host's store needs just those two. Text that fails to parse gives the fallback, while a parsed
 * number outside the range is clamped.
 */
#include "engine/base/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine
{

std::string Settings::getString(std::string_view key, std::string_view fallback) const
{
    std::string value = get(key);
    // A value stored as empty text reads the same as an unset key.
    return value.empty() ? std::string(fallback) : value;
}

float Settings::getFloat(std::string_view key, float fallback, float lo, float hi) const
{
    const std::string text = get(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole text must be one finite number: "0.5x" stops at the x and, like "nan", gives the
    // fallback.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return fallback;
    return std::clamp(value, lo, hi);
}

int Settings::getInt(std::string_view key, int fallback, int lo, int hi) const
{
    const std::string text = get(key);
    long long value = 0;
    // Parsing as long long lets 5000000000 clamp to hi; text beyond even that range gives the
    // fallback.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return fallback;
    return static_cast<int>(std::clamp<long long>(value, lo, hi));
}

bool Settings::getBool(std::string_view key, bool fallback) const
{
    const std::string text = get(key);
    if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
    if (text == "0" || text == "false" || text == "no" || text == "off") return false;
    return fallback;
}

void Settings::setFloat(std::string_view key, float value)
{
    char text[32];
    // 0.456 is stored as "0.46", so finer steps are lost.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    set(key, text);
}

void Settings::setInt(std::string_view key, int value)
{
    set(key, std::to_string(value));
}

void Settings::setBool(std::string_view key, bool value)
{
    set(key, value ? "1" : "0");
}

std::string MemorySettings::get(std::string_view key) const
{
    auto it = mValues.find(key);
    return it == mValues.end() ? std::string() : it->second;
}

void MemorySettings::set(std::string_view key, std::string value)
{
    auto it = mValues.find(key);
    if (it == mValues.end())
        mValues.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

namespace
{
MemorySettings gMemorySettings;
Settings* gSettings = &gMemorySettings;
} // namespace

Settings& settings()
{
    return *gSettings;
}

void setSettings(Settings* s)
{
    // The pointer is kept as it is, so an installed object must stay alive until another replaces
    // it.
    gSettings = s ? s : &gMemorySettings;
}

} // namespace engine
