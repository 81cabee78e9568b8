/*
 * Builds scenes from start names such as "dungeon:3" through a table of factories. create splits
 * the text at its first colon, looks up the part before it and calls that factory with the rest;
 * an unknown name or a null scene leads to a placeholder built from plain engine nodes.
 * registerGameScenes fills the table and installs the makers for the screens laid over play
 * scenes, so it must run before create can find those names. The instance from get is shared by
 * the whole process.
 */
#include "game/app/SceneRegistry.h"

#include "game/app/AppDelegate.h"
#include "game/scenes/CutScene1.h"
#include "game/devscenes/AITestScene.h"
#include "game/scenes/InfinityScene.h"
#include "game/scenes/IntroScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/devscenes/RoomViewer.h"
#include "game/devscenes/SaveEditorScene.h"
#include "game/devscenes/SceneSelector.h"
#include "game/devscenes/ShowcaseScene.h"
#include "game/scenes/SplashScene.h"
#include "game/devscenes/UITestScene.h"

#include "game/ui/OptionsLayer.h"
#include "game/ui/ShopLayer.h"
#include "game/scenes/BossScene.h"
#include "game/scenes/GameScene.h"

#include "game/ui/ScoreLayer.h"
#include "game/ui/BossHealthBar.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/ScreenMakers.h"
#include "game/ui/SecondChanceLayer.h"
#include "game/scenes/PlayScreens.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <cstdlib>

namespace
{
// "dungeon:LEVEL": a level index of 0 or more; anything else starts at the first level.
int parseLevel(const std::string& text)
{
    // No argument, as in plain "dungeon", quietly selects level 0.
    if (text.empty()) return 0;
    char* end = nullptr;
    const long level = std::strtol(text.c_str(), &end, 10);
    // Text left over after the digits, as in "3x", a negative number or one above 100000 is logged
    // and becomes level 0. The bound also catches numbers that overflow long, since strtol then
    // returns the largest value.
    if (*end != '\0' || level < 0 || level > 100000)
    {
        engine::log("scenes: '%s' is not a level index; the dungeon starts at level 0", text.c_str());
        return 0;
    }
    return static_cast<int>(level);
}
} // namespace

