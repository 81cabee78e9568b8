// Every picture, file and armature the game's code names by a literal must ship.
// Names built at run time ("%shead.png") are covered by the art catalogue test.
#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

// Gathers frame names from the .plist files and armature names from the .xml files under the asset
// folder, then scans the game's .cpp and .h sources as plain text for quoted names. A resource
// name passes if it is a file on disk, a font table entry or, for a .png, a sheet frame; an
// armature name has to be in the catalogue. Failures collect in one set, so a single run reports
// them together with the source that names them. Since the sources are not parsed, a quoted name
// inside a comment is checked as well.
const fs::path kAssets = TARVOLIN_SOURCE_ASSETS;
const fs::path kGame = fs::path(TARVOLIN_SOURCE_ASSETS).parent_path() / "game";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Catalogue
{
    std::set<std::string> frames;
    std::set<std::string> armatures;
};

// A sheet or armature file that fails to parse is skipped here, so it surfaces later as its names
// being reported missing.
Catalogue loadCatalogue()
{
    Catalogue c;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets))
    {
        const std::string ext = entry.path().extension().string();
        if (ext == ".plist")
        {
            pugi::xml_document doc;
            if (!doc.load_file(entry.path().c_str())) continue;
            pugi::xml_node top = doc.child("plist").child("dict");
            for (pugi::xml_node key = top.child("key"); key; key = key.next_sibling("key"))
            {
                // A plist dict holds its pairs as siblings, key first and value next, so the dict
                // following the "frames" key is its value, and the keys inside that dict are the
                // frame names.
                if (std::string(key.text().as_string()) != "frames") continue;
                pugi::xml_node frames = key.next_sibling("dict");
                for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key"))
                    c.frames.insert(k.text().as_string());
            }
        }
        else if (ext == ".xml")
        {
            pugi::xml_document doc;
            if (!doc.load_file(entry.path().c_str())) continue;
            for (auto a : doc.child("armatures").children("armature"))
                c.armatures.insert(a.attribute("name").as_string());
        }
    }
    return c;
}

// The name is tried under three folders: "hit.wav" passes if it lies in the asset root, in sounds
// or in scripts.
bool shipped(const std::string& name)
{
    return fs::exists(kAssets / name) || fs::exists(kAssets / "sounds" / name) ||
           fs::exists(kAssets / "scripts" / name);
}

} // namespace

TEST(CodeNames, EveryLiteralResourceTheGameNamesShips)
{
    const Catalogue catalogue = loadCatalogue();
    const std::string fontTable = readFile(kAssets / "fonts/fonts.json");
    // Stops here when no frames were found, as otherwise the pictures packed in sheets would be
    // reported missing one by one.
    ASSERT_FALSE(catalogue.frames.empty());
    // Group 1 is the text between the quotes. A backslash is consumed with the character after it,
    // so \" does not end the literal, and a newline cannot be part of it.
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    const std::regex resource(R"(^[A-Za-z0-9_ ()./-]+\.(png|plist|xml|tmx|tsx|json|tsv|wav|ogg|ttf)$)");
    const std::regex armature(R"re((?:Armature::create|\binit)\("([A-Za-z0-9_ ]+)")re");

    std::set<std::string> missing;
    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kGame))
    {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = readFile(entry.path());
        const std::string where = fs::relative(entry.path(), kGame.parent_path()).string();
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        {
            const std::string name = (*it)[1];
            if (name.find('%') != std::string::npos || !std::regex_match(name, resource)) continue;
            ++checked;
            const bool isPicture = name.ends_with(".png");
            // Fonts are asked for by the names of the font table.
            const bool isFace =
                name.ends_with(".ttf") && fontTable.find("\"" + name + "\"") != std::string::npos;
            const bool found = shipped(name) || isFace || (isPicture && catalogue.frames.count(name));
            if (!found) missing.insert(name + "  (" + where + ")");
        }
        for (std::sregex_iterator it(text.begin(), text.end(), armature), end; it != end; ++it)
        {
            const std::string name = (*it)[1];
            if (catalogue.armatures.count(name)) continue;
            if (name.find('.') != std::string::npos) continue; // init("file.json") and the like
            // init("...") also matches other kinds of init; only names that look like an
            // armature's (lower case with underscores, or a boss) are held to it.
            if (name == "Boss1" || name == "Boss2" || name.find('_') != std::string::npos ||
                name == "portal" || name == "wisp")
                missing.insert("armature " + name + "  (" + where + ")");
        }
    }
    // Without this floor, a scan that matched nothing would leave the missing set empty and pass.
    EXPECT_GT(checked, 50u);
    std::string report;
    for (const auto& m : missing)
        report += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "named by the code but not shipped:" << report;
}
