#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine
{

// The player's preferences that are not part of the save record (volumes, window,
// keys, language): text values by key. The host decides where they are kept; the
// game reads them with a fallback, so a missing or garbled value plays as the default.
class Settings
{
public:
    virtual ~Settings() = default;
    // Empty when the key is unset.
    virtual std::string get(std::string_view key) const = 0;
    virtual void set(std::string_view key, std::string value) = 0;

    std::string getString(std::string_view key, std::string_view fallback) const;
    // A value that is not a number reads as the fallback; numbers are clamped to [lo, hi].
    float getFloat(std::string_view key, float fallback, float lo, float hi) const;
    int getInt(std::string_view key, int fallback, int lo, int hi) const;
    // "1", "true", "yes", "on" and "0", "false", "no", "off"; anything else is the fallback.
    bool getBool(std::string_view key, bool fallback) const;
    void setFloat(std::string_view key, float value);
    void setInt(std::string_view key, int value);
    void setBool(std::string_view key, bool value);
};

// Settings kept for the life of the process (tests, the headless host).
class MemorySettings : public Settings
{
public:
    std::string get(std::string_view key) const override;
    void set(std::string_view key, std::string value) override;
    const std::map<std::string, std::string, std::less<>>& values() const { return mValues; }

protected:
    std::map<std::string, std::string, std::less<>> mValues;
};

// The process-wide settings (an in-memory set unless a host installs its own). Not owned.
Settings& settings();
void setSettings(Settings* settings); // nullptr restores the in-memory set

} // namespace engine
