#include "game/scenes/MainMenuScene.h"

#include "game/core/TextBinding.h"
#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"
#include "game/entities/CampFire.h"
#include "game/entities/NPC.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/InfinityScene.h"
#include "game/services/GameAPIManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/HomeUILayer.h"
#include "game/ui/InputPrompt.h"
#include "game/world/Portal.h"
#include "game/world/TileMapManager.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <algorithm>

// The pan countdown: zero or more means a pan is running, below zero that it is over. It and the
// two values below are shared by all hubs; init resets the first two, while the run type keeps its
// value until GoToGame writes it.
float MainMenuScene::mTimer = 0;
bool MainMenuScene::mIsToGame = false;
int MainMenuScene::mToGameType = MainMenuScene::TO_NEW_RUN;

namespace
{
using engine::Vec2;

constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kTitleDrop = 1100;     // the title view lies this far above the room view
constexpr float kBackdropRoomY = 400;  // the backdrop's height over the room origin, in the room
constexpr float kBackdropTitleY = 850; // and on the title
constexpr int kBackdropZ = -1999999;
const engine::Color4B kSkyTop{0x0e, 0x08, 0x18, 255}; // the backdrop's topmost colour
constexpr int kPortalZ = -999998;
constexpr int kSpeechMenuZ = 199;
constexpr int kExitDialogZ = 200;
constexpr int kCoverZ = 100;
constexpr float kTutorialFade = 0.25f;
constexpr float kTitleFade = 0.5f;
constexpr float kTextFade = 0.3f;
constexpr float kLoadingWait = 1.7f;
constexpr float kTutorialTextSize = 75;
constexpr float kCharacterRadius = 70;    // how near the hero comes to a character's feet
constexpr float kBubbleMargin = 20;       // between a speech bubble and the screen's edge
constexpr float kBubbleLargest = 2;       // the bubble's pulse at its largest
constexpr float kTutorialCaptionGap = 30; // from the picture's frame to the text's first line
constexpr float kTutorialTextGap = 150;
constexpr float kMinTitleHeight = 560; // keeps the lines under the title on screen

MainMenuScene* gCurrentHub = nullptr; // the one hub on stage, for the portals' callback

engine::Size visibleSize()
{
    return engine::Director::get().getVisibleSize();
}

Vec2 visibleOrigin()
{
    return engine::Director::get().getVisibleOrigin();
}

// A pan step finished at t <= 0 must not look like a fresh one next frame.
void markPanEnded(float& timer)
{
    if (timer >= 0) timer = -1e-3f;
}
} // namespace

engine::Scene* MainMenuScene::scene(GameManager& game)
{
    MainMenuScene* room = nullptr;
    engine::Scene* scene = makeScene(
        game, [&] { return room = create(game); }, false);
    if (!scene) return nullptr;
    if (HomeUILayer* ui = HomeUILayer::create(game))
    {
        ui->setVisible(false);
        scene->addChild(ui, 1);
        room->setInterfaceLayer(ui);
    }
    return scene;
}

MainMenuScene* MainMenuScene::create(GameManager& game)
{
    return engine::createAutoreleased<MainMenuScene>(game);
}

MainMenuScene::~MainMenuScene()
{
    // Tested first, because a newer hub may have put itself here before this one is destroyed.
    if (gCurrentHub == this) gCurrentHub = nullptr;
}

