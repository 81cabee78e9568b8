#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine
{
class Menu;
class MenuItem;
class Scene;
} // namespace engine

// The developers' way into any scene: one menu of every scene of the game and the
// developer scenes, and pages of every room for the room viewer. Scenes are built
// through the scene registry by their start names, so the selector reaches exactly what
// `--start` reaches. Developer scenes get a "Back" label that returns to a new selector.
class SceneSelector : public engine::Layer
{
public:
    struct Entry
    {
        const char* label;
        const char* start; // the scene registry's start name
        bool debugLayer;   // with the "Back" label
    };
    static const std::vector<Entry>& entries();
    static constexpr int kRoomsPerPage = 16;

    static engine::Scene* scene();
    static SceneSelector* create();
    bool init() override;

    // Adds the layer with the "Back" label that replaces the running scene with a new selector.
    static void addDebugLayer(engine::Scene* scene);
    // Builds the scene registered under `start`, with the debug layer when asked, and runs it.
    static void open(const std::string& start, bool debugLayer);

    // Every room the room viewer can open, as the data names them (room/ and the file name).
    static std::vector<std::string> roomFiles();
    void showScenes();
    void showRooms(int page);
    // The menus on screen: the scenes in two columns, or one page of rooms.
    const std::vector<engine::RefPtr<engine::Menu>>& getMenus() const { return mMenus; }

private:
    SceneSelector() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    void clearMenus();
    void addMenu(const std::vector<engine::MenuItem*>& items, float x);

    std::vector<engine::RefPtr<engine::Menu>> mMenus;
    std::vector<std::string> mRooms;
};
