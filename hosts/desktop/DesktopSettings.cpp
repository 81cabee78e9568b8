/*
 * Reads, holds and rewrites the player's settings as "key = value" text. The constructor seeds the
 * inherited map with the table's fallbacks, load() lays the file's values over them, and set()
 * changes them in memory and raises mChanged. saveIfChanged() writes only while that flag is up,
 * and save() lowers it once the new file is in place. The same table decides the order and the
 * comments of the written file.
 */
#include "DesktopSettings.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace
{

// "\r" is in the set so that a file with CRLF line ends reads the same. For "  key \r" first is 2
// and last is 4, which keeps three characters; a blank text gives an empty string.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isKeyName(const std::string& key)
{
    if (key.empty()) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

} // namespace

const std::vector<DesktopSettings::Key>& DesktopSettings::keys()
{
    // An empty fallback is not seeded into the map. An empty about text prints neither comment nor
    // blank line, so window_height stands directly under window_width and shares its comment.
    static const std::vector<Key> table = {
        {"music_volume", "1.00",
         "music volume, 0.00 (silent) to 1.00 (full); the music switch still mutes it"},
        {"effects_volume", "1.00", "sound effects volume, 0.00 to 1.00; the sound switch still mutes them"},
        {"fullscreen", "0", "1: start in full screen (F11 or Alt+Enter switches and is remembered)"},
        {"window_width", "1280", "window size in pixels when not in full screen"},
        {"window_height", "720", ""},
        {"window_x", "", "window position on the desktop; empty: centred"},
        {"window_y", "", ""},
        {"language", "",
         "en, de, es, fr, it or pt (the options screen sets it); empty: LANGUAGE, LC_ALL, LANG"},
        {"last_input", "mouse",
         "the input used last (mouse, keyboard or pad): which glyphs the prompts show"},
        {"key_up", "W", "walking and slashing keys, as SDL names them (W, Up, Space, Left Shift...);"},
        {"key_left", "A", "the arrow keys always walk as well"},
        {"key_down", "S", ""},
        {"key_right", "D", ""},
        {"key_slash", "Space", "slash in the walking direction"},
        {"key_pause", "P", "pause (the Pause key always does)"},
    };
    return table;
}

std::string DesktopSettings::defaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/tarvolin/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/tarvolin/settings.ini";
    return {};
}

DesktopSettings::DesktopSettings(std::string path) : mPath(std::move(path))
{
    for (const Key& key : keys())
        if (key.fallback[0]) mValues[key.name] = key.fallback;
}

void DesktopSettings::load()
{
    mChanged = false;
    if (mPath.empty()) return;
    std::ifstream in(mPath);
    if (!in)
    {
        // A first run writes the documented file, so the player finds it to edit.
        std::error_code error;
        // A file that exists but cannot be opened leaves mChanged false, so the fallbacks do not
        // replace it unless a setting changes later.
        if (std::filesystem::exists(mPath, error))
            engine::log("settings: cannot read %s", mPath.c_str());
        else
            mChanged = true;
        return;
    }
    std::string line;
    int number = 0, skipped = 0, firstSkipped = 0;
    while (std::getline(in, line))
    {
        ++number;
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        const auto equals = text.find('=');
        // Without a "=" the key is empty and isKeyName() refuses it, so the substr() below never
        // sees npos. Only the first "=" splits: "a = b = c" gives the value "b = c".
        const std::string key = equals == std::string::npos ? std::string() : trimmed(text.substr(0, equals));
        if (!isKeyName(key))
        {
            if (skipped++ == 0) firstSkipped = number;
            continue;
        }
        // The last of several lines with the same key wins. A "#" after the value is part of the
        // value, since only whole lines are comments.
        mValues[key] = trimmed(text.substr(equals + 1));
    }
    if (skipped)
        engine::log("settings: %s: %d line(s) not of the form \"key = value\" skipped (first: line %d)",
                    mPath.c_str(), skipped, firstSkipped);
}

void DesktopSettings::set(std::string_view key, std::string value)
{
    // One line per value, whatever it holds.
    for (char& c : value)
        if (c == '\n' || c == '\r') c = ' ';
    // The count tells a stored value from an absent one: a key not yet in the map is stored even
    // if get() already answers with the same text.
    if (get(key) == value && mValues.count(key)) return;
    MemorySettings::set(key, std::move(value));
    if (!key.empty() && key[0] != '_') mChanged = true;
}

bool DesktopSettings::saveIfChanged()
{
    return !mChanged || save();
}

std::string DesktopSettings::text() const
{
    std::ostringstream out;
    out << "# Tarvolin's settings (see tarvolin(6)); one \"key = value\" a line.\n";
    // Works on a copy: each known key is erased once written, so what remains is exactly the
    // unknown ones.
    std::map<std::string, std::string, std::less<>> rest = mValues;
    for (const Key& key : keys())
    {
        if (key.about[0]) out << "\n# " << key.about << "\n";
        auto it = rest.find(key.name);
        // A key without a value is still written, as "window_x = ", so the player can see that it
        // exists.
        out << key.name << " = " << (it == rest.end() ? std::string() : it->second) << "\n";
        if (it != rest.end()) rest.erase(it);
    }
    if (std::any_of(rest.begin(), rest.end(), [](const auto& entry) { return entry.first[0] != '_'; }))
        out << "\n# not known to this version, kept\n";
    for (const auto& [key, value] : rest)
        if (key[0] != '_')
            out << key << " = " << value << "\n"; // "_": a request between game and host, not kept
    return out.str();
}

bool DesktopSettings::save()
{
    if (mPath.empty()) return false;
    const std::filesystem::path path(mPath);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The temporary file lies in the same directory because rename() can only replace a file
    // within one filesystem. The process id keeps two running games from writing to the same one.
    const std::string temp = mPath + ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::trunc);
        out << text();
        // Flushing first brings out write errors, such as a full disk, before the stream is
        // tested. A directory that could not be created shows up here too, as a stream that never
        // opened.
        out.flush();
        if (!out)
        {
            engine::log("settings: cannot write %s", temp.c_str());
            std::filesystem::remove(temp, error);
            return false;
        }
    }
    if (std::rename(temp.c_str(), mPath.c_str()) != 0)
    {
        engine::log("settings: cannot replace %s", mPath.c_str());
        std::filesystem::remove(temp, error);
        return false;
    }
    // Lowered only on success, so after a failure the next saveIfChanged() tries again.
    mChanged = false;
    return true;
}
