#pragma once

#include "game/core/TextFormat.h"

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Every text the player reads, by id, in the device's language with English behind
// it. English loads at creation; about a second later the platform is asked for the
// device language, and its answer loads that language's table (and the atlases that
// carry text drawn as pictures).
class LocalisationManager : public engine::Ref
{
public:
    static constexpr const char* kSelectorGroup = "LocalisationManager";
    static constexpr float kAskLanguageDelay = 1.0f;

    static LocalisationManager* create();
    bool init();
    ~LocalisationManager() override;

    // From the current table, else the fallback; an unknown id reads as "" (and is
    // remembered as empty in the fallback).
    std::string getText(const char* id);
    std::vector<std::string> getTextArray(const char* id);
    // A text-table format filled with `args`, checked against them (TextFormat); a
    // translation that does not fit falls back to the English format.
    std::string getFormattedText(const char* id, TextFormat::Args args);

    const std::string& GetCurrentLanguageCode() const { return mCurrentLanguageCode; }
    // The platform has told the device language (and its text atlases are loaded).
    bool HasLanguageAnswer() const { return mLanguageAnswered; }
    // "data/texts.<code>.tsv" for a supported code, else the English table.
    std::string GetTextDataFileUrl(const char* code) const;
    // `format` with its "%s" replaced by the current code, or "en" when unsupported.
    std::string GetLocalisedFileUrl(const char* format) const;
    bool isSupportedLanguage(const std::string& code) const;
    const std::vector<std::pair<std::string, std::string>>& getLanguages() const { return mLanguages; }
    // The six codes and their names in their own language, in entry order.
    static const std::vector<std::pair<std::string, std::string>>& supportedLanguages();

    // The platform's answer: {"langCode": "pt_BR", "pointer": "mouse", "input":
    // "keyboard"}. "pointer" is optional (touch when absent), "input" too (the pointer).
    void onInitLocalisationManager(const engine::ValueMap& params);

    // The player's choice in the options: one of the six codes (anything else is
    // refused). Loads its table with English behind it and its text pictures, shows
    // it at once on every bound text of the running scene and keeps the choice in the
    // host's settings under "language".
    bool setLanguage(const std::string& code);
    static constexpr const char* kLanguageSetting = "language";

    // Where the host's pointer is a mouse, a text id with a "_MOUSE" twin reads as the
    // twin ("click" for "tap"), and the touch prompt picture has a mouse twin.
    bool IsMousePointer() const { return mMousePointer; }
    void setMousePointer(bool mouse) { mMousePointer = mouse; }
    std::string inputPicture(const std::string& frameName) const;

    // The input the player used last. With keys or a pad, a text id with a "_KEYS" or
    // "_PAD" twin reads as the twin, its "{key_up}"-like marks filled with the keys
    // bound now; the host tells a change by the message "onInputKind" {"kind":
    // "keyboard"|"pad"|"mouse"|"touch"} and the texts on screen follow at once.
    enum class InputKind
    {
        Pointer,
        Keyboard,
        Pad
    };
    InputKind inputKind() const { return mInputKind; }
    void setInputKind(InputKind kind);
    static InputKind inputKindNamed(const std::string& name);
    // The name of the key bound to a keyboard action ("key_up"...): the host's setting,
    // else the key it has by default.
    static std::string keyName(const std::string& settingKey);

protected:
    LocalisationManager() = default;

private:
    using Texts = std::map<std::string, std::string>;
    using Arrays = std::map<std::string, std::vector<std::string>>;

    void buildArrays();
    void reportMissingTexts(const std::string& table) const;
    void askForLanguage();
    void loadTextPictures(bool again);

    Texts mCurrentTexts;
    Arrays mCurrentArrays;
    Texts mFallbackTexts;
    Arrays mFallbackArrays;
    Texts mEnglishTexts; // the formats that translated ones are checked against
    rapidjson::Document mArrayCounts;
    std::vector<std::pair<std::string, std::string>> mLanguages; // code, display name, in entry order
    std::string mCurrentLanguageCode = "en";
    bool mLanguageAnswered = false;
    bool mMousePointer = false;
    InputKind mInputKind = InputKind::Pointer;
};
