/*
 * Fills in Tiled map structures and turns them into TMX or TSX text, returned as a string with no
 * file access here. Callers get layers and groups from the map by name, set cells and add objects
 * with properties, then pass the map to writeTmx, which leaves it unchanged. The map writer and
 * the tileset writer share the helpers for attributes, properties and tileset bodies, so an
 * embedded and an external tileset have the same content. The size of the map must be set before
 * its first layer is requested.
 */
#include "core/TmxWriter.h"

#include "core/PlistWriter.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace assetgen
{

// Highest local id plus one, so gaps count too: ids 0 and 5 give 6. A tileset without tiles gives
// 0.
uint32_t TmxTileset::tileCount() const
{
    uint32_t n = 0;
    for (const auto& t : tiles)
        n = std::max(n, t.id + 1);
    return n;
}

void TmxTileLayer::set(int col, int row, uint32_t gid)
{
    // Cells outside the layer are dropped silently, so callers may draw across the edge. The check
    // uses width and height, not the vector's size, so gids must hold width * height cells, as
    // resize() leaves it.
    if (col < 0 || row < 0 || col >= width || row >= height) return;
    gids[static_cast<size_t>(row) * width + col] = gid;
}

uint32_t TmxTileLayer::at(int col, int row) const
{
    if (col < 0 || row < 0 || col >= width || row >= height) return 0;
    return gids[static_cast<size_t>(row) * width + col];
}

TmxObject& TmxObject::prop(const std::string& key, const std::string& value, const std::string& t)
{
    // An existing key is overwritten where it stands, value and type together, so names stay
    // unique and the order of first insertion is kept.
    for (auto& p : properties)
        if (p.name == key)
        {
            p.value = value;
            p.type = t;
            return *this;
        }
    properties.push_back({key, value, t});
    return *this;
}

TmxObject& TmxObject::prop(const std::string& key, int value)
{
    return prop(key, std::to_string(value), "int");
}

TmxObject& TmxObjectGroup::add(const std::string& objectName, double x, double y, double w, double h)
{
    // The id stays 0, which leaves the numbering to writeTmx. The returned reference points into
    // the deque, so prop() calls can be chained on it.
    TmxObject o;
    o.name = objectName;
    o.x = x, o.y = y, o.width = w, o.height = h;
    objects.push_back(o);
    return objects.back();
}

TmxTileLayer& TmxMap::layer(const std::string& name)
{
    for (auto& l : layers)
        if (l.name == name) return l;
    TmxTileLayer l;
    l.name = name;
    // A new layer takes the map's size as it is now. Changing the map's width or height later does
    // not resize it.
    l.resize(width, height);
    layers.push_back(l);
    return layers.back();
}

TmxObjectGroup& TmxMap::group(const std::string& name)
{
    for (auto& g : groups)
        if (g.name == name) return g;
    groups.push_back({name, {}, true});
    return groups.back();
}

std::string base64(const std::vector<unsigned char>& bytes)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Three bytes become four characters of 6 bits: 77, 97, 110 split into 19, 22, 5, 46 and give
    // "TWFu". Writing i + 2 < size() rather than subtracting from the unsigned size keeps an empty
    // input from wrapping round.
    for (; i + 2 < bytes.size(); i += 3)
    {
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += table[v >> 18], out += table[(v >> 12) & 63], out += table[(v >> 6) & 63],
            out += table[v & 63];
    }
    // One byte left over fills two characters and two '=' signs, so 77 alone gives "TQ==". Two
    // bytes left over fill three characters and one '='.
    if (i + 1 == bytes.size())
    {
        uint32_t v = bytes[i] << 16;
        out += table[v >> 18], out += table[(v >> 12) & 63], out += "==";
    }
    else if (i + 2 == bytes.size())
    {
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += table[v >> 18], out += table[(v >> 12) & 63], out += table[(v >> 6) & 63], out += '=';
    }
    return out;
}

namespace
{

std::string num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // The point stops this loop, so zeros of the whole part survive: 100.00 becomes "100." and
    // then "100", while 12.50 becomes "12.5".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    // Small negative values round to "-0.00" and are cut down to "-0"; they are written as plain
    // 0.
    return s == "-0" ? "0" : s;
}

// The leading space lets calls be joined directly after a tag name. The value is escaped, the
// attribute name is not.
std::string attr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + xmlEscape(value) + "\"";
}

void writeProperties(std::string& out, const std::vector<TmxProperty>& props, const std::string& pad)
{
    if (props.empty()) return;
    out += pad + "<properties>\n";
    for (const auto& p : props)
    {
        out += pad + " <property" + attr("name", p.name);
        // An empty type means string, which Tiled assumes when the attribute is absent.
        if (!p.type.empty()) out += attr("type", p.type);
        out += attr("value", p.value) + "/>\n";
    }
    out += pad + "</properties>\n";
}

void writeTilesetBody(std::string& out, const TmxTileset& ts, const std::string& pad)
{
    out += pad + "<grid orientation=\"isometric\"" + attr("width", std::to_string(ts.gridWidth)) +
           attr("height", std::to_string(ts.gridHeight)) + "/>\n";
    for (const auto& tile : ts.tiles)
    {
        out += pad + "<tile" + attr("id", std::to_string(tile.id)) + ">\n";
        writeProperties(out, tile.properties, pad + " ");
        out += pad + " <image" + attr("width", std::to_string(tile.width)) +
               attr("height", std::to_string(tile.height)) + attr("source", tile.image) + "/>\n";
        out += pad + "</tile>\n";
    }
}

