/*
 * Tests how the localisation manager picks a language, reads its text tables and falls back when a
 * text is missing. The tests start from small tables that SetUp writes to a temporary directory,
 * with scripted services behind the bridge. A language then reaches the manager in one of three
 * ways: straight into its handler, through a bridge answer while frames run, or as the player's
 * own choice. The director, the bridge and the file utilities are shared between tests, so SetUp
 * points them at the fixture and TearDown sets them back.
 */
#include "game/services/LocalisationManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

using Texts = std::vector<std::string>;

namespace
{
class LocalisationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The doubled backslash puts a backslash and an n into the file, as a real line break
        // would end the row; getText gives a newline for the pair.
        dir.write("data/texts.en.tsv",
                  "HELLO\tHello\nONLY_EN\tEnglish only\nA_1\ta1\nA_2\ta2\nA_3\ta3\n"
                  "FMT\tUse %d %s\nLINES\tone\\ntwo\nTAP\tTap here\nTAP_MOUSE\tClick here\n");
        // French lacks ONLY_EN, A_2, LINES and TAP_MOUSE and swaps the conversions of FMT, which
        // gives the fallback tests their holes.
        dir.write("data/texts.fr.tsv",
                  "HELLO\tBonjour\nA_1\tfa1\nA_3\tfa3\nFMT\tUtiliser %s %d\nTAP\tTouche ici\n");
        dir.write("data/texts.pt.tsv", "HELLO\tOlá\n");
        // The sizes of the arrays: A has the rows A_1 to A_3 in English, while B has no row in any
        // table and so reads as two empty strings.
        dir.write("data/texts.json", R"({"A": 3, "B": 2})");
        engine::FileUtils::get().setResourceRoot(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        engine::Director::get().setBetweenFramesHook([] { engine::Bridge::get().deliverQueued(); });
        manager = LocalisationManager::create();
    }
    void TearDown() override
    {
        manager = nullptr;
        engine::Director::get().reset();
        // The bridge was given a pointer to `services`, which dies with the fixture, so it is
        // reset before that.
        engine::Bridge::get().reset();
        engine::FileUtils::get().setResourceRoot(engine::FileUtils::defaultResourceRoot());
        engine::AutoreleasePool::get().clear();
    }
    // Frames of 1/60 s, as the hosts run them.
    void runFor(float seconds)
    {
        // The margin absorbs the rounding of the summed steps: 0.9 s gives 54 frames, and not a
        // 55th when the sum lands just under 0.9.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60)
        {
            services.update(1.0f / 60);
            engine::Director::get().mainLoop(1.0f / 60);
        }
    }
    void apply(const char* langCode)
    {
        LogCapture quiet; // the text atlases are not part of this fixture
        manager->onInitLocalisationManager({{"langCode", langCode}});
    }

    TempDir dir;
    engine::ScriptedServices services;
    engine::RefPtr<LocalisationManager> manager;
};
} // namespace

TEST_F(LocalisationTest, StartsInEnglishWithArraysBuilt)
{
    EXPECT_EQ(manager->GetCurrentLanguageCode(), "en");
    EXPECT_EQ(manager->getText("HELLO"), "Hello");
    EXPECT_EQ(manager->getText("LINES"), "one\ntwo");
    EXPECT_EQ(manager->getTextArray("A"), (Texts{"a1", "a2", "a3"}));
    EXPECT_EQ(manager->getTextArray("B"), (Texts{"", ""}));
    // Unknown ids read as empty, every time, without failing.
    EXPECT_EQ(manager->getText("NOWHERE"), "");
    EXPECT_EQ(manager->getText("NOWHERE"), "");
    EXPECT_EQ(manager->getText(nullptr), "");
    EXPECT_TRUE(manager->getTextArray("NO_ARRAY").empty());
    // Ends the test if the list is short, as the next lines index into it.
    ASSERT_EQ(manager->getLanguages().size(), 6u);
    EXPECT_EQ(manager->getLanguages()[1], (std::pair<std::string, std::string>{"fr", "Français"}));
    EXPECT_EQ(manager->getLanguages()[2].second, "Deutsch");
}