bool MainMenuScene::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    // The last run's pictures go before the hub's are loaded.
    engine::Director::get().getTextureCache().removeUnusedTextures();
    initPlay(gameManager);
    GameManager* game = mGame;

    // A run may have ended paused (its exit confirmation); the hub's floor steps.
    game->setPause(false);
    game->SetGameMode(0);
    game->regBackQueue(this, BackQueue::Bind(this, &MainMenuScene::showExitConfirmation));

    TileMapManager* rooms = openRoom("room/MainMenu.tmx", true);
    if (!addHero(rooms->GetFixSpawnPoint(-1), true)) return false;

    // The room fills the screen once the layer stands at -roomOrigin.
    const engine::Size visible = visibleSize();
    const Vec2 origin = visibleOrigin();
    if (const engine::TMXTiledMap* map = rooms->getCurrentTileMap())
    {
        const engine::Size size = map->getContentSize();
        roomOrigin = Vec2(size.width - visible.width, size.height - visible.height) * 0.5f - origin;
    }
    setPosition(GetTitleViewPosition());

    buildTitle();

    CampFire* fire = CampFire::create();
    fire->PlaceCampFire(rooms->GetMapObjPoint("Campfire", "fire"));
    addChild(fire, -static_cast<int>(fire->getPositionY()));

    chooseTutorial();

    portalTargets = {
        {{this, TO_NEW_RUN}, {this, TO_CHECKPOINT}, {this, TO_ENDLESS}, {this, TO_HARDER_NIGHT}}};
    mIsToGame = false;
    gCurrentHub = this;

    buildPortals();
    buildCharacters();
    addPathCanvas();

    scheduleUpdate();
    TransitionEvent::Publish(game->getTransitionEventStream(), "onEnterHome");
    UIEvent::Publish(game->getUIEventStream(), "onEnterHomeScene");
    TransitionEvent::Publish(game->getTransitionEventStream(), "onVisitCampfire");
    game->setFirstRun(false);
    if (GameAPIManager* services = game->GetGameAPIManager()) services->untrackImmortalAchievement();
    game->setInfinityRef(nullptr);

    titleShowing = true;
    mTimer = 0;

    buildExitConfirmation();
    buildCloseTutorialButton();
    buildLoadingCover();
    return true;
}

Vec2 MainMenuScene::GetRoomViewPosition() const
{
    return -roomOrigin;
}

Vec2 MainMenuScene::GetTitleViewPosition() const
{
    // Lowering the layer brings what lies above the room into view, hence the drop is subtracted.
    return -roomOrigin - Vec2(0, kTitleDrop);
}

Portal* MainMenuScene::GetNewRunPortal() const
{
    const TileMapManager* rooms = mGame->GetTileMapManager();
    return rooms ? rooms->GetPortal(0) : nullptr;
}

void MainMenuScene::buildTitle()
{
    const engine::Size visible = visibleSize();
    const Vec2 M = roomOrigin;

    background = engine::Sprite::createWithSpriteFrameName("MainMenuBG.png");
    background->setScale(1.25f);
    background->setAnchorPoint(Vec2(0.16f, 0));
    background->setPosition(M + Vec2(0, kBackdropTitleY));
    addChild(background, kBackdropZ);
    // A window taller than the picture sees its night sky go on above it, not a black band.
    const engine::Size picture = background->getContentSize();
    auto* sky = engine::LayerColor::create(kSkyTop, picture.width, visible.height / background->getScale());
    sky->setPosition(Vec2(0, picture.height));
    background->addChild(sky);

    // The title picture is made only for its size; the armature is what shows.
    const engine::Sprite* measure = engine::Sprite::createWithSpriteFrameName("UI_title.png");
    // A short title picture would put the copyright line below the screen's edge.
    const float titleHeight = std::max(measure->getContentSize().height, kMinTitleHeight);
    const Vec2 T = M + Vec2(0.4f * background->getContentSize().width,
                            titleHeight + kTitleDrop + (visible.height - 1080) / 2);
    title = engine::Armature::create("title");
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(T);
    addChild(title, 0);
    title->getAnimation()->playWithIndex(0);

    tapPrompt = InputPrompt::create(mGame->GetLocalisationManager());
    tapPrompt->showPicture("UI_tap.png"); // a picture of the language's words, or the key to press
    tapPrompt->setPosition(T + Vec2(380, -200));
    tapPrompt->runAction(GBUIHelper::createExpandingAction());
    addChild(tapPrompt, 0);

    titleLoadingLabel = engine::Label::createWithTTF("", kFont, 80);
    titleLoadingLabel->setPosition(T - Vec2(0, 350));
    titleLoadingLabel->setOpacity(0);
    addChild(titleLoadingLabel, 1);

    noticeLabel = engine::Label::createWithTTF("", kFont, 30);
    TextBinding::Bind(noticeLabel, "GENERAL_COPYRIGHT");
    // On a flat window the title view is too short for the usual drop: the line then
    // keeps to the view's bottom-left corner, clear of the tap prompt.
    const Vec2 viewCorner = visibleOrigin() + M + Vec2(0, kTitleDrop);
    const engine::Size notice = noticeLabel->getContentSize();
    if (T.y - 450 - notice.height * 0.5f >= viewCorner.y)
        noticeLabel->setPosition(T - Vec2(0, 450));
    else
    {
        // Held by its left end: the language's answer may change its width later.
        noticeLabel->setAnchorPoint(Vec2(0, 0.5f));
        noticeLabel->setPosition(viewCorner + Vec2(30, notice.height * 0.5f + 10));
    }
    noticeLabel->setOpacity(0);
    noticeLabel->runAction(engine::FadeIn::create(kTextFade));
    addChild(noticeLabel, 1);

    if (Nights::IsCompleted(mGame->GetProfile().Record())) buildCompletionMark(T);
}

