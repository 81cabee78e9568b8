#pragma once

#include "engine/base/Settings.h"

#include <string>
#include <vector>

// The desktop player's settings file, "settings.ini" in $XDG_CONFIG_HOME/tarvolin
// (~/.config/tarvolin): one "key = value" a line, "#" starts a comment. Keys the
// game does not know are kept as they are; a line that cannot be read is logged
// once and skipped. The file is rewritten whole (through a temporary file), so a
// crash mid-write leaves the old one.
class DesktopSettings : public engine::MemorySettings
{
public:
    struct Key
    {
        const char* name;
        const char* fallback; // written to a fresh file
        const char* about;    // the comment above it
    };
    // Every key the game reads, in the order the file lists them. A new setting is
    // one more line here.
    static const std::vector<Key>& keys();

    // $XDG_CONFIG_HOME/tarvolin/settings.ini, or ~/.config/... when that is unset or
    // not absolute; empty when neither can be found.
    static std::string defaultPath();

    explicit DesktopSettings(std::string path);

    // Reads the file; a missing one is a first run: the fallbacks, written at the next save.
    void load();
    // Writes the file when something changed since the last load or save; false
    // (logged) when it cannot be written.
    bool saveIfChanged();
    bool save();

    void set(std::string_view key, std::string value) override;
    const std::string& path() const { return mPath; }

private:
    std::string text() const;

    std::string mPath;
    bool mChanged = false;
};
