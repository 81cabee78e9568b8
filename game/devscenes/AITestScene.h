#pragma once

#include "game/scenes/PlayLayer.h"

#include "engine/base/RefPtr.h"

#include <array>

namespace engine
{
class DrawNode;
class Label;
class Scene;
} // namespace engine

class GameManager;
class MagicCircle;
class MonsterSpawner;

// A developer's arena for watching one monster's mind: the hero in a fixed room, a menu
// that spawns a monster of a chosen kind or the room's whole roster, sensing radii and
// health labels on the monsters, collision shapes and boxes drawn every frame and every
// spawned tree printed to the log. Deaths go through the real second-chance screen.
class AITestScene : public PlayLayer
{
public:
    static constexpr const char* kRoom = "room/room008-2.tmx";
    // Menu labels; an item's index is the monster type it spawns, whatever it reads.
    static const std::array<const char*, 10> monsterNames;

    static engine::Scene* scene(GameManager& game);
    static AITestScene* create(GameManager& game);
    bool init(GameManager& game);

    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    void onMonsterSelect(engine::Ref* sender);
    void onSpawnAllSelect(engine::Ref* sender);

    MonsterSpawner* getMonsterSpawner() const { return mSpawner.get(); }
    void setMonsterSpawner(MonsterSpawner* spawner);

private:
    AITestScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    // Where a menu monster appears: a random point of the room's last enemy object, or the
    // hero's own position when the room has none.
    engine::Vec2 spawnPosition() const;
    void drawDebug();

    engine::RefPtr<engine::Label> mDebugLabel;
    engine::RefPtr<MagicCircle> mMagicCircle;
    engine::RefPtr<MonsterSpawner> mSpawner;
    engine::RefPtr<engine::DrawNode> mCanvas;
};
