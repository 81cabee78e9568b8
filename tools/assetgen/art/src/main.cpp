// assetgen-art --out <assets dir> [--sheets <dir>] [--fonts <dir>]
//
// Draws every picture of the play scenes, packs the atlases, writes the armatures,
// the dungeon tilesets and the test room. Deterministic: the same build writes the
// same bytes. With --sheets, also writes a contact sheet per atlas and a strip per
// armature for judging the art by eye.
#include "Art.h"

#include "core/Atlas.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <string>

using namespace assetgen;

namespace
{

// Returns 2 so that a bad command line can be told from a failed run, which ends with 1; main
// passes the value straight on as its exit code.
int usage()
{
    std::fprintf(stderr, "usage: assetgen-art --out <assets dir> [--sheets <dir>] [--fonts <dir>]\n");
    return 2;
}

// Every display of every armature must name a drawn picture.
bool checkDisplays(Book& book, std::string& error)
{
    // Stops at the first missing frame, so error names one gap per run. A frame counts as drawn
    // when the book finds it, whichever armature file asks for it.
    for (const auto& [file, armatures] : book.armatureFiles())
        for (const auto& a : armatures)
            for (const auto& b : a.bones)
                for (const auto& d : b.displays)
                    if (!book.find(d.frame))
                    {
                        error = file + ": armature " + a.name + " bone " + b.name + " shows missing frame " +
                                d.frame;
                        return false;
                    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, sheets, fonts;
    // An option takes the next argument as its value, whatever that looks like, and the ++i steps
    // over it. An option in last place has no value, fails its i + 1 < argc test and falls through
    // to usage, as an unknown word does. A repeated option keeps its last value.
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--sheets" && i + 1 < argc)
            sheets = argv[++i];
        else if (arg == "--fonts" && i + 1 < argc)
            fonts = argv[++i];
        else
            return usage();
    }
    if (out.empty()) return usage();
    // Must follow the parsing, since --out may come after other options on the command line and
    // the default is built from it.
    if (fonts.empty()) fonts = out + "/fonts";

    try
    {
        Book book;
        std::string error;
        // The || chain stops at the first font that fails, so error still describes that one when
        // it is printed.
        if (!book.titleFont().load(fonts + "/LeckerliOne-Regular.ttf", error) ||
            !book.boldFont().load(fonts + "/LiberationSans-Bold.ttf", error) ||
            !book.labelFont().load(fonts + "/DejaVuSans.ttf", error))
        {
            std::fprintf(stderr, "assetgen-art: %s\n", error.c_str());
            return 1;
        }
        makeHero(book);
        makeMonsters(book);
        makeBosses(book);
        makeProps(book);
        makeEffects(book);
        makeInterface(book);
        makeTexts(book);
        makeHub(book);
        makeCutscenes(book);
        // Runs after the make calls, so that it sees the finished book, and before the first
        // write, so that a missing frame ends the run with no atlas or armature written.
        if (!checkDisplays(book, error))
        {
            std::fprintf(stderr, "assetgen-art: %s\n", error.c_str());
            return 1;
        }
        for (auto& atlas : book.atlases())
        {
            if (!atlas->write(out, error))
            {
                std::fprintf(stderr, "assetgen-art: %s\n", error.c_str());
                return 1;
            }
            std::printf("%s: %zu pictures, page %dx%d\n", atlas->plistPath().c_str(),
                        atlas->pictures().size(), atlas->page().width(), atlas->page().height());
        }
        for (const auto& [file, armatures] : book.armatureFiles())
        {
            if (!writeTextFile(out + "/" + file, writeArmatureXml(armatures), error))
            {
                std::fprintf(stderr, "assetgen-art: %s\n", error.c_str());
                return 1;
            }
            std::printf("%s: %zu armature(s)\n", file.c_str(), armatures.size());
        }
        if (!writeTiles(out, error) || !writeTestRoom(out, error))
        {
            std::fprintf(stderr, "assetgen-art: %s\n", error.c_str());
            return 1;
        }
        if (!sheets.empty() && !writeSheets(book, out, sheets, error))
        {
            std::fprintf(stderr, "assetgen-art: %s\n", error.c_str());
            return 1;
        }
        if (!sheets.empty())
            for (const char* pattern : {kUiTexts, kIntroTexts, kCutscene1Texts})
            {
                std::string stem = languageAtlas(pattern, "all");
                // Cuts the folder, and the next line everything from .all on, so a path shaped
                // like dir/name.all.ext gives name. With no slash find_last_of returns npos, and
                // npos + 1 wraps to 0, which keeps the whole string.
                stem = stem.substr(stem.find_last_of('/') + 1);
                stem = stem.substr(0, stem.find(".all"));
                if (!writeLanguageSheet(book, pattern, sheets + "/" + stem + ".languages.png", error))
                {
                    std::fprintf(stderr, "assetgen-art: %s\n", error.c_str());
                    return 1;
                }
            }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "assetgen-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
