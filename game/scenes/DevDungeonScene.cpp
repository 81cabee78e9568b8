/*
 * Builds a playable floor in one init call and then steps it once a frame. The order in init
 * matters: the game manager is reset and bound to this layer first, the tile map manager then
 * supplies the spawn point for the hero, and both managers receive him afterwards. Each unpaused
 * frame recentres the layer, steps the game and redraws the canvas, while touches go straight to
 * the hero together with the layer's current position.
 */
#include "game/scenes/DevDungeonScene.h"

#include "game/core/GameManager.h"
#include "game/core/TransitionEvent.h"
#include "game/entities/Player.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"

namespace
{
constexpr int kPathZ = 3; // above the floor objects and the ring
} // namespace

engine::Scene* DevDungeonScene::scene(int startLevel)
{
    engine::Scene* scene = engine::Scene::create();
    if (DevDungeonScene* layer = create(startLevel)) scene->addChild(layer);
    return scene;
}

DevDungeonScene* DevDungeonScene::create(int startLevel)
{
    return engine::createAutoreleased<DevDungeonScene>(startLevel);
}

bool DevDungeonScene::init(int startLevel)
{
    if (!Layer::init()) return false;
    GameManager* game = GameManager::GetInstance();
    game->CleanUp();
    game->Init(this);
    game->SetGameMode(0);
    // The counter runs one ahead of the level: startLevel 0 gives 1, startLevel 4 gives 5.
    game->SetStageCounter(startLevel + 1);

    TileMapManager* rooms = TileMapManager::GetInstance();
    rooms->Init(this, startLevel);
    game->SetTileMapManager(rooms);

    mPlayer = Player::create("");
    if (!mPlayer) return false;
    mPlayer->setPosition(mPlayer->ConvertTouchToTargetPos(rooms->GetSpawnPoint()));
    // Drawing order is the negated height: a hero at y 300 gets -300 and covers something at y 500
    // with order -500.
    addChild(mPlayer, -static_cast<int>(mPlayer->getPositionY()));
    game->SetPlayer(mPlayer);
    rooms->SetPlayer(mPlayer);

    mCanvas = engine::DrawNode::create();
    addChild(mCanvas.get(), kPathZ);

    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ALL_AT_ONCE);
    // After the hero's own step, so the camera and the ring see where he is now.
    scheduleUpdateWithPriority(1);
    followHero();
    if (EventStream* transitions = game->getTransitionEventStream())
        transitions->Publish(TransitionEvent::create("onEnterDungeon"));
    return true;
}

// The hero stays at the centre of the screen.
void DevDungeonScene::followHero()
{
    if (!mPlayer) return;
    engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    // The layer moves opposite to the hero: on a 1920 x 1080 view without offsets, a hero at
    // (1500, 700) puts it at (-540, -160), which shows him at (960, 540).
    setPosition(-mPlayer->GetGamePos() + engine::Vec2(visible.width / 2, visible.height / 2) +
                GameManager::GetInstance()->GetCameraOffset() + director.getVisibleOrigin());
}

void DevDungeonScene::update(float dt)
{
    GameManager* game = GameManager::GetInstance();
    if (game->getPause()) return;
    followHero();
    game->update(dt);
    game->draw(mCanvas.get());
}

void DevDungeonScene::onTouchesBegan(const std::vector<engine::Touch*>& touches)
{
    if (mPlayer) mPlayer->TouchesBegan(touches, getPosition());
}

void DevDungeonScene::onTouchesMoved(const std::vector<engine::Touch*>& touches)
{
    if (mPlayer) mPlayer->TouchesMoved(touches, getPosition());
}

void DevDungeonScene::onTouchesEnded(const std::vector<engine::Touch*>& touches)
{
    if (mPlayer) mPlayer->TouchesEnded(touches, getPosition());
}

void DevDungeonScene::onTouchesCancelled(const std::vector<engine::Touch*>& touches)
{
    // A cancelled touch ends the same way as a lifted one.
    if (mPlayer) mPlayer->TouchesEnded(touches, getPosition());
}
