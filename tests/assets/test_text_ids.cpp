// The shipped text tables against the code and against each other.
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/TextFormat.h"

#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace
{
// English is in the list as well, so its own table goes through the same checks; only the
// still-English comparison leaves it out. A code added here needs a data/texts file of its own.
const char* const kLanguages[] = {"en", "fr", "de", "pt", "it", "es"};

std::string assetsDir()
{
    return std::string(TARVOLIN_SOURCE_ASSETS) + "/";
}

std::map<std::string, std::string> table(const std::string& code)
{
    return Helper::parseTSV(assetsDir() + "data/texts." + code + ".tsv");
}

// Every id the game's sources name through the text functions.
std::set<std::string> idsNamedInCode()
{
    // Only a string literal right after the bracket is caught: getText("GENERAL_OK") gives
    // GENERAL_OK, while an id held in a variable goes unseen here.
    const std::regex call(R"re((?:getText|getTextArray|getFormattedText)\s*\(\s*"([^"]+)")re");
    std::set<std::string> ids;
    // parent_path drops the last path component, so TARVOLIN_SOURCE_ASSETS must not end in a
    // slash, or the search would look for game inside the assets folder.
    const std::filesystem::path game = std::filesystem::path(TARVOLIN_SOURCE_ASSETS).parent_path() / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game))
    {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        const std::string source((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
            ids.insert((*it)[1].str());
    }
    return ids;
}

// Ids that may read the same as in English in a given language.
bool sameAsEnglishIsFine(const std::string& id, const std::string& code)
{
    // The publisher's name and the fonts' names with their licences are the same everywhere.
    if (id == "CREDITS_PUB_1" || id == "CREDITS_THANKS_2") return true;
    // GENERAL_NO may equal English in it and es only; the same text in fr is reported as
    // untranslated.
    return id == "GENERAL_OK" || (id == "GENERAL_NO" && (code == "it" || code == "es"));
}
} // namespace

TEST(TextTables, EveryIdTheCodeNamesExistsInEveryTable)
{
    rapidjson::Document counts;
    ASSERT_TRUE(Helper::parseJSON(counts, assetsDir() + "data/texts.json"));
    const std::set<std::string> named = idsNamedInCode();
    for (const char* code : kLanguages)
    {
        const auto texts = table(code);
        for (const std::string& id : named)
        {
            // An array id names its numbered entries.
            const int n = JsonData::getInt(counts, id);
            // With a count of 3 the entries ID_1, ID_2 and ID_3 are looked up and the bare ID is
            // not; without a positive count the id itself must be there.
            if (n > 0)
            {
                for (int i = 1; i <= n; ++i)
                    EXPECT_EQ(texts.count(id + "_" + std::to_string(i)), 1u)
                        << code << ": " << id << "_" << i;
            }
            else
            {
                EXPECT_EQ(texts.count(id), 1u) << code << ": " << id;
            }
        }
    }
}

// Starts from the counts rather than the sources, so an array whose id reaches the text functions
// through a variable is checked too.
TEST(TextTables, EveryArrayEntryExistsInEveryTable)
{
    rapidjson::Document counts;
    ASSERT_TRUE(Helper::parseJSON(counts, assetsDir() + "data/texts.json"));
    ASSERT_TRUE(counts.IsObject());
    // An empty object would let the loops below pass without checking anything.
    ASSERT_GT(counts.MemberCount(), 0u);
    for (const char* code : kLanguages)
    {
        const auto texts = table(code);
        for (auto it = counts.MemberBegin(); it != counts.MemberEnd(); ++it)
        {
            const int n = JsonData::asInt(it->value);
            EXPECT_GT(n, 0) << it->name.GetString();
            for (int i = 1; i <= n; ++i)
            {
                const std::string id = std::string(it->name.GetString()) + "_" + std::to_string(i);
                EXPECT_EQ(texts.count(id), 1u) << code << ": " << id;
            }
        }
    }
}

TEST(TextTables, TranslationsCoverEnglishWithTheSameFormats)
{
    const auto english = table("en");
    // Were every table empty, the id sets would be equal and the test would pass.
    ASSERT_FALSE(english.empty());
    for (const char* code : kLanguages)
    {
        const auto texts = table(code);
        std::set<std::string> englishIds, ids;
        for (const auto& [id, text] : english)
            englishIds.insert(id);
        for (const auto& [id, text] : texts)
            ids.insert(id);
        // Comparing whole sets reports both the ids a language lacks and those it has beyond
        // English.
        EXPECT_EQ(ids, englishIds) << code << " has other ids than English";

        for (const auto& [id, text] : texts)
        {
            EXPECT_FALSE(text.empty()) << code << ": " << id;
            const auto en = english.find(id);
            if (en == english.end()) continue;
            // A translation fills the same arguments as English, in the same order.
            EXPECT_EQ(TextFormat::signature(text), TextFormat::signature(en->second)) << code << ": " << id;
            // Two texts that both give "!" would pass the comparison above, so that result is
            // ruled out on its own.
            EXPECT_NE(TextFormat::signature(text), "!") << code << ": " << id;
            // Made a string first, since != on the bare pointer would compare addresses instead of
            // letters.
            if (std::string(code) != "en" && !sameAsEnglishIsFine(id, code))
            {
                EXPECT_NE(text, en->second) << code << ": " << id << " is still English";
            }
        }
    }
}
