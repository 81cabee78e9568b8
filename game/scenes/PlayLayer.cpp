/*
 * Sets up a playable floor on a layer and then passes frame and touch work to the objects that do
 * it. The calls build on each other: initPlay stores the game manager that the room, hero,
 * director and camera helpers dereference, a room opened next fills mRooms, and adding the hero
 * fills mPlayer for the director and the touches. Drawing and camera steps go through the game
 * manager, while the four touch callbacks meet in forward.
 */
#include "game/scenes/PlayLayer.h"

#include "game/ai/AIDirector.h"
#include "game/ai/UpdateContext.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/PlayScreens.h"
#include "game/world/TileMapManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace
{
constexpr int kPathZ = 3; // the drawn path: over the floor objects and the ring
} // namespace

PlayLayer::PlayLayer() = default;
PlayLayer::~PlayLayer() = default;

// The floor is added before the screens, which become its siblings in the scene and so don't move
// with the layer when the camera shifts it.
engine::Scene* PlayLayer::makeScene(GameManager& game, const std::function<PlayLayer*()>& make, bool screens)
{
    engine::Scene* scene = engine::Scene::create();
    PlayLayer* floor = make();
    if (!floor) return nullptr;
    scene->addChild(floor);
    if (screens) PlayScreens::AddTo(scene, game);
    return scene;
}

void PlayLayer::initPlay(GameManager& game)
{
    mGame = &game;
    // The old floor is emptied before Init ties the manager to this layer; the other order would
    // clear the new setup.
    game.CleanUp();
    game.Init(this);
    // The hero takes the touches of a frame together.
    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ALL_AT_ONCE);
}

TileMapManager* PlayLayer::openRoom(const std::string& file, bool withPortal)
{
    mRooms = TileMapManager::GetInstance();
    mRooms->InitSingle(this, file, withPortal);
    mGame->SetTileMapManager(mRooms);
    return mRooms;
}

TileMapManager* PlayLayer::openLevels(int level)
{
    mRooms = TileMapManager::GetInstance();
    mRooms->Init(this, level);
    mGame->SetTileMapManager(mRooms);
    return mRooms;
}

Player* PlayLayer::addHero(const engine::Vec2& roomPoint, bool cornerAnchor)
{
    Player* hero = Player::create("");
    if (!hero) return nullptr;
    // The anchor first: where a touch sends the hero depends on it.
    if (cornerAnchor) hero->setAnchorPoint(engine::Vec2::ZERO);
    return placeHero(hero, hero->ConvertTouchToTargetPos(roomPoint));
}

Player* PlayLayer::addHeroAt(const engine::Vec2& position)
{
    Player* hero = Player::create("");
    return hero ? placeHero(hero, position) : nullptr;
}

// Shared end of both ways to add the hero. Open the room first: with mRooms still null the rooms
// are not told about him here.
Player* PlayLayer::placeHero(Player* hero, const engine::Vec2& position)
{
    mPlayer = hero;
    hero->setPosition(position);
    // Depth is the negated height, cut to a whole number: at y 250.7 he gets -250, and at y 100 he
    // gets -100, which draws in front.
    addChild(hero, -static_cast<int>(hero->getPositionY()));
    mGame->SetPlayer(hero);
    if (mRooms) mRooms->SetPlayer(hero);
    return hero;
}

AIDirector* PlayLayer::wireDirector(bool spawn)
{
    AIDirector* director = mGame->GetAIDirector();
    if (!director) return nullptr;
    // The hero goes into the context before any spawning, so add him before calling this, or the
    // director is given null.
    director->GetUpdateContext()->SetPlayer(mPlayer);
    director->setScene(this);
    if (spawn) director->SpawnMonsters();
    return director;
}

void PlayLayer::addPathCanvas()
{
    mCanvas = engine::DrawNode::create();
    addChild(mCanvas.get(), kPathZ);
}

void PlayLayer::drawPath()
{
    if (mCanvas) mGame->draw(mCanvas.get());
}

void PlayLayer::stepCamera(float dt, bool fixed, const engine::Vec2& point)
{
    mGame->GetCamera().Update(this, dt, mGame->getPause(), fixed, point, mGame->GetPlayer());
}

engine::Sprite* PlayLayer::addTutorialDim(bool visible)
{
    const engine::Size screen = engine::Director::get().getVisibleSize();
    engine::Sprite* dim = engine::Sprite::createWithSpriteFrameName("black_overlay.png");
    dim->setVisible(visible);
    const engine::Size size = dim->getContentSize();
    // Guards the division. Each axis has its own factor: a 100x50 picture on an 800x600 screen is
    // scaled by 8 and 12.
    if (size.width > 0 && size.height > 0)
        dim->setScale(screen.width / size.width, screen.height / size.height);
    dim->setOpacity(128);
    addChild(dim, kOverlayZ);
    return dim;
}

// The next scene has already set up its own floor on the game manager; stepping this
// one now would step that floor twice.
void PlayLayer::onExitTransitionDidStart()
{
    if (!stepsWhileLeaving()) unscheduleUpdate();
    Layer::onExitTransitionDidStart();
}

void PlayLayer::onExit()
{
    // Also stops layers that kept stepping through the transition because stepsWhileLeaving
    // returned true.
    unscheduleUpdate();
    Layer::onExit();
}

void PlayLayer::forward(const std::vector<engine::Touch*>& touches, TouchPhase phase)
{
    if (!mPlayer || !forwardsTouch(phase)) return;
    const engine::Vec2 at = getPosition();
    switch (phase)
    {
    case TouchPhase::Began:
        mPlayer->TouchesBegan(touches, at);
        break;
    case TouchPhase::Moved:
        mPlayer->TouchesMoved(touches, at);
        break;
    case TouchPhase::Ended:
        mPlayer->TouchesEnded(touches, at);
        break;
    }
}

void PlayLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches)
{
    forward(touches, TouchPhase::Began);
}

void PlayLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches)
{
    forward(touches, TouchPhase::Moved);
}

void PlayLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches)
{
    forward(touches, TouchPhase::Ended);
}

void PlayLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches)
{
    // Passed as Ended, so a scene's forwardsTouch cannot tell a cancel from a lift.
    forward(touches, TouchPhase::Ended);
}
