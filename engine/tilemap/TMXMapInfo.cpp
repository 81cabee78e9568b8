/*
 * Reads a Tiled TMX map into plain tileset, layer and object group records, and resolves tile ids
 * against them. load fetches the file and hands its text to loadFromString, which drops the
 * previous contents, then reads the map header, the tilesets (inline or from their own files) and
 * last the layers and object groups in document order. Layer data may be CSV, base64 (plain, zlib
 * or gzip) or one element per tile, and ends up as one gid per cell in each case. The first
 * problem stops the parse through fail, which records the message, and records read before it stay
 * in place. Afterwards a gid is turned into a picture in two steps: tilesetForGid picks the
 * tileset, and its tileFor finds the rectangle.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include "engine/assets/FileUtils.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

namespace engine
{

namespace
{

// Keeps the trailing slash, so joinPath can simply append to the result: "maps/a.tmx" gives
// "maps/", and a bare file name gives an empty string.
std::string dirOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Joins a relative path to a directory and folds "." and ".." segments.
std::string joinPath(const std::string& dir, const std::string& rel)
{
    // A path that starts with a slash ignores the directory. Otherwise "maps/" and "../img/a.png"
    // become "img/a.png".
    std::string full = (!rel.empty() && rel[0] == '/') ? rel : dir + rel;
    bool absolute = !full.empty() && full[0] == '/';
    std::vector<std::string> parts;
    std::stringstream ss(full);
    std::string part;
    while (std::getline(ss, part, '/'))
    {
        if (part.empty() || part == ".") continue;
        // A ".." with nothing left to cancel is kept, so a path that climbs above its start, such
        // as "../a.png", still does so.
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else
            parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

// Appends the decoded bytes to `out`. Whitespace is skipped because map files indent and wrap the
// data, the first '=' ends it, and any other character outside the alphabet fails the whole text.
bool decodeBase64(const char* text, std::vector<uint8_t>& out)
{
    static int8_t table[256];
    static bool ready = false;
    if (!ready)
    {
        // Filling with -1 marks each character as invalid until the loop below gives the 64 real
        // ones their value.
        std::memset(table, -1, sizeof table);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
        ready = true;
    }
    uint32_t acc = 0;
    int bits = 0;
    for (const char* p = text; *p; ++p)
    {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '=') break;
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (table[ch] < 0) return false;
        // Each character adds 6 bits and a byte leaves as soon as 8 are waiting: after two
        // characters 12 bits are in, one byte goes out and 4 bits stay. Older bits simply shift
        // out of the top of `acc`, and a remainder shorter than a byte at the end is dropped.
        acc = (acc << 6) | static_cast<uint32_t>(table[ch]);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    return true;
}

// zlib or gzip (auto-detected by the window-bits flag 32).
bool inflateData(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t expected)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    // `expected` is only a first guess at the size; the buffer doubles when it fills and is
    // trimmed to the real length at the end.
    out.resize(expected > 0 ? expected : in.size() * 4 + 64);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    int ret = Z_OK;
    while (ret != Z_STREAM_END)
    {
        // inflate needs room to make progress, even when all the data is out and only the end of
        // the stream is left to read. next_out is set again on each pass because resize may move
        // the buffer.
        if (zs.total_out >= out.size()) out.resize(out.size() * 2);
        zs.next_out = out.data() + zs.total_out;
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END)
        {
            inflateEnd(&zs);
            return false;
        }
        // Input used up with output room to spare and no end marker means no later pass could
        // finish, so the loop must stop here.
        if (ret == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
        {
            inflateEnd(&zs);
            return false; // truncated stream
        }
    }
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return true;
}

// Adds to `out` and replaces entries of the same name. Values are stored as text whatever type the
// file declares.
void readProperties(const pugi::xml_node& node, ValueMap& out)
{
    for (auto prop : node.child("properties").children("property"))
    {
        const char* value = prop.attribute("value").as_string(nullptr);
        // Multi-line string properties keep their text in the element body.
        out[prop.attribute("name").as_string()] = Value(std::string(value ? value : prop.text().as_string()));
    }
}

std::string numberText(double v)
{
    // Tiled writes decimals for sub-pixel objects; the game reads integers from text,
    // so keep whole numbers without a fraction and others with it.
    char buf[32];
    // Only a value inside the range of long long may be converted to it.
    if (std::isfinite(v) && std::fabs(v) < 9.0e18 && v == std::trunc(v))
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

// A tileset with an image of its own is a sheet cut into a grid; otherwise each tile has its own
// picture in `collection`. On false `out` is left untouched.
bool TMXTilesetInfo::tileFor(uint32_t localId, TMXTileInfo& out) const
{
    if (!image.empty())
    {
        int cols = columns;
        if (cols <= 0)
        {
            // The last column has no spacing after it, so one spacing is added back before
            // dividing. A 136 pixel wide sheet with margin 1, spacing 2 and 32 pixel tiles gives
            // (136 - 2 + 2) / 34 = 4 columns.
            float usable = imageSize.width - 2 * margin + spacing;
            cols = static_cast<int>(usable / (tileSize.width + spacing));
        }
        if (cols <= 0) return false;
        // A tile count of 0 means the file gave none, and then only the height check below limits
        // the id.
        if (tileCount > 0 && localId >= static_cast<uint32_t>(tileCount)) return false;
        int col = static_cast<int>(localId) % cols;
        int row = static_cast<int>(localId) / cols;
        // In that 4-column sheet, with square tiles, id 5 is column 1, row 1, and starts at (35,
        // 35).
        float x = static_cast<float>(margin + col * (static_cast<int>(tileSize.width) + spacing));
        float y = static_cast<float>(margin + row * (static_cast<int>(tileSize.height) + spacing));
        // Refuses a row that hangs over the bottom edge, with half a pixel of slack for rounding.
        // Without a known image height there is nothing to compare with.
        if (y + tileSize.height > imageSize.height + 0.5f && imageSize.height > 0) return false;
        out.image = image;
        out.rect = Rect(x, y, tileSize.width, tileSize.height);
        return true;
    }
    // Ids in a collection may have gaps, so the tile is searched by id and not taken by position.
    for (const auto& [id, info] : collection)
    {
        if (id == localId)
        {
            out = info;
            return true;
        }
    }
    return false;
}

// Returns false so that callers can record the message and leave in one statement. mFile must be
// set first, as it starts the message.
bool TMXMapInfo::fail(const std::string& what)
{
    mError = mFile + ": " + what;
    return false;
}

bool TMXMapInfo::load(const std::string& file)
{
    mFile = file;
    bool ok = false;
    std::string xml = FileUtils::get().getStringFromFile(file, &ok);
    if (!ok) return fail("cannot read the map file");
    return loadFromString(xml, dirOf(file), file);
}

// `baseDir` must be empty or end in a slash, since relative paths are appended to it directly.
// `name` is only used in error messages.
bool TMXMapInfo::loadFromString(const std::string& xml, const std::string& baseDir, const std::string& name)
{
    mFile = name;
    mTilesets.clear();
    mLayers.clear();
    mGroups.clear();
    mProperties.clear();

    pugi::xml_document doc;
    auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return fail(std::string("malformed XML (") + parsed.description() + ")");
    pugi::xml_node map = doc.child("map");
    if (!map) return fail("no <map> element");

    mOrientation = map.attribute("orientation").as_string("orthogonal");
    mWidth = map.attribute("width").as_int();
    mHeight = map.attribute("height").as_int();
    mTileSize = Size(map.attribute("tilewidth").as_float(), map.attribute("tileheight").as_float());
    if (mWidth <= 0 || mHeight <= 0 || mTileSize.width <= 0 || mTileSize.height <= 0)
        return fail("map size or tile size missing");
    // Multiplied as long long because two large int sizes could overflow before the comparison:
    // 100000 x 100000 is already beyond int.
    if (static_cast<long long>(mWidth) * mHeight > 4'000'000) return fail("map too large");
    readProperties(map, mProperties);

    for (auto ts : map.children("tileset"))
    {
        TMXTilesetInfo info;
        // The first gid belongs to this map's use of the tileset, so it is read from the map's
        // element and not from the external file.
        info.firstGid = ts.attribute("firstgid").as_uint(1);
        // Must outlive `src`, which is only a handle into this document once the tileset comes
        // from its own file.
        pugi::xml_document external;
        pugi::xml_node src = ts;
        std::string tsDir = baseDir;
        if (const char* source = ts.attribute("source").as_string(nullptr))
        {
            std::string tsxPath = joinPath(baseDir, source);
            bool ok = false;
            std::string text = FileUtils::get().getStringFromFile(tsxPath, &ok);
            if (!ok) return fail("cannot read tileset " + tsxPath);
            if (!external.load_buffer(text.data(), text.size()) || !external.child("tileset"))
                return fail("malformed tileset " + tsxPath);
            src = external.child("tileset");
            // Pictures are relative to the file that names them: for "maps/sets/a.tsx" they are
            // looked up from "maps/sets/".
            tsDir = dirOf(tsxPath);
        }
        info.name = src.attribute("name").as_string();
        info.tileSize = Size(src.attribute("tilewidth").as_float(mTileSize.width),
                             src.attribute("tileheight").as_float(mTileSize.height));
        info.spacing = src.attribute("spacing").as_int();
        info.margin = src.attribute("margin").as_int();
        info.columns = src.attribute("columns").as_int();
        info.tileCount = src.attribute("tilecount").as_int();
        if (auto off = src.child("tileoffset"))
            info.tileOffset = Vec2(off.attribute("x").as_float(), off.attribute("y").as_float());
        if (auto img = src.child("image"))
        {
            info.image = joinPath(tsDir, img.attribute("source").as_string());
            info.imageSize = Size(img.attribute("width").as_float(), img.attribute("height").as_float());
        }
        for (auto tile : src.children("tile"))
        {
            uint32_t id = tile.attribute("id").as_uint();
            if (auto img = tile.child("image"))
            {
                TMXTileInfo t;
                t.image = joinPath(tsDir, img.attribute("source").as_string());
                // The tile covers its whole picture; the tileset's tile size stands in when the
                // picture's size is not given.
                t.rect = Rect(0, 0, img.attribute("width").as_float(info.tileSize.width),
                              img.attribute("height").as_float(info.tileSize.height));
                info.collection.emplace_back(id, t);
            }
            ValueMap props;
            readProperties(tile, props);
            if (!props.empty()) info.tileProperties.emplace_back(id, std::move(props));
        }
        mTilesets.push_back(std::move(info));
    }

    // Layers and object groups may sit inside <group> elements; walk them in order.
    std::vector<pugi::xml_node> ordered;
    // A std::function rather than a plain lambda, because it calls itself for nested groups. The
    // result is one flat list of handles into `doc`.
    std::function<void(pugi::xml_node)> collect = [&](pugi::xml_node parent)
    {
        for (auto child : parent.children())
        {
            std::string tag = child.name();
            if (tag == "layer" || tag == "objectgroup")
                ordered.push_back(child);
            else if (tag == "group")
                collect(child);
        }
    };
    collect(map);

    for (auto node : ordered)
    {
        std::string tag = node.name();
        if (tag == "layer")
        {
            TMXLayerInfo layer;
            layer.name = node.attribute("name").as_string();
            layer.width = node.attribute("width").as_int(mWidth);
            layer.height = node.attribute("height").as_int(mHeight);
            layer.visible = node.attribute("visible").as_int(1) != 0;
            layer.opacity = node.attribute("opacity").as_float(1);
            layer.offset = Vec2(node.attribute("offsetx").as_float(), node.attribute("offsety").as_float());
            readProperties(node, layer.properties);
            // Checked before the reserve below, so a bad size cannot ask for a huge or wrapped
            // amount of memory.
            if (layer.width <= 0 || layer.height <= 0 ||
                static_cast<long long>(layer.width) * layer.height > 4'000'000)
                return fail("layer \"" + layer.name + "\" has a bad size");
            size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
            pugi::xml_node data = node.child("data");
            if (!data) return fail("layer \"" + layer.name + "\" has no data");
            if (data.child("chunk")) return fail("layer \"" + layer.name + "\" uses infinite-map chunks");
            std::string encoding = data.attribute("encoding").as_string();
            std::string compression = data.attribute("compression").as_string();
            layer.gids.reserve(count);
            if (encoding == "csv")
            {
                const char* p = data.text().as_string();
                while (*p)
                {
                    // Skips any run of separators, so line breaks and a trailing comma add no
                    // cells.
                    while (*p && (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
                        ++p;
                    if (!*p) break;
                    char* end = nullptr;
                    unsigned long v = std::strtoul(p, &end, 10);
                    // No digits were read. Without this exit `p` would not move and the loop would
                    // not end.
                    if (end == p) return fail("layer \"" + layer.name + "\" has bad CSV data");
                    layer.gids.push_back(static_cast<uint32_t>(v));
                    p = end;
                }
            }
            else if (encoding == "base64")
            {
                std::vector<uint8_t> bytes;
                if (!decodeBase64(data.text().as_string(), bytes))
                    return fail("layer \"" + layer.name + "\" has bad base64 data");
                if (compression == "zlib" || compression == "gzip")
                {
                    std::vector<uint8_t> raw;
                    // Each cell is a 32-bit number, so a complete layer unpacks to count * 4
                    // bytes.
                    if (!inflateData(bytes, raw, count * 4))
                        return fail("layer \"" + layer.name + "\" has corrupt " + compression + " data");
                    bytes.swap(raw);
                }
                else if (!compression.empty())
                    return fail("layer \"" + layer.name + "\" uses unsupported compression " + compression);
                // Builds each gid from its low byte up, whatever the byte order of the machine: 01
                // 00 00 80 becomes 0x80000001, tile 1 with the top flag bit set. Flip bits stay in
                // the stored gid.
                for (size_t i = 0; i + 3 < bytes.size(); i += 4)
                    layer.gids.push_back(static_cast<uint32_t>(bytes[i]) |
                                         (static_cast<uint32_t>(bytes[i + 1]) << 8) |
                                         (static_cast<uint32_t>(bytes[i + 2]) << 16) |
                                         (static_cast<uint32_t>(bytes[i + 3]) << 24));
            }
            else if (encoding.empty())
            {
                // A tile element without a gid reads as 0, an empty cell, and still counts.
                for (auto tile : data.children("tile"))
                    layer.gids.push_back(tile.attribute("gid").as_uint());
            }
            else
                return fail("layer \"" + layer.name + "\" uses unknown encoding " + encoding);
            // TMXLayer indexes the gids by row * columns + column and checks only the column and
            // row, so the list must have exactly one entry per cell.
            if (layer.gids.size() != count)
                return fail("layer \"" + layer.name + "\" has " + std::to_string(layer.gids.size()) +
                            " tiles, expected " + std::to_string(count));
            mLayers.push_back(std::move(layer));
        }
        else
        {
            TMXObjectGroupInfo group;
            group.name = node.attribute("name").as_string();
            group.offset = Vec2(node.attribute("offsetx").as_float(), node.attribute("offsety").as_float());
            readProperties(node, group.properties);
            double mapPixelHeight = static_cast<double>(mHeight) * mTileSize.height;
            for (auto obj : node.children("object"))
            {
                ValueMap dict;
                // The group's offset is in the file's downward y, so it is added before the flip
                // below.
                double x = obj.attribute("x").as_double() + group.offset.x;
                double y = obj.attribute("y").as_double() + group.offset.y;
                double w = obj.attribute("width").as_double();
                double h = obj.attribute("height").as_double();
                dict["name"] = Value(std::string(obj.attribute("name").as_string()));
                dict["type"] =
                    Value(std::string(obj.attribute("type").as_string(obj.attribute("class").as_string())));
                dict["id"] = Value(std::string(obj.attribute("id").as_string()));
                dict["x"] = Value(numberText(x));
                // The file measures y down from the top; the result is the lower edge measured up
                // from the bottom. On a map 320 pixels high, an object at y 64 with height 32 gets
                // 320 - 64 - 32 = 224.
                dict["y"] = Value(numberText(mapPixelHeight - y - h));
                dict["width"] = Value(numberText(w));
                dict["height"] = Value(numberText(h));
                // Set only when the file has it, so the key's presence marks a tile object. The
                // text is unmasked, flip bits included.
                if (obj.attribute("gid")) dict["gid"] = Value(std::string(obj.attribute("gid").as_string()));
                // Comes last, so a custom property with the name of a built-in field, such as
                // "type", replaces it.
                readProperties(obj, dict);
                group.objects.emplace_back(std::move(dict));
            }
            mGroups.push_back(std::move(group));
        }
    }
    return true;
}

// Picks the highest first gid that is not above the given one, whatever order the tilesets are in.
// With first gids 1 and 101, gid 100 belongs to the first and gid 150 to the second, as local id
// 49. A gid beyond the last tile still gets the last tileset, so the caller must check tileFor's
// result. The pointer is into mTilesets and ends with the next load.
const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const
{
    gid &= GID_MASK;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* best = nullptr;
    for (const auto& ts : mTilesets)
        if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
    return best;
}

} // namespace engine
