#pragma once

#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Helpers shared across the game, one namespace for all floors: each floor declares
// its own in a header of its own (world/IsoHelper.h, monsters/MonsterNames.h,
// run/HelperRun.h), so a helper lives on the floor of what it knows about.
namespace Helper
{
// --- Data files and text (HelperCore.cpp) ---

// Reads a JSON file through the engine's file utilities and parses it into
// `document`. A missing or malformed file logs one line naming the file and the
// error and leaves `document` an empty object, so look-ups read as defaults.
bool parseJSON(rapidjson::Document& document, const std::string& path);

// Splits `text` at every `delimiter`; each piece loses its trailing " \n\r\t".
// Empty pieces between two delimiters stay; a trailing delimiter adds no empty
// piece; empty text adds nothing. Pieces are appended to `out`.
void split(const std::string& text, char delimiter, std::vector<std::string>& out);
std::vector<std::string> split(const std::string& text, char delimiter);

// Reads a text table: one "ID<TAB>text" entry a line, "\n" in the text becomes a
// line feed and a later line with the same id wins. A missing file reads as empty
// (one log line).
std::map<std::string, std::string> parseTSV(const std::string& path);
// The same, from text already in memory; `nameForErrors` names it in the log.
std::map<std::string, std::string> parseTSVText(const std::string& text, const std::string& nameForErrors);

// --- Start-up (HelperCore.cpp) ---

// The one-time preload: every picture atlas into the sprite-frame cache, every
// armature into the armature cache, the cut-scene screens' frames and armatures
// unless they are left for later; then the texture cache is reported to the log and
// dropped.
void InitAllArmatures(bool withCutSceneScreens = true);
// The cut-scene screens' (intro, story, title) frames and armatures, once, when
// InitAllArmatures left them out.
void InitCutSceneScreens();
} // namespace Helper