// A finished game shows on its title: a trophy and the nights survived, in the gap
// between the title and the copyright line.
void MainMenuScene::buildCompletionMark(const Vec2& T)
{
    static constexpr float kTrophyScale = 0.7f;
    static constexpr float kGap = 20;
    GameManager* game = mGame;
    engine::Node* mark = engine::Node::create();
    mark->setCascadeOpacityEnabled(true);
    mark->setPosition(T - Vec2(0, 330));
    engine::Sprite* trophy = engine::Sprite::createWithSpriteFrameName("UI_trophy.png");
    trophy->setScale(kTrophyScale);
    trophy->setAnchorPoint(Vec2(0, 0.5f));
    mark->addChild(trophy);
    engine::Label* label = engine::Label::createWithTTF(
        game->GetLocalisationManager()->getFormattedText("TITLE_NIGHTS_SURVIVED_FORMAT",
                                                         {Nights::Finished(game->GetSaveData())}),
        kFont, 56);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setTextColor(engine::Color4B(255, 170, 40, 255));
    mark->addChild(label);
    // The pair centred under the title.
    const float trophyWidth = trophy->getContentSize().width * kTrophyScale;
    const float left = -(trophyWidth + kGap + label->getContentSize().width) * 0.5f;
    trophy->setPosition(Vec2(left, 0));
    label->setPosition(Vec2(left + trophyWidth + kGap, 0));
    mark->setOpacity(0);
    mark->runAction(engine::FadeIn::create(kTextFade));
    addChild(mark, 1);
    completionMark = mark;
}

