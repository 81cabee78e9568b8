#pragma once

#include <functional>

namespace engine
{
class MenuItemSprite;
class Ref;
class Scene;
} // namespace engine

class GameManager;

// The interface a scene that hosts play puts above its floor (the in-game interface,
// the second-chance screen). Those screens live above the world, so the application
// fills the maker in at start-up (registerGameScenes in app/GameScenes.cpp); without it, as
// in the world's own tests, the floor stands alone.
class PlayScreens
{
public:
    using Maker = std::function<void(engine::Scene* scene, GameManager& game)>;

    PlayScreens() = delete;

    static Maker& Get();
    // Adds the screens on top of what `scene` holds; call after the floor layer.
    static void AddTo(engine::Scene* scene, GameManager& game);

    // The interface's standard back button (the floor's tutorials close with it), made
    // by the interface helpers once they are wired; until then a plain back picture.
    using ButtonMaker = std::function<engine::MenuItemSprite*(std::function<void(engine::Ref*)>)>;
    static ButtonMaker& BackButtonMaker();
    static engine::MenuItemSprite* MakeBackButton(std::function<void(engine::Ref*)> callback);
};
