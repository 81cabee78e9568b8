#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine
{
class DrawNode;
class Scene;
} // namespace engine

class Player;

// A bare dungeon floor for developing the hero: the rooms of a level, the hero at the
// spawn point, touches to him, the camera on him, and the game manager's steps. The
// full dungeon scene (tutorials, interface, second-chance screen) replaces it.
class DevDungeonScene : public engine::Layer
{
public:
    static engine::Scene* scene(int startLevel);
    static DevDungeonScene* create(int startLevel);
    bool init(int startLevel);

    void update(float dt) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;

    Player* GetPlayer() const { return mPlayer; }

protected:
    DevDungeonScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void followHero();

    Player* mPlayer = nullptr; // child of this layer
    engine::RefPtr<engine::DrawNode> mCanvas; // the planned slash path
};
