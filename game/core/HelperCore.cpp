/*
 * Reads JSON files and tab-separated text tables with logged fallbacks, and loads the atlases and
 * armatures the game starts with. parseTSV fetches a file and hands its text to parseTSVText,
 * which cuts it into lines, drops the unusable ones and expands escaped line feeds.
 * InitAllArmatures fills the frame and armature caches, then reports and empties the texture
 * cache. The cut-scene screens are loaded in that same run or left for a later call to
 * InitCutSceneScreens.
 */
#include "game/core/Helper.h"
#include "game/core/JsonData.h"

#include "engine/armature/ArmatureCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <rapidjson/error/en.h>

namespace
{
constexpr const char* kTrailingBlanks = " \n\r\t";

void trimTrailing(std::string& s, const char* blanks)
{
    // "ab \r" has its last kept character at index 1 and is cut from index 2. Text made of blanks
    // alone finds no such character and is erased whole.
    const size_t end = s.find_last_not_of(blanks);
    s.erase(end == std::string::npos ? 0 : end + 1);
}

// Well-formed UTF-8 without control characters other than tabs: what a text table
// line must be for the label renderer.
bool isTextLine(const std::string& line)
{
    for (size_t i = 0; i < line.size();)
    {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80)
        {
            if (c < 0x20 && c != '\t') return false;
            ++i;
            continue;
        }
        // The first byte tells how many continuation bytes follow: 0xE2 asks for two. 0xC0 and
        // 0xC1 could only begin overlong forms and bytes from 0xF5 up lie past the Unicode range,
        // so they give 0, as does a continuation byte with no lead before it.
        const size_t extra = c >= 0xC2 && c <= 0xDF   ? 1
                             : c >= 0xE0 && c <= 0xEF ? 2
                             : c >= 0xF0 && c <= 0xF4 ? 3
                                                      : 0;
        // The last byte of the character must lie inside the line: in a 3-byte line, a lead asking
        // for two more fits at index 0 (0 + 2 < 3) but not at index 1.
        if (extra == 0 || i + extra >= line.size()) return false;
        // Continuation bytes have the form 10xxxxxx, which the mask 0xC0 tests by keeping the top
        // two bits.
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string unescapeLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Only a backslash followed by 'n' is replaced, and both characters are consumed. A
        // backslash before anything else, or at the very end, is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out += '\n';
            ++i;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}
} // namespace

bool Helper::parseJSON(rapidjson::Document& document, const std::string& path)
{
    bool ok = false;
    const std::string text = engine::FileUtils::get().getStringFromFile(path, &ok);
    if (!ok)
    {
        engine::log("data: cannot read %s; using defaults", path.c_str());
        // The caller may go on with the document after a false return; an object without members
        // lets look-ups miss normally, where a null value would not be fit for member access.
        document.SetObject();
        return false;
    }
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError())
    {
        engine::log("data: %s is not valid JSON (%s at byte %zu); using defaults", path.c_str(),
                    rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        document.SetObject();
        return false;
    }
    // Runs only on a document that parsed, before the caller sees its numbers; the path is passed
    // along with it.
    JsonData::clampNumbers(document, path);
    return true;
}

void Helper::split(const std::string& text, char delimiter, std::vector<std::string>& out)
{
    size_t start = 0;
    // "a,,b," gives "a", "" and "b": after the last delimiter, start equals the size and the loop
    // ends without another piece.
    while (start < text.size())
    {
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        trimTrailing(piece, kTrailingBlanks);
        out.push_back(std::move(piece));
        start = end + 1;
    }
}

std::vector<std::string> Helper::split(const std::string& text, char delimiter)
{
    std::vector<std::string> out;
    split(text, delimiter, out);
    return out;
}

std::map<std::string, std::string> Helper::parseTSV(const std::string& path)
{
    bool ok = false;
    const std::string text = engine::FileUtils::get().getStringFromFile(path, &ok);
    if (!ok)
    {
        engine::log("texts: cannot read %s; its texts fall back", path.c_str());
        return {};
    }
    return parseTSVText(text, path);
}

