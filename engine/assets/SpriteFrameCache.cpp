/*
 * Reads plist atlases into named sprite frames that share one page texture. The XML becomes a
 * Value tree, the page is found beside the plist and obtained from the texture cache, and each
 * entry is then checked against the page's size before it is stored. A bad entry is skipped and
 * counted, while a bad file or page fails the whole call before any frame is added. The list of
 * loaded files makes repeated adds cheap, so it has to be cleared whenever the frames are.
 */
#include "engine/assets/SpriteFrameCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine
{

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize)
{
    mTexture = texture;
    mRect = rect;
    mRotated = rotated;
    mOffset = offset;
    // Both dimensions must be positive for the given size to count; otherwise the frame is treated
    // as untrimmed. The default Size::ZERO and an atlas entry without a source size both end up
    // here.
    mOriginalSize = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
    return true;
}

namespace
{
// A property-list element as a Value: dict, array, string, integer, real, true, false.
Value parsePlistValue(const pugi::xml_node& node)
{
    const char* kind = node.name();
    if (std::strcmp(kind, "dict") == 0)
    {
        ValueMap map;
        // Keys and values are siblings, so each key takes the element after it. Moving child onto
        // the value lets the loop step past it. A last key without a value is dropped, and a
        // repeated key keeps its later value.
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            if (std::strcmp(child.name(), "key") != 0) continue;
            pugi::xml_node value = child.next_sibling();
            if (!value) break;
            map[child.text().get()] = parsePlistValue(value);
            child = value;
        }
        return map;
    }
    if (std::strcmp(kind, "array") == 0)
    {
        ValueVector items;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            items.push_back(parsePlistValue(child));
        return items;
    }
    if (std::strcmp(kind, "string") == 0) return std::string(node.text().get());
    if (std::strcmp(kind, "integer") == 0) return node.text().as_llong();
    if (std::strcmp(kind, "real") == 0) return node.text().as_double();
    if (std::strcmp(kind, "true") == 0) return true;
    if (std::strcmp(kind, "false") == 0) return false;
    // An unknown element becomes a null Value, which parsePoint() and parseSize() treat as an
    // absent entry.
    return {};
}

// Reads exactly `count` numbers out of text like "{{1,2},{3,4}}".
bool parseNumbers(const Value& value, float* out, int count)
{
    if (value.getType() != Value::Type::String) return false;
    const std::string text = value.asString();
    const char* p = text.c_str();
    int found = 0;
    while (*p)
    {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t')
        {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p || found == count) return false;
        out[found++] = v;
        p = end;
    }
    return found == count;
}

// A rectangle is required: an absent entry is not a string and fails in parseNumbers().
bool parseRect(const Value& value, Rect& rect)
{
    float v[4];
    if (!parseNumbers(value, v, 4)) return false;
    rect = {v[0], v[1], v[2], v[3]};
    return true;
}

// Optional entries read as the fallback when absent, and fail when present but broken.
bool parsePoint(const Value& value, Vec2& point)
{
    if (value.isNull()) return true;
    float v[2];
    if (!parseNumbers(value, v, 2)) return false;
    point = {v[0], v[1]};
    return true;
}

// An absent size leaves the caller's value untouched; the atlas loader passes an empty Size, which
// SpriteFrame::init() replaces with the rectangle's size.
bool parseSize(const Value& value, Size& size)
{
    if (value.isNull()) return true;
    float v[2];
    if (!parseNumbers(value, v, 2)) return false;
    size = {v[0], v[1]};
    return true;
}

