// Every screen a player meets, in every language and at every window shape the
// desktop allows: no text may leave its place or the screen, and no two texts, nor a
// text and a button, may lie over each other. The real pictures and fonts are used,
// so what is measured is what the player reads.
#include "common/HostRunner.h"

#include "game/core/FileOperation.h"
#include "game/core/GameEvent.h"
#include "game/core/SceneRegistry.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/GameShopItem.h"
#include "game/services/LocalisationManager.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/HUDLayer.h"
#include "game/ui/HomeUILayer.h"
#include "game/ui/OptionsLayer.h"
#include "game/ui/SecondChanceLayer.h"
#include "game/ui/ShopLayer.h"
#include "game/ui/UILayout.h"

#include "engine/bridge/Bridge.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Item = UILayout::Item;

constexpr float kFrame = 1.0f / 60;
// Line boxes carry the font's leading; less than this is not an overlap a reader sees.
constexpr float kSlack = 3;
constexpr float kLeading = 0.2f; // of a line box's height, above and below its letters

struct WindowShape
{
    int width, height;
};
constexpr WindowShape kShapes[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {640, 900}, {1600, 500}};
const char* const kLanguages[] = {"en", "de", "fr", "es", "it", "pt"};

// Places where the art puts a text over a picture or a button on purpose.
struct Allowed
{
    const char* screen; // "" any
    const char* text;   // a text starting with this ("" any)
    const char* what;   // "button", "text", "box", "screen"
};
// A new entry names its screen and text and says why.
const std::vector<Allowed> kAllowed = {};

bool allowed(const std::string& screen, const Item& text, const char* what)
{
    for (const Allowed& a : kAllowed)
        if ((!*a.screen || screen == a.screen) && text.text.rfind(a.text, 0) == 0 &&
            std::string(what) == a.what)
            return true;
    return false;
}

