#pragma once

#include "game/scenes/PlayLayer.h"

#include "engine/base/RefPtr.h"

namespace engine
{
class DrawNode;
class Label;
class Scene;
class Sprite;
} // namespace engine

class Boss1;
class Boss2;
class GameManager;
class GameObject;

// A single-room arena with the two bosses beside the hero, built like the dungeon
// floor. Its portal leads into a dungeon run from the first level.
class BossScene : public PlayLayer
{
public:
    // The arena with the in-game interface above it.
    static engine::Scene* scene(GameManager& game);
    static BossScene* create(GameManager& game);
    bool init(GameManager& game);
    ~BossScene() override;

    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    // The portal's target: a dungeon run from level 0.
    void GoToGame(engine::Ref* ignored);

    Boss1* GetGhostBoss() const { return mBoss1.get(); }
    Boss2* GetSkeletonBoss() const { return mBoss2.get(); }
    engine::Sprite* GetScreenOverlay() const { return mOverlay.get(); }
    engine::Sprite* GetTouchMarker() const { return mTouchMarker.get(); }

protected:
    BossScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    static void GoToGameTarget(void* scene);
    void drawBossOutlines();

    engine::RefPtr<Boss1> mBoss1; // kept even when a script takes them off the floor
    engine::RefPtr<Boss2> mBoss2;
    engine::RefPtr<engine::Label> mTitle;
    engine::RefPtr<engine::Sprite> mOverlay;
    engine::RefPtr<engine::Sprite> mTouchMarker;
    engine::RefPtr<engine::DrawNode> mDebugCanvas; // the bosses' probe diamonds
    bool mLeaving = false;
};
