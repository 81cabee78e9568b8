/*
 * Runs either one UI screen alone on a plain background or a playable test bench with a hero, the
 * game's overlays and two menus. The screen name decides: init builds the matching entry of
 * screens(), and an empty or unknown name starts the bench. The bench is built in two steps,
 * because init can set up the room and hero by itself, while the HUD and menus are attached to the
 * scene around the layer. The menu on the right changes the hero or the inventory through
 * onOption, and the one on the left replaces the scene with a single screen.
 */
#include "game/devscenes/UITestScene.h"

#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/services/GameAPIManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/CreditsLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/HUDLayer.h"
#include "game/ui/InventoryLayer.h"
#include "game/ui/OptionsLayer.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/ScoreLayer.h"
#include "game/ui/SecondChanceLayer.h"
#include "game/ui/ShopLayer.h"
#include "game/world/TileMapManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"

#include <algorithm>

// The index of a text becomes the tag of its menu item, and onOption switches on that tag. The
// order here must therefore match the constants used there, from kAddHP to kHideInventory.
const std::array<const char*, 6> UITestScene::options{"+ HP",         "- HP",           "Full Stamina",
                                                      "Dump Stamina", "Show Inventory", "Hide Inventory"};

namespace
{
constexpr float kFont = 48;
constexpr float kGap = 48;

// Converts each concrete screen pointer to the common base, so that the builders below all return
// the same type. A null pointer stays null.
engine::Layer* asLayer(engine::Layer* layer)
{
    return layer;
}

engine::MenuItem* item(const std::string& text, engine::MenuItem::Callback callback)
{
    return engine::MenuItemLabel::create(engine::Label::createWithTTF(text, "Arial", kFont),
                                         std::move(callback));
}
} // namespace

// The names serve both as the text init compares with and as the labels of the left menu, so an
// entry added here shows up in both places.
const std::vector<UITestScene::Screen>& UITestScene::screens()
{
    static const std::vector<Screen> list = {
        {"shop", [](GameManager&) { return asLayer(ShopLayer::create()); }},
        {"options",
         [](GameManager& game)
         {
             OptionsLayer* options = OptionsLayer::create();
             // The hub asks for the sign-in state each time it opens the options.
             if (GameAPIManager* services = game.GetGameAPIManager()) services->CheckGooglePlayService();
             return asLayer(options);
         }},
        {"score",
         [](GameManager& game)
         {
             ScoreLayer* score = ScoreLayer::create(game);
             // The screen is faded in here because nothing else in this scene would start it when
             // it stands alone.
             if (score) score->FadeIn();
             return asLayer(score);
         }},
        {"credits", [](GameManager&) { return asLayer(CreditsLayer::create()); }},
        {"confirmation",
         [](GameManager& game)
         {
             // The buttons get empty callbacks: the dialog can be looked at and pressed without
             // leaving anything or signing in.
             ConfirmationLayer* dialog =
                 GBUIHelper::createConfirmationLayer([](engine::Ref*) {}, [](engine::Ref*) {});
             GBUIHelper::updateConfirmationText(dialog, game.getText("CONFIRMATION_EXIT_TO_CAMP"));
             return asLayer(dialog);
         }},
        {"prompt",
         [](GameManager& game)
         {
             PromptLayer* dialog = GBUIHelper::createPromptLayer([](engine::Ref*) {});
             GBUIHelper::updatePromptText(dialog, game.getText("PROMPT_SIGNIN_GAMECENTER"));
             return asLayer(dialog);
         }},
    };
    return list;
}

engine::Scene* UITestScene::scene(GameManager& game, const std::string& screen)
{
    UITestScene* bench = nullptr;
    // The builder lambda also stores the layer in bench, since the steps below need the layer
    // itself as well as the scene around it.
    engine::Scene* scene = makeScene(
        game, [&] { return bench = create(game, screen); }, false);
    if (!scene) return nullptr;
    // A lone screen returns from init before any hero is added, so it gets no HUD and no bench
    // menus.
    if (bench->mPlayer)
    {
        // The screens come first: they create mHUD, which the inventory entries use, and the menus
        // added after them at the same depth are drawn on top.
        bench->addScreens(scene);
        bench->addMenus(scene);
    }
    return scene;
}

UITestScene* UITestScene::create(GameManager& game, const std::string& screen)
{
    return engine::createAutoreleased<UITestScene>(game, screen);
}

bool UITestScene::init(GameManager& game, const std::string& screen)
{
    if (!engine::Layer::init()) return false;
    // A lone screen has the game's real managers, save and texts behind it, but no floor.
    mGame = &game;
    for (const Screen& entry : screens())
    {
        if (screen != entry.name) continue;
        mScreenName = entry.name;
        addChild(engine::LayerColor::create(engine::Color4B{38, 20, 58, 255}));
        // The screen sits at depth 1, above the background. If its builder returns null, the plain
        // background is still shown and init succeeds.
        if (engine::Layer* layer = entry.build(game)) addChild(layer, 1);
        return true;
    }
    // An empty name is the normal way to ask for the bench, so only a wrong name is logged.
    if (!screen.empty()) engine::log("uitest: no screen called '%s'; the bench starts", screen.c_str());
    // The bench setup reads mGame, which is why it is stored at the top of init.
    return initBench();
}

