/*
 * Fills a scene registry with one factory per scene name and installs the makers that supply the
 * shop, options and score screens and the layers laid over a play scene. Registration only stores
 * lambdas: a scene, and the game manager it is handed, is fetched when its factory runs. Factories
 * that need it read their argument as a level, a file, a display mode or a screen name, and the
 * others ignore it. The makers for play scenes add to a scene the caller already owns, so the
 * order of their addChild calls matters.
 */
#include "game/app/GameScenes.h"

#include "game/app/AppDelegate.h"
#include "game/core/SceneRegistry.h"
#include "game/run/GameManager.h"

#include "game/devscenes/AITestScene.h"
#include "game/devscenes/RoomViewer.h"
#include "game/devscenes/SaveEditorScene.h"
#include "game/devscenes/SceneSelector.h"
#include "game/devscenes/ShowcaseScene.h"
#include "game/devscenes/UITestScene.h"
#include "game/scenes/CutScene1.h"
#include "game/scenes/InfinityScene.h"
#include "game/scenes/IntroScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SplashScene.h"

#include "game/scenes/BossScene.h"
#include "game/scenes/GameScene.h"
#include "game/ui/OptionsLayer.h"
#include "game/ui/ShopLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/scenes/PlayScreens.h"
#include "game/ui/BossHealthBar.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/ScoreLayer.h"
#include "game/ui/ScreenMakers.h"
#include "game/ui/SecondChanceLayer.h"

#include <cstdlib>

namespace
{
// "dungeon:LEVEL": a level index of 0 or more; anything else starts at the first level.
int parseLevel(const std::string& text)
{
    // A start name without an argument means level 0 and logs nothing.
    if (text.empty()) return 0;
    char* end = nullptr;
    const long level = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, while "12a" stops at the 'a' and "-1" is
    // below the range, so both are logged and give 0. A number too large for long comes back as
    // the largest long and fails the upper bound, which also keeps the cast to int exact.
    if (*end != '\0' || level < 0 || level > 100000)
    {
        engine::log("scenes: '%s' is not a level index; the dungeon starts at level 0", text.c_str());
        return 0;
    }
    return static_cast<int>(level);
}

// The one place the scenes' game manager is looked up: each scene is handed it, and
// hands it on to the screens and scenes it makes. Made when the first scene is.
GameManager& game()
{
    return *GameManager::GetInstance();
}
} // namespace

void registerGameScenes(SceneRegistry& scenes)
{
    // One line per scene module.
    scenes.add(
        "splash", [](const std::string&) { return SplashScene::scene(game()); }, "SplashScene");
    scenes.add(
        "intro", [](const std::string&) { return IntroScene::scene(game()); }, "IntroScene");
    scenes.add(
        "home", [](const std::string&) { return MainMenuScene::scene(game()); }, "MainMenuScene");
    scenes.add(
        "cutscene", [](const std::string&) { return CutScene1::scene(game()); }, "CutScene1");
    // The collision option is read when the room is built, so it must be set before that and not
    // before registration.
    scenes.add("room", [](const std::string& file)
               { return RoomViewer::scene(file, AppDelegate::getStartOptions().showCollision); });
    scenes.add(
        "dungeon", [](const std::string& level) { return GameScene::scene(game(), parseLevel(level)); },
        "GameScene");
    scenes.add(
        "boss", [](const std::string&) { return BossScene::scene(game()); }, "BossScene");
    scenes.add(
        "endless", [](const std::string&) { return InfinityScene::scene(game()); }, "InfinityScene");
    // Only the exact text "labels" passes true; an empty or different argument passes false.
    scenes.add("showcase",
               [](const std::string& how) { return ShowcaseScene::scene(game(), how == "labels"); });
    // Developer scenes.
    scenes.add(
        "aitest", [](const std::string&) { return AITestScene::scene(game()); }, "AITestScene");
    scenes.add("selector", [](const std::string&) { return SceneSelector::scene(); });
    scenes.add("saveeditor", [](const std::string&) { return SaveEditorScene::scene(game()); });
    scenes.add(
        "uitest", [](const std::string& screen) { return UITestScene::scene(game(), screen); },
        "UITestScene");
    // The manager is accepted to fit the signature that Score uses too, but this screen is created
    // without it.
    ScreenMakers::Shop() = [](GameManager&) { return static_cast<engine::Layer*>(ShopLayer::create()); };
    ScreenMakers::Options() = [](GameManager&)
    { return static_cast<engine::Layer*>(OptionsLayer::create()); };
    // The parameter hides the game() function above, so the score screen gets the manager its
    // caller passes in.
    ScreenMakers::Score() = [](GameManager& game) { return ScoreLayer::create(game); };
    // Above every floor, bottom to top: the in-game interface, the second-chance screen.
    PlayScreens::BackButtonMaker() = [](std::function<void(engine::Ref*)> callback)
    {
        engine::MenuItemSprite* button = GBUIHelper::createButton(std::move(callback));
        GBUIHelper::addIconToButton(button, "UI_Backbutton.png", false);
        return button;
    };
    PlayScreens::Get() = [](engine::Scene* scene, GameManager& game)
    {
        // A layer that could not be created is left out and the ones after it are still added.
        if (GameUILayer* ui = GameUILayer::create(game))
        {
            scene->addChild(ui);
            // The back button opens the bag in the dungeon and the endless arena.
            const auto& layers = scene->getChildren();
            // The scene's front child decides, so the play layer has to be in the scene before
            // this maker runs. With a BossScene in front, the bag is not registered.
            if (layers.empty() || !dynamic_cast<BossScene*>(layers.front())) ui->RegOpenInventory();
        }
        if (BossHealthBar* bar = BossHealthBar::create()) scene->addChild(bar);
        SecondChanceLayer::AddTo(scene, game);
    };
}
