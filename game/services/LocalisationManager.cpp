/*
 * Resolves text ids to strings through a current table backed by a fallback table, preferring
 * variants worded for the active input device. init loads English so text is available at once,
 * then a timer asks the platform for its language; onInitLocalisationManager or setLanguage swaps
 * the tables afterwards. Both follow the same order: language code, text tables, arrays built from
 * them, picture atlases, then a refresh of bound text in the running scene. The arrays are copies
 * made through getText, so they have to be rebuilt after a table changes.
 */
#include "game/services/LocalisationManager.h"

#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/TextBinding.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/bridge/Bridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace
{
constexpr const char* kEnglishTable = "data/texts.en.tsv";
constexpr const char* kArrayCountsFile = "data/texts.json";
// Names the scheduled timer, and happens to equal the message it sends.
constexpr const char* kAskTimerKey = "initLocalisationManager";
// Appended to a text id to find its variant for an input device; getText tries these before the
// plain id.
constexpr const char* kMouseSuffix = "_MOUSE";
constexpr const char* kKeysSuffix = "_KEYS";
constexpr const char* kPadSuffix = "_PAD";
// The keyboard's actions and their keys before any rebinding.
constexpr std::pair<const char*, const char*> kDefaultKeys[] = {{"key_up", "W"},        {"key_left", "A"},
                                                                {"key_down", "S"},      {"key_right", "D"},
                                                                {"key_slash", "Space"}, {"key_pause", "P"}};

// "{key_up}" and its kin replaced by the keys' names; other braces stay as they are.
std::string fillKeys(std::string text)
{
    // In "Press {key_up}" the mark starts at 6 and closes at 13, so the name is the 6 characters
    // from 7 and 8 characters are replaced, giving "Press W".
    for (size_t at = text.find("{key_"); at != std::string::npos; at = text.find("{key_", at))
    {
        const size_t end = text.find('}', at);
        // A mark that is never closed ends the work and leaves the rest of the text as it is.
        if (end == std::string::npos) break;
        const std::string key = LocalisationManager::keyName(text.substr(at + 1, end - at - 1));
        text.replace(at, end - at + 1, key);
        // Continues after the inserted name, so a key name that itself contains a mark is not
        // expanded again and the loop cannot run forever.
        at += key.size();
    }
    return text;
}
// The "%s" in each is filled with the language code by GetLocalisedFileUrl.
constexpr const char* kTextAtlases[] = {"cutscene_texts/intro_texts.%s.plist",
                                        "cutscene_texts/cutscene1_texts.%s.plist",
                                        "UI_texts/ui_texts.%s.plist"};

// Our own "%s" substitution for resource names: the format is a constant of ours,
// but there is no reason to route it through printf at all.
std::string fillCode(const char* format, const std::string& code)
{
    std::string out = format ? format : "";
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, code);
    return out;
}
} // namespace

