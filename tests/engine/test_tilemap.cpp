/*
 * Writes small Tiled maps into a temporary directory, loads them back and checks what the parser
 * reports. The helpers build the inputs from the bottom up: tile ids become little-endian bytes,
 * the bytes may be compressed, the result becomes base64 text, and mapXml wraps that text in a 3 x
 * 3 map. Most tests load through TMXMapInfo and compare plain data, while the last one builds a
 * TMXTiledMap node and looks up its layers and groups by name. The fixture owns the directory and
 * collects log lines, so failures can be checked by their message and by the number of lines
 * logged.
 */
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace engine;

namespace
{

// Encodes three bytes into four characters by cutting a 24-bit number into 6-bit pieces, and pads
// the end with '='. The nine ids of kGids make 36 bytes, so uncompressed data gives 48 characters
// and no padding; compressed data can reach the padded branches.
std::string base64(const std::vector<uint8_t>& bytes)
{
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() is unsigned: size() - 2 would wrap around for inputs
    // shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3)
    {
        uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += a[(n >> 18) & 63];
        out += a[(n >> 12) & 63];
        out += a[(n >> 6) & 63];
        out += a[n & 63];
    }
    // One byte is left: its 8 bits fill two characters, the second padded with four zero bits.
    if (i + 1 == bytes.size())
    {
        uint32_t n = bytes[i] << 16;
        out += a[(n >> 18) & 63];
        out += a[(n >> 12) & 63];
        out += "==";
    }
    else if (i + 2 == bytes.size())
    {
        uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += a[(n >> 18) & 63];
        out += a[(n >> 12) & 63];
        out += a[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// Tile layers store each id as four bytes, lowest first. Shifting instead of copying memory gives
// the same bytes on any host: 0x80000001 becomes 01 00 00 80.
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids)
{
    std::vector<uint8_t> out;
    for (uint32_t g : gids)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(g >> (8 * k)));
    return out;
}

// Compresses the whole input in one call, with either a gzip or a zlib wrapper. It shares its name
// with zlib's own function, and the call inside still reaches zlib because its z_stream argument
// brings the global namespace into the lookup.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw, bool gzip)
{
    // Zeroing the struct also leaves the allocator hooks null, which tells zlib to use its default
    // allocators.
    z_stream zs{};
    // 15 selects the largest window with a zlib wrapper; adding 16 asks for a gzip header and
    // trailer instead.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // The slack covers the wrapper and block overhead, which can make a tiny input grow. Z_FINISH
    // is called just once, so the output has to fit in this buffer: 36 input bytes get 164.
    std::vector<uint8_t> out(raw.size() + 128);
    // zlib declares the input pointer non-const but does not write through it.
    zs.next_in = const_cast<Bytef*>(raw.data());
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // total_out is the real compressed length; without this cut the unused zero bytes would be
    // encoded as part of the layer data.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A 3 x 3 isometric map in the shape Tiled's own isometric examples have: editor
// settings, render order, a tileset with a tile offset, a compressed layer.
std::string mapXml(const std::string& dataElement, const std::string& tilesets, const std::string& extra = "")
{
    // The pieces go in document order: tilesets before the layer that uses their ids, then extra
    // for further layers or object groups. The layer is named "floor" and sized 3 x 3, so
    // dataElement has to describe nine tiles to be valid.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="isometric" renderorder="right-down" width="3" height="3"
     tilewidth="256" tileheight="128" infinite="0" nextlayerid="4" nextobjectid="9">
 <editorsettings><export target="x.json" format="json"/></editorsettings>
 <properties><property name="music" value="dungeon"/></properties>
)" + tilesets +
           R"(
 <layer id="1" name="floor" width="3" height="3">
)" + dataElement +
           R"(
 </layer>
)" + extra +
           "\n</map>\n";
}

// Nine ids, row by row. The sixth has its top bit set, the horizontal flip flag in Tiled's format,
// on top of id 1, so a decoder that drops the high byte or reads signed numbers is caught.
const std::vector<uint32_t> kGids = {1, 2, 0, 0, 3, 0x80000001u, 4, 0, 1};

// A 512 x 256 image cut into 256 x 128 tiles gives two columns and two rows, hence ids 1 to 4.
const std::string kImageTileset =
    R"( <tileset firstgid="1" name="floors" tilewidth="256" tileheight="128" tilecount="4" columns="2">
  <tileoffset x="0" y="16"/>
  <image source="tiles/floors.png" width="512" height="256"/>
 </tileset>)";

