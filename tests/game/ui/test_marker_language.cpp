// Every word a screen shows comes from the text tables: with a marker language (every
// English text with "§" in front) no label on these screens may read without the mark.
// Names that are not texts (the languages, each in its own language) are the only
// exception.
#include "game/services/ServicesFixture.h"

#include "game/services/LocalisationManager.h"
#include "game/ui/CreditsLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/InventoryLayer.h"
#include "game/ui/OptionsLayer.h"
#include "game/ui/ScoreLayer.h"
#include "game/ui/SecondChanceLayer.h"
#include "game/ui/ShopLayer.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <set>

namespace
{
// Builds a marked copy of the English text table, has the game read it as French, then shows one
// screen after another and reports visible labels that lack the mark. SetUp prepares the table,
// the atlases and a running scene; the test puts each screen into that scene, runs some frames and
// walks its node tree. The file search paths are shared by the whole process, so they are
// redirected before the base fixture starts and put back after it ends.
constexpr const char* kMark = "\u00a7";

class MarkerLanguageTest : public ServicesTest
{
protected:
    // The file paths must be set before the base SetUp, and the language after it, since the game
    // object comes from the base fixture.
    void SetUp() override
    {
        // The marker table shadows French; everything else comes from the shipped assets.
        const std::string assets = engine::FileUtils::defaultResourceRoot();
        std::ifstream english(assets + "data/texts.en.tsv");
        std::string marked;
        for (std::string line; std::getline(english, line);)
        {
            // The key ends at the first tab and the mark goes right behind it, so "key, tab, Play"
            // becomes "key, tab, §Play". Lines without a tab are dropped.
            const size_t tab = line.find('\t');
            if (tab != std::string::npos)
                marked += line.substr(0, tab + 1) + kMark + line.substr(tab + 1) + "\n";
        }
        markers.write("data/texts.fr.tsv", marked);
        // The temporary folder comes first, so its French table is found there, while files it
        // lacks are looked up in the shipped assets.
        engine::FileUtils::get().setResourceRoot(markers.path());
        engine::FileUtils::get().setSearchPaths({assets});
        ServicesTest::SetUp();
        engine::SpriteFrameCache& frames = engine::Director::get().getSpriteFrameCache();
        for (const char* atlas :
             {"UI/UI_1.android.plist", "UI/UI_2.android.plist", "misc/misc_1.android.plist"})
            frames.addSpriteFramesWithFile(atlas);
        ASSERT_TRUE(game->GetLocalisationManager()->setLanguage("fr"));
        scene = engine::Scene::create();
        engine::Director::get().runWithScene(scene.get());
    }
    void TearDown() override
    {
        // The screens go first, then the director lets go of the scene, then the last reference is
        // dropped, all while the base fixture still stands. Resetting the paths keeps later tests
        // from reading the marker folder.
        scene->removeAllChildren();
        engine::Director::get().reset();
        scene = nullptr;
        ServicesTest::TearDown();
        engine::FileUtils::get().setSearchPaths({});
        engine::FileUtils::get().setResourceRoot(engine::FileUtils::defaultResourceRoot());
    }

    // The visible labels under `node` whose text has letters but no mark.
    static void unmarked(const engine::Node* node, std::vector<std::string>& out)
    {
        // A hidden node hides its whole subtree, so its children are skipped too.
        if (!node->isVisible()) return;
        if (const auto* label = dynamic_cast<const engine::Label*>(node))
        {
            const std::string& text = label->getString();
            // A text without letters, such as "0/72", needs no mark. The cast is needed because
            // isalpha is undefined for negative chars, which the bytes of accented letters can be.
            const bool words = std::any_of(
                text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
            // The mark may stand anywhere, so a number put in front of a table text still passes.
            if (words && text.find(kMark) == std::string::npos && !isLanguageName(text)) out.push_back(text);
        }
        for (const engine::Node* child : node->getChildren())
            unmarked(child, out);
    }
    static bool isLanguageName(const std::string& text)
    {
        // Only a label that is exactly a language's name is let through, not one that merely
        // contains it.
        for (const auto& [code, name] : LocalisationManager::supportedLanguages())
            if (text == name) return true;
        return false;
    }

    // A member rather than a local of SetUp, because the resource root points into this folder for
    // the whole test.
    TempDir markers;
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(MarkerLanguageTest, NoScreenShowsAWordThatIsNotInTheTables)
{
    // Functions rather than finished nodes, so each screen is built only when its turn comes, with
    // the marker language already chosen.
    const std::vector<std::pair<const char*, std::function<engine::Node*()>>> screens = {
        {"score",
         []
         {
             // The walk skips hidden nodes, so the score screen is faded in before it is handed
             // over.
             ScoreLayer* score = ScoreLayer::create(*GameManager::GetInstance());
             score->FadeIn();
             return score;
         }},
        {"credits", [] { return CreditsLayer::create(); }},
        {"options", [] { return OptionsLayer::create(); }},
        {"shop", [] { return ShopLayer::create(); }},
        {"bag", [] { return InventoryLayer::create(*GameManager::GetInstance()); }},
        {"second chance", [] { return SecondChanceLayer::create(*GameManager::GetInstance()); }},
        {"in-game interface", [] { return GameUILayer::create(*GameManager::GetInstance()); }},
        {"roadmap",
         []
         {
             engine::Node* roadmap = GBUIHelper::createRoadmap();
             GBUIHelper::updateRoadmap(roadmap);
             return roadmap;
         }},
    };
    for (const auto& [name, make] : screens)
    {
        SCOPED_TRACE(name);
        engine::Node* screen = make();
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        // Gives fades and labels filled in by updates some frames to appear before the walk.
        for (int i = 0; i < 30; ++i)
            frame();
        std::vector<std::string> found;
        // Starts at the screen, not the scene. The failures below do not stop the loop, so one run
        // lists the stray words of every screen it reaches.
        unmarked(screen, found);
        for (const std::string& text : found)
            ADD_FAILURE() << name << " shows \"" << text << "\", which is not from a text table";
        // Taken out before the next is built, so that two screens never run together; the pointer
        // must not be used after this.
        scene->removeChild(screen);
        frame();
    }
}
} // namespace
