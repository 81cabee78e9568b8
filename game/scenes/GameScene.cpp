#include "game/scenes/GameScene.h"

#include "game/ai/AIDirector.h"
#include "game/ai/UpdateContext.h"
#include "game/core/TextBinding.h"
#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/HeroSilhouette.h"
#include "game/scenes/PlayScreens.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/ScreenClass.h"
#include "game/world/TileMapManager.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

int GameScene::mStartLevel = 0;

namespace
{
constexpr int kPathZ = 3;        // the drawn path: over the floor objects and the ring
constexpr float kFadeIn = 0.25f; // tutorial pictures and text
constexpr float kFadeOut = 0.5f;
constexpr uint8_t kShownOpacity = 225; // above this a tutorial picture has faded in
constexpr float kTextGap = 150;        // between a tutorial picture and its text
constexpr float kCaptionGap = 30;      // between a tutorial picture's frame and its text's first line
constexpr float kTutorialTextSize = 75;

void publishUI(const char* name)
{
    if (EventStream* ui = GameManager::GetInstance()->getUIEventStream()) ui->Publish(UIEvent::create(name));
}

enum TouchPhase
{
    kBegan,
    kMoved,
    kEnded
};
} // namespace

engine::Scene* GameScene::scene(int startLevel)
{
    mStartLevel = startLevel;
    engine::Scene* scene = engine::Scene::create();
    GameScene* floor = create();
    if (!floor) return nullptr;
    scene->addChild(floor);
    // Above the floor: the in-game interface and the second-chance screen.
    PlayScreens::AddTo(scene);
    return scene;
}

GameScene* GameScene::create()
{
    return engine::createAutoreleased<GameScene>();
}

bool GameScene::init()
{
    if (!Layer::init()) return false;
    GameManager* game = GameManager::GetInstance();
    mHideGameUI = UIEvent::create("hideGameUI");

    // 1.
    game->CleanUp();
    game->Init(this);
    game->SetGameMode(0);
    game->SetStageCounter(mStartLevel + 1);

    // 2.
    mTileMapManager = TileMapManager::GetInstance();
    mTileMapManager->Init(this, mStartLevel);
    game->SetTileMapManager(mTileMapManager);
    if (mTileMapManager->GetCurrentLevel() != mStartLevel)
    {
        // The rooms started elsewhere (a level past the last one): count from there.
        engine::log("dungeon: there is no level %d; the run starts at level %d", mStartLevel,
                    mTileMapManager->GetCurrentLevel());
        mStartLevel = mTileMapManager->GetCurrentLevel();
        game->SetStageCounter(mStartLevel + 1);
    }

    // 3.
    mPlayer = Player::create("");
    if (!mPlayer) return false;
    mPlayer->setPosition(mPlayer->ConvertTouchToTargetPos(mTileMapManager->GetSpawnPoint()));
    addChild(mPlayer, -static_cast<int>(mPlayer->getPositionY()));

    // 4.
    game->SetPlayer(mPlayer);
    mTileMapManager->SetPlayer(mPlayer);

    // 5.
    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ALL_AT_ONCE);

    // 6.
    if (!game->TutorialFinish(kSlashTutorialBit))
    {
        mSlashTutorial = createTutorialPicture("UI_tutorial_slashing.png");
        mSlashTutorial->runAction(engine::FadeIn::create(kFadeIn));
        mShowingTutorial = true;
        // The room waits behind the picture as it does for the costume tutorial: a
        // newcomer reading it must not be hit meanwhile.
        game->setPause(true);
        game->regBackQueue(this, &GameScene::CloseTutorial);
    }
    // 7. Waits for the first equipment pickup.
    if (!game->TutorialFinish(kCostumeTutorialBit))
        mCostumeTutorial = createTutorialPicture("UI_tutorial_costume.png");

    // 8.
    if (mSlashTutorial || mCostumeTutorial) PrintTutorialOverlayAndText();

    mCanvas = engine::DrawNode::create();
    addChild(mCanvas.get(), kPathZ);

    // 9.
    scheduleUpdate();

    // 10.
    if (AIDirector* director = game->GetAIDirector())
    {
        director->GetUpdateContext()->SetPlayer(mPlayer);
        director->setScene(this);
        director->SpawnMonsters();
    }

    // 11.
    if (EventStream* transitions = game->getTransitionEventStream())
        transitions->Publish(TransitionEvent::create("onEnterDungeon"));

    // 12.
    createBackButton();

    // The first frame already shows the hero at the centre.
    game->UpdateCamera(this, 0, false, engine::Vec2::ZERO);
    placeBackButton();
    return true;
}

