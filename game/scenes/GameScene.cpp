#include "game/scenes/GameScene.h"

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
constexpr float kFadeIn = 0.25f; // tutorial pictures and text
constexpr float kFadeOut = 0.5f;
constexpr uint8_t kShownOpacity = 225; // above this a tutorial picture has faded in
constexpr float kTextGap = 150;        // between a tutorial picture and its text
constexpr float kCaptionGap = 30;      // between a tutorial picture's frame and its text's first line
constexpr float kTutorialTextSize = 75;
} // namespace

engine::Scene* GameScene::scene(GameManager& game, int startLevel)
{
    mStartLevel = startLevel;
    return makeScene(
        game, [&game] { return create(game); }, true);
}

GameScene* GameScene::create(GameManager& game)
{
    return engine::createAutoreleased<GameScene>(game);
}

bool GameScene::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    initPlay(gameManager);
    GameManager* game = mGame;
    mHideGameUI = UIEvent::create("hideGameUI");

    game->SetGameMode(0);
    game->GetStage().Set(mStartLevel + 1);

    TileMapManager* rooms = openLevels(mStartLevel);
    if (rooms->GetCurrentLevel() != mStartLevel)
    {
        // The rooms started elsewhere (a level past the last one): count from there.
        engine::log("dungeon: there is no level %d; the run starts at level %d", mStartLevel,
                    rooms->GetCurrentLevel());
        mStartLevel = rooms->GetCurrentLevel();
        game->GetStage().Set(mStartLevel + 1);
    }

    if (!addHero(rooms->GetSpawnPoint(), false)) return false;

    if (!game->GetProfile().TutorialFinish(kSlashTutorialBit))
    {
        mSlashTutorial = createTutorialPicture("UI_tutorial_slashing.png");
        mSlashTutorial->runAction(engine::FadeIn::create(kFadeIn));
        mShowingTutorial = true;
        // The room waits behind the picture as it does for the costume tutorial: a
        // newcomer reading it must not be hit meanwhile.
        game->setPause(true);
        game->regBackQueue(this, BackQueue::Bind(this, &GameScene::CloseTutorial));
    }
    // The costume tutorial waits for the first equipment pickup.
    if (!game->GetProfile().TutorialFinish(kCostumeTutorialBit))
        mCostumeTutorial = createTutorialPicture("UI_tutorial_costume.png");

    if (mSlashTutorial || mCostumeTutorial) PrintTutorialOverlayAndText();

    addPathCanvas();
    scheduleUpdate();
    wireDirector(true);

    if (EventStream* transitions = game->getTransitionEventStream())
        transitions->Publish(TransitionEvent::create("onEnterDungeon"));

    createBackButton();

    // The first frame already shows the hero at the centre.
    stepCamera(0);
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

    mOverlay = addTutorialDim(false);

    if (!mSlashTutorial) return;
    mTutorialLabel->runAction(engine::FadeIn::create(kFadeIn));
    UIEvent::Publish(mGame->getUIEventStream(), "hideGameUI");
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
    mBackMenu->setTouchPriority(GBUIHelper::kLessonPriority);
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
    GameManager* game = mGame;
    // Before the pause check: both tutorials pause the play, and the interface stays
    // hidden under them.
    if (mShowingTutorial && (!game->GetProfile().TutorialFinish(kSlashTutorialBit) ||
                             !game->GetProfile().TutorialFinish(kCostumeTutorialBit)))
        if (EventStream* ui = game->getUIEventStream()) ui->Publish(mHideGameUI.get());
    if (game->getPause()) return;
    stepCamera(dt);
    game->update(dt);
    if (!mPlayer) return;
    // The costume picture and its text follow the hero until it is shown.
    if (mCostumeTutorial)
    {
        mCostumeTutorial->setPosition(mPlayer->GetGamePos());
        placeTutorialText(mCostumeTutorial.get());
    }
    placeBackButton();
}

// The drawing step: the planned slash path goes on the canvas before the children draw.
void GameScene::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform)
{
    // The text under a tutorial may change (the language answer) while the game is
    // paused behind it: it is kept in place here, where paused frames pass too.
    if (mShowingTutorial)
    {
        const bool slashing = mSlashTutorial && !mGame->GetProfile().TutorialFinish(kSlashTutorialBit);
        if (engine::Sprite* picture = slashing ? mSlashTutorial.get() : mCostumeTutorial.get())
            placeTutorialText(picture);
    }
    drawPath();
    Layer::visit(renderer, parentTransform);
    HeroSilhouette::DrawIfCovered(mPlayer, renderer, parentTransform.concat(getNodeToParentTransform()));
}

void GameScene::onExitTransitionDidStart()
{
    UIEvent::Publish(mGame->getUIEventStream(), "showBlackScreen");
    PlayLayer::onExitTransitionDidStart();
}

void GameScene::RunCostumeTutorial()
{
    // Without its picture nothing could close it again; a second pickup while it (or
    // the slashing one) shows must not pause and queue it twice; once seen, never again.
    GameManager* game = mGame;
    if (!mCostumeTutorial || mShowingTutorial || !mPlayer ||
        game->GetProfile().TutorialFinish(kCostumeTutorialBit))
        return;
    mCostumeTutorial->setPosition(mPlayer->GetGamePos());
    mCostumeTutorial->runAction(engine::FadeIn::create(kFadeIn));
    mShowingTutorial = true;
    if (mTutorialLabel)
    {
        mTutorialLabel->runAction(engine::FadeIn::create(kFadeIn));
        TextBinding::Bind(mTutorialLabel.get(), "TUTORIAL_BAG");
    }
    UIEvent::Publish(game->getUIEventStream(), "hideGameUI");
    placeTutorialText(mCostumeTutorial.get());
    if (mOverlay) mOverlay->setVisible(true);
    game->setPause(true);
    game->regBackQueue(this, BackQueue::Bind(this, &GameScene::CloseTutorial));
    UIEvent::Publish(game->getUIEventStream(), "stopSFX");
    placeBackButton();
}

void GameScene::CloseTutorial(engine::Ref*)
{
    if (!mShowingTutorial) return;
    GameManager* game = mGame;
    bool closed = false;
    // Only a picture that has faded in closes.
    if (mSlashTutorial && mSlashTutorial->getOpacity() > kShownOpacity)
    {
        mSlashTutorial->runAction(engine::FadeOut::create(kFadeOut));
        if (mTutorialLabel) mTutorialLabel->runAction(engine::FadeOut::create(kFadeOut));
        if (mOverlay) mOverlay->setVisible(false);
        mShowingTutorial = false;
        game->GetProfile().SetTutorialBit(kSlashTutorialBit);
        game->Save();
        game->setPause(false);
        UIEvent::Publish(game->getUIEventStream(), "showGameUI");
        closed = true;
    }
    if (mCostumeTutorial && mCostumeTutorial->getOpacity() > kShownOpacity)
    {
        game->GetProfile().SetTutorialBit(kCostumeTutorialBit);
        mCostumeTutorial->runAction(engine::FadeOut::create(kFadeOut));
        if (mTutorialLabel) mTutorialLabel->runAction(engine::FadeOut::create(kFadeOut));
        if (mOverlay) mOverlay->setVisible(false);
        mShowingTutorial = false;
        game->Save();
        game->setPause(false);
        UIEvent::Publish(game->getUIEventStream(), "showGameUI");
        closed = true;
    }
    // A press during the fade-in leaves the tutorial, and its entry on the back
    // queue, in place: popping it would leave the picture on screen and let the
    // next close take away someone else's entry.
    if (closed) game->popBackQueue();
    placeBackButton();
}