void MainMenuScene::chooseTutorial()
{
    GameManager* game = mGame;
    const char* picture = nullptr;
    const char* text = nullptr;
    if (!game->GetProfile().TutorialFinish(kWalkTutorialBit))
    {
        picture = "UI_tutorial_walking.png";
        text = "TUTORIAL_MOVE";
    }
    else if (!game->GetProfile().TutorialFinish(kLevelUpTutorialBit) && game->GetSaveData().deaths > 0)
    {
        picture = "UI_tutorial_levelup.png";
        text = "TUTORIAL_SWEET";
    }
    if (!picture)
    {
        tutorialShowing = false;
        return;
    }
    const engine::Size visible = visibleSize();
    tutorialPicture = engine::Sprite::createWithSpriteFrameName(picture);
    tutorialPicture->setPosition(roomOrigin + visibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    tutorialPicture->setScale(2);
    tutorialPicture->setOpacity(0);
    addChild(tutorialPicture.get(), kTutorialZ);
    PrintTutorialOverlayAndText(game->getText(text));
    TextBinding::Bind(tutorialLabel.get(), text);
}

void MainMenuScene::PrintTutorialOverlayAndText(const std::string& text)
{
    const engine::Size visible = visibleSize();
    // Long texts wrap inside the screen rather than run off both sides.
    tutorialLabel =
        engine::Label::createWithTTF(text, kFont, kTutorialTextSize, engine::Size(visible.width * 0.9f, 0),
                                     engine::TextHAlignment::CENTER);
    const Vec2 at = tutorialPicture ? tutorialPicture->getPosition() : Vec2();
    // Below the picture as drawn (it is shown at twice its size), clear of its frame.
    const float half = tutorialPicture ? tutorialPicture->getBoundingBox().size.height * 0.5f : 0;
    tutorialLabel->setPosition(at - Vec2(0, half + kTutorialTextGap));
    tutorialLabel->setOpacity(0);
    addChild(tutorialLabel.get(), kTutorialZ);

    darkOverlay = addTutorialDim(false);
    darkOverlay->setPosition(at);
    tutorialShowing = true;
}

void MainMenuScene::buildPortals()
{
    GameManager* game = mGame;
    TileMapManager* rooms = game->GetTileMapManager();
    if (Portal* portal = rooms->GetPortal(0)) portal->SetTarget(&MainMenuScene::GoToGame, &portalTargets[0]);

    const sSaveData save = game->GetSaveData();
    auto extraPortal = [&](const char* group, int value, int colour)
    {
        Portal* portal = Portal::create(0);
        if (!portal) return static_cast<Portal*>(nullptr);
        portal->SetPlayer(mPlayer);
        portal->PlacePortal(rooms->GetMapObjPoint(group, "Portal"));
        portal->SetTarget(&MainMenuScene::GoToGame, &portalTargets[static_cast<size_t>(value)]);
        portal->SwitchPortalColor(colour);
        addChild(portal, kPortalZ);
        return portal;
    };
    // A finished night has nothing left past its checkpoints: the next, harder night
    // stands in their portal's place, tinted the colour of a later dusk.
    if (Nights::OffersHarderNight(game->GetProfile().Record()))
    {
        harderNightPortal = extraPortal("JumpPortal", TO_HARDER_NIGHT, 0);
        if (harderNightPortal)
        {
            harderNightPortal->setColor(engine::Color3B(255, 120, 200));
            engine::Label* label = engine::Label::createWithTTF(
                game->GetLocalisationManager()->getFormattedText(
                    "HUB_HARDER_NIGHT_FORMAT", {Nights::Current(game->GetProfile().Record()) + 2}),
                kFont, 44);
            label->setTextColor(engine::Color4B(255, 170, 40, 255));
            // On the floor before it, over whoever stands near.
            label->setPosition(harderNightPortal->GetGamePos() - Vec2(0, 90));
            addChild(label, kSpeechMenuZ - 1);
        }
    }
    else if (save.deepestStage >= static_cast<uint32_t>(std::max(game->GetStage().FirstCheckpoint(), 0)))
    {
        checkpointPortal = extraPortal("JumpPortal", TO_CHECKPOINT, 5);
    }
    if (save.deaths > 0) endlessPortal = extraPortal("InfinityPortal", TO_ENDLESS, 4);
}

void MainMenuScene::buildCharacters()
{
    struct Character
    {
        const char* costume;
        const char* object;
        bool mirrored;
        Vec2 buttonOffset;
    };
    static const Character kCharacters[] = {
        {"red_", "level up", false, Vec2(150, 200)},
        {"mechanic_", "options", true, Vec2(-100, 200)},
        {"bucket_", "shop", true, Vec2(-100, 200)},
    };
    TileMapManager* rooms = mGame->GetTileMapManager();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0, 0));
    addChild(menu, kSpeechMenuZ);
    for (int i = 0; i < 3; ++i)
    {
        const Character& c = kCharacters[i];
        NPC* npc = NPC::create(c.costume);
        if (!npc) continue;
        npc->setAnchorPoint(Vec2(0, 0));
        npc->setPosition(npc->ConvertTouchToTargetPos(rooms->GetMapObjPoint("NPC", c.object)));
        npc->SetOrientation(c.mirrored, true);
        addChild(npc, -static_cast<int>(npc->getPositionY()));
        characters[i] = npc;

        // The red character faces the other way, so his bubble is not flipped.
        engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("UI_speech.png");
        engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("UI_speech.png");
        normal->setFlippedX(c.mirrored);
        pressed->setFlippedX(c.mirrored);
        auto* button = engine::MenuItemSprite::create(
            normal, pressed, [this, i](engine::Ref* sender) { onSpeechButton(i, sender); });
        button->setAnchorPoint(Vec2(0, 0));
        button->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::EaseOut::create(engine::ScaleTo::create(0.25f, 2), 0.4f),
                                      engine::EaseIn::create(engine::ScaleTo::create(0.5f, 1.75f), 0.4f)})));
        menu->addChild(button);
        npc->SetNPCBtn(button, c.buttonOffset);
        speechButtons[i] = button;
    }
    // The hero walks round the characters, not through them.
    std::vector<Vec2> standing;
    for (const NPC* npc : characters)
        if (npc) standing.push_back(npc->getPosition());
    if (mPlayer) mPlayer->SetObstacles(std::move(standing), kCharacterRadius);
}