engine::Sprite* GameScene::createTutorialPicture(const char* frame)
{
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
    picture->setPosition(mPlayer->GetGamePos());
    picture->setScale(2);
    picture->setOpacity(0);
    addChild(picture, kTutorialZ);
    return picture;
}

void GameScene::PrintTutorialOverlayAndText()
{
    const engine::Size visible = engine::Director::get().getVisibleSize();
    // Long tutorial texts wrap inside the screen, clear of the back button in the
    // bottom-right corner (and so of the same margin on the left).
    const float button =
        engine::Sprite::createWithSpriteFrameName("UI_statbutton.png")->getContentSize().width *
        ScreenClass::buttonScale();
    const float width = std::max(
        visible.width * 0.6f,
        std::min(visible.width * 0.9f,
                 visible.width - 2 * (button - ScreenClass::bottomRightMargin().x + kTextGap * 0.1f)));
    mTutorialLabel = engine::Label::createWithTTF("", "ChelaOne-Regular.ttf", kTutorialTextSize,
                                                  engine::Size(width, 0), engine::TextHAlignment::CENTER);
    mTutorialLabel->setOpacity(0);
    addChild(mTutorialLabel.get(), kTutorialZ);

    mOverlay = engine::Sprite::createWithSpriteFrameName("black_overlay.png");
    mOverlay->setVisible(false);
    const engine::Size size = mOverlay->getContentSize();
    if (size.width > 0 && size.height > 0)
        mOverlay->setScale(visible.width / size.width, visible.height / size.height);
    mOverlay->setOpacity(128);
    addChild(mOverlay.get(), kOverlayZ);

    if (!mSlashTutorial) return;
    mTutorialLabel->runAction(engine::FadeIn::create(kFadeIn));
    publishUI("hideGameUI");
    TextBinding::Bind(mTutorialLabel.get(), "TUTORIAL_SLASH");
    placeTutorialText(mSlashTutorial.get());
    mOverlay->setVisible(true);
}

void GameScene::placeTutorialText(const engine::Sprite* picture)
{
    // Under the picture (it stands on the hero, in the middle of the screen), clear
    // of the back button, and smaller rather than past the bottom of the screen.
    const engine::Rect button = mBackButton ? GBUIHelper::screenRect(mBackButton.get()) : engine::Rect();
    GBUIHelper::placeCaption(mTutorialLabel.get(), kTutorialTextSize, picture, button, kCaptionGap,
                             mTutorialFit);
    if (mOverlay) mOverlay->setPosition(picture->getPosition());
}

void GameScene::createBackButton()
{
    engine::MenuItemSprite* button =
        PlayScreens::MakeBackButton([this](engine::Ref* sender) { CloseTutorial(sender); });
    mBackButton = button;

    mBackMenu = engine::Menu::createWithItem(button);
    mBackMenu->setVisible(false);
    mBackLayer = engine::Layer::create();
    mBackLayer->addChild(mBackMenu.get());
    addChild(mBackLayer.get(), kTutorialZ);
}

void GameScene::placeBackButton()
{
    if (!mBackMenu || !mPlayer) return;
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Size button = mBackButton->getBoundingBox().size;
    mBackMenu->setPosition(mPlayer->GetGamePos() +
                           engine::Vec2(visible.width * 0.5f - button.width * 0.5f,
                                        -visible.height * 0.5f + button.height * 0.5f) +
                           ScreenClass::bottomRightMargin());
    mBackMenu->setVisible(mShowingTutorial);
}

void GameScene::update(float dt)
{
    GameManager* game = GameManager::GetInstance();
    // 2. (first: both tutorials pause the play, and the interface stays hidden under them)
    if (mShowingTutorial &&
        (!game->TutorialFinish(kSlashTutorialBit) || !game->TutorialFinish(kCostumeTutorialBit)))
        if (EventStream* ui = game->getUIEventStream()) ui->Publish(mHideGameUI.get());
    // 1.
    if (game->getPause()) return;
    // 3.
    game->UpdateCamera(this, dt, false, engine::Vec2::ZERO);
    game->update(dt);
    if (!mPlayer) return;
    // 4.
    if (mCostumeTutorial)
    {
        mCostumeTutorial->setPosition(mPlayer->GetGamePos());
        placeTutorialText(mCostumeTutorial.get());
    }
    // 5.
    placeBackButton();
}

