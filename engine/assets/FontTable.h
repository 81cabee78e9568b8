#pragma once

#include <map>
#include <set>
#include <string>

namespace engine
{

struct TextRequest;

// Maps the font names the game asks for ("ChelaOne-Regular.ttf", "Arial", any
// file name) to the faces we ship, as listed in the resource "fonts/fonts.json":
//   {"faces": {"Arial": "fonts/LiberationSans-Regular.ttf", ...},
//    "fallback": "fonts/DejaVuSans.ttf", "default": "fonts/LiberationSans-Regular.ttf"}
// A name that is neither in the table nor a resource of its own gets the default
// face. A missing or malformed table is logged once and built-in names are used.
class FontTable
{
public:
    static FontTable& get();

    // Full path of the face for `fontName` ("" when not even the default exists).
    std::string resolve(const std::string& fontName);
    // Full path of the face that supplies glyphs the first one lacks.
    std::string fallbackPath();
    // Fills request.fontPath and request.fallbackPath.
    void fill(const std::string& fontName, TextRequest& request);

    // Reads the table again on next use (tests, a changed resource root).
    void reload();

private:
    FontTable() = default;
    void ensureLoaded();

    bool mLoaded = false;
    std::string mLoadedRoot;
    std::map<std::string, std::string> mFaces;    // name -> resource name
    std::string mDefault, mFallback;              // resource names
    std::map<std::string, std::string> mResolved; // name -> full path
    std::string mFallbackFull;
    bool mFallbackResolved = false;
    std::set<std::string> mReported; // unknown names already logged
};

} // namespace engine