SceneRegistry& SceneRegistry::get()
{
    // Constructed on the first call, so code that runs early can use the registry whatever the
    // order of static initialisation.
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::add(const std::string& name, Factory factory)
{
    // Adding a name a second time replaces its earlier factory.
    mFactories[name] = std::move(factory);
}

bool SceneRegistry::has(const std::string& name) const
{
    // Compares the whole text with the registered names, so "dungeon:3" is not found under
    // "dungeon"; split the start name first.
    return mFactories.count(name) != 0;
}

void SceneRegistry::split(const std::string& startName, std::string& name, std::string& argument)
{
    // Only the first colon separates, so "room:a:b" gives the name "room" and the argument "a:b".
    // Without a colon, substr takes the whole text as the name.
    const size_t colon = startName.find(':');
    name = startName.substr(0, colon);
    argument = colon == std::string::npos ? std::string() : startName.substr(colon + 1);
}

engine::Scene* SceneRegistry::create(const std::string& startName) const
{
    std::string name, argument;
    split(startName, name, argument);
    auto it = mFactories.find(name);
    if (it == mFactories.end())
    {
        engine::log("scenes: no scene called '%s'; showing the placeholder", name.c_str());
        return createPlaceholder(startName);
    }
    // A factory may return null when it cannot build its scene. The placeholder then shows the
    // full start name, argument included.
    if (engine::Scene* scene = it->second(argument)) return scene;
    engine::log("scenes: scene '%s' could not be built; showing the placeholder", startName.c_str());
    return createPlaceholder(startName);
}

// Each label is added only if it could be created, so a font that fails to load still leaves a
// coloured scene to show.
engine::Scene* SceneRegistry::createPlaceholder(const std::string& startName)
{
    engine::Scene* scene = engine::Scene::create();
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    // The origin is added because the visible area need not start at zero. With a visible size of
    // 1280 by 720 at origin (0, 0), the centre is (640, 360), the title lands at (640, 420) and
    // the note at (640, 270).
    const engine::Vec2 centre = origin + engine::Vec2(visible.width / 2, visible.height / 2);

    auto* backdrop = engine::LayerColor::create(engine::Color4B{38, 20, 58, 255});
    scene->addChild(backdrop);

    if (auto* title = engine::Label::createWithTTF("Tarvolin", "ChelaOne-Regular.ttf", 160))
    {
        title->setColor(engine::Color3B{255, 140, 26});
        title->setPosition(centre + engine::Vec2(0, 60));
        backdrop->addChild(title);
    }
    if (auto* note = engine::Label::createWithTTF("(" + startName + ")", "ChelaOne-Regular.ttf", 48))
    {
        note->setColor(engine::Color3B{236, 228, 210});
        note->setPosition(centre - engine::Vec2(0, 90));
        backdrop->addChild(note);
    }
    return scene;
}

// Stores factories and makers without building a scene. Running it again overwrites the same
// entries.
void SceneRegistry::registerGameScenes()
{
    // One line per scene module.
    add("splash", [](const std::string&) { return SplashScene::scene(); });
    add("intro", [](const std::string&) { return IntroScene::scene(); });
    add("home", [](const std::string&) { return MainMenuScene::scene(); });
    add("cutscene", [](const std::string&) { return CutScene1::scene(); });
    // The text after the colon is passed on as the file, and the collision option is read at the
    // moment the room is made.
    add("room", [](const std::string& file) {
        return RoomViewer::scene(file, AppDelegate::getStartOptions().showCollision);
    });
    add("dungeon", [](const std::string& level) { return GameScene::scene(parseLevel(level)); });
    add("boss", [](const std::string&) { return BossScene::scene(); });
    add("endless", [](const std::string&) { return InfinityScene::scene(); });
    // Anything but the exact word "labels", including no argument, passes false.
    add("showcase", [](const std::string& how) { return ShowcaseScene::scene(how == "labels"); });
    // Developer scenes.
    add("aitest", [](const std::string&) { return AITestScene::scene(); });
    add("selector", [](const std::string&) { return SceneSelector::scene(); });
    add("saveeditor", [](const std::string&) { return SaveEditorScene::scene(); });
    add("uitest", [](const std::string& screen) { return UITestScene::scene(screen); });
    // The cast makes the lambda return the base layer pointer and not the concrete class.
    ScreenMakers::Shop() = [] { return static_cast<engine::Layer*>(ShopLayer::create()); };
    ScreenMakers::Options() = [] { return static_cast<engine::Layer*>(OptionsLayer::create()); };
    ScreenMakers::Score() = [] { return ScoreLayer::create(); };
    // Above every floor, bottom to top: the in-game interface, the second-chance screen.
    PlayScreens::BackButtonMaker() = [](std::function<void(engine::Ref*)> callback)
    {
        engine::MenuItemSprite* button = GBUIHelper::createButton(std::move(callback));
        GBUIHelper::addIconToButton(button, "UI_Backbutton.png", false);
        return button;
    };
    PlayScreens::Get() = [](engine::Scene* scene)
    {
        // The interface goes in first so that the boss bar and the second-chance screen are added
        // after it. If it cannot be created, those two still follow.
        if (GameUILayer* ui = GameUILayer::create())
        {
            scene->addChild(ui);
            // The back button opens the bag in the dungeon and the endless arena.
            const auto& layers = scene->getChildren();
            // Looks at the scene's front child, so the play layer must already have been added. A
            // BossScene in that place leaves the bag unregistered.
            if (layers.empty() || !dynamic_cast<BossScene*>(layers.front())) ui->RegOpenInventory();
        }
        if (BossHealthBar* bar = BossHealthBar::create()) scene->addChild(bar);
        SecondChanceLayer::AddTo(scene);
    };
}
