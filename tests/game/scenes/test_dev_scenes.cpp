// The developers' scenes: the AI arena's menu and roster, the save editor's writes
// surviving the game's own saves and a restart, and the selector's way back.
#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/app/GameScenes.h"
#include "game/core/FileOperation.h"
#include "game/core/SceneRegistry.h"
#include "game/devscenes/AITestScene.h"
#include "game/devscenes/SaveEditorScene.h"
#include "game/devscenes/SceneSelector.h"
#include "game/devscenes/UITestScene.h"
#include "game/entities/Player.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/ui/UIState.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Tests count time in frames of this length, so step(240) is 4 s of game time.
constexpr float kFrame = 1.0f / 60;

// Fixture that drives scenes through the real director, one main loop at a time, and presses
// buttons by activating the menu items found by their label text. Saves go into a temporary
// directory. The game manager is not made here: it comes into being at a test's first
// GetInstance(), after SetUp has set that path.
class DevScenes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
    }
    // The order matters: the scenes were built on a reference to the game manager, so the director
    // drops them before the manager is destroyed. The bridge is reset while the services it points
    // to are still alive, because members are destroyed only after TearDown.
    void TearDown() override
    {
        engine::Director::get().reset();
        GameManager::GetInstance()->CleanUp();
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }
    // The ASSERT leaves only this helper, not the calling test. The one frame lets the scene
    // become the running one before the caller asks the director for it.
    void run(engine::Scene* scene)
    {
        ASSERT_NE(scene, nullptr);
        engine::Director::get().runWithScene(scene);
        step(1);
    }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            engine::Director::get().mainLoop(kFrame);
    }
    // Depth first, with root itself tested before its children, so a parent wins over a match
    // inside it. Returns null when nothing matches; root must not be null.
    template <typename T> T* find(engine::Node* root) const
    {
        if (auto* hit = dynamic_cast<T*>(root)) return hit;
        for (engine::Node* child : root->getChildren())
            if (T* hit = find<T>(child)) return hit;
        return nullptr;
    }
    // The menu item whose label reads `text`, anywhere under root.
    engine::MenuItemLabel* item(engine::Node* root, const std::string& text) const
    {
        // The text must match exactly. An item that does not match is still searched for items
        // below it.
        if (auto* it = dynamic_cast<engine::MenuItemLabel*>(root))
            if (auto* label = dynamic_cast<engine::Label*>(it->getLabel());
                label && label->getString() == text)
                return it;
        for (engine::Node* child : root->getChildren())
            if (auto* hit = item(child, text)) return hit;
        return nullptr;
    }
    // Built anew from the AI director at each call, so a result is a snapshot that later spawns do
    // not change. The pointers are not owned.
    static std::set<Monster*> agentMonsters()
    {
        std::set<Monster*> monsters;
        for (const auto& agent : GameManager::GetInstance()->GetAIDirector()->GetAgents())
            monsters.insert(agent->GetMonster());
        return monsters;
    }

    TempDir dir;
    engine::ScriptedServices services;
    LogCapture log;
};

TEST_F(DevScenes, SpawnAllTwiceLeavesOnlyTheSecondRoster)
{
    run(AITestScene::scene(*GameManager::GetInstance()));
    engine::Scene* scene = engine::Director::get().getRunningScene();
    engine::MenuItemLabel* spawnAll = item(scene, "SpawnAll!");
    ASSERT_NE(spawnAll, nullptr);

    spawnAll->activate();
    step(1);
    // Taken before the second press. Only its size is used later, so it does not matter that these
    // monsters may be gone by then.
    const std::set<Monster*> first = agentMonsters();
    ASSERT_FALSE(first.empty()) << "the arena room has enemies";
    spawnAll->activate();
    step(1);
    const std::set<Monster*> second = agentMonsters();
    // Had the second press added to the first roster, this would be twice as large.
    EXPECT_EQ(second.size(), first.size());
    AITestScene* arena = find<AITestScene>(scene);
    // The director's list alone could be right while an old sprite stayed in the scene, so the
    // arena's own children are checked against the list too.
    for (engine::Node* child : arena->getChildren())
    {
        if (auto* monster = dynamic_cast<Monster*>(child))
        {
            EXPECT_TRUE(second.count(monster)) << "a monster of the first roster is still on the floor";
        }
    }
}