TEST_F(LocalisationTest, AsksForTheLanguageOnceAboutASecondAfterCreation)
{
    // The checks fall at 0.9 s, 1.1 s and 4.1 s: no request, one, and still one.
    runFor(0.9f);
    EXPECT_EQ(services.countSent("initLocalisationManager"), 0u);
    runFor(0.2f);
    ASSERT_EQ(services.countSent("initLocalisationManager"), 1u);
    EXPECT_TRUE(services.lastSent("initLocalisationManager")->params.empty());
    runFor(3.0f);
    EXPECT_EQ(services.countSent("initLocalisationManager"), 1u);
}

TEST_F(LocalisationTest, TheAnswerArrivesThroughTheBridgeBetweenFrames)
{
    services.answerOn("initLocalisationManager", "onInitLocalisationManager", {{"langCode", "fr_FR"}});
    LogCapture quiet;
    runFor(1.2f);
    EXPECT_EQ(manager->GetCurrentLanguageCode(), "fr");
    EXPECT_EQ(manager->getText("HELLO"), "Bonjour");
}

TEST_F(LocalisationTest, LanguageChoice)
{
    struct Case
    {
        const char* langCode;
        const char* code;
        const char* hello;
        const char* atlas;
    };
    const Case cases[] = {
        {"pt_BR", "pt", "Olá", "UI_texts/ui_texts.pt.plist"},
        {"ja", "ja", "Hello", "UI_texts/ui_texts.en.plist"}, // unsupported: English, but reported
        {"f", "f", "Hello", "UI_texts/ui_texts.en.plist"},
        {"", "", "Hello", "UI_texts/ui_texts.en.plist"},
        {"fr", "fr", "Bonjour", "UI_texts/ui_texts.fr.plist"},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new manager: a second answer to the same one would make the previous
        // case's language the fallback.
        manager = LocalisationManager::create();
        apply(c.langCode);
        SCOPED_TRACE(c.langCode);
        EXPECT_EQ(manager->GetCurrentLanguageCode(), c.code);
        EXPECT_EQ(manager->getText("HELLO"), c.hello);
        EXPECT_EQ(manager->GetLocalisedFileUrl("UI_texts/ui_texts.%s.plist"), c.atlas);
    }
    // The table's path follows the argument and not the current language, which is French after
    // the last case; an unsupported or null code gives the English file.
    EXPECT_EQ(manager->GetTextDataFileUrl("de"), "data/texts.de.tsv");
    EXPECT_EQ(manager->GetTextDataFileUrl("ja"), "data/texts.en.tsv");
    EXPECT_EQ(manager->GetTextDataFileUrl(nullptr), "data/texts.en.tsv");
}

TEST_F(LocalisationTest, ApplyingTheLanguageLoadsItsTextAtlases)
{
    // The handler is called directly here because apply() has a LogCapture of its own, which would
    // take the lines away from this one.
    LogCapture log;
    manager->onInitLocalisationManager({{"langCode", "pt_BR"}});
    // None of them exists in this fixture, so each is named once in the log, in order.
    const char* atlases[] = {"cutscene_texts/intro_texts.pt.plist", "cutscene_texts/cutscene1_texts.pt.plist",
                             "UI_texts/ui_texts.pt.plist"};
    size_t at = 0;
    for (const char* atlas : atlases)
    {
        // The index never goes back, so the names must turn up in this order, with other lines
        // allowed between them. If one is missing, the index stays at the end and the names after
        // it fail too.
        while (at < log.lines.size() && log.lines[at].find(atlas) == std::string::npos)
            ++at;
        EXPECT_LT(at, log.lines.size()) << atlas;
    }
}

TEST_F(LocalisationTest, EnglishFillsWhatTheLanguageLacks)
{
    apply("fr");
    EXPECT_EQ(manager->getText("ONLY_EN"), "English only");
    EXPECT_EQ(manager->getTextArray("A"), (Texts{"fa1", "a2", "fa3"})); // the hole at 2 comes from English
    EXPECT_EQ(manager->getTextArray("B"), (Texts{"", ""}));             // missing in both: empty
    EXPECT_EQ(manager->getText("NOWHERE"), "");

    // A second answer makes the then-current language the fallback.
    apply("pt");
    EXPECT_EQ(manager->getText("HELLO"), "Olá");
    EXPECT_EQ(manager->getText("A_1"), "fa1");
    // Only one language stands behind the current one: Portuguese now has French behind it, so A_2
    // is empty although English has a2.
    EXPECT_EQ(manager->getTextArray("A"), (Texts{"fa1", "", "fa3"}));
}