std::map<std::string, std::string> Helper::parseTSVText(const std::string& text,
                                                        const std::string& nameForErrors)
{
    std::map<std::string, std::string> table;
    size_t lineNumber = 0, untabbed = 0, firstUntabbed = 0, garbled = 0, firstGarbled = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so the numbers in the log match the file, starting
        // from 1 with blank lines included.
        ++lineNumber;

        // This also removes the carriage return of a Windows line ending, which isTextLine would
        // otherwise reject as a control character.
        trimTrailing(line, " \t\r\n");
        if (line.empty()) continue;
        if (line.find('\t') == std::string::npos)
        {
            // Every entry carries a tab; a line without one names no text.
            if (untabbed++ == 0) firstUntabbed = lineNumber;
            continue;
        }
        if (!isTextLine(line))
        {
            // Only the first bad line's number is kept, so a badly damaged file gives one log line
            // with a total and not one for each line.
            if (garbled++ == 0) firstGarbled = lineNumber;
            continue;
        }
        // The line is not empty here, so there is at least one field and fields[0] exists. Only
        // the second field becomes the text.
        std::vector<std::string> fields = split(line, '\t');
        // Escapes are expanded after the line has been split and checked, so the line feeds they
        // produce are not taken for line ends or control characters. Assigning through the index
        // lets a later entry with the same id replace the earlier one.
        table[fields[0]] = unescapeLineFeeds(fields.size() > 1 ? fields[1] : std::string());
    }
    if (untabbed > 0)
        engine::log("texts: %s has %zu line(s) without a tab, first at line %zu; skipped",
                    nameForErrors.c_str(), untabbed, firstUntabbed);
    if (garbled > 0)
        engine::log("texts: %s has %zu line(s) that are not clean UTF-8 text, first at line %zu; skipped",
                    nameForErrors.c_str(), garbled, firstGarbled);
    // Every table ends with a line feed; one that stops mid-line was cut short.
    if (!text.empty() && text.back() != '\n')
        engine::log("texts: %s ends in the middle of line %zu; the file looks cut short",
                    nameForErrors.c_str(), lineNumber);
    // A table that looks cut short still returns the entries that were read.
    return table;
}

namespace
{
// Each cut-scene screen: its frames, then its armature.
const char* const kCutSceneScreens[][2] = {
    {"cutscene/intro.plist", "cutscene/intro.xml"},
    {"cutscene/cutscene1.plist", "cutscene/cutscene1.xml"},
    {"UI/title.plist", "UI/title.xml"},
};
} // namespace

void Helper::InitAllArmatures(bool withCutSceneScreens)
{
    static const char* const atlases[] = {
        "player/player_1.android.plist",
        "player/player_2.android.plist",
        "player/player_3.android.plist",
        "enemies/enemies_1.android.plist",
        "enemies/enemies_2.android.plist",
        "enemies/enemies_3.android.plist",
        "misc/misc_1.android.plist",
        "misc/misc_2.android.plist",
        "UI/UI_1.android.plist",
        "UI/UI_2.android.plist",
        "UI/BG.android.plist",
    };
    static const char* const armatures[] = {
        "shared/armatures/player.xml",   "shared/armatures/ghost.xml",   "shared/armatures/lvl2_ghost.xml",
        "shared/armatures/wisp.xml",     "shared/armatures/pumpkin.xml", "shared/armatures/skullcopter.xml",
        "shared/armatures/Boss1.xml",    "shared/armatures/Boss2.xml",   "shared/armatures/smoke_v2.xml",
        "shared/armatures/smoke_v3.xml", "shared/armatures/chest.xml",   "shared/armatures/health_pickup.xml",
        "shared/armatures/portal.xml",
    };

    engine::Director& director = engine::Director::get();
    engine::SpriteFrameCache& frames = director.getSpriteFrameCache();
    engine::ArmatureCache& skeletons = engine::ArmatureCache::get();
    // The atlases' pages are only sized here; each scene's own pages are decoded as
    // the scene is handed to the director (its list: AppDelegate).
    // A missing file is logged by the cache that reads it; the game goes on without it.
    for (const char* atlas : atlases)
        frames.addSpriteFramesWithFile(atlas);
    for (const char* armature : armatures)
        skeletons.addArmatureFile(armature);
    // Comes after the atlases above and before the texture cache is emptied below. When it is
    // skipped, InitCutSceneScreens must be called before a cut-scene screen needs its frames or
    // armature.
    if (withCutSceneScreens) InitCutSceneScreens();
    // The frames keep their pages (the cache keeps them too, to load and unload them).
    director.getTextureCache().dumpCachedTextureInfo();
    // Emptied only after the report, which would otherwise have nothing to list.
    director.getTextureCache().removeAllTextures();
}

void Helper::InitCutSceneScreens()
{
    // Read last in either case, so a frame name the atlases also had resolves the same.
    engine::SpriteFrameCache& frames = engine::Director::get().getSpriteFrameCache();
    engine::ArmatureCache& skeletons = engine::ArmatureCache::get();
    // There is no check here for an earlier run, so calling it once is up to the caller.
    for (const auto& screen : kCutSceneScreens)
    {
        // Each pair loads its frames first and its armature second, in the order of the table's
        // two columns.
        frames.addSpriteFramesWithFile(screen[0]);
        skeletons.addArmatureFile(screen[1]);
    }
}
