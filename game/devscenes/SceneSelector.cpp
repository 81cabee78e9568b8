/*
 * Offers scenes and rooms as menus and starts the chosen one by its start name. The layer switches
 * between two views, the scene list and a page of rooms, and each view clears the old menus before
 * it adds its own. The room list is read once in init, and paging works on that stored list. Every
 * choice ends in open, which asks the scene registry for the scene, adds the "Back" layer if
 * wanted and replaces the running scene. "Back" builds a fresh selector, so the room folder is
 * read again then.
 */
#include "game/devscenes/SceneSelector.h"

#include "game/core/SceneRegistry.h"

#include "engine/assets/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <filesystem>

namespace
{
constexpr float kFont = 48;
constexpr float kGap = 48;
// The first eight entries are the game's original developer menu.
constexpr size_t kOriginalEntries = 8;

engine::MenuItem* item(const std::string& text, engine::MenuItem::Callback callback)
{
    return engine::MenuItemLabel::create(engine::Label::createWithTTF(text, "Arial", kFont),
                                         std::move(callback));
}
} // namespace

// The position in the list matters: the first kOriginalEntries entries fill the left column of
// showScenes and later ones the right. A new entry belongs at the end, or it pushes an original
// one across.
const std::vector<SceneSelector::Entry>& SceneSelector::entries()
{
    static const std::vector<Entry> list{
        {"Splash Scene", "splash", true},
        {"Home Scene", "home", true},
        {"Game Scene", "dungeon:0", false},
        {"Complete Scene", "cutscene", false},
        {"AI test Scene", "aitest", true},
        {"UI Test Scene", "uitest", true},
        {"Save Editor Scene", "saveeditor", true},
        {"Infinity Scene", "endless", true},
        // Beyond the original list: the rest of what --start reaches.
        {"Intro Scene", "intro", true},
        {"Boss Arena", "boss", true},
        {"Showcase", "showcase", true},
    };
    return list;
}

engine::Scene* SceneSelector::scene()
{
    engine::Scene* scene = engine::Scene::create();
    SceneSelector* selector = create();
    if (!selector) return nullptr;
    scene->addChild(selector);
    return scene;
}

SceneSelector* SceneSelector::create()
{
    return engine::createAutoreleased<SceneSelector>();
}

bool SceneSelector::init()
{
    if (!Layer::init()) return false;
    // The rooms are read before any menu exists, because showRooms takes its page count and names
    // from mRooms.
    mRooms = roomFiles();
    showScenes();
    return true;
}

void SceneSelector::clearMenus()
{
    // Each menu is detached from the layer first. Clearing the vector alone would drop these
    // references but leave the menus attached as children.
    for (const auto& menu : mMenus)
        menu->removeFromParent();
    mMenus.clear();
}

// Here x is a fraction of the visible width, so 0.33 puts the column a third of the way across.
// The height is always the middle.
void SceneSelector::addMenu(const std::vector<engine::MenuItem*>& items, float x)
{
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->alignItemsVertically(kGap);
    const engine::Size visible = engine::Director::get().getVisibleSize();
    menu->setPosition(engine::Director::get().getVisibleOrigin() +
                      engine::Vec2(visible.width * x, visible.height / 2));
    addChild(menu);
    mMenus.emplace_back(menu);
}

void SceneSelector::showScenes()
{
    clearMenus();
    // The game's own scenes on the left, the rest of what --start reaches on the right.
    std::vector<engine::MenuItem*> columns[2];
    for (size_t i = 0; i < entries().size(); ++i)
    {
        const Entry& entry = entries()[i];
        // The callback runs long after this loop, so it keeps its own copy of the entry.
        columns[i < kOriginalEntries ? 0 : 1].push_back(
            item(entry.label, [entry](engine::Ref*) { open(entry.start, entry.debugLayer); }));
    }
    columns[1].push_back(item("Room Viewer...", [this](engine::Ref*) { showRooms(0); }));
    addMenu(columns[0], 0.33f);
    addMenu(columns[1], 0.67f);
}

void SceneSelector::showRooms(int page)
{
    clearMenus();
    // Rounds up to whole pages: 35 rooms give (35 + 15) / 16 = 3. With no rooms the division gives
    // 0, and the max keeps one page so that the clamp below has a valid range.
    const int pages = std::max(1, static_cast<int>((mRooms.size() + kRoomsPerPage - 1) / kRoomsPerPage));
    page = std::clamp(page, 0, pages - 1);
    std::vector<engine::MenuItem*> columns[2];
    const size_t first = static_cast<size_t>(page) * kRoomsPerPage;
    for (size_t i = first; i < std::min(mRooms.size(), first + kRoomsPerPage); ++i)
    {
        const std::string start = "room:" + mRooms[i];
        // The first eight rooms of a page go left and the rest right. On page index 1, first is
        // 16, so room 23 is still left and room 24 starts the right column.
        columns[(i - first) < kRoomsPerPage / 2 ? 0 : 1].push_back(
            item(mRooms[i], [start](engine::Ref*) { open(start, true); }));
    }
    // The paging entry wraps round: with 3 pages, index 2 leads to (2 + 1) % 3 = 0. The label
    // counts from 1 while the index counts from 0.
    std::vector<engine::MenuItem*> paging{
        item("Page " + std::to_string(page + 1) + "/" + std::to_string(pages) + " >",
             [this, page, pages](engine::Ref*) { showRooms((page + 1) % pages); }),
        item("Scenes", [this](engine::Ref*) { showScenes(); })};
    addMenu(columns[0], 0.25f);
    if (!columns[1].empty()) addMenu(columns[1], 0.55f);
    addMenu(paging, 0.82f);
}

std::vector<std::string> SceneSelector::roomFiles()
{
    std::vector<std::string> rooms;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and so an empty list.
    const std::filesystem::path dir =
        std::filesystem::path(engine::FileUtils::get().getResourceRoot()) / "room";
    for (const auto& file : std::filesystem::directory_iterator(dir, ec))
        if (file.path().extension() == ".tmx") rooms.push_back("room/" + file.path().filename().string());
    // A directory iterator gives no fixed order, so sorting keeps each room on the same page
    // between runs. The order is by character: "room/10.tmx" comes before "room/2.tmx".
    std::sort(rooms.begin(), rooms.end());
    return rooms;
}

void SceneSelector::open(const std::string& start, bool debugLayer)
{
    engine::Scene* scene = SceneRegistry::get().create(start);
    // If the registry returns no scene, the running one stays on screen.
    if (!scene) return;
    if (debugLayer) addDebugLayer(scene);
    engine::Director::get().replaceScene(scene);
}

void SceneSelector::addDebugLayer(engine::Scene* scene)
{
    auto* layer = engine::Layer::create();
    // The new selector is built when the label is pressed, not when this layer is made.
    auto* back =
        item("Back", [](engine::Ref*) { engine::Director::get().replaceScene(SceneSelector::scene()); });
    engine::Menu* menu = engine::Menu::createWithItem(back);
    menu->setPosition(engine::Vec2(300, 1000));
    layer->addChild(menu);
    // Over everything the scene holds, so "Back" stays reachable under any screen.
    scene->addChild(layer, 1 << 30);
}