void MainMenuScene::onSpeechButton(int which, engine::Ref* sender)
{
    // A panel opened under a tutorial picture would have its back-queue entry taken
    // by the tutorial's close.
    if (tutorialShowing || titleShowing || !interfaceLayer) return;
    switch (which)
    {
    case RED:
        interfaceLayer->showLevelUpMenu(sender);
        break;
    case MECHANIC:
        interfaceLayer->showOptionsMenu(sender);
        break;
    default:
        interfaceLayer->showShopLayer(sender);
        break;
    }
}

void MainMenuScene::buildExitConfirmation()
{
    exitConfirmation =
        GBUIHelper::createConfirmationLayer([](engine::Ref*) { engine::Director::get().end(); },
                                            [this](engine::Ref* sender) { CancelExit(sender); });
    GBUIHelper::updateConfirmationText(exitConfirmation.get(), mGame->getText("QUIT_GAME"));
    exitPromptShowing = false;
}

void MainMenuScene::buildCloseTutorialButton()
{
    auto* button = GBUIHelper::createButton(this, &MainMenuScene::CloseTutorial);
    GBUIHelper::updateButtonIcon(button, "UI_Backbutton.png", false);
    closeTutorialButton = button;
    closeTutorialMenu = engine::Menu::createWithItem(button);
    closeTutorialMenu->setVisible(false);
    closeTutorialMenu->setTouchPriority(GBUIHelper::kLessonPriority);
    engine::Layer* holder = engine::Layer::create();
    holder->addChild(closeTutorialMenu.get());
    addChild(holder, kTutorialZ);
}

void MainMenuScene::buildLoadingCover()
{
    const engine::Size visible = visibleSize();
    loadingCover = engine::LayerColor::create(engine::Color4B{0, 0, 0, 255});
    loadingCover->setCascadeOpacityEnabled(true);
    engine::Label* loading = engine::Label::createWithTTF("", kFont, 80);
    TextBinding::Bind(loading, "GENERAL_LOADING");
    loading->setPosition(visibleOrigin() + Vec2(0.5f * visible.width, 0.3f * visible.height));
    loadingCover->addChild(loading);
    // The cover is a child of the moved layer, so the negated position puts its corner on the
    // screen's. It is not moved again, because the tap that starts a pan has to wait for its fade.
    loadingCover->setPosition(-getPosition());
    addChild(loadingCover, kCoverZ);
}

// ---------------------------------------------------------------- entering and leaving

void MainMenuScene::onEnter()
{
    Layer::onEnter();
    mGame->setIsTransitioning(false);
}

void MainMenuScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    mGame->setIsTransitioning(false);
    tapAllowed = false;
    if (!loadingCover) return;
    loadingCover->stopAllActions();
    loadingCover->setOpacity(255);
    loadingCover->runAction(
        engine::Sequence::create({engine::DelayTime::create(kCoverWait), engine::FadeOut::create(kCoverFade),
                                  engine::CallFunc::create([this] { tapAllowed = true; })}));
}

void MainMenuScene::onExit()
{
    if (gCurrentHub == this) gCurrentHub = nullptr;
    PlayLayer::onExit();
}

void MainMenuScene::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform)
{
    keepBubblesOnScreen(); // where the camera has just put the room
    drawPath();
    Layer::visit(renderer, parentTransform);
}

// ---------------------------------------------------------------- the frame