// Gives each test an empty directory and a captured log, and undoes both afterwards.
class TmxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process share the path, so TearDown has to empty it.
        dir = std::filesystem::temp_directory_path() / ("tmx_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "tiles");
        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed.
        setLogSink([this](std::string_view line) { logs.emplace_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override
    {
        setLogSink(nullptr);
        setLogToStderr(true);
        AutoreleasePool::get().clear();
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& text)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller loads it. Subdirectories must exist already; SetUp creates
        // "tiles".
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::filesystem::path dir;
    std::vector<std::string> logs;
};

} // namespace

// Feeds the same nine ids through five encodings and expects identical gids each time, flip bit
// included.
TEST_F(TmxTest, EveryLayerEncodingYieldsTheSameTiles)
{
    std::string csv;
    // The flagged id is printed as 2147483649, one that does not fit a signed 32-bit integer.
    for (size_t i = 0; i < kGids.size(); ++i)
        csv += std::to_string(kGids[i]) + (i + 1 < kGids.size() ? "," : "");
    std::string xmlTiles;
    for (uint32_t g : kGids)
        xmlTiles += "<tile gid=\"" + std::to_string(g) + "\"/>";
    auto raw = littleEndian(kGids);
    // The csv and base64 payloads are surrounded by line breaks and spaces, which the parser has
    // to skip.
    const std::vector<std::pair<const char*, std::string>> encodings = {
        {"csv", "<data encoding=\"csv\">\n" + csv + "\n</data>"},
        {"base64", "<data encoding=\"base64\">\n   " + base64(raw) + "\n</data>"},
        {"zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflate(raw, false)) + "</data>"},
        {"gzip", "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflate(raw, true)) + "</data>"},
        {"xml", "<data>" + xmlTiles + "</data>"},
    };
    for (const auto& [label, data] : encodings)
    {
        SCOPED_TRACE(label);
        TMXMapInfo info;
        // An assertion that fails here ends the whole test, so later encodings are not tried; the
        // trace label tells which one stopped it.
        ASSERT_TRUE(info.load(write(std::string(label) + ".tmx", mapXml(data, kImageTileset))))
            << info.getError();
        EXPECT_EQ(info.getOrientation(), "isometric");
        EXPECT_EQ(info.getWidth(), 3);
        EXPECT_EQ(info.getTileSize(), Size(256, 128));
        ASSERT_EQ(info.getLayers().size(), 1u);
        EXPECT_EQ(info.getLayers()[0].gids, kGids);
        EXPECT_EQ(valueAt(info.getProperties(), "music").asString(), "dungeon");
    }
}

// Combines an embedded single-image tileset with an external one that has an image per tile. The
// image files are not created, so loading the map must work without them.
TEST_F(TmxTest, TilesetsExternalEmbeddedAndCollections)
{
    // Image paths in this file are relative to its own directory, not to the map's: wall_a.png
    // means tiles/wall_a.png.
    write("tiles/walls.tsx", R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="walls" tilewidth="256" tileheight="384" tilecount="2" columns="0">
 <tile id="0"><properties><property name="kind" value="wall"/></properties>
  <image source="wall_a.png" width="256" height="384"/></tile>
 <tile id="1"><image source="../tiles/wall_b.png" width="256" height="320"/></tile>
</tileset>)");
    std::string tilesets = kImageTileset + "\n <tileset firstgid=\"5\" source=\"tiles/walls.tsx\"/>";
    TMXMapInfo info;
    ASSERT_TRUE(
        info.load(write("m.tmx", mapXml("<data encoding=\"csv\">1,5,6,0,0,0,0,0,0</data>", tilesets))))
        << info.getError();
    ASSERT_EQ(info.getTilesets().size(), 2u);

    TMXTileInfo tile;
    // Id 4 belongs to the tileset starting at 1, so its local id is 3: column 3 % 2 = 1, row 3 / 2
    // = 1, and the rectangle starts at (256, 128).
    const TMXTilesetInfo* floors = info.tilesetForGid(4);
    ASSERT_NE(floors, nullptr);
    EXPECT_EQ(floors->tileOffset, Vec2(0, 16));
    ASSERT_TRUE(floors->tileFor(3, tile));
    EXPECT_EQ(tile.rect, Rect(256, 128, 256, 128));
    EXPECT_EQ(tile.image, (dir / "tiles/floors.png").string());

    // Flip bits must be masked off before the search. What remains is 6, and with the second
    // tileset starting at 5 the local id is 1.
    const TMXTilesetInfo* walls = info.tilesetForGid(6 | TMXMapInfo::FLIP_H);
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->name, "walls");
    ASSERT_TRUE(walls->tileFor(1, tile));
    // The source "../tiles/wall_b.png" is expected back with its ".." resolved.
    EXPECT_EQ(tile.image, (dir / "tiles/wall_b.png").string());
    // In an image collection the tile takes its own image's size, 320 high, not the 384 declared
    // on the tileset.
    EXPECT_EQ(tile.rect.size, Size(256, 320));
    EXPECT_FALSE(walls->tileFor(7, tile));
    // Just the tile that has properties gets an entry, so the list holds one item for two tiles.
    ASSERT_EQ(walls->tileProperties.size(), 1u);
    EXPECT_EQ(valueAt(walls->tileProperties[0].second, "kind").asString(), "wall");
}

// Object attributes and custom properties end up in one dictionary of strings, and groups nested
// in a <group> are listed beside the top-level ones.
TEST_F(TmxTest, ObjectsAreTextDictionariesWithYFlippedIntoTheMap)
{
    std::string objects = R"( <objectgroup id="3" name="Chest">
  <object id="1" name="c1" type="spot" x="128" y="64" width="100" height="50">
   <properties><property name="rate" type="int" value="100"/><property name="type" value="2"/></properties>
  </object>
  <object id="2" x="10.5" y="0"/>
 </objectgroup>
 <group name="nested"><objectgroup name="Teleporter"><object name="t" x="1" y="2"/></objectgroup></group>)";
    TMXMapInfo info;
    ASSERT_TRUE(info.load(
        write("o.tmx", mapXml("<data encoding=\"csv\">0,0,0,0,0,0,0,0,0</data>", kImageTileset, objects))))
        << info.getError();
    ASSERT_EQ(info.getObjectGroups().size(), 2u);
    const auto& chest = info.getObjectGroups()[0];
    EXPECT_EQ(chest.name, "Chest");
    ASSERT_EQ(chest.objects.size(), 2u);
    const ValueMap& c1 = chest.objects[0].asValueMap();
    EXPECT_EQ(valueAt(c1, "name").asString(), "c1");
    EXPECT_EQ(valueAt(c1, "x").asString(), "128");
    // Tiled measures y down from the top, the engine up from the bottom to the object's lower
    // edge: 384 - 64 - 50 = 270.
    EXPECT_EQ(valueAt(c1, "y").asString(), std::to_string(3 * 128 - 64 - 50));
    EXPECT_EQ(valueAt(c1, "width").asString(), "100");
    EXPECT_EQ(valueAt(c1, "rate").asString(), "100");
    // The custom property "type" wins over the attribute of the same name, which was "spot".
    EXPECT_EQ(valueAt(c1, "type").asString(), "2");
    EXPECT_EQ(valueAt(chest.objects[1].asValueMap(), "x").asString(), "10.5");
    EXPECT_EQ(info.getObjectGroups()[1].name, "Teleporter");
}

TEST_F(TmxTest, CoordinatesBeyondAnIntegerStayNumbersInText)
{
    // Object numbers beyond the range of a 64-bit integer, and ones that are no
    // number at all, are written as decimals instead of being converted.
    TMXMapInfo info;
    ASSERT_TRUE(info.load(std::string(TARVOLIN_TEST_FIXTURES) + "/broken/huge_coordinates.tmx"))
        << info.getError();
    ASSERT_EQ(info.getObjectGroups().size(), 1u);
    const auto& objects = info.getObjectGroups()[0].objects;
    ASSERT_EQ(objects.size(), 3u);
    const ValueMap& far = objects[0].asValueMap();
    EXPECT_EQ(valueAt(far, "x").asString(), "1e+300");
    // 1e+19 lies just past the 64-bit signed limit of about 9.22e18, so it must not pass through
    // an integer conversion.
    EXPECT_EQ(valueAt(far, "width").asString(), "1e+19");
    EXPECT_EQ(valueAt(objects[1].asValueMap(), "x").asString(), "nan");
    EXPECT_EQ(valueAt(objects[1].asValueMap(), "width").asString(), "-inf");
    // This is minus 2 to the 53rd, a whole number within the 64-bit range, so it is printed in
    // full without an exponent.
    EXPECT_EQ(valueAt(objects[2].asValueMap(), "x").asString(), "-9007199254740992");
    // Read back as integers they saturate.
    EXPECT_EQ(valueAt(far, "x").asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(valueAt(far, "y").asLongLong(), std::numeric_limits<long long>::max());
    EXPECT_EQ(valueAt(objects[1].asValueMap(), "x").asInt(), 0);
}

TEST_F(TmxTest, BrokenMapsFailWithOneLineNamingTheFile)
{
    // Each entry breaks at a different stage: the XML itself, the root element, the map size, the
    // tile count (two of nine), the decoding, the decompression, or the external tileset.
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"notxml", "this is not a map"},
        {"nomap", "<?xml version=\"1.0\"?><tileset/>"},
        {"nosize", "<map orientation=\"isometric\"/>"},
        {"shortcsv", mapXml("<data encoding=\"csv\">1,2</data>", kImageTileset)},
        {"badbase64", mapXml("<data encoding=\"base64\">@@@@</data>", kImageTileset)},
        {"badzlib", mapXml("<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>", kImageTileset)},
        {"zstd", mapXml("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>", kImageTileset)},
        {"missingtsx", mapXml("<data encoding=\"csv\">0,0,0,0,0,0,0,0,0</data>",
                              "<tileset firstgid=\"1\" source=\"nowhere.tsx\"/>")},
    };
    for (const auto& [label, xml] : broken)
    {
        SCOPED_TRACE(label);
        TMXMapInfo info;
        std::string path = write(std::string(label) + ".tmx", xml);
        EXPECT_FALSE(info.load(path));
        // The error must name the map being loaded, also when the file that could not be found is
        // the tileset it refers to.
        EXPECT_NE(info.getError().find(path), std::string::npos) << info.getError();
    }
    TMXMapInfo missing;
    EXPECT_FALSE(missing.load((dir / "absent.tmx").string()));

    // Earlier failures may have logged lines too; clearing makes the count cover the create call
    // alone.
    logs.clear();
    EXPECT_EQ(TMXTiledMap::create((dir / "absent.tmx").string()), nullptr);
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(TmxTest, MapNodeExposesLayersGroupsAndSizes)
{
    std::string objects =
        R"(<objectgroup name="Enemy"><object name="ghost" x="0" y="0" width="256" height="256"/></objectgroup>)";
    std::string second =
        R"(<layer name="collision" width="3" height="3" visible="0"><data encoding="csv">1,1,1,1,0,1,1,1,1</data></layer>)";
    // The second layer and the object group are passed as extra, so they follow "floor" in the
    // file.
    auto* map = TMXTiledMap::create(write(
        "n.tmx", mapXml("<data encoding=\"csv\">1,2,0,0,3,0,4,0,1</data>", kImageTileset, second + objects)));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(3, 3));
    // Three tiles of 256 across and three of 128 down.
    EXPECT_EQ(map->getContentSize(), Size(768, 384));
    EXPECT_TRUE(map->isIsometric());
    ASSERT_NE(map->getLayer("collision"), nullptr);
    // A hidden layer is still created and its ids stay readable, as the next checks show.
    EXPECT_FALSE(map->getLayer("collision")->isVisible());
    // Ids are found at x + y * 3: (1, 1) is entry 4, the one zero in this layer, and (2, 1) is
    // entry 5. Coordinates outside the map give 0.
    EXPECT_EQ(map->getLayer("collision")->getTileGIDAt(Vec2(1, 1)), 0u);
    EXPECT_EQ(map->getLayer("collision")->getTileGIDAt(Vec2(2, 1)), 1u);
    EXPECT_EQ(map->getLayer("floor")->getTileGIDAt(Vec2(0, 2)), 4u);
    EXPECT_EQ(map->getLayer("floor")->getTileGIDAt(Vec2(5, 0)), 0u);
    EXPECT_EQ(map->getLayer("spike"), nullptr);
    ASSERT_NE(map->getObjectGroup("Enemy"), nullptr);
    EXPECT_EQ(valueAt(map->getObjectGroup("Enemy")->getObject("ghost"), "width").asString(), "256");
    EXPECT_EQ(map->getObjectGroup("Sweets"), nullptr);
}