LocalisationManager* LocalisationManager::create()
{
    auto* manager = new LocalisationManager();
    // The object joins the autorelease pool only after init succeeds, so on failure it is still
    // solely ours to delete.
    if (!manager->init())
    {
        delete manager;
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

bool LocalisationManager::init()
{
    // Registered before the timer below can send its question, so the answer has a handler.
    engine::Bridge::get().addSelector(kSelectorGroup, "onInitLocalisationManager",
                                      [this](const engine::ValueMap& params)
                                      { onInitLocalisationManager(params); });
    engine::Bridge::get().addSelector(
        kSelectorGroup, "onInputKind",
        [this](const engine::ValueMap& params)
        { setInputKind(inputKindNamed(engine::valueAt(params, "kind").asString())); });

    // Lets bound text and pictures be looked up again by key on a refresh. The resolvers capture
    // this, so the destructor replaces them with empty ones.
    TextBinding::SetPictureResolver([this](const std::string& frame) { return inputPicture(frame); });
    TextBinding::SetTextResolver([this](const std::string& key) { return getText(key.c_str()); });
    mLanguages = supportedLanguages();
    mCurrentLanguageCode = "en";

    mCurrentTexts = Helper::parseTSV(kEnglishTable);
    // This copy is never replaced. It saves parsing English again, supplies the reference formats
    // for getFormattedText and is the list reportMissingTexts checks against.
    mEnglishTexts = mCurrentTexts;
    // The counts have to be read before buildArrays, which creates one array for each entry.
    Helper::parseJSON(mArrayCounts, kArrayCountsFile);
    buildArrays();

    engine::Director::get().getScheduler().schedule([this](float) { askForLanguage(); }, this, 0, 0,
                                                    kAskLanguageDelay, false, kAskTimerKey);
    return true;
}

LocalisationManager::~LocalisationManager()
{
    engine::Bridge::get().removeSelectorGroup(kSelectorGroup);
    engine::Director::get().getScheduler().unscheduleAllForTarget(this);
    TextBinding::SetPictureResolver({});
    TextBinding::SetTextResolver({});
}

void LocalisationManager::askForLanguage()
{
    engine::Bridge::get().sendMessage("initLocalisationManager");
}

// Looks for the most specific wording first: the keys or pad variant, then the mouse variant, then
// the plain id. Each variant is sought in both tables before moving on, so a variant found only in
// the fallback wins over the plain text of the current language.
std::string LocalisationManager::getText(const char* id)
{
    if (!id) return {};
    if (mInputKind != InputKind::Pointer)
    {
        // For the id "hint" this gives "hint_KEYS" with a keyboard and "hint_PAD" with a pad. Only
        // these variants have their key marks filled in.
        const std::string twin =
            std::string(id) + (mInputKind == InputKind::Keyboard ? kKeysSuffix : kPadSuffix);
        if (const auto it = mCurrentTexts.find(twin); it != mCurrentTexts.end()) return fillKeys(it->second);
        if (const auto it = mFallbackTexts.find(twin); it != mFallbackTexts.end())
            return fillKeys(it->second);
    }
    // Also reached with a keyboard or pad when no variant for it exists, as the mouse flag is kept
    // apart from the input kind.
    if (mMousePointer)
    {
        const std::string twin = std::string(id) + kMouseSuffix;
        if (const auto it = mCurrentTexts.find(twin); it != mCurrentTexts.end()) return it->second;
        if (const auto it = mFallbackTexts.find(twin); it != mFallbackTexts.end()) return it->second;
    }
    if (const auto it = mCurrentTexts.find(id); it != mCurrentTexts.end()) return it->second;
    // An unknown id is remembered empty, so asking again costs one look-up.
    return mFallbackTexts[id];
}

std::vector<std::string> LocalisationManager::getTextArray(const char* id)
{
    if (!id) return {};
    if (const auto it = mCurrentArrays.find(id); it != mCurrentArrays.end()) return it->second;
    // As with single texts, an unknown id inserts an empty entry, so this method changes the
    // fallback map even though it only seems to read.
    return mFallbackArrays[id];
}

std::string LocalisationManager::getFormattedText(const char* id, TextFormat::Args args)
{
    const std::string format = getText(id);
    // The untranslated format goes along as the reference. It is looked up by the plain id,
    // without device variants, and is empty for a null or unknown id.
    const auto english = id ? mEnglishTexts.find(id) : mEnglishTexts.end();
    return TextFormat::format(format, args, english != mEnglishTexts.end() ? english->second : std::string(),
                              id);
}

const std::vector<std::pair<std::string, std::string>>& LocalisationManager::supportedLanguages()
{
    static const std::vector<std::pair<std::string, std::string>> list = {
        {"en", "English"},   {"fr", "Français"}, {"de", "Deutsch"},
        {"pt", "Português"}, {"it", "Italiano"}, {"es", "Español"}};
    return list;
}

bool LocalisationManager::isSupportedLanguage(const std::string& code) const
{
    for (const auto& [supported, name] : mLanguages)
        if (supported == code) return true;
    return false;
}

std::string LocalisationManager::GetTextDataFileUrl(const char* code) const
{
    const std::string c = code ? code : "";
    // "fr" gives "data/texts.fr.tsv". An unsupported code yields exactly kEnglishTable, which
    // callers compare against to avoid reading English again.
    return isSupportedLanguage(c) ? "data/texts." + c + ".tsv" : std::string(kEnglishTable);
}

std::string LocalisationManager::GetLocalisedFileUrl(const char* format) const
{
    return fillCode(format, isSupportedLanguage(mCurrentLanguageCode) ? mCurrentLanguageCode : "en");
}

// An entry "tips": 3 collects tips_1, tips_2 and tips_3, numbered from 1. The strings are fixed as
// getText gives them now, so the tables, input kind and mouse flag have to be set beforehand.
void LocalisationManager::buildArrays()
{
    mCurrentArrays.clear();
    const rapidjson::Value& counts = JsonData::asObject(mArrayCounts);
    for (auto it = counts.MemberBegin(); it != counts.MemberEnd(); ++it)
    {
        const std::string arrayId(it->name.GetString(), it->name.GetStringLength());
        // A count beyond any sensible list is a data slip, not a reason to allocate.
        const int count = std::clamp(JsonData::asInt(it->value), 0, 1000);
        std::vector<std::string> list;
        list.reserve(static_cast<size_t>(count));
        for (int i = 1; i <= count; ++i)
            list.push_back(getText((arrayId + "_" + std::to_string(i)).c_str()));
        mCurrentArrays[arrayId] = std::move(list);
    }
}

void LocalisationManager::reportMissingTexts(const std::string& table) const
{
    // A translation that lacks texts was usually cut short; the English ones show.
    size_t missing = 0;
    const std::string* first = nullptr;
    // The increment runs only for an absent id, and its old value is 0 just once. That one pass
    // therefore both counts the gaps and keeps the first id in map order.
    for (const auto& [id, text] : mEnglishTexts)
        if (!mCurrentTexts.count(id) && missing++ == 0) first = &id;
    if (first)
        engine::log("texts: %s lacks %zu of the %zu English texts (first %s); they show in English",
                    table.c_str(), missing, mEnglishTexts.size(), first->c_str());
}

void LocalisationManager::onInitLocalisationManager(const engine::ValueMap& params)
{
    const std::string langCode = engine::valueAt(params, "langCode").asString();
    // Set directly, not through setInputKind, because the refresh at the end covers everything.
    // Both values have to be in place before buildArrays, since getText picks variants by them.
    mMousePointer = engine::valueAt(params, "pointer").asString() == "mouse";
    mInputKind = inputKindNamed(engine::valueAt(params, "input").asString());
    // Whether or not it is supported: the shop asks for the code, and an unsupported
    // one still loads English below.
    mCurrentLanguageCode = langCode.substr(0, 2);

    // The outgoing table becomes the fallback before it is overwritten, so ids the new language
    // lacks still find a text.
    mFallbackTexts = mCurrentTexts;
    const std::string table = GetTextDataFileUrl(mCurrentLanguageCode.c_str());
    // English was read at start-up (and any fault in it reported then).
    if (table == kEnglishTable)
        mCurrentTexts = mEnglishTexts;
    else
    {
        mCurrentTexts = Helper::parseTSV(table);
        reportMissingTexts(table);
    }
    // Has to come before buildArrays, which clears the current arrays.
    mFallbackArrays = mCurrentArrays;
    buildArrays();
    engine::log("texts: device language '%s' gives '%s'%s", langCode.c_str(), mCurrentLanguageCode.c_str(),
                isSupportedLanguage(mCurrentLanguageCode) ? "" : " (unsupported: English texts)");

    // Depends on the language code set above, since the atlas names are built from it.
    loadTextPictures(false);
    mLanguageAnswered = true;
    // The answer comes a few frames after start: what is already on screen follows it.
    TextBinding::RefreshAll(engine::Director::get().getRunningScene());
}

void LocalisationManager::loadTextPictures(bool again)
{
    // Every language names its pictures alike, so the last atlas read is the one shown;
    // one read before must be read again to win over the language in between.
    engine::SpriteFrameCache& frames = engine::Director::get().getSpriteFrameCache();
    for (const char* atlas : kTextAtlases)
    {
        const std::string file = GetLocalisedFileUrl(atlas);
        if (again)
            frames.reloadSpriteFramesWithFile(file);
        else
            frames.addSpriteFramesWithFile(file);
    }
}

bool LocalisationManager::setLanguage(const std::string& code)
{
    // Refused before anything is changed, so an unknown code leaves texts, pictures and the stored
    // setting as they were.
    if (!isSupportedLanguage(code))
    {
        engine::log("texts: no language '%s' to switch to", code.c_str());
        return false;
    }
    mCurrentLanguageCode = code;
    // English stays behind any choice, whatever was shown before.
    mCurrentTexts = mFallbackTexts = mEnglishTexts;
    // Builds the English arrays first, while both tables are English, and keeps them as the
    // fallback. For another language the arrays are then built a second time from its own table.
    buildArrays();
    mFallbackArrays = mCurrentArrays;
    const std::string table = GetTextDataFileUrl(code.c_str());
    if (table != kEnglishTable)
    {
        mCurrentTexts = Helper::parseTSV(table);
        reportMissingTexts(table);
        buildArrays();
    }
    // Asks for a real reload, because the player may return to a language whose atlas was read
    // earlier in this run.
    loadTextPictures(true);
    mLanguageAnswered = true;
    engine::settings().set(kLanguageSetting, code);
    engine::log("texts: the player chose '%s'", code.c_str());
    TextBinding::RefreshAll(engine::Director::get().getRunningScene());
    return true;
}

LocalisationManager::InputKind LocalisationManager::inputKindNamed(const std::string& name)
{
    // "mouse", "touch", an empty string and anything unknown all count as Pointer. Mouse and touch
    // are told apart by mMousePointer instead.
    return name == "keyboard" ? InputKind::Keyboard : name == "pad" ? InputKind::Pad : InputKind::Pointer;
}

void LocalisationManager::setInputKind(InputKind kind)
{
    // Repeated reports of the same device stop here, which spares the scene a full text refresh
    // each time.
    if (kind == mInputKind) return;
    mInputKind = kind;
    TextBinding::RefreshAll(engine::Director::get().getRunningScene());
}

std::string LocalisationManager::keyName(const std::string& settingKey)
{
    const std::string bound = engine::settings().get(settingKey);
    // An empty setting counts as not bound, so the default key is used.
    if (!bound.empty()) return bound;
    for (const auto& [key, name] : kDefaultKeys)
        if (settingKey == key) return name;
    // An action without a default is returned as its own name, so a mark such as "{key_jump}"
    // shows as "key_jump" unless a setting binds it.
    return settingKey;
}

std::string LocalisationManager::inputPicture(const std::string& frameName) const
{
    // One picture has a mouse version; other frame names pass through unchanged.
    return mMousePointer && frameName == "UI_tap.png" ? std::string("UI_click.png") : frameName;
}