bool inside(const engine::Rect& outer, const engine::Rect& inner, float slack)
{
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

bool overlap(const engine::Rect& a, const engine::Rect& b)
{
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > kSlack &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > kSlack;
}

// A line box is taller than its letters (the face's leading above and below): two
// texts meet when their letters do, not their boxes.
engine::Rect letters(const Item& item)
{
    if (item.kind != Item::Kind::Text || item.text.front() == '[') return item.rect;
    engine::Rect r = item.rect;
    const float inset = r.size.height * kLeading;
    r.origin.y += inset;
    r.size.height -= 2 * inset;
    return r;
}

bool related(const Item& a, const Item& b)
{
    return UILayout::isWithin(a.node, b.node) || UILayout::isWithin(b.node, a.node);
}

std::string describe(const engine::Rect& r)
{
    char out[96];
    std::snprintf(out, sizeof out, "[%.0f,%.0f %.0fx%.0f]", r.getMinX(), r.getMinY(), r.size.width,
                  r.size.height);
    return out;
}

std::string quoted(const Item& item)
{
    std::string text = item.text.size() > 40 ? item.text.substr(0, 40) + "…" : item.text;
    for (char& c : text)
        if (c == '\n') c = ' ';
    return "\"" + text + "\" " + describe(item.rect) + " (" + item.layer + ")";
}

// A picture of the interface no text may lie over (the bars of the HUD).
struct Part
{
    const char* name;
    const engine::Node* node; // what is drawn on it (the bar's number) is its own
    engine::Rect rect;
};

// One line per problem.
std::vector<std::string> problems(const std::string& screen, const std::vector<Item>& items,
                                  const std::vector<Part>& parts)
{
    std::vector<std::string> out;
    const engine::Rect visible = UILayout::visibleRect();
    for (size_t i = 0; i < items.size(); ++i)
    {
        const Item& a = items[i];
        // The room scrolls: what stands wholly outside the view is not on screen at all.
        if (a.layer == "world" && !overlap(visible, a.rect)) continue;
        if (a.kind != Item::Kind::Text)
        {
            // A button must be there to be pressed.
            if (!inside(visible, a.rect, 1))
                out.push_back("a button " + describe(a.rect) + " (" + a.layer + ") leaves the screen");
            continue;
        }
        if (!inside(visible, a.rect, 1) && !allowed(screen, a, "screen"))
            out.push_back(quoted(a) + " leaves the screen");
        if (a.box.size.width > 0 && !inside(a.box, a.rect, 2) && !allowed(screen, a, "box"))
            out.push_back(quoted(a) + " leaves its place " + describe(a.box));
        for (size_t j = 0; j < items.size(); ++j)
        {
            const Item& b = items[j];
            if (j == i || related(a, b) || !overlap(letters(a), letters(b))) continue;
            if (b.kind == Item::Kind::Text && j > i && !allowed(screen, a, "text") &&
                !allowed(screen, b, "text"))
                out.push_back(quoted(a) + " and " + quoted(b) + " overlap");
            if (b.kind == Item::Kind::Button && !allowed(screen, a, "button"))
                out.push_back(quoted(a) + " lies over a button " + describe(b.rect) + " (" + b.layer + ")");
        }
        for (const Part& part : parts)
            if (!UILayout::isWithin(a.node, part.node) && overlap(letters(a), part.rect) &&
                !allowed(screen, a, "box"))
                out.push_back(quoted(a) + " lies over the " + part.name + " " + describe(part.rect));
    }
    return out;
}

template <typename T> T* find(engine::Node* node)
{
    if (!node) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (engine::Node* child : node->getChildren())
        if (T* hit = find<T>(child)) return hit;
    return nullptr;
}

// The game, launched once per language; each screen is reached from a fresh scene.
class LayoutSweep : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("tarvolin-layout-" + std::string(GetParam()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        options.saveDir = (dir / "save").string();
        options.lang = GetParam();
        options.hasSeed = true;
        options.seed = 7;
        options.start = "nowhere";
    }
    void TearDown() override
    {
        close();
        std::filesystem::remove_all(dir);
    }
    // The game in a window of `window`'s shape.
    void launch(const WindowShape& window)
    {
        shape = std::to_string(window.width) + "x" + std::to_string(window.height);
        runner = std::make_unique<HostRunner>(options);
        ASSERT_TRUE(runner->setUp());
        engine::Director& director = engine::Director::get();
        director.setFrameSize(static_cast<float>(window.width), static_cast<float>(window.height));
        // Places and text sizes are in design points, whatever the pixels: a small
        // picture is drawn faster, unless the pictures are kept to be looked at.
        const int shrink = std::getenv("TARVOLIN_LAYOUT_SHOTS") ? 1 : 4;
        auto renderer = engine::SdlRenderer::createOffscreen(window.width / shrink, window.height / shrink);
        ASSERT_TRUE(renderer);
        director.setRenderer(std::move(renderer));
        director.setDrawing(false); // measuring needs the fonts, not the pictures
        runner->launch();
        frames(2); // the language arrives
    }
    void close()
    {
        if (!runner) return;
        runner->shutDown();
        engine::AutoreleasePool::get().clear();
        runner.reset();
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runner->step(kFrame);
    }
    void tap(const engine::Vec2& at)
    {
        runner->touch(engine::TouchPhase::Began, 1, at);
        runner->touch(engine::TouchPhase::Ended, 1, at);
        frames(1);
    }
    void press(const engine::Node* button)
    {
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        tap(button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }
    engine::Scene* scene() const { return engine::Director::get().getRunningScene(); }
    using Kind = LocalisationManager::InputKind;
    // The prompts as they read for a player who last used `kind`.
    void lastInput(Kind kind)
    {
        if (LocalisationManager* texts = GameManager::GetInstance()->GetLocalisationManager())
            texts->setInputKind(kind);
        frames(5);
    }
    // A save with `tutorials` seen, then `start` as a fresh scene (read with a pointer).
    void open(const std::string& start, uint32_t tutorials, int settle = 90, int gems = 0)
    {
        sSaveData record;
        record.tutorialFlags = tutorials;
        record.gems = gems;
        record.sweets = 5000;
        record.deaths = 3;
        record.deepestStage = 6;
        if (LocalisationManager* texts = GameManager::GetInstance()->GetLocalisationManager())
            texts->setInputKind(Kind::Pointer);
        // Through an empty scene, so the last screen's leaving is over before the next is made.
        engine::Director::get().replaceScene(engine::Scene::create());
        frames(2);
        ASSERT_EQ(FileOperation::Save(record), 1);
        GameManager::GetInstance()->ReLoad();
        engine::Director::get().replaceScene(SceneRegistry::get().create(start));
        frames(settle);
    }
    void enterHub(uint32_t tutorials)
    {
        open("home", tutorials, 60);
        tap({960, 500});
        frames(200);
    }
    HomeUILayer* hubInterface() const
    {
        auto* hub = find<MainMenuScene>(scene());
        return hub ? hub->getInterfaceLayer() : nullptr;
    }
    void killHero()
    {
        if (Player* hero = GameManager::GetInstance()->GetPlayer())
        {
            hero->SetTookDamage(0);
            hero->Hit(100000);
        }
        frames(150);
    }
    SecondChanceLayer* secondChance() const { return find<SecondChanceLayer>(scene()); }
    // The bars at their full length, while the player sees them (their number is read).
    std::vector<Part> hudParts(const std::vector<Item>& items) const
    {
        const HUDLayer* hud = find<HUDLayer>(scene());
        if (!hud ||
            std::none_of(items.begin(), items.end(),
                         [&](const Item& item)
                         { return item.node == static_cast<const engine::Node*>(hud->getHealthNumber()); }))
            return {};
        return {{"bars", hud->getHealthFrame()->getParent(), hud->getBarsRect()}};
    }

    void check(const std::string& screen, std::vector<std::string>& found)
    {
        // Drawn once, as the player sees it: some places are settled while drawing.
        engine::Director::get().drawScene();
        // TARVOLIN_LAYOUT_SHOTS=DIR keeps a picture of every screen, to judge by eye.
        if (const char* shots = std::getenv("TARVOLIN_LAYOUT_SHOTS"))
        {
            std::string file = std::string(shots) + "/" + GetParam() + "-" + shape + "-" + screen + ".png";
            std::replace(file.begin(), file.end(), ' ', '_');
            engine::Director::get().getRenderer().saveScreenshot(file);
        }
        const auto items = UILayout::collect(scene());
        std::vector<std::string> seen = problems(screen, items, hudParts(items));
        if (const ShopLayer* shop = find<ShopLayer>(scene()); shop && shop->isVisible())
            hiddenSweetOffers(*shop, seen);
        for (const std::string& p : seen)
            found.push_back(std::string(GetParam()) + " " + shape + " " + screen + ": " + p);
    }
    // What sweets buy is in view when the shop opens, not behind the gems' offers.
    static void hiddenSweetOffers(const ShopLayer& shop, std::vector<std::string>& out)
    {
        const engine::Rect row = GBUIHelper::screenRect(shop.getTableView());
        bool offered = false;
        for (const auto& box : shop.getShopItemSprites())
        {
            const auto* item = dynamic_cast<const GameShopItem*>(box->getUserObject());
            if (!item || !item->isPricedInSweets()) continue;
            offered = true;
            const engine::Rect rect = GBUIHelper::screenRect(box.get());
            if (!box->isRunning() || !inside(row, rect, 1) || !inside(UILayout::visibleRect(), rect, 1))
                out.push_back("a present for sweets " + describe(rect) + " is not in view in the row " +
                              describe(row));
            // The player weighs it against the sweets they have.
            if (overlap(rect, GBUIHelper::screenRect(shop.getSweetLabel())))
                out.push_back("a present for sweets " + describe(rect) + " covers the sweets counter");
        }
        if (!offered) out.push_back("nothing in the row is sold for sweets");
    }

    std::filesystem::path dir;
    HostOptions options;
    std::unique_ptr<HostRunner> runner;
    std::string shape;
};

constexpr uint32_t kAllTutorials = 63;

TEST_P(LayoutSweep, EveryScreenFitsEveryWindow)
{
    struct Screen
    {
        const char* name;
        std::function<void()> reach;
    };
    const std::vector<Screen> screens = {
        {"title loading", [&] { open("home", kAllTutorials, 20); }},
        {"title", [&] { open("home", kAllTutorials, 120); }},
        {"title leaving",
         [&]
         {
             enterHub(kAllTutorials);
             MainMenuScene::GoToGame(nullptr);
             frames(150);
         }},
        {"title keys",
         [&]
         {
             open("home", kAllTutorials, 120);
             lastInput(Kind::Keyboard);
         }},
        {"title pad",
         [&]
         {
             open("home", kAllTutorials, 120);
             lastInput(Kind::Pad);
         }},
        {"hub walking tutorial", [&] { enterHub(0); }},
        {"hub walking tutorial keys",
         [&]
         {
             enterHub(0);
             lastInput(Kind::Keyboard);
         }},
        {"hub", [&] { enterHub(kAllTutorials); }},
        {"level-up",
         [&]
         {
             enterHub(kAllTutorials);
             if (auto* ui = hubInterface()) ui->showLevelUpMenu(nullptr);
             frames(60);
         }},
        {"shop",
         [&]
         {
             enterHub(kAllTutorials);
             if (auto* ui = hubInterface()) ui->showShopLayer(nullptr);
             frames(60);
         }},
        {"options",
         [&]
         {
             enterHub(kAllTutorials);
             if (auto* ui = hubInterface()) ui->showOptionsMenu(nullptr);
             frames(60);
         }},
        {"controls",
         [&]
         {
             enterHub(kAllTutorials);
             if (auto* ui = hubInterface()) ui->showOptionsMenu(nullptr);
             frames(60);
             if (auto* options = find<OptionsLayer>(scene())) options->onControls(nullptr);
             frames(30);
         }},
        {"credits",
         [&]
         {
             enterHub(kAllTutorials);
             if (auto* ui = hubInterface()) ui->showCreditsLayer(nullptr);
             frames(60);
         }},
        {"sweets earned",
         [&]
         {
             enterHub(kAllTutorials);
             GameManager::GetInstance()->getUIEventStream()->Publish(GameEvent::create("showSweetsEarned"));
             frames(60);
         }},
        {"login notice",
         [&]
         {
             enterHub(kAllTutorials);
             GameManager::GetInstance()->getUIEventStream()->Publish(
                 GameEvent::create("showMorvantaLoginBonusClaimed"));
             frames(60);
         }},
        {"quit question",
         [&]
         {
             enterHub(kAllTutorials);
             runner->backPressed();
             frames(60);
         }},
        {"intro", [&] { open("intro", kAllTutorials, 240); }},
        {"cutscene", [&] { open("cutscene", kAllTutorials, 240); }},
        {"dungeon slashing tutorial", [&] { open("dungeon", 1, 150); }},
        {"dungeon slashing tutorial keys",
         [&]
         {
             open("dungeon", 1, 150);
             lastInput(Kind::Keyboard);
         }},
        {"dungeon slashing tutorial pad",
         [&]
         {
             open("dungeon", 1, 150);
             lastInput(Kind::Pad);
         }},
        {"dungeon", [&] { open("dungeon", kAllTutorials, 150); }},
        {"bag",
         [&]
         {
             open("dungeon", kAllTutorials, 120);
             if (auto* hud = find<HUDLayer>(scene())) hud->openInventory(nullptr);
             frames(60);
         }},
        {"leave question",
         [&]
         {
             open("dungeon", kAllTutorials, 120);
             if (auto* ui = find<GameUILayer>(scene())) ui->onExitButton(nullptr);
             frames(60);
         }},
        {"second chance",
         [&]
         {
             open("dungeon", kAllTutorials, 120);
             killHero();
         }},
        {"gem question",
         [&]
         {
             open("dungeon", kAllTutorials, 120, 50);
             killHero();
             if (auto* s = secondChance()) s->onGemButton(nullptr);
             frames(60);
         }},
        {"too few gems",
         [&]
         {
             open("dungeon", kAllTutorials, 120, 0);
             killHero();
             if (auto* s = secondChance()) s->onGemButton(nullptr);
             frames(60);
         }},
        {"score",
         [&]
         {
             open("dungeon", kAllTutorials, 120);
             killHero();
             if (auto* s = secondChance()) s->onNoButton(nullptr);
             frames(200);
         }},
        {"endless tutorial", [&] { open("endless", kAllTutorials & ~32u, 150); }},
        {"endless",
         [&]
         {
             open("endless", kAllTutorials, 150);
             // A long run's score, the widest the counter reads.
             GameManager::GetInstance()->GetRunScore().Add(123456);
             frames(2);
         }},
        {"boss", [&] { open("boss", kAllTutorials, 200); }},
    };
    std::vector<std::string> found;
    // TARVOLIN_LAYOUT_SHAPE=WxH sweeps that window alone (while mending one).
    const char* only = std::getenv("TARVOLIN_LAYOUT_SHAPE");
    for (const WindowShape& window : kShapes)
    {
        if (only && std::to_string(window.width) + "x" + std::to_string(window.height) != only) continue;
        launch(window);
        for (const Screen& s : screens)
        {
            s.reach();
            check(s.name, found);
            std::printf("%s %s %s\n", GetParam(), shape.c_str(), s.name);
        }
        close();
    }
    std::ostringstream all;
    for (const std::string& line : found)
        all << line << "\n";
    std::printf("layout problems: %zu\n", found.size());
    EXPECT_TRUE(found.empty()) << all.str();
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutSweep, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
