#pragma once

#include "game/scenes/PlayLayer.h"

#include "engine/base/RefPtr.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Scene;
} // namespace engine

class GameManager;
class HUDLayer;

// The interface bench for developers. Plain "uitest": a hero in one room with the
// heads-up display, the bag, the second-chance, score and shop screens over it, and a
// menu that changes health and stamina and slides the bag (a death runs the real lose
// sequence). "uitest:NAME" shows one screen alone over a night backdrop, with the game's
// real managers and save behind it; the bench lists those screens on its left.
// A new screen is one more row of `screens()`.
class UITestScene : public PlayLayer
{
public:
    struct Screen
    {
        const char* name;
        std::function<engine::Layer*(GameManager& game)> build;
    };
    static const std::vector<Screen>& screens();
    // The bench's menu, tagged by position.
    static const std::array<const char*, 6> options;
    enum Option
    {
        kAddHP,
        kRemoveHP,
        kFullStamina,
        kDumpStamina,
        kShowInventory,
        kHideInventory
    };
    static constexpr const char* kRoom = "room/room008-2.tmx";

    static engine::Scene* scene(GameManager& game, const std::string& screen);
    static UITestScene* create(GameManager& game, const std::string& screen);
    bool init(GameManager& game, const std::string& screen);

    void update(float dt) override;

    void onOption(engine::Ref* sender);

    const std::string& getScreenName() const { return mScreenName; }
    HUDLayer* getHUD() const { return mHUD.get(); }

protected:
    UITestScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    bool initBench();
    void addScreens(engine::Scene* scene);
    void addMenus(engine::Scene* scene);

    std::string mScreenName;
    engine::RefPtr<HUDLayer> mHUD;
};
