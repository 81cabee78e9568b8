/*
 * Collects named pictures, packs them into one page image and writes that page beside a plist
 * describing each region. Pictures and aliases are only recorded when added; packing, alias
 * resolution and output happen together in the write step. Nothing reaches the disk until packing
 * and alias resolution have succeeded. The file helpers report failure through return values, and
 * text output creates its parent directory first.
 */
#include "core/Atlas.h"

#include "core/PlistWriter.h"
#include "core/RectPacker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace assetgen
{

// A directory that could not be created shows up as a failed open. Binary mode keeps line endings
// exactly as given.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error)
{
    makeDirectories(parentDirectory(path));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        error = path + ": cannot be written";
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may fail to reach the disk only at close, so the result of fclose counts. It
    // is called first so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = path + ": write failed";
    return ok;
}

// An empty path means the current directory and succeeds, and so does a directory that already
// exists.
bool makeDirectories(const std::string& path)
{
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

// Only '/' separates: "a/b.png" gives "a", and "b.png" gives an empty string.
std::string parentDirectory(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Atlas::pagePath() const
{
    std::string stem = mPlistPath;
    // Only the final suffix is cut, so "a.android.plist" becomes "a.android.png". A path without
    // it just gains ".png".
    if (stem.size() > 6 && stem.compare(stem.size() - 6, 6, ".plist") == 0) stem.resize(stem.size() - 6);
    return stem + ".png";
}

void Atlas::add(Picture picture)
{
    mPictures.push_back(std::move(picture));
}

// The target is not checked here; an unknown one makes write() fail.
void Atlas::alias(const std::string& alias, const std::string& existing)
{
    mAliases.emplace_back(alias, existing);
}

// Real pictures take precedence over aliases, and an alias may lead to another alias. The pointer
// refers into the picture list, so a later add() may invalidate it.
const Picture* Atlas::find(const std::string& name) const
{
    for (const auto& p : mPictures)
        if (p.name == name) return &p;
    for (const auto& [alias, existing] : mAliases)
        if (alias == name) return find(existing);
    return nullptr;
}

namespace
{
std::string sizeText(int w, int h)
{
    std::string s(1, '{');
    s += std::to_string(w);
    s += ',';
    s += std::to_string(h);
    s += '}';
    return s;
}
} // namespace

bool Atlas::write(const std::string& root, std::string& error)
{
    std::vector<std::pair<int, int>> sizes;
    for (const auto& p : mPictures)
        sizes.push_back({p.width(), p.height()});
    RectPacker packer;
    if (!packer.pack(sizes, kPadding, kMaxPage))
    {
        error = mPlistPath + ": the pictures do not fit one 2048 x 2048 page";
        return false;
    }
    mPage = Image(packer.pageWidth(), packer.pageHeight());
    // Regions of an earlier write are dropped before the new layout is recorded.
    mRegions.clear();
    for (size_t i = 0; i < mPictures.size(); ++i)
    {
        const auto& place = packer.places()[i];
        mPage.blit(mPictures[i].image, place.x, place.y);
        mRegions[mPictures[i].name] = {place.x, place.y, mPictures[i].width(), mPictures[i].height()};
    }
    for (const auto& [alias, existing] : mAliases)
    {
        // Aliases resolve in the order they were added, so one may name an earlier alias but not a
        // later one.
        auto it = mRegions.find(existing);
        if (it == mRegions.end())
        {
            error = mPlistPath + ": alias " + alias + " names unknown picture " + existing;
            return false;
        }
        mRegions[alias] = it->second;
    }

    PlistValue doc = PlistValue::dict();
    PlistValue& frames = doc.set("frames", PlistValue::dict());
    for (const auto& [name, r] : mRegions) // sorted by name
    {
        PlistValue& f = frames.set(name, PlistValue::dict());
        f.set("frame", PlistValue::string("{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "}," +
                                          sizeText(r.w, r.h) + "}"));
        // Pictures are packed untrimmed, so the offset is zero and the source size equals the
        // region size.
        f.set("offset", PlistValue::string("{0,0}"));
        f.set("rotated", PlistValue::boolean(false));
        f.set("sourceColorRect", PlistValue::string("{{0,0}," + sizeText(r.w, r.h) + "}"));
        f.set("sourceSize", PlistValue::string(sizeText(r.w, r.h)));
    }
    PlistValue& meta = doc.set("metadata", PlistValue::dict());
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole name is kept.
    std::string pageName = pagePath().substr(pagePath().find_last_of('/') + 1);
    meta.set("format", PlistValue::integer(2));
    meta.set("realTextureFileName", PlistValue::string(pageName));
    meta.set("size", PlistValue::string(sizeText(mPage.width(), mPage.height())));
    meta.set("textureFileName", PlistValue::string(pageName));

    if (!writeTextFile(root + "/" + mPlistPath, doc.toXml(), error)) return false;
    return mPage.writePng(root + "/" + pagePath(), error);
}

} // namespace assetgen