// The drawing step: the planned slash path goes on the canvas before the children draw.
void GameScene::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform)
{
    // The text under a tutorial may change (the language answer) while the game is
    // paused behind it: it is kept in place here, where paused frames pass too.
    if (mShowingTutorial)
    {
        const bool slashing =
            mSlashTutorial && !GameManager::GetInstance()->TutorialFinish(kSlashTutorialBit);
        if (engine::Sprite* picture = slashing ? mSlashTutorial.get() : mCostumeTutorial.get())
            placeTutorialText(picture);
    }
    GameManager::GetInstance()->draw(mCanvas.get());
    Layer::visit(renderer, parentTransform);
    HeroSilhouette::DrawIfCovered(mPlayer, renderer, parentTransform.concat(getNodeToParentTransform()));
}

void GameScene::onExitTransitionDidStart()
{
    publishUI("showBlackScreen");
    unscheduleUpdate();
    Layer::onExitTransitionDidStart();
}

void GameScene::onExit()
{
    unscheduleUpdate();
    Layer::onExit();
}

void GameScene::forwardTouches(const std::vector<engine::Touch*>& touches, int phase)
{
    // A finger lifted while a tutorial shows still lets go of the hero: a path begun
    // just before it came would otherwise stay drawn, and the hero held, for good.
    if (!mPlayer || (mShowingTutorial && phase != kEnded)) return;
    const engine::Vec2 at = getPosition();
    switch (phase)
    {
    case kBegan:
        mPlayer->TouchesBegan(touches, at);
        break;
    case kMoved:
        mPlayer->TouchesMoved(touches, at);
        break;
    default:
        mPlayer->TouchesEnded(touches, at);
        break;
    }
}

void GameScene::onTouchesBegan(const std::vector<engine::Touch*>& touches)
{
    forwardTouches(touches, kBegan);
}

void GameScene::onTouchesMoved(const std::vector<engine::Touch*>& touches)
{
    forwardTouches(touches, kMoved);
}

void GameScene::onTouchesEnded(const std::vector<engine::Touch*>& touches)
{
    forwardTouches(touches, kEnded);
}

// A cancelled touch ends like a lifted one, so a half-drawn path never stays behind.
void GameScene::onTouchesCancelled(const std::vector<engine::Touch*>& touches)
{
    forwardTouches(touches, kEnded);
}

void GameScene::RunCostumeTutorial()
{
    // Without its picture nothing could close it again; a second pickup while it (or
    // the slashing one) shows must not pause and queue it twice; once seen, never again.
    GameManager* game = GameManager::GetInstance();
    if (!mCostumeTutorial || mShowingTutorial || !mPlayer || game->TutorialFinish(kCostumeTutorialBit))
        return;
    mCostumeTutorial->setPosition(mPlayer->GetGamePos());
    mCostumeTutorial->runAction(engine::FadeIn::create(kFadeIn));
    mShowingTutorial = true;
    if (mTutorialLabel)
    {
        mTutorialLabel->runAction(engine::FadeIn::create(kFadeIn));
        TextBinding::Bind(mTutorialLabel.get(), "TUTORIAL_BAG");
    }
    publishUI("hideGameUI");
    placeTutorialText(mCostumeTutorial.get());
    if (mOverlay) mOverlay->setVisible(true);
    game->setPause(true);
    game->regBackQueue(this, &GameScene::CloseTutorial);
    publishUI("stopSFX");
    placeBackButton();
}

void GameScene::CloseTutorial(engine::Ref*)
{
    if (!mShowingTutorial) return;
    GameManager* game = GameManager::GetInstance();
    bool closed = false;
    // 1.
    if (mSlashTutorial && mSlashTutorial->getOpacity() > kShownOpacity)
    {
        mSlashTutorial->runAction(engine::FadeOut::create(kFadeOut));
        if (mTutorialLabel) mTutorialLabel->runAction(engine::FadeOut::create(kFadeOut));
        if (mOverlay) mOverlay->setVisible(false);
        mShowingTutorial = false;
        game->SetTutorialFlag(kSlashTutorialBit);
        game->Save();
        game->setPause(false);
        publishUI("showGameUI");
        closed = true;
    }
    // 2.
    if (mCostumeTutorial && mCostumeTutorial->getOpacity() > kShownOpacity)
    {
        game->SetTutorialFlag(kCostumeTutorialBit);
        mCostumeTutorial->runAction(engine::FadeOut::create(kFadeOut));
        if (mTutorialLabel) mTutorialLabel->runAction(engine::FadeOut::create(kFadeOut));
        if (mOverlay) mOverlay->setVisible(false);
        mShowingTutorial = false;
        game->Save();
        game->setPause(false);
        publishUI("showGameUI");
        closed = true;
    }
    // 3. A press during the fade-in leaves the tutorial, and its entry on the back
    //    queue, in place: popping it would leave the picture on screen and let the
    //    next close take away someone else's entry.
    if (closed) game->popBackQueue();
    placeBackButton();
}