TEST_F(DevScenes, AMenuMonsterCarriesItsHealthLabelAndSensingCircles)
{
    run(AITestScene::scene(*GameManager::GetInstance()));
    engine::Scene* scene = engine::Director::get().getRunningScene();
    engine::MenuItemLabel* wisp = item(scene, "Wisp1");
    ASSERT_NE(wisp, nullptr);
    EXPECT_EQ(wisp->getTag(), 4) << "the index is the monster type";
    wisp->activate();
    // A few frames for the behaviour tree to run, since the label text and the circles are checked
    // next.
    step(10);
    ASSERT_EQ(agentMonsters().size(), 1u);
    Monster* monster = *agentMonsters().begin();
    // Made straight by the spawner from the same type number, to compare the menu's monster with.
    Monster* reference = MonsterSpawner::create()->CreateMonster(4);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(monster->getBehavior(), reference->getBehavior()) << "type 4's own tree";
    auto* label = dynamic_cast<engine::Label*>(monster->getChildByTag(Monster::kDebugLabelTag));
    ASSERT_NE(label, nullptr);
    // Looks for the health number anywhere in the text, so the wording around it is free to
    // change.
    EXPECT_NE(label->getString().find(std::to_string(monster->getHP())), std::string::npos)
        << label->getString();
    bool circle = false;
    for (engine::Node* child : monster->getChildren())
        circle |= dynamic_cast<engine::DrawNode*>(child) != nullptr;
    EXPECT_TRUE(circle) << "the sensing leaves draw their radius in the arena";
}

TEST_F(DevScenes, ADeathInTheArenaOffersTheSecondChance)
{
    GameManager::GetInstance()->SetGameMode(1); // as if an endless run came before
    run(AITestScene::scene(*GameManager::GetInstance()));
    EXPECT_EQ(GameManager::GetInstance()->GetGameMode(), 0) << "the arena is story mode";
    AITestScene* arena = find<AITestScene>(engine::Director::get().getRunningScene());
    ASSERT_NE(arena, nullptr);
    // Far more damage than the hero has health, so a single hit is enough.
    arena->GetPlayer()->Hit(100000);
    // The screen comes at the end of a lose sequence, so 4 s pass before the layers are collected.
    step(240);
    std::vector<UIState::Entry> layers;
    UIState::collect(engine::Director::get().getRunningScene(), layers);
    bool offered = false;
    for (const UIState::Entry& entry : layers)
        offered |= UIState::className(*entry.layer) == "SecondChanceLayer";
    EXPECT_TRUE(offered) << "the lose sequence shows the second-chance screen";
}

TEST_F(DevScenes, TheBenchLosesHealthDownToTheSecondChance)
{
    GameManager::GetInstance()->SetGameMode(1); // as if an endless run came before
    run(UITestScene::scene(*GameManager::GetInstance(), ""));
    EXPECT_EQ(GameManager::GetInstance()->GetGameMode(), 0);
    engine::Scene* scene = engine::Director::get().getRunningScene();
    UITestScene* bench = find<UITestScene>(scene);
    ASSERT_NE(bench, nullptr);
    Player* hero = bench->GetPlayer();
    ASSERT_NE(hero, nullptr);
    engine::MenuItemLabel* minus = item(scene, "- HP");
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->getTag(), UITestScene::kRemoveHP);
    // Read from the hero rather than fixed, so the test holds for whatever health the bench gives.
    const int start = hero->GetCurrHP();
    ASSERT_GT(start, 0);
    // Three presses more than there are points: from 6 health that is 9 presses, and the last ones
    // must leave it at 0. No frame runs in between, so the lose sequence gets its time only from
    // the step below.
    for (int i = 0; i < start + 3; ++i)
        minus->activate();
    EXPECT_EQ(hero->GetCurrHP(), 0) << "never below 0";
    step(240);
    std::vector<UIState::Entry> layers;
    UIState::collect(scene, layers);
    bool offered = false;
    for (const UIState::Entry& entry : layers)
        offered |= UIState::className(*entry.layer) == "SecondChanceLayer";
    EXPECT_TRUE(offered) << "the lose sequence shows the second-chance screen";
}

