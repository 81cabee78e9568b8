/*
 * Builds a scene around one interface screen looked up by name in a static table, or around a menu
 * of the table's names when none matches. A tap in that menu replaces the scene with a new one
 * made for the tapped name, so it goes through the same lookup in init.
 */
#include "game/scenes/UITestScene.h"

#include "game/core/GameManager.h"
#include "game/services/GameAPIManager.h"
#include "game/ui/OptionsLayer.h"
#include "game/ui/ShopLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"

const std::vector<UITestScene::Screen>& UITestScene::screens()
{
    // Built once, on the first call. The rows hold functions, so listing the names creates no
    // screen.
    static const std::vector<Screen> list = {
        {"shop", [] { return static_cast<engine::Layer*>(ShopLayer::create()); }},
        {"options",
         []
         {
             OptionsLayer* options = OptionsLayer::create();
             // The hub asks for the sign-in state each time it opens the options.
             if (GameAPIManager* services = GameManager::GetInstance()->GetGameAPIManager())
                 services->CheckGooglePlayService();
             return static_cast<engine::Layer*>(options);
         }},
    };
    return list;
}

engine::Scene* UITestScene::scene(const std::string& screen)
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create(screen));
    return scene;
}

UITestScene* UITestScene::create(const std::string& screen)
{
    return engine::createAutoreleased<UITestScene>(screen);
}

bool UITestScene::init(const std::string& screen)
{
    if (!engine::Layer::init()) return false;
    // Called before any build(), because the options row works with the same instance.
    GameManager::GetInstance(); // the managers, the save and the texts
    addChild(engine::LayerColor::create(engine::Color4B{38, 20, 58, 255}));
    for (const Screen& entry : screens())
    {
        // The match is exact: "shop" opens the shop, while "Shop" falls through to the list. The
        // screen name is set only on a match, so it stays empty while the list shows.
        if (screen != entry.name) continue;
        mScreenName = entry.name;
        if (engine::Layer* layer = entry.build()) addChild(layer, 1);
        return true;
    }
    if (!screen.empty()) engine::log("uitest: no screen called '%s'; listing them", screen.c_str());
    showList();
    return true;
}

void UITestScene::showList()
{
    std::vector<engine::MenuItem*> items;
    for (const Screen& entry : screens())
    {
        // The callback runs long after this loop has ended, so it captures its own copy of the
        // name.
        const std::string name = entry.name;
        auto* label = engine::Label::createWithTTF(name, "Arial", 72);
        items.push_back(engine::MenuItemLabel::create(
            label, [name](engine::Ref*) { engine::Director::get().replaceScene(UITestScene::scene(name)); }));
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->alignItemsVertically(40);
    addChild(menu, 1);
}