// Every character's bubble shows while the room is in view, above its character but
// never past the screen's edges: a bubble off the top (a character by the back wall)
// could not be pressed.
void MainMenuScene::keepBubblesOnScreen()
{
    const engine::Size visible = visibleSize();
    const Vec2 low = visibleOrigin() + Vec2(kBubbleMargin, kBubbleMargin);
    const Vec2 high =
        visibleOrigin() + Vec2(visible.width, visible.height) - Vec2(kBubbleMargin, kBubbleMargin);
    for (size_t i = 0; i < characters.size(); ++i)
    {
        engine::MenuItem* bubble = speechButtons[i];
        if (!characters[i] || !bubble || !bubble->getParent()) continue;
        const Vec2 home = characters[i]->GetNPCBtnHome();
        // Shown in the room's own view only: over the title or while the view pans
        // they could not be pressed.
        const bool inRoom = !titleShowing && mTimer < 0 && !leavingForGame;
        bubble->setVisible(inRoom);
        if (!inRoom)
        {
            bubble->setPosition(home);
            continue;
        }
        // Its corner on screen, and its far corner at the largest the pulse makes it.
        const Vec2 corner = bubble->getParent()->convertToWorldSpace(home);
        const engine::Size size = bubble->getContentSize();
        const Vec2 far = corner + Vec2(size.width, size.height) * kBubbleLargest;
        Vec2 push;
        if (far.x > high.x) push.x = high.x - far.x;
        if (corner.x + push.x < low.x) push.x = low.x - corner.x;
        if (far.y > high.y) push.y = high.y - far.y;
        if (corner.y + push.y < low.y) push.y = low.y - corner.y;
        bubble->setPosition(bubble->getParent()->convertToNodeSpace(corner + push));
    }
}

void MainMenuScene::update(float dt)
{
    keepBubblesOnScreen();
    GameManager* game = mGame;
    const engine::Size visible = visibleSize();

    // The tutorial's close button shows once its picture has faded in.
    if (closeTutorialMenu && closeTutorialButton)
    {
        const engine::Size button = closeTutorialButton->getBoundingBox().size;
        closeTutorialMenu->setVisible(tutorialShowing && tutorialPicture &&
                                      tutorialPicture->getOpacity() > kTutorialShown);
        closeTutorialMenu->setPosition(-getPosition() + visibleOrigin() +
                                       Vec2(visible.width - button.width * 0.5f, button.height * 0.5f) +
                                       GBUIHelper::getBROffset());

        // The text under the picture keeps clear of this button (and of the bottom).
        if (tutorialShowing && tutorialLabel && tutorialPicture)
            GBUIHelper::placeCaption(tutorialLabel.get(), kTutorialTextSize, tutorialPicture.get(),
                                     GBUIHelper::screenRect(closeTutorialButton.get()), kTutorialCaptionGap,
                                     tutorialFit);
    }
    if (exitConfirmation) exitConfirmation->setPosition(-getPosition());

    // The back button always has an answer in the hub: the exit confirmation.
    if (!leavingForGame && game->isBackQueueEmpty())
        game->regBackQueue(this, BackQueue::Bind(this, &MainMenuScene::showExitConfirmation));

    // The title screen steps neither the room nor the floor.
    if (titleShowing) return;

    if (mIsToGame && mTimer <= 0)
    {
        PanUp();
        // The title comes back only to say the run is loading: nothing to tap now.
        if (tapPrompt) tapPrompt->runAction(engine::FadeOut::create(kTextFade));
        titleLoadingLabel->setString(game->getText("GENERAL_LOADING"));
        titleLoadingLabel->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kLoadingWait), engine::FadeIn::create(kTextFade)}));
    }

    // The hero stands still while the view pans; the camera follows him after.
    if (mTimer >= 0)
    {
        if (mPlayer) mPlayer->SetInputLocked(true);
        mTimer -= dt;
        if (mTimer <= 0) endPan();
    }
    else
    {
        stepCamera(dt, true, viewPosition);
    }

    if (TileMapManager* rooms = game->GetTileMapManager()) rooms->update(dt);
    game->update(dt);
}

void MainMenuScene::endPan()
{
    markPanEnded(mTimer);
    if (mIsToGame)
    {
        mIsToGame = false;
        startRun();
        viewPosition = getPosition();
        return;
    }
    if (tutorialPicture)
    {
        tutorialPicture->runAction(engine::FadeIn::create(kTutorialFade));
        if (tutorialLabel) tutorialLabel->runAction(engine::FadeIn::create(kTutorialFade));
        UIEvent::Publish(mGame->getUIEventStream(), "hideGameUI");
        if (darkOverlay) darkOverlay->setVisible(true);
        mGame->regBackQueue(this, BackQueue::Bind(this, &MainMenuScene::CloseTutorial));
    }
    if (mPlayer) mPlayer->SetInputLocked(false);
    // Where the pan leads rather than where its last step left the layer: the move
    // may have a frame to go when the timer runs out.
    viewPosition = GetRoomViewPosition();
}