TEST_F(DevScenes, AddedSweetsSurviveTheNextSaveAndARestart)
{
    GameManager* game = GameManager::GetInstance();
    // Read before the editor opens; every later figure is this plus 100.
    const uint32_t before = game->GetSaveData().sweets;
    run(SaveEditorScene::scene(*GameManager::GetInstance()));
    SaveEditorScene* editor = find<SaveEditorScene>(engine::Director::get().getRunningScene());
    ASSERT_NE(editor, nullptr);
    // Calls the button's handler directly, without a sender.
    editor->onAddSweets(nullptr);
    EXPECT_EQ(editor->getLabel(0)->getString(), "Sweet Count : " + std::to_string(before + 100));
    EXPECT_EQ(game->GetSaveData().sweets, before + 100) << "the game manager reads the edit back";

    // This writes the manager's own copy of the save. If the edit had reached only the file, the
    // old count would be written over it here.
    ASSERT_TRUE(game->Save()) << "a save anywhere else";
    sSaveData onDisk;
    // Load returns 0 on failure, so the struct is compared only after a successful read.
    ASSERT_NE(FileOperation::Load(onDisk), 0);
    EXPECT_EQ(onDisk.sweets, before + 100);

    // The editor goes first, as it was made with a reference to the manager destroyed next. The
    // new manager can then know the count only from what was saved.
    engine::Director::get().reset();
    GameManager::DestroyInstance();
    EXPECT_EQ(GameManager::GetInstance()->GetSaveData().sweets, before + 100) << "after a restart";
}

TEST_F(DevScenes, BackReturnsToAFreshSelector)
{
    // Registered before the selector opens, because this test changes scenes through the
    // selector's own items.
    registerGameScenes(SceneRegistry::get());
    run(SceneSelector::scene());
    engine::Scene* first = engine::Director::get().getRunningScene();
    engine::MenuItemLabel* editorItem = item(first, "Save Editor Scene");
    ASSERT_NE(editorItem, nullptr);
    editorItem->activate();
    // The scene change is left two frames to take effect before the running scene is read again.
    step(2);
    engine::Scene* editorScene = engine::Director::get().getRunningScene();
    ASSERT_NE(find<SaveEditorScene>(editorScene), nullptr);

    engine::MenuItemLabel* back = item(editorScene, "Back");
    ASSERT_NE(back, nullptr);
    back->activate();
    step(2);
    engine::Scene* again = engine::Director::get().getRunningScene();
    // The old pointer is compared only as an address and not followed, since that scene has been
    // replaced.
    EXPECT_NE(again, first);
    SceneSelector* selector = find<SceneSelector>(again);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getMenus().size(), 2u) << "it opens on the scenes, not on a room page";
}

TEST_F(DevScenes, TheRoomPagesListEveryShippedRoom)
{
    const std::vector<std::string> rooms = SceneSelector::roomFiles();
    // The name comes from AITestScene's constant, so a change of room there is followed here.
    // Entries carry the "room/" prefix.
    EXPECT_NE(std::find(rooms.begin(), rooms.end(), std::string(AITestScene::kRoom)), rooms.end());
    EXPECT_NE(std::find(rooms.begin(), rooms.end(), std::string("room/MainMenu.tmx")), rooms.end());
}
} // namespace
