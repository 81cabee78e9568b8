#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class DrawNode;
class Scene;
class Sprite;
} // namespace engine

class AIDirector;
class GameManager;
class Player;
class TileMapManager;

// The base of every layer that hosts play (the dungeon, the boss and endless arenas, the
// hub, the AI arena and the UI bench). It is handed the game manager it plays on and
// gives it a fresh floor on this layer, stands the hero in the rooms, wires the AI
// director to him, moves the camera, draws the planned slash path and hands touches on
// to the hero. What differs between the scenes (a tutorial holding touches back, the
// hub's fixed camera) stays in each scene.
class PlayLayer : public engine::Layer
{
public:
    // Tutorial pictures, their text and close buttons, over the floor objects, the
    // pickups and the presentation nodes; the dimming behind them.
    static constexpr int kTutorialZ = 99999999;
    static constexpr int kOverlayZ = 99999950;

    ~PlayLayer() override;

    Player* GetPlayer() const { return mPlayer; }
    GameManager& GetGame() const { return *mGame; }

    void onExitTransitionDidStart() override;
    void onExit() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    // A cancelled touch ends like a lifted one, so a half-drawn path never stays behind.
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;

protected:
    PlayLayer();

    enum class TouchPhase
    {
        Began,
        Moved,
        Ended
    };

    // A new scene holding the layer `make` builds (null if it fails), with the in-game
    // interface and the second-chance screen above it when `screens`.
    static engine::Scene* makeScene(GameManager& game, const std::function<PlayLayer*()>& make, bool screens);

    // The game manager's floor emptied and set up again on this layer (after Layer::init).
    void initPlay(GameManager& game);
    // The rooms (one map file, or the dungeon's levels from `level`) loaded on this
    // layer and handed to the game manager.
    TileMapManager* openRoom(const std::string& file, bool withPortal);
    TileMapManager* openLevels(int level);
    // The hero, standing where a touch at `roomPoint` would send him (held by his
    // bottom-left corner when `cornerAnchor`), or exactly at `position`; in the row's
    // depth and handed to the game manager and the rooms. Null if he cannot be made.
    Player* addHero(const engine::Vec2& roomPoint, bool cornerAnchor);
    Player* addHeroAt(const engine::Vec2& position);
    // The AI director follows the hero on this layer; `spawn` fills the room's roster.
    AIDirector* wireDirector(bool spawn);
    // The canvas the planned slash path is drawn on, over the floor objects.
    void addPathCanvas();
    void drawPath();
    // One camera step keeping the hero at the centre of the screen (`fixed`: the layer
    // at `point` instead, as in the hub).
    void stepCamera(float dt, bool fixed = false, const engine::Vec2& point = engine::Vec2::ZERO);
    // The half-dark cover behind a tutorial, the size of the screen, at kOverlayZ.
    engine::Sprite* addTutorialDim(bool visible);

    // Which touches reach the hero now (a tutorial on screen holds some back).
    virtual bool forwardsTouch(TouchPhase /*phase*/) const { return true; }
    // The endless arena keeps stepping through its fade out: it stops itself while
    // the game manager is transitioning.
    virtual bool stepsWhileLeaving() const { return false; }

    GameManager* mGame = nullptr;
    TileMapManager* mRooms = nullptr; // the rooms singleton, loaded on this layer
    Player* mPlayer = nullptr;        // child of this layer

private:
    Player* placeHero(Player* hero, const engine::Vec2& position);
    void forward(const std::vector<engine::Touch*>& touches, TouchPhase phase);

    engine::RefPtr<engine::DrawNode> mCanvas;
};
