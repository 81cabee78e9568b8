/*
 * Turns font names into full paths of font files, using a JSON table that is read on first use and
 * again once the resource root changes. Lookups go through ensureLoaded() first, which resets the
 * table and both path caches together. A name is then tried in the table, as a resource of its own
 * and finally as the default face. The answer is kept per name, even an empty one, so the disk is
 * not searched again for it.
 */
#include "engine/assets/FontTable.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace engine
{

namespace
{
constexpr const char* kTableFile = "fonts/fonts.json";
constexpr const char* kBuiltinDefault = "fonts/LiberationSans-Regular.ttf";
constexpr const char* kBuiltinFallback = "fonts/DejaVuSans.ttf";
} // namespace

FontTable& FontTable::get()
{
    static FontTable table;
    return table;
}

void FontTable::reload()
{
    mLoaded = false;
}

// The loaded flag is set before the file is read, so a missing or broken table is not tried again
// on each lookup, only after reload() or a change of root. mReported is left alone, so names
// already logged stay quiet after a reload.
void FontTable::ensureLoaded()
{
    FileUtils& files = FileUtils::get();
    if (mLoaded && mLoadedRoot == files.getResourceRoot()) return;
    mLoaded = true;
    mLoadedRoot = files.getResourceRoot();
    mFaces.clear();
    mResolved.clear();
    mFallbackResolved = false;
    // The built-in names go in first because both early returns below leave them in force; the
    // file can then override either one.
    mDefault = kBuiltinDefault;
    mFallback = kBuiltinFallback;

    bool ok = false;
    std::string text = files.getStringFromFile(kTableFile, &ok);
    if (!ok)
    {
        log("FontTable: cannot read %s; using the built-in faces", kTableFile);
        return;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject())
    {
        log("FontTable: %s is malformed (%s); using the built-in faces", kTableFile,
            doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError()) : "not an object");
        return;
    }
    auto faces = doc.FindMember("faces");
    if (faces != doc.MemberEnd() && faces->value.IsObject())
    {
        for (auto& face : faces->value.GetObject())
            if (face.value.IsString()) mFaces[face.name.GetString()] = face.value.GetString();
    }
    // A key that is absent, not a string or empty leaves the built-in name in place.
    auto readName = [&](const char* key, std::string& out)
    {
        auto it = doc.FindMember(key);
        if (it != doc.MemberEnd() && it->value.IsString() && it->value.GetStringLength() > 0)
            out = it->value.GetString();
    };
    readName("default", mDefault);
    readName("fallback", mFallback);
}

std::string FontTable::resolve(const std::string& fontName)
{
    ensureLoaded();
    auto cached = mResolved.find(fontName);
    if (cached != mResolved.end()) return cached->second;

    FileUtils& files = FileUtils::get();
    std::string path;
    auto face = mFaces.find(fontName);
    if (face == mFaces.end())
    {
        // "fonts/Arial" and the like: look the bare name up too.
        size_t slash = fontName.find_last_of('/');
        // For "fonts/Arial" the slash is at index 5, so "Arial" is looked up.
        if (slash != std::string::npos) face = mFaces.find(fontName.substr(slash + 1));
    }
    if (face != mFaces.end()) path = files.fullPathForFilename(face->second);
    // Only a name without a table entry is tried as a file. A listed face whose file is missing
    // goes straight to the default.
    if (path.empty() && face == mFaces.end() && !fontName.empty())
    {
        path = files.fullPathForFilename(fontName);
        if (path.empty()) path = files.fullPathForFilename(std::string("fonts/") + fontName);
    }
    if (path.empty())
    {
        if (mReported.insert(fontName).second)
            log("FontTable: no face for font \"%s\"; using %s", fontName.c_str(), mDefault.c_str());
        path = files.fullPathForFilename(mDefault);
        // An installation whose font links lead nowhere (the font package removed) says so once.
        if (path.empty() && mReported.insert(mDefault).second)
            log("FontTable: the default font %s is missing too (under %s); texts are not drawn",
                mDefault.c_str(), files.getResourceRoot().c_str());
    }
    mResolved[fontName] = path;
    return path;
}

std::string FontTable::fallbackPath()
{
    ensureLoaded();
    if (!mFallbackResolved)
    {
        mFallbackFull = FileUtils::get().fullPathForFilename(mFallback);
        mFallbackResolved = true;
    }
    return mFallbackFull;
}

void FontTable::fill(const std::string& fontName, TextRequest& request)
{
    request.fontPath = resolve(fontName);
    request.fallbackPath = fallbackPath();
}

} // namespace engine