TEST_F(LocalisationTest, FormatsAreCheckedAgainstTheirArguments)
{
    EXPECT_EQ(manager->getFormattedText("FMT", {2, "gems"}), "Use 2 gems");
    apply("fr");
    LogCapture log;
    // The French format swaps its conversions: the English one is used.
    EXPECT_EQ(manager->getFormattedText("FMT", {2, "gemmes"}), "Use 2 gemmes");
    EXPECT_EQ(manager->getFormattedText("NOWHERE", {2}), "");
}

TEST_F(LocalisationTest, MissingTablesAndCountsReadAsEmpty)
{
    std::filesystem::remove(dir.file("data/texts.en.tsv"));
    std::filesystem::remove(dir.file("data/texts.json"));
    LogCapture log;
    manager = LocalisationManager::create();
    EXPECT_EQ(manager->getText("HELLO"), "");
    EXPECT_TRUE(manager->getTextArray("A").empty());
    EXPECT_EQ(log.countContaining("data/texts.en.tsv"), 1u);
    EXPECT_EQ(log.countContaining("data/texts.json"), 1u);
}

TEST_F(LocalisationTest, DestructionRemovesItsSelectorsAndItsTimer)
{
    EXPECT_TRUE(engine::Bridge::get().hasSelector("onInitLocalisationManager"));
    manager = nullptr;
    // The autorelease pool may still hold a reference, so the manager is sure to be gone only
    // after this.
    engine::AutoreleasePool::get().clear();
    EXPECT_FALSE(engine::Bridge::get().hasSelector("onInitLocalisationManager"));
    runFor(2.0f);
    EXPECT_EQ(services.countSent("initLocalisationManager"), 0u);
}

TEST_F(LocalisationTest, ThePlayersChoiceShowsAtOnceWithEnglishBehindAndIsKept)
{
    engine::MemorySettings settings;
    engine::setSettings(&settings);
    apply("pt_BR");
    {
        LogCapture quiet; // no text atlases in this fixture
        EXPECT_TRUE(manager->setLanguage("fr"));
    }
    EXPECT_EQ(manager->GetCurrentLanguageCode(), "fr");
    EXPECT_EQ(manager->getText("HELLO"), "Bonjour");
    // English, not the Portuguese shown before, fills the holes.
    EXPECT_EQ(manager->getTextArray("A"), (Texts{"fa1", "a2", "fa3"}));
    EXPECT_EQ(settings.get(LocalisationManager::kLanguageSetting), "fr");

    LogCapture log;
    // A refused choice changes neither the texts nor the setting. The handler differs: there "ja"
    // becomes the reported code, with English texts.
    EXPECT_FALSE(manager->setLanguage("ja"));
    EXPECT_FALSE(manager->setLanguage(""));
    EXPECT_EQ(log.lines.size(), 2u) << "one line each";
    EXPECT_EQ(manager->getText("HELLO"), "Bonjour");
    EXPECT_EQ(settings.get(LocalisationManager::kLanguageSetting), "fr");
    // The settings object is a local, so the global pointer to it must be cleared before the test
    // returns; an ASSERT above would return too early.
    engine::setSettings(nullptr);
}

TEST_F(LocalisationTest, AMouseReadsTheMouseTwinOfATextAndOfThePrompt)
{
    LogCapture quiet;
    manager->onInitLocalisationManager({{"langCode", "en"}, {"pointer", "mouse"}});
    EXPECT_TRUE(manager->IsMousePointer());
    EXPECT_EQ(manager->getText("TAP"), "Click here");
    EXPECT_EQ(manager->getText("HELLO"), "Hello"); // no twin: the text itself
    EXPECT_EQ(manager->inputPicture("UI_tap.png"), "UI_click.png");
    EXPECT_EQ(manager->inputPicture("UI_score.png"), "UI_score.png");
    // A language without the twin shows English's twin rather than the touch words.
    manager->setLanguage("fr");
    // The twin is looked for in both languages before the plain text: French has TAP but no
    // TAP_MOUSE, so the English TAP_MOUSE wins.
    EXPECT_EQ(manager->getText("TAP"), "Click here");

    manager->onInitLocalisationManager({{"langCode", "fr"}, {"pointer", "touch"}});
    EXPECT_EQ(manager->getText("TAP"), "Touche ici");
    EXPECT_EQ(manager->inputPicture("UI_tap.png"), "UI_tap.png");
}