std::string tilesetAttributes(const TmxTileset& ts)
{
    // Columns is 0 because each tile has its own picture instead of being cut from a sheet.
    return attr("name", ts.name) + attr("tilewidth", std::to_string(ts.tileWidth)) +
           attr("tileheight", std::to_string(ts.tileHeight)) +
           attr("tilecount", std::to_string(ts.tileCount())) + attr("columns", "0");
}

} // namespace

std::string writeTsx(const TmxTileset& ts)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<tileset version=\"1.10\" tiledversion=\"1.10.2\"" + tilesetAttributes(ts) + ">\n";
    writeTilesetBody(out, ts, " ");
    out += "</tileset>\n";
    return out;
}

std::string writeTmx(const TmxMap& map)
{
    int nextObject = 1;
    for (const auto& g : map.groups)
        for (const auto& o : g.objects)
            nextObject = std::max(nextObject, o.id + 1);
    // Automatic ids start above the highest explicit one, so they cannot collide with it. With ids
    // 4, 0, 0 the new objects get 5 and 6, and nextobjectid becomes 7.
    int autoId = nextObject;
    for (const auto& g : map.groups)
        for (const auto& o : g.objects)
            if (o.id == 0) ++nextObject;

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<map version=\"1.10\" tiledversion=\"1.10.2\"" + attr("orientation", map.orientation) +
           " renderorder=\"right-down\"" + attr("width", std::to_string(map.width)) +
           attr("height", std::to_string(map.height)) + attr("tilewidth", std::to_string(map.tileWidth)) +
           attr("tileheight", std::to_string(map.tileHeight)) + " infinite=\"0\"" +
           attr("nextlayerid", std::to_string(map.layers.size() + map.groups.size() + 1)) +
           attr("nextobjectid", std::to_string(nextObject)) + ">\n";
    writeProperties(out, map.properties, " ");
    for (const auto& ref : map.tilesets)
    {
        // With a source set, just the reference is written and the embedded tileset is ignored.
        if (!ref.source.empty())
        {
            out += " <tileset" + attr("firstgid", std::to_string(ref.firstGid)) + attr("source", ref.source) +
                   "/>\n";
            continue;
        }
        out += " <tileset" + attr("firstgid", std::to_string(ref.firstGid)) +
               tilesetAttributes(ref.embedded) + ">\n";
        writeTilesetBody(out, ref.embedded, "  ");
        out += " </tileset>\n";
    }
    // Tile layers and object groups draw from this one counter. Two layers and one group get 1, 2
    // and 3, which agrees with the nextlayerid of 4 written above.
    int layerId = 1;
    for (const auto& layer : map.layers)
    {
        // Both encodings rely on the cell count: at() would index past a short vector. Throwing
        // here abandons the whole map, so no partial text is returned.
        if (static_cast<int>(layer.gids.size()) != layer.width * layer.height)
            throw std::runtime_error("tile layer " + layer.name + " has the wrong number of cells");
        out += " <layer" + attr("id", std::to_string(layerId++)) + attr("name", layer.name) +
               attr("width", std::to_string(layer.width)) + attr("height", std::to_string(layer.height));
        if (!layer.visible) out += " visible=\"0\"";
        if (layer.opacity != 1) out += attr("opacity", num(layer.opacity));
        out += ">\n";
        writeProperties(out, layer.properties, "  ");
        if (layer.encoding == TmxEncoding::Csv)
        {
            out += "  <data encoding=\"csv\">\n";
            for (int r = 0; r < layer.height; ++r)
            {
                for (int c = 0; c < layer.width; ++c)
                {
                    out += std::to_string(layer.at(c, r));
                    // A comma follows every cell but the last of the layer, line ends included: 2
                    // x 2 cells give "1,2," and then "3,4".
                    if (r + 1 < layer.height || c + 1 < layer.width) out += ",";
                }
                out += "\n";
            }
            out += "  </data>\n";
        }
        else
        {
            std::vector<unsigned char> raw;
            // TMX wants each gid as four bytes, lowest first. Shifting gives that order on any
            // host: 0x01020304 becomes 4, 3, 2, 1.
            for (uint32_t gid : layer.gids)
                for (int k = 0; k < 4; ++k)
                    raw.push_back(static_cast<unsigned char>(gid >> (8 * k)));
            // The size goes in as the worst-case capacity and comes back as the packed length, so
            // the buffer must be trimmed before it is encoded.
            uLongf size = compressBound(static_cast<uLong>(raw.size()));
            std::vector<unsigned char> packed(size);
            compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
            packed.resize(size);
            out +=
                "  <data encoding=\"base64\" compression=\"zlib\">\n   " + base64(packed) + "\n  </data>\n";
        }
        out += " </layer>\n";
    }
    for (const auto& group : map.groups)
    {
        out += " <objectgroup" + attr("id", std::to_string(layerId++)) + attr("name", group.name);
        if (!group.visible) out += " visible=\"0\"";
        out += ">\n";
        for (const auto& o : group.objects)
        {
            // Follows the same group and object order as the counting loops above. The chosen id
            // goes into the text and not back into the map.
            int id = o.id != 0 ? o.id : autoId++;
            out += "  <object" + attr("id", std::to_string(id));
            if (!o.name.empty()) out += attr("name", o.name);
            if (!o.type.empty()) out += attr("type", o.type);
            out += attr("x", num(o.x)) + attr("y", num(o.y));
            if (o.width != 0) out += attr("width", num(o.width));
            if (o.height != 0) out += attr("height", num(o.height));
            if (o.properties.empty())
            {
                out += "/>\n";
                continue;
            }
            out += ">\n";
            writeProperties(out, o.properties, "   ");
            out += "  </object>\n";
        }
        out += " </objectgroup>\n";
    }
    out += "</map>\n";
    return out;
}

} // namespace assetgen
