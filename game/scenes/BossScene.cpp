/*
 * Builds a room with the hero between two bosses and runs it until the portal leads back to the
 * game. init opens the room, adds the hero and then the things placed relative to him; update
 * steps the game, then the camera, then what depends on the camera. Each visit redraws the
 * outlines and path before the layer draws its children, and the hero's silhouette comes last. The
 * portal's callback leaves through GoToGame, which a flag limits to one run.
 */
#include "game/scenes/BossScene.h"
#include "game/world/IsoHelper.h"

#include "game/entities/Player.h"
#include "game/monsters/Boss1.h"
#include "game/monsters/Boss2.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/HeroSilhouette.h"
#include "game/ui/ScreenClass.h"
#include "game/world/TileMapManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

#include <algorithm>

namespace
{
constexpr int kDebugZ = 4;
constexpr int kMarkerFadePerFrame = 10;
const engine::Color4F kOutline{1, 0, 0, 1};
} // namespace

engine::Scene* BossScene::scene(GameManager& game)
{
    // The layer is passed as a function to build it, so makeScene decides when that happens.
    return makeScene(
        game, [&game] { return create(game); }, true);
}

BossScene* BossScene::create(GameManager& game)
{
    return engine::createAutoreleased<BossScene>(game);
}

BossScene::~BossScene() = default;

bool BossScene::init(GameManager& game)
{
    if (!Layer::init()) return false;
    engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();

    mTitle = engine::Label::createWithTTF("Hello World", "Arial", 24);
    mTitle->setPosition(origin +
                        engine::Vec2(visible.width * 0.5f, visible.height - mTitle->getContentSize().height));
    addChild(mTitle.get(), 1);

    initPlay(game);
    TileMapManager* rooms = openRoom("room/MainMenu.tmx", true);
    // The portal keeps this scene as a plain pointer and hands it back to the static callback. A
    // room without a portal 0 simply has no way out.
    if (Portal* portal = rooms->GetPortal(0)) portal->SetTarget(&BossScene::GoToGameTarget, this);
    // Without a hero init fails here, before the code below reads his position.
    if (!addHeroAt(rooms->GetMapObjPoint("StartPoint", "SpawnPt") + origin)) return false;

    mOverlay = engine::Sprite::createWithSpriteFrameName("environment_overlay.png");
    mOverlay->setBlendFunc(engine::BlendFunc::DARKEN);
    if (ScreenClass::isTablet()) mOverlay->setScale(4);
    addChild(mOverlay.get(), 1);
    mTouchMarker = engine::Sprite::createWithSpriteFrameName("UI_touch.png");
    // Starts invisible; update shows it once the hero moves.
    mTouchMarker->setOpacity(0);
    addChild(mTouchMarker.get(), 2);

    addPathCanvas();
    mDebugCanvas = engine::DrawNode::create();
    addChild(mDebugCanvas.get(), kDebugZ);

    scheduleUpdate();
    wireDirector(true);

    // The two bosses stand either side of the hero.
    if (Boss1* ghostBoss = Boss1::create(""))
    {
        ghostBoss->setPosition(mPlayer->getPosition() + engine::Vec2(400, 0));
        // Negated y puts what stands lower on the screen in front: y 120 gives -120, drawn over y
        // 300 at -300. The order is set once, here.
        addChild(ghostBoss, -static_cast<int>(ghostBoss->GetGamePos().y));
        mBoss1 = ghostBoss;
    }
    if (Boss2* skeletonBoss = Boss2::create(""))
    {
        skeletonBoss->setPosition(mPlayer->getPosition() - engine::Vec2(400, 0));
        addChild(skeletonBoss, -static_cast<int>(skeletonBoss->GetGamePos().y));
        mBoss2 = skeletonBoss;
    }

    // Places the camera before the first frame, with no time passing.
    stepCamera(0);
    return true;
}

void BossScene::update(float dt)
{
    // The game moves first, so the camera follows this frame's positions and not the last one's.
    mGame->update(dt);
    stepCamera(dt);

    // The overlay stays put on screen while the floor moves under it.
    const engine::Size size = mOverlay->getContentSize();
    // Must follow stepCamera, which moves this layer. Negating the layer's position cancels it:
    // with the layer at (-120, 40) the overlay goes to (120, -40) plus half its own size.
    mOverlay->setPosition(-getPosition() + engine::Vec2(size.width, size.height) * 0.5f);

    if (mPlayer && mPlayer->GetIsMoving())
    {
        mTouchMarker->setPosition(mPlayer->GetMoveTarget());
        mTouchMarker->setOpacity(255);
    }
    else
    {
        // Fades out from 255 in 26 frames: 25 steps leave 5, and the next would give -5. The clamp
        // comes before the cast, which would turn -5 into 251.
        mTouchMarker->setOpacity(
            static_cast<uint8_t>(std::max(0, mTouchMarker->getOpacity() - kMarkerFadePerFrame)));
    }
    if (mBoss2)
    {
        mBoss2->Attack();
        mBoss2->StopAttack();
    }
}

void BossScene::drawBossOutlines()
{
    // The canvas keeps its lines between frames, so the old outlines are wiped before the new ones
    // are added.
    mDebugCanvas->clear();
    for (GameObject* boss : {static_cast<GameObject*>(mBoss1.get()), static_cast<GameObject*>(mBoss2.get())})
    {
        if (!boss || !boss->isVisible()) continue;
        const Helper::Diamond& diamond = boss->GetCollisionData();
        // The remainder joins the last corner to the first and closes the outline: with four
        // corners, i = 3 draws from 3 to 0.
        for (size_t i = 0; i < diamond.size(); ++i)
            mDebugCanvas->drawLine(diamond[i], diamond[(i + 1) % diamond.size()], kOutline);
        mDebugCanvas->drawCircle(boss->GetGamePos(), 5, 16, kOutline);
    }
}

void BossScene::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform)
{
    // Has to come before Layer::visit, which draws the canvas as a child of this layer.
    drawBossOutlines();
    drawPath();
    Layer::visit(renderer, parentTransform);
    // Drawn outside the child pass, so this layer's own transform is joined to the parent's by
    // hand; coming last puts it over the room.
    HeroSilhouette::DrawIfCovered(mPlayer, renderer, parentTransform.concat(getNodeToParentTransform()));
}

void BossScene::GoToGameTarget(void* scene)
{
    // Turns the portal's untyped pointer back into the scene it was given in init.
    if (scene) static_cast<BossScene*>(scene)->GoToGame(nullptr);
}

void BossScene::GoToGame(engine::Ref*)
{
    // The portal fires once, but a fade already under way must not be asked for twice.
    if (mLeaving) return;
    // Set before the next scene is built, so a call made meanwhile already returns above.
    mLeaving = true;
    if (engine::Scene* next = GameScene::scene(*mGame, 0))
        engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, next));
}