// Keeps the slash so that a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// "menu.plist" gives "".
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot counts as an extension only after the last slash: "ui/menu.plist" becomes "ui/menu.png",
// while "v1.2/menu" becomes "v1.2/menu.png".
std::string withPngExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}
} // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName)
{
    // Names enter this list only at the end of a successful load, so a file that failed is tried
    // and logged again on the next call.
    if (std::find(mLoadedFiles.begin(), mLoadedFiles.end(), plistName) != mLoadedFiles.end()) return true;
    FileUtils& files = FileUtils::get();
    const std::string path = files.fullPathForFilename(plistName);
    if (path.empty())
    {
        log("atlas: missing file %s", plistName.c_str());
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed)
    {
        log("atlas: cannot parse %s: %s at byte %lld", plistName.c_str(), parsed.description(),
            static_cast<long long>(parsed.offset));
        return false;
    }
    const pugi::xml_node rootDict = doc.child("plist").child("dict");
    const Value root = rootDict ? parsePlistValue(rootDict) : Value();
    const Value& frames = valueAt(root.asValueMap(), "frames");
    const ValueMap& metadata = valueAt(root.asValueMap(), "metadata").asValueMap();
    const int format = valueAt(metadata, "format").asInt();
    if (frames.getType() != Value::Type::Map)
    {
        log("atlas: %s is not a sprite atlas (no frames)", plistName.c_str());
        return false;
    }
    if (format < 1 || format > 3)
    {
        log("atlas: %s has format %d; formats 1 to 3 are read", plistName.c_str(), format);
        return false;
    }

    // The page lies beside the plist. Keep the resource name when it finds the same
    // file, so sprites made from the page's name share the texture.
    std::string pageFile = valueAt(metadata, "textureFileName").asString();
    // Without a page name in the metadata, the plist's own name is used: "ui/menu.plist" loses its
    // 3-character folder and gives "menu.png", to which the folder is added again below.
    if (pageFile.empty()) pageFile = withPngExtension(plistName.substr(folderOf(plistName).size()));
    const std::string besidePlist = folderOf(path) + pageFile;
    std::string page = folderOf(plistName) + pageFile;
    // The search paths may find the plist in one folder and a page of the same name in another.
    // The full path then replaces the resource name, so the frames cut the page that belongs to
    // this plist.
    if (files.fullPathForFilename(page) != besidePlist) page = besidePlist;
    if (files.fullPathForFilename(page).empty())
    {
        log("atlas: %s: missing page %s", plistName.c_str(), besidePlist.c_str());
        return false;
    }
    Texture* texture = Director::get().getTextureCache().addPage(page);
    if (!texture) return false; // the renderer has named the undecodable page

    const bool v3 = format == 3;
    const Rect pageRect(0, 0, static_cast<float>(texture->getPixelsWide()),
                        static_cast<float>(texture->getPixelsHigh()));
    size_t malformed = 0;
    std::string firstMalformed;
    for (const auto& [name, entry] : frames.asValueMap())
    {
        const ValueMap& f = entry.asValueMap();
        Rect rect;
        Vec2 offset;
        Size source;
        // Rotation is read from format 2 on; format 1 entries are taken as upright whatever they
        // contain.
        const bool rotated = format >= 2 && valueAt(f, v3 ? "textureRotated" : "rotated").asBool();
        bool ok = parseRect(valueAt(f, v3 ? "textureRect" : "frame"), rect) &&
                  parsePoint(valueAt(f, v3 ? "spriteOffset" : "offset"), offset) &&
                  parseSize(valueAt(f, v3 ? "spriteSourceSize" : "sourceSize"), source);
        // A rotated region lies turned in the page: its width runs down the page.
        const Rect occupied(rect.origin, rotated ? Size(rect.size.height, rect.size.width) : rect.size);
        // Take a 60x20 region at x 100 in a page 128 wide. Upright it would end at 160 and be
        // rejected; rotated it is 20 wide in the page, ends at 120 and fits if its 60 rows do.
        ok = ok && rect.size.width > 0 && rect.size.height > 0 && occupied.getMinX() >= 0 &&
             occupied.getMinY() >= 0 && occupied.getMaxX() <= pageRect.getMaxX() &&
             occupied.getMaxY() <= pageRect.getMaxY();
        if (!ok)
        {
            if (malformed++ == 0) firstMalformed = name;
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, source);
        // The map's reference keeps the autoreleased frame alive. An existing frame of the same
        // name is replaced, and aliases point to the same frame object rather than to copies.
        mFrames[name] = frame;
        if (v3)
            for (const Value& alias : valueAt(f, "aliases").asValueVector())
                if (!alias.asString().empty()) mFrames[alias.asString()] = frame;
    }
    if (malformed > 0)
        log("atlas: %s: %zu malformed frame(s) skipped, first \"%s\"", plistName.c_str(), malformed,
            firstMalformed.c_str());
    // Skipped entries do not stop the file from counting as loaded, so their log line is not
    // repeated on later adds.
    mLoadedFiles.push_back(plistName);
    return true;
}

// The name must leave the list first, or the add would return at once. Old frames are not removed:
// names missing from the new plist stay, and after a failure the old frames remain although the
// file is no longer listed. The page still comes from the texture cache if it is there.
bool SpriteFrameCache::reloadSpriteFramesWithFile(const std::string& plistName)
{
    mLoadedFiles.erase(std::remove(mLoadedFiles.begin(), mLoadedFiles.end(), plistName), mLoadedFiles.end());
    return addSpriteFramesWithFile(plistName);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame || name.empty()) return;
    mFrames[name] = frame;
}

// The pointer is borrowed from the cache; a caller that keeps it past a removal or replacement
// needs its own reference.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = mFrames.find(name);
    return it != mFrames.end() ? it->second.get() : nullptr;
}

// Both go together: with the file list left behind, adding an atlas again would report success and
// supply no frames.
void SpriteFrameCache::removeSpriteFrames()
{
    mFrames.clear();
    mLoadedFiles.clear();
}

// The names come out sorted, aliases included, because the map is ordered.
std::vector<std::string> SpriteFrameCache::getFrameNames() const
{
    std::vector<std::string> names;
    names.reserve(mFrames.size());
    for (const auto& [name, frame] : mFrames)
        names.push_back(name);
    return names;
}

} // namespace engine
