#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

// Static helpers shared across the game. Each topic lives in its own source file
// (HelperCore.cpp, HelperIso.cpp, ...); this header only groups the declarations.
class Helper
{
public:
    Helper() = delete;

    // --- Data files and text (HelperCore.cpp) ---

    // Reads a JSON file through the engine's file utilities and parses it into
    // `document`. A missing or malformed file logs one line naming the file and the
    // error and leaves `document` an empty object, so look-ups read as defaults.
    static bool parseJSON(rapidjson::Document& document, const std::string& path);

    // Splits `text` at every `delimiter`; each piece loses its trailing " \n\r\t".
    // Empty pieces between two delimiters stay; a trailing delimiter adds no empty
    // piece; empty text adds nothing. Pieces are appended to `out`.
    static void split(const std::string& text, char delimiter, std::vector<std::string>& out);
    static std::vector<std::string> split(const std::string& text, char delimiter);

    // Reads a text table: one "ID<TAB>text" entry a line, "\n" in the text becomes a
    // line feed and a later line with the same id wins. A missing file reads as empty
    // (one log line).
    static std::map<std::string, std::string> parseTSV(const std::string& path);
    // The same, from text already in memory; `nameForErrors` names it in the log.
    static std::map<std::string, std::string> parseTSVText(const std::string& text,
                                                           const std::string& nameForErrors);
};
