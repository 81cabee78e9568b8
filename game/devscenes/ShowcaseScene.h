#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine
{
class Scene;
} // namespace engine

class GameManager;
class MonsterSpawner;
class Player;

// A developer scene for judging the art in play: the test room with the hero in a
// costume, one monster of every kind, a chest, a portal, sweets, a health pickup and
// fireballs in flight, all standing still (no AI) so a screenshot is stable.
// "showcase:labels" writes each monster's type name under it.
class ShowcaseScene : public engine::Layer
{
public:
    static engine::Scene* scene(GameManager& game, bool labels);
    static ShowcaseScene* create(GameManager& game, bool labels);
    bool init(GameManager& game, bool labels);

    void update(float dt) override;

protected:
    ShowcaseScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void placeMonsters(bool labels);
    void placeProps();
    void fireProjectiles();
    void frameView();

    GameManager* mGame = nullptr;
    Player* mPlayer = nullptr; // child of this layer
    engine::RefPtr<MonsterSpawner> mSpawner;
    engine::Vec2 mHeroPos;
};