bool UITestScene::initBench()
{
    // A floor of its own with the pools and presentation nodes a run has, in story mode
    // whatever ran before, so slashes and the lose sequence work as in the dungeon.
    initPlay(*mGame);
    mGame->SetGameMode(0);

    // The room has to be open before its spawn point can be asked for on the next line.
    TileMapManager* rooms = openRoom(kRoom, false);
    if (!addHero(rooms->GetSpawnPoint(), false)) return false;
    // A step of zero time runs the camera code once before the first frame, with the hero already
    // placed.
    stepCamera(0);
    scheduleUpdate();
    return true;
}

void UITestScene::addScreens(engine::Scene* scene)
{
    mHUD = HUDLayer::create(*mGame);
    if (mHUD)
    {
        mHUD->initGemIconGame();
        scene->addChild(mHUD.get());
    }
    if (ScoreLayer* score = ScoreLayer::create(*mGame))
    {
        // The score layer joins the scene hidden, so it is there for later use without covering
        // the bench.
        score->setVisible(false);
        scene->addChild(score);
    }
    SecondChanceLayer::AddTo(scene, *mGame);
}

// The menus go on a layer of their own in the scene, not under the bench, so they do not take on
// the position or scale of the bench layer.
void UITestScene::addMenus(engine::Scene* scene)
{
    auto* menus = engine::Layer::create();
    const engine::Size design = engine::Director::get().getDesignResolutionSize();

    std::vector<engine::MenuItem*> benchItems;
    for (size_t i = 0; i < options.size(); ++i)
    {
        engine::MenuItem* entry = item(options[i], [this](engine::Ref* sender) { onOption(sender); });
        // The tag carries the option's index to onOption, which is the one handler for all six
        // items.
        entry->setTag(static_cast<int>(i));
        benchItems.push_back(entry);
    }
    engine::Menu* bench = engine::Menu::createWithArray(benchItems);
    bench->alignItemsVertically(kGap);
    bench->setPosition(engine::Vec2(design.width * 0.8f, design.height * 0.5f));
    menus->addChild(bench);

    std::vector<engine::MenuItem*> screenItems;
    for (const Screen& entry : screens())
    {
        const std::string name = entry.name;
        GameManager& game = *mGame;
        // The callback replaces the scene that holds this bench, so it captures the game and a
        // copy of the name and does not use this.
        screenItems.push_back(
            item(name, [&game, name](engine::Ref*)
                 { engine::Director::get().replaceScene(UITestScene::scene(game, name)); }));
    }
    engine::Menu* alone = engine::Menu::createWithArray(screenItems);
    alone->alignItemsVertically(kGap / 2);
    alone->setPosition(engine::Vec2(design.width * 0.12f, design.height * 0.45f));
    menus->addChild(alone);
    scene->addChild(menus);
}

void UITestScene::update(float dt)
{
    // A pause stops the camera and the game together, while the menu callbacks do not depend on
    // this method.
    if (mGame->getPause()) return;
    stepCamera(dt);
    mGame->update(dt);
}

void UITestScene::onOption(engine::Ref* sender)
{
    // The tag belongs to the node, so a null sender or one that is not a node is ignored. Without
    // a hero there is nothing to change either.
    auto* entry = dynamic_cast<engine::Node*>(sender);
    if (!entry || !mPlayer) return;
    InventoryLayer* bag = mHUD ? mHUD->getInventoryLayer() : nullptr;
    switch (entry->getTag())
    {
    // Health stays within 0..max: a press past either end changes nothing.
    case kAddHP:
        // With a maximum of 6, a press at 6 gives min(7, 6) = 6. Below, a press at 0 gives max(-1,
        // 0) = 0.
        mPlayer->SetCurrHp(std::min(mPlayer->GetCurrHP() + 1, mPlayer->GetMaxHP()));
        break;
    case kRemoveHP:
        mPlayer->SetCurrHp(std::max(mPlayer->GetCurrHP() - 1, 0));
        break;
    case kFullStamina:
        mPlayer->SetCurrStamina(static_cast<float>(mPlayer->GetMaxStamina()));
        break;
    case kDumpStamina:
        mPlayer->SetCurrStamina(0);
        break;
    case kShowInventory:
        if (mHUD) mHUD->openInventory(nullptr);
        break;
    case kHideInventory:
        // The HUD call is a toggle, so it runs only while the bag is showing; otherwise "Hide"
        // would open it. A non-null bag also proves that mHUD exists.
        if (bag && bag->isShowing()) mHUD->toggleInventory(nullptr);
        break;
    default:
        break;
    }
}