int MainMenuScene::StartLevelFor(int type, int checkpointStage)
{
    // A run starts one level below the checkpoint's stage number: stage 11 gives level 10. A
    // checkpoint stage of 0 falls back to level 0, like the other run types.
    if (type == TO_CHECKPOINT && checkpointStage > 0) return checkpointStage - 1;
    return 0;
}

void MainMenuScene::startRun()
{
    engine::Scene* next = nullptr;
    if (mToGameType == TO_ENDLESS)
        next = InfinityScene::scene(*mGame);
    else
        next = GameScene::scene(*mGame,
                                StartLevelFor(mToGameType, mGame->GetStage().CurrentCheckpoint(
                                                               mGame->GetProfile().Record().deepestStage)));
    if (next) engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, next));
}

// ---------------------------------------------------------------- pans

void MainMenuScene::PanDown()
{
    // Timer and moves share one length, so update's countdown ends about when the layer arrives.
    mTimer = kPanTime;
    const Vec2 M = roomOrigin;
    if (background)
    {
        background->stopAllActions();
        background->runAction(
            engine::EaseIn::create(engine::MoveTo::create(kPanTime, M + Vec2(0, kBackdropRoomY)), 0.2f));
    }
    // The interface appears at the end of this action, the tutorial at the end of the timer: two
    // separate endings of the same pan.
    runAction(engine::Sequence::create({engine::EaseIn::create(engine::MoveTo::create(mTimer, -M), 0.4f),
                                        engine::CallFunc::create([this] { showUILayer(); })}));
}

void MainMenuScene::PanUp()
{
    mTimer = kPanTime;
    const Vec2 M = roomOrigin;
    if (background)
    {
        background->stopAllActions();
        background->runAction(
            engine::EaseIn::create(engine::MoveTo::create(kPanTime, M + Vec2(0, kBackdropTitleY)), 0.8f));
    }
    // The interface is hidden first, before the layer starts to move.
    runAction(engine::Sequence::create(
        {engine::CallFunc::create([this] { hideUILayer(); }),
         engine::EaseIn::create(engine::MoveTo::create(mTimer, -M - Vec2(0, kTitleDrop)), 0.4f)}));
}

void MainMenuScene::leaveTitle()
{
    titleShowing = false;
    PanDown();
    if (title) title->runAction(engine::FadeOut::create(kTitleFade));
    if (noticeLabel) noticeLabel->runAction(engine::FadeOut::create(kTitleFade));
    if (completionMark) completionMark->runAction(engine::FadeOut::create(kTitleFade));
    if (tapPrompt) tapPrompt->setVisible(false);
}

// ---------------------------------------------------------------- interface and dialogs

void MainMenuScene::showUILayer()
{
    if (exitPromptShowing || !interfaceLayer) return;
    interfaceLayer->setVisible(true);
    GameManager* game = mGame;
    if (!game->IsFlagSet(Profile::FLAG_LOGIN_BONUS_CLAIMED) &&
        game->IsFlagSet(Profile::FLAG_FIRST_PLAY_REPORTED) &&
        !game->IsFlagSet(Profile::FLAG_LOGIN_NOTICE_SHOWN))
    {
        interfaceLayer->showMorvantaLoginNotice();
        game->SetFlag(Profile::FLAG_LOGIN_NOTICE_SHOWN); // saves
    }
}

void MainMenuScene::hideUILayer()
{
    if (interfaceLayer) interfaceLayer->setVisible(false);
}

void MainMenuScene::showExitConfirmation(engine::Ref* /*object*/)
{
    // Nothing to quit from on the title, nor once the hub is on its way to a run.
    if (titleShowing || leavingForGame || exitPromptShowing || !exitConfirmation) return;
    exitConfirmation->setPosition(-getPosition());
    // Set again: the language's texts may have arrived since the hub was built.
    GBUIHelper::updateConfirmationText(exitConfirmation.get(), mGame->getText("QUIT_GAME"));
    addChild(exitConfirmation.get(), kExitDialogZ);
    mGame->regBackQueue(this, BackQueue::Bind(this, &MainMenuScene::CancelExit));
    hideUILayer();
    exitPromptShowing = true;
}

void MainMenuScene::CancelExit(engine::Ref* /*object*/)
{
    if (!exitPromptShowing) return;
    if (exitConfirmation) exitConfirmation->removeFromParentAndCleanup(false);
    UIEvent::Publish(mGame->getUIEventStream(), "onButtonPress");
    mGame->popBackQueue();
    exitPromptShowing = false;
    showUILayer();
}

void MainMenuScene::CloseTutorial(engine::Ref* /*object*/)
{
    if (!tutorialShowing || !tutorialPicture || tutorialPicture->getOpacity() <= kTutorialShown) return;
    GameManager* game = mGame;
    tutorialShowing = false;
    tutorialPicture->runAction(engine::FadeOut::create(kTutorialFade));
    if (tutorialLabel) tutorialLabel->runAction(engine::FadeOut::create(kTutorialFade));
    if (darkOverlay) darkOverlay->setVisible(false);
    UIEvent::Publish(game->getUIEventStream(), "showGameUI");
    if (!game->GetProfile().TutorialFinish(kWalkTutorialBit))
        game->GetProfile().SetTutorialBit(kWalkTutorialBit);
    else if (!game->GetProfile().TutorialFinish(kLevelUpTutorialBit) && game->GetSaveData().deaths > 0)
        game->GetProfile().SetTutorialBit(kLevelUpTutorialBit);
    game->popBackQueue();
}

// ---------------------------------------------------------------- portals

void MainMenuScene::GoToGame(void* data)
{
    if (const auto* target = static_cast<const PortalTarget*>(data))
        target->hub->EnterPortal(target->value);
    else if (gCurrentHub)
        gCurrentHub->EnterPortal(TO_NEW_RUN);
}

void MainMenuScene::EnterPortal(int value)
{
    GameManager* game = mGame;
    GameAPIManager* services = game->GetGameAPIManager();
    game->Save();
    // The harder night begins at the portal, so quitting during the pan keeps it.
    if (value == TO_HARDER_NIGHT && !game->GetNights().StartHarderNight()) value = TO_NEW_RUN;
    mToGameType = value;
    mIsToGame = true;
    leavingForGame = true;
    if (mPlayer) mPlayer->SetInputLocked(true);
    if (!services) return;
    switch (value)
    {
    case TO_CHECKPOINT:
        services->reportPlayStart(
            "Level", "Level_Checkpoint",
            game->GetStage().CurrentCheckpoint(game->GetProfile().Record().deepestStage));
        services->untrackImmortalAchievement();
        break;
    case TO_ENDLESS:
        services->reportPlayStart("Endless", "Endless", -1);
        services->untrackImmortalAchievement();
        break;
    case TO_HARDER_NIGHT:
        services->reportPlayStart("Level", "Level_Night", Nights::Current(game->GetProfile().Record()) + 1);
        services->trackImmortalAchievement(game->getDeathCount());
        break;
    default:
        if (!game->IsFlagSet(Profile::FLAG_FIRST_PLAY_REPORTED))
        {
            services->reportTutorialComplete("FTUE", "First Play", 2, false);
            game->SetFlag(Profile::FLAG_FIRST_PLAY_REPORTED); // saves
        }
        services->reportPlayStart("Level", "Level_Start", 1);
        services->trackImmortalAchievement(game->getDeathCount());
        break;
    }
}

// ---------------------------------------------------------------- touches

void MainMenuScene::onTouchesBegan(const std::vector<engine::Touch*>& touches)
{
    if (titleShowing)
    {
        if (tapAllowed) leaveTitle();
        return;
    }
    PlayLayer::onTouchesBegan(touches);
}

bool MainMenuScene::forwardsTouch(TouchPhase phase) const
{
    if (titleShowing) return false;
    if (tutorialShowing && phase == TouchPhase::Moved) return false;
    return !(tutorialShowing && phase == TouchPhase::Began && tutorialPicture);
}

void MainMenuScene::describeState(engine::ValueMap& ui) const
{
    ui["hub"] = engine::ValueMap{
        {"title", titleShowing},
        {"tapAllowed", tapAllowed},
        {"tutorial", tutorialShowing},
        {"checkpointPortal", checkpointPortal != nullptr},
        {"endlessPortal", endlessPortal != nullptr},
        {"harderNightPortal", harderNightPortal != nullptr},
        {"completionMark", completionMark != nullptr},
    };
}
