/*
 * Builds the interface shown during a run and keeps it in step with the game. init makes the nodes
 * once and then subscribes to two event streams. From then on there are two paths: update reads
 * the game's state each frame and redraws what has changed, while the event handlers start
 * animations, dialogs and covers. The paths meet on the UI stream, because update publishes events
 * such as "comboEnded" that come back to this layer through onUIEvent. mGameUIShown is shared by
 * both: showGameUI sets it, and the per-frame methods obey it so that they don't bring a hidden
 * interface back.
 */
#include "game/ui/GameUILayer.h"

#include "game/core/Helper.h"
#include "game/core/SceneRegistry.h"
#include "game/core/TextBinding.h"
#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentEvent.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/GameManager.h"
#include "game/scenes/InfinityScene.h"
#include "game/services/GameAPIManager.h"
#include "game/services/LocalisationManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/HUDLayer.h"
#include "game/ui/InventoryLayer.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/ScreenMakers.h"
#include "game/ui/UIState.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/WidgetGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using engine::Vec2;

namespace
{
constexpr float kBannerNumberDrop = 162;     // from the stage banner's title to its number
constexpr float kBannerFromTop = 290;        // the banner's title at least this far under the top
constexpr float kBannerFullHeight = 900;     // a window this tall or taller shows the banner at full size
constexpr float kObjectiveBadgeShare = 0.9f; // of the scroll's height
constexpr float kObjectiveIconShare = 0.7f;  // of the badge
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr const char* kUIDocument = "data/ui.json";
// Used by both buildCombo and showComboNumber, so that the word and the digits under the same
// offset stay lined up.
constexpr float kComboFromRight = 320;
constexpr float kEndlessScoreSize = 84;
constexpr float kEndlessWaveSize = 60;
constexpr float kEndlessGap = 40; // between the endless score and wave and the HUD beside them
constexpr float kToastGap = 40;   // between the toast's picture, its text and its edge
constexpr float kToastScale = 0.75f;
const engine::Color4B kBlack{0, 0, 0, 255};
const engine::Color4B kLevelUpGreen{31, 146, 0, 255};

engine::Size visibleSize()
{
    return engine::Director::get().getVisibleSize();
}

Vec2 origin()
{
    return engine::Director::get().getVisibleOrigin();
}

// Lasts 3.5 seconds in all (0.5 in, 2.5 held, 0.5 out). Each call makes a new action, since update
// runs one on the title and another on the number.
engine::FiniteTimeAction* bannerFade()
{
    return engine::Sequence::create(
        {engine::FadeIn::create(0.5f), engine::DelayTime::create(2.5f), engine::FadeOut::create(0.5f)});
}

} // namespace

GameUILayer* GameUILayer::create(GameManager& game)
{
    return engine::createAutoreleased<GameUILayer>(game);
}

// Both subscriptions were made with this layer as their target, so the active ones are taken off
// before the layer is gone; otherwise a later event would call into freed memory.
GameUILayer::~GameUILayer()
{
    if (mUISubscription && mUISubscription->isActive() && mUIStream)
        mUIStream->Unsubscribe(mUISubscription.get());
    if (mEquipmentSubscription && mEquipmentSubscription->isActive() && mEquipmentStream)
        mEquipmentStream->Unsubscribe(mEquipmentSubscription.get());
}

// The order of the steps matters. buildRoadmap measures the objective panel, so buildObjective
// comes first, and the endless counters are placed beside the HUD, so the HUD exists before them.
// Subscribing and scheduling come last because onUIEvent, onEquipmentEvent and update use most of
// the nodes without testing them for null.
bool GameUILayer::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    // Kept as a plain pointer and used until onExit, so the GameManager has to outlive this layer.
    mGame = &gameManager;
    GameManager* game = mGame;
    rapidjson::Document document; // nothing of it is read yet; a broken file is logged
    Helper::parseJSON(document, kUIDocument);
    // Made once and published again and again: updateCombo sends it every frame the combo stands
    // at 1.
    mComboStartedEvent = UIEvent::create("comboStarted");

    mHUD = HUDLayer::create(*game);
    if (mHUD)
    {
        mHUD->initGemIconGame();
        addChild(mHUD.get(), kHUDZ);
    }
    buildObjective();
    buildBanner();
    buildCombo();
    buildToasts();
    // The maker may be unset, or may return nothing; mScoreLayer then stays null and "onShowScore"
    // has no effect. The layer sits one step below the dialogs, so a question still appears over
    // the score.
    if (ScreenMakers::Score())
    {
        mScoreLayer = ScreenMakers::Score()(*game);
        if (mScoreLayer)
        {
            mScoreLayer->setVisible(false);
            addChild(mScoreLayer.get(), kDialogZ - 1);
        }
    }
    buildExit();
    buildCovers();
    buildRoadmap();
    // In the other modes mEndlessScore stays null, which is what updateEndlessCounters and
    // describeState test for.
    if (game->GetGameMode() == 1) buildEndlessCounters();

    if (EquipmentManager* equipment = game->GetEquipmentManager())
        mEquipmentStream = equipment->getEventStream();
    if (mEquipmentStream)
        mEquipmentSubscription = mEquipmentStream->Subscribe(this, &GameUILayer::onEquipmentEvent);
    mUIStream = game->getUIEventStream();
    if (mUIStream) mUISubscription = mUIStream->Subscribe(this, &GameUILayer::onUIEvent);
    scheduleUpdate();
    return true;
}

// The text, the badge and the icon all hang from the panel, so hiding the panel hides the whole
// objective line.
void GameUILayer::buildObjective()
{
    const engine::Size visible = visibleSize();
    mObjectivePanel = engine::Sprite::createWithSpriteFrameName("UI_objectives.png");
    mObjectivePanel->setAnchorPoint(Vec2::ZERO);
    mObjectivePanel->setPosition(origin() + Vec2(visible.width * 0.01f, visible.height * 0.01f));
    addChild(mObjectivePanel.get(), 2);
    const engine::Size panel = mObjectivePanel->getContentSize();
    mObjectiveLabel = engine::Label::createWithTTF("", kFont, 72);
    mObjectiveLabel->setAnchorPoint(Vec2(0, 0.5f));
    mObjectiveLabel->setPosition(panel.width + 10, panel.height * 0.5f);
    mObjectivePanel->addChild(mObjectiveLabel.get());
    // The thing to find is shown small, in a framed badge of the interface's own
    // style, so nobody takes it for the thing itself standing in the room.
    const float badge = panel.height * kObjectiveBadgeShare;
    // Sized from the panel: one 100 high gives a badge of 90, and the icon is later fitted into 63
    // of it (90 * 0.7). The badge's x is left out here because it depends on the width of the
    // text; updateObjective sets it.
    mObjectiveBadge = engine::Scale9Sprite::createWithSpriteFrameName("UI_dialogbox.png");
    mObjectiveBadge->setContentSize(engine::Size(badge, badge));
    mObjectiveBadge->setAnchorPoint(Vec2(0, 0.5f));
    mObjectiveBadge->setPositionY(panel.height * 0.5f);
    mObjectiveBadge->setVisible(false);
    mObjectivePanel->addChild(mObjectiveBadge.get());
    // Created without a picture; updateObjective gives it the room's icon and a scale to fit.
    mObjectiveIcon = engine::Sprite::create();
    mObjectiveIcon->setPosition(badge * 0.5f, badge * 0.5f);
    mObjectiveBadge->addChild(mObjectiveIcon.get());
}

void GameUILayer::buildBanner()
{
    const engine::Size visible = visibleSize();
    // Under the counters in the top-left corner; smaller on a flat window, where the
    // full size would run into them or into the objective below.
    const float scale = std::min(1.0f, visible.height / kBannerFullHeight);
    // The font sizes and the drop to the number share one scale, so the banner keeps its
    // proportions. A window 720 high gives 0.8: a title of 76.8, a number of 204.8 and a drop of
    // 129.6.
    mStageTitle = engine::Label::createWithTTF("", kFont, 96 * scale);
    TextBinding::Bind(mStageTitle.get(), "UI_LEVEL_COUNTER");
    mStageTitle->setAnchorPoint(Vec2(0, 0.5f));
    // The lower of two heights wins: 60% of the window, or 290 below its top. At 1080 that is
    // min(648, 790) = 648; at 720 it is min(432, 430) = 430, where the distance from the top takes
    // over.
    mStageTitle->setPosition(origin() +
                             Vec2(50, std::min(visible.height * 0.6f, visible.height - kBannerFromTop)));
    // Both labels stay transparent until update runs bannerFade on them.
    mStageTitle->setOpacity(0);
    addChild(mStageTitle.get());
    mStageNumber = engine::Label::createWithTTF("01", kFont, 256 * scale);
    mStageNumber->setAnchorPoint(Vec2(0, 0.5f));
    // Taken from the title's position, so the title has to be placed first.
    mStageNumber->setPosition(mStageTitle->getPosition() - Vec2(0, kBannerNumberDrop * scale));
    mStageNumber->setOpacity(0);
    addChild(mStageNumber.get());
}

// The word and the digits share one parent, so that the whole combo can be hidden at once without
// touching the opacity or visibility of each piece. Digit 0 is the units and stands rightmost;
// each higher index is one place further left.
void GameUILayer::buildCombo()
{
    const engine::Size visible = visibleSize();
    mComboLayer = engine::Node::create();
    mComboLayer->setVisible(false);
    addChild(mComboLayer.get(), 3);
    mComboLabel = engine::Sprite::createWithSpriteFrameName("c_combo.png");
    mComboLabel->setPosition(origin() + Vec2(visible.width - kComboFromRight, visible.height * 0.35f));
    mComboLabel->setVisible(false);
    mComboLayer->addChild(mComboLabel.get());
    for (int i = 0; i < kComboDigits; ++i)
    {
        engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName("c_0.png");
        // Only a starting place: showComboNumber positions each digit it shows again, centred for
        // the length of the number.
        digit->setPosition(
            origin() +
            Vec2(visible.width - kComboFromRight - i * digit->getContentSize().width, visible.height * 0.5f));
        digit->setVisible(false);
        mComboLayer->addChild(digit);
        mDigits[static_cast<size_t>(i)] = digit;
    }
}

void GameUILayer::buildToasts()
{
    const engine::Size visible = visibleSize();
    // Equipment toasts are added to this group rather than to the layer, so showGameUI hides
    // whichever one is up by hiding the group.
    mToastGroup = engine::WidgetGroup::create();
    addChild(mToastGroup.get(), kToastZ);

    mCheckpointPicture = engine::Sprite::createWithSpriteFrameName("UI_checkpoint.png");
    // Parked just past the right edge: its centre is half its own width outside, so nothing of it
    // shows until checkpointToastIn slides it in.
    mCheckpointPicture->setPosition(
        origin() +
        Vec2(visible.width + mCheckpointPicture->getContentSize().width * 0.5f, visible.height * 0.5f));
    addChild(mCheckpointPicture.get(), 4);
    mCheckpointLabel = engine::Label::createWithTTF("", kFont, 70);
    TextBinding::Bind(mCheckpointLabel.get(), "GENERAL_CHECKPOINT");
    mCheckpointLabel->setPosition(origin() + Vec2(visible.width * 0.5f, visible.height * 0.4f));
    mCheckpointLabel->setOpacity(0);
    addChild(mCheckpointLabel.get(), 4);
}

void GameUILayer::buildExit()
{
    const engine::Size visible = visibleSize();
    auto* button =
        engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("UI_exit.png"),
                                       engine::Sprite::createWithSpriteFrameName("UI_button_press.png"),
                                       [this](engine::Ref* sender) { onExitButton(sender); });
    button->setScale(GBUIHelper::buttonScale());
    // Measured after setScale, because the bounding box includes the scale. The position below
    // counts from the screen's centre, hence the half widths and heights. For a button 100 by 100
    // in a 1920 by 1080 window, x is 960 - 50 - 170 = 740 and y is -540 + 50 = -490, before the
    // corner offset is added.
    const engine::Size size = button->getBoundingBox().size;
    // Beside the inventory button, to its left.
    button->setPosition(
        Vec2(visible.width * 0.5f - size.width * 0.5f, -visible.height * 0.5f + size.height * 0.5f) +
        GBUIHelper::getBROffset() - Vec2(size.width * 1.5f + 20, 0));
    mExitButton = button;
    mExitMenu = engine::Menu::createWithItem(button);
    // Hidden until a "showExitButton" event arrives.
    mExitMenu->setVisible(false);
    addChild(mExitMenu.get(), kHUDZ + 1);

    // Both dialogs are made now but not added to the layer. Having a parent is what marks one as
    // open, and the handlers test exactly that.
    mExitConfirmation =
        GBUIHelper::createConfirmationLayer(this, &GameUILayer::onExitConfirm, &GameUILayer::onExitCancel);
    mSigninPrompt = GBUIHelper::createPromptLayer(this, &GameUILayer::onSigninOk);
}

// Both covers fill the window and start unseen, the white one by zero opacity because it is faded,
// the black one by visibility because it appears at once.
void GameUILayer::buildCovers()
{
    const engine::Size visible = visibleSize();
    mWhiteFlash =
        engine::LayerColor::create(engine::Color4B{255, 255, 255, 0}, visible.width, visible.height);
    mWhiteFlash->setPosition(origin());
    addChild(mWhiteFlash.get(), kToastZ - 1);

    mBlackScreen = engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, visible.width, visible.height);
    mBlackScreen->setPosition(origin());
    mBlackScreen->setVisible(false);
    engine::Label* loading = engine::Label::createWithTTF("", kFont, 80);
    TextBinding::Bind(loading, "GENERAL_LOADING");
    // Relative to the black layer, which already stands at the origin, so origin() is not added
    // again.
    loading->setPosition(visible.width * 0.5f, visible.height * 0.3f);
    mBlackScreen->addChild(loading);
    addChild(mBlackScreen.get(), kToastZ);
}

void GameUILayer::buildRoadmap()
{
    // The numbers come from the 0.75 scale: 0.375 is half the drawn width, so the left edge lies
    // 25 from the window's. 1.125 is one and a half drawn heights, so the lower edge lies one
    // drawn height plus 10 above the panel's height. A roadmap of 400 by 80 has its centre at x
    // 175, its left edge at 25 and its lower edge 70 above that height.
    mRoadmap = GBUIHelper::createRoadmap();
    mRoadmap->setScale(0.75f);
    const engine::Size size = mRoadmap->getContentSize();
    mRoadmap->setPosition(origin() + Vec2(0.375f * size.width + 25, mObjectivePanel->getContentSize().height +
                                                                        1.125f * size.height + 10));
    mRoadmap->setVisible(mGame->GetGameMode() != 1);
    addChild(mRoadmap.get(), 1);
}

// The endless arena has no stages to count: its score and wave stand at the top,
// between the counters and the bars.
void GameUILayer::buildEndlessCounters()
{
    const engine::Size visible = visibleSize();
    mEndlessScore = engine::Label::createWithTTF("", kFont, kEndlessScoreSize);
    // Only the height is fixed here; placeEndlessCounters works out x again every frame.
    mEndlessScore->setPositionY(origin().y + visible.height - 70);
    addChild(mEndlessScore.get(), 1);
    mEndlessWave = engine::Label::createWithTTF("", kFont, kEndlessWaveSize);
    mEndlessWave->setTextColor(engine::Color4B(255, 170, 40, 255));
    mEndlessWave->setPositionY(origin().y + visible.height - 150);
    addChild(mEndlessWave.get(), 1);
    updateEndlessCounters();
}

// Centred in the room the counters on the left and the bars on the right leave (a
// long score in a long word would otherwise run into the health bar), and drawn
// smaller when even that room is too narrow.
void GameUILayer::placeEndlessCounters()
{
    // With the counters ending at 600 and the bars starting at 1300 in a 1920 window, the gaps
    // leave 640 to 1260, so both labels are centred on 950. If less than a fifth of the width
    // (384) were left, the span from 768 to 1152 would be used instead.
    const engine::Rect visible(origin(), visibleSize());
    float left = visible.getMinX(), right = visible.getMaxX();
    if (mHUD)
    {
        left = mHUD->getCountersRight();
        const engine::Rect bars = mHUD->getBarsRect();
        // A width of zero means there are no bars to avoid, and the room runs to the window's
        // edge.
        if (bars.size.width > 0) right = bars.getMinX();
    }
    left += kEndlessGap;
    right -= kEndlessGap;
    if (right - left < visible.size.width * 0.2f) // counters past the bars: the screen's middle
    {
        left = visible.getMinX() + visible.size.width * 0.4f;
        right = visible.getMinX() + visible.size.width * 0.6f;
    }
    for (engine::Label* label : {mEndlessScore.get(), mEndlessWave.get()})
    {
        // Lays out a freshly set string now, so the width read next belongs to the new text and
        // not to the previous one.
        label->updateContent();
        const float width = label->getContentSize().width;
        // The content size leaves out the label's own scale, so the result doesn't build up from
        // frame to frame: a text 775 wide in a room of 620 gets 0.8 every time.
        label->setScale(width > right - left ? (right - left) / width : 1.0f);
        label->setPositionX((left + right) * 0.5f);
    }
}

void GameUILayer::updateEndlessCounters()
{
    if (!mEndlessScore) return;
    GameManager* game = mGame;
    // The reference may be null, as it is after onExitConfirm clears it, or may be something other
    // than an InfinityScene. Either way the last wave shown is kept.
    const auto* arena = dynamic_cast<const InfinityScene*>(game->getInfinityRef());
    const int score = game->GetRunScore().Get();
    const int wave = arena ? arena->GetWaveNumber() : mShownWave;
    // Texts are made only when a value changes.
    if (score != mShownScore)
    {
        mEndlessScore->setString(
            game->GetLocalisationManager()->getFormattedText("ENDLESS_SCORE_FORMAT", {score}));
        mShownScore = score;
    }
    if (wave != mShownWave)
    {
        // A wave of 0 or less leaves the line empty instead of showing a number.
        mEndlessWave->setString(
            wave > 0 ? game->GetLocalisationManager()->getFormattedText("ENDLESS_WAVE_FORMAT", {wave})
                     : std::string());
        mShownWave = wave;
    }
    // Done even when neither text changed, because the edges of the HUD beside them are read
    // afresh each time.
    placeEndlessCounters();
    mEndlessScore->setVisible(mGameUIShown);
    mEndlessWave->setVisible(mGameUIShown);
}

void GameUILayer::RegOpenInventory()
{
    if (mHUD) mGame->regBackQueueFront(mHUD.get(), BackQueue::Bind(mHUD.get(), &HUDLayer::openInventory));
}

// Sends to the same stream this layer subscribed to in init, so names published here can come back
// through onUIEvent. Events are matched by their exact spelling.
void GameUILayer::publish(const char* name)
{
    UIEvent::Publish(mGame->getUIEventStream(), name);
}

// ---------------------------------------------------------------- the frame

void GameUILayer::formatStage(int stage, char (&out)[16])
{
    // Stage 7 becomes "07", 12 stays "12" and 123 becomes "123". The longest int fits the 16 bytes
    // with its terminator.
    if (stage == 0)
        std::snprintf(out, sizeof out, "%s", "\xE2\x88\x9E"); // the endless mode counts no stages
    else
        std::snprintf(out, sizeof out, "%02d", stage);
}

// Offset of digit i, counted from the units, in a number of n digits, so that the number is
// centred on its anchor. Three digits 50 wide get 50, 0 and -50. The centring shift is cut to a
// whole number: two digits 51 wide shift by 25, not 25.5, and get 25 and -26.
float GameUILayer::comboDigitOffset(int i, int n, float digitWidth)
{
    return -i * digitWidth + std::trunc((n - 1) * digitWidth * 0.5f);
}

// updateStage goes first because it raises bannerPending, which is then used up in the same frame.
// The old actions are stopped before the new ones start, so a stage that changes while the banner
// is still up begins a full fade instead of mixing two.
void GameUILayer::update(float)
{
    updateStage();
    if (bannerPending)
    {
        mStageTitle->stopAllActions();
        mStageNumber->stopAllActions();
        mStageTitle->runAction(bannerFade());
        mStageNumber->runAction(bannerFade());
        bannerPending = false;
    }
    updateObjective();
    updateCombo();
    updateEndlessCounters();
    // Hidden with the rest of the interface while a tutorial shows.
    if (mGameUIShown)
        GBUIHelper::updateRoadmap(mRoadmap.get());
    else
        mRoadmap->setVisible(false);
}

// Everything past the early return happens once per change of stage, so the banner and the
// checkpoint event are not repeated every frame.
void GameUILayer::updateStage()
{
    GameManager* game = mGame;
    const int stage = game->GetStage().Get();
    if (stage == lastStageShown) return;
    char text[16];
    formatStage(stage, text);
    mStageNumber->setString(text);
    bannerPending = true;
    // A checkpoint counts as reached when the new stage is the very one NextCheckpoint gives for
    // the deepest stage in the save data.
    if (stage == game->GetStage().NextCheckpoint(static_cast<int>(game->GetSaveData().deepestStage)))
        publish("onCheckpointReached");
    lastStageShown = stage;
}

void GameUILayer::updateObjective()
{
    GameManager* game = mGame;
    // The text and icon belong to the room; they are looked up again only when the
    // room, the stage or the language changes.
    const TileMapManager* rooms = game->GetTileMapManager();
    // Kept only as an address to compare with the last one; it is never read through.
    const void* room = rooms;
    const LocalisationManager* texts = game->GetLocalisationManager();
    // Without a localisation manager the language never counts as changed.
    const bool languageChanged = texts && texts->GetCurrentLanguageCode() != mObjectiveLanguage;
    if (!mObjectiveDrawn || room != mObjectiveRoom || game->GetStage().Get() != mObjectiveStage ||
        languageChanged)
    {
        mObjectiveDrawn = true;
        mObjectiveRoom = room;
        mObjectiveStage = game->GetStage().Get();
        if (texts) mObjectiveLanguage = texts->GetCurrentLanguageCode();
        mObjectiveLabel->setString(
            game->GetObjective().Text(game->GetTileMapManager(), game->GetLocalisationManager()));
        // A room without an objective (the arenas) shows no empty scroll.
        mObjectivePanel->setVisible(mGameUIShown && !mObjectiveLabel->getString().empty());
        const std::string icon = game->GetObjective().Icon(game->GetTileMapManager());
        if (!icon.empty())
        {
            mObjectiveIcon->setSpriteFrame(icon);
            const engine::Size picture = mObjectiveIcon->getContentSize();
            const float longest = std::max(picture.width, picture.height);
            const float inside = mObjectiveBadge->getContentSize().width * kObjectiveIconShare;
            // The longer side is fitted, so the picture keeps its shape: 200 by 100 in a badge of
            // 90 gets 63 / 200 = 0.315 and is drawn 63 by 31.5. A picture without a size keeps
            // scale 1, which avoids dividing by zero.
            mObjectiveIcon->setScale(longest > 0 ? inside / longest : 1);
        }
        mObjectiveBadge->setVisible(!icon.empty());
        // Storing the opposite of the real state makes the comparison further down fail, so the
        // colour is set for the new text even if the old objective had the same state.
        mObjectiveCleared = !game->GetObjective().IsCleared(); // recolour below
    }
    // The label's width is known once it has been laid out.
    if (mObjectiveBadge->isVisible())
        mObjectiveBadge->setPositionX(mObjectivePanel->getContentSize().width + 20 +
                                      mObjectiveLabel->getContentSize().width);
    const bool cleared = game->GetObjective().IsCleared();
    if (cleared != mObjectiveCleared)
    {
        mObjectiveCleared = cleared;
        mObjectiveLabel->setColor(cleared ? engine::Color3B{0, 255, 0} : engine::Color3B{255, 255, 255});
    }
}

// Follows one attack from start to end. Tracking starts when the hero attacks, lasts as long as
// the attack does and ends with "comboEnded"; a missing hero counts as not attacking, so it ends
// the combo too.
void GameUILayer::updateCombo()
{
    GameManager* game = mGame;
    const int combo = game->GetRunScore().GetCombo();
    const Player* hero = game->GetPlayer();
    const bool attacking = hero && hero->GetIsAttacking();
    if (!comboTracking && attacking) comboTracking = true;
    // Sent on every frame the count is 1, not just the first, so comboStarted has to bear being
    // repeated.
    if (comboTracking && combo == 1)
        if (EventStream* ui = game->getUIEventStream()) ui->Publish(mComboStartedEvent.get());
    // Tracking is cleared before the last line of the method, so the number is not drawn again in
    // the frame the combo ends; drawing it would set the opacity back to full against the fade.
    if (comboTracking && !attacking)
    {
        comboTracking = false;
        publish("comboEnded");
        if (GameAPIManager* api = game->GetGameAPIManager())
            api->completeComboCountAchievement(game->GetRunScore().GetLastCombo());
    }
    if (comboTracking && combo > 0) showComboNumber(combo);
}

// The word comes with the language's text atlas, which may arrive after the layer.
void GameUILayer::findComboWord()
{
    // No width means the picture was missing when the sprite was made. Once it has one, the test
    // fails at once and the cache is not asked again.
    if (mComboLabel->getContentSize().width <= 0 &&
        engine::Director::get().getSpriteFrameCache().hasSpriteFrame("c_combo.png"))
        mComboLabel->setSpriteFrame("c_combo.png");
}

void GameUILayer::showComboNumber(int combo)
{
    // Returning here keeps mComboLayer hidden after showGameUI(false), even if the count still
    // goes up.
    if (!mGameUIShown) return;
    findComboWord();
    mComboLayer->setVisible(true);
    mComboLabel->setVisible(true);
    mComboLabel->setOpacity(255);
    // Sprite frames are swapped only for a new number; positions and opacity are set every time,
    // since an earlier fade may have left the digits transparent.
    const bool changed = combo != mShownCombo;
    mShownCombo = combo;
    int digits = 0;
    // Counts the decimal places, at most kComboDigits: 47 gives 2. The loop below then takes the
    // units first, so digit 0 shows 7, digit 1 shows 4 and the others are hidden.
    for (int rest = combo; rest > 0 && digits < kComboDigits; rest /= 10)
        ++digits;
    const engine::Size visible = visibleSize();
    int rest = combo;
    for (int i = 0; i < kComboDigits; ++i)
    {
        engine::Sprite* digit = mDigits[static_cast<size_t>(i)].get();
        if (i >= digits)
        {
            digit->setVisible(false);
            continue;
        }
        if (changed)
        {
            char frame[16];
            std::snprintf(frame, sizeof frame, "c_%d.png", rest % 10);
            digit->setSpriteFrame(frame);
        }
        // Has to run whether or not the number changed, since it steps on to the next place for
        // the following digit.
        rest /= 10;
        digit->setVisible(true);
        digit->setOpacity(255);
        const float width = digit->getContentSize().width;
        digit->setPosition(origin() +
                           Vec2(visible.width - kComboFromRight + comboDigitOffset(i, digits, width),
                                visible.height * 0.5f));
    }
}

// ---------------------------------------------------------------- events

void GameUILayer::onUIEvent(GameEvent* event)
{
    // Names that match none of the branches are ignored, so other listeners can use the stream for
    // events of their own.
    const std::string& name = event->getEventName();
    if (name == "comboStarted")
        comboStarted();
    else if (name == "comboEnded")
        comboEnded();
    else if (name == "hideGameUI")
        showGameUI(false);
    else if (name == "showGameUI")
        showGameUI(true);
    else if (name == "onCheckpointReached")
    {
        // The toast belongs to mode 0; in other modes the event passes without effect.
        if (mGame->GetGameMode() == 0) checkpointToastIn();
    }
    else if (name == "onShowScore")
    {
        if (mScoreLayer)
        {
            mScoreLayer->setVisible(true);
            // The layer comes from a replaceable maker, so it may be of another type; it is then
            // simply shown, without the fade.
            if (auto* score = dynamic_cast<ScoreScreen*>(mScoreLayer.get())) score->FadeIn();
        }
    }
    else if (name == "showExitButton")
        mExitMenu->setVisible(true);
    else if (name == "hideExitButton")
        mExitMenu->setVisible(false);
    else if (name == "showWhiteFlash")
    {
        // Half a second in all (0.225 + 0.025 + 0.25). A flash asked for during another one stops
        // it and starts again from transparent.
        mWhiteFlash->stopAllActions();
        mWhiteFlash->setOpacity(0);
        mWhiteFlash->runAction(
            engine::Sequence::create({engine::FadeIn::create(0.225f), engine::DelayTime::create(0.025f),
                                      engine::FadeOut::create(0.25f)}));
    }
    else if (name == "showBlackScreen")
        mBlackScreen->setVisible(true);
    else if (name == "showSigninGameCenterPrompt")
    {
        // An open prompt is left alone, so a repeated event doesn't add the same node twice.
        if (!mSigninPrompt->getParent())
        {
            GBUIHelper::updatePromptText(mSigninPrompt.get(), mGame->getText("PROMPT_SIGNIN_GAMECENTER"));
            TextBinding::RefreshAll(mSigninPrompt.get());
            addChild(mSigninPrompt.get(), kDialogZ);
        }
    }
}

void GameUILayer::comboStarted()
{
    findComboWord();
    // This comes every frame the combo stands at 1: the grows are made once and
    // started again, so a held combo costs no allocation.
    for (size_t i = 0; i < mGrows.size(); ++i)
    {
        // Indexes past the digits stand for the word. Hidden digits are scaled as well, so one
        // that appears when the count passes 9 has grown along with the rest.
        engine::Node* node =
            i < mDigits.size() ? static_cast<engine::Node*>(mDigits[i].get()) : mComboLabel.get();
        if (!mGrows[i]) mGrows[i] = engine::EaseIn::create(engine::ScaleTo::create(0.2f, 1.5f), 0.4f);
        node->stopAction(mGrows[i].get());
        // Each repeat puts the scale back to 0.8, so the growth to 1.5 plays through its 0.2
        // seconds only once the count has left 1.
        node->setScale(0.8f);
        node->runAction(mGrows[i].get());
    }
    comboShown = true;
}

void GameUILayer::comboEnded()
{
    // updateCombo sends "comboEnded" for every attack, including those where the count never stood
    // at 1. comboShown, set by comboStarted, lets just the real combos fade.
    if (!comboShown) return;
    comboShown = false;
    auto fade = [](engine::Node* node)
    {
        // Stopped by tag so that only an earlier fade goes and a growth still running may finish.
        // The number then stands for 1.5 seconds and fades over 0.5.
        node->stopActionByTag(kFadeTag);
        node->setOpacity(255);
        engine::Action* action = engine::Sequence::create(
            {engine::DelayTime::create(1.5f), engine::EaseIn::create(engine::FadeOut::create(0.5f), 0.4f)});
        action->setTag(kFadeTag);
        node->runAction(action);
    };
    for (const auto& digit : mDigits)
        fade(digit.get());
    fade(mComboLabel.get());
}

// The flag has to be stored as well as applied, because update sets the visibility of the
// objective, the roadmap and the endless counters itself. The combo is not brought back when the
// interface returns; showComboNumber does that with the next count.
void GameUILayer::showGameUI(bool shown)
{
    mGameUIShown = shown;
    if (mHUD) mHUD->setVisible(shown);
    mObjectivePanel->setVisible(shown && !mObjectiveLabel->getString().empty());
    mStageTitle->setVisible(shown);
    mStageNumber->setVisible(shown);
    mToastGroup->setVisible(shown);
    mRoadmap->setVisible(shown && mGame->GetGameMode() != 1);
    // A combo running when the hero fell must not stand over the second-chance screen.
    if (!shown) mComboLayer->setVisible(false);
}

void GameUILayer::checkpointToastIn()
{
    // The picture slides in on the right at the height of the combo's digits, so they make way for
    // it.
    mComboLayer->setVisible(false);
    // The move is the picture's width plus 120, which leaves its right edge 120 inside the window:
    // a picture 300 wide travels 420. The same distance is undone at the end, so it is parked
    // ready for the next checkpoint. Picture and text both take 3.1 seconds.
    const float distance = mCheckpointPicture->getContentSize().width + 120;
    mCheckpointPicture->runAction(engine::Sequence::create(
        {engine::EaseOut::create(engine::MoveBy::create(0.3f, Vec2(-distance, 0)), 1),
         engine::DelayTime::create(2.5f),
         engine::EaseIn::create(engine::MoveBy::create(0.3f, Vec2(distance, 0)), 1)}));
    mCheckpointLabel->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.3f), engine::DelayTime::create(2.5f), engine::FadeOut::create(0.3f)}));
}

// Builds the finished toast and queues it. It starts at once only if no other is showing;
// otherwise showNextToast takes it up when its turn comes, in order of arrival.
void GameUILayer::onEquipmentEvent(EquipmentEvent* event)
{
    const Equipment* item = event->getEquipment();
    engine::Sprite* toast = engine::Sprite::createWithSpriteFrameName("UI_dialogbox.png");
    const engine::Size size = toast->getContentSize();
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(InventoryLayer::costumeFrameName(item));
    icon->setPosition(size.width * 0.5f - 200, size.height * 0.5f);
    toast->addChild(icon);
    // The line starts right of the piece's picture and wraps inside the box, so a long
    // translation never runs past its edge.
    const float textLeft = size.width * 0.5f - 200 + icon->getContentSize().width * 0.5f + kToastGap;
    // With a box 800 wide and an icon 120 wide, the text starts at 400 - 200 + 60 + 40 = 300 and
    // has 800 - 300 - 40 = 460 to wrap in. The lower bound keeps a very wide icon from giving a
    // negative width.
    const float textWidth = std::max(size.width - textLeft - kToastGap, 0.0f);
    engine::Label* label = engine::Label::createWithTTF(
        event->getText(), kFont, 64, engine::Size(textWidth, 0), engine::TextHAlignment::LEFT);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(textLeft, size.height * 0.5f);
    // A level-up is recognised by its text, so the event's text has to come from this same key in
    // the current language; otherwise the line is drawn black.
    const bool levelUp = event->getText() == mGame->getText("UI_EQUIPMENT_TOAST_LEVELUP");
    label->setTextColor(levelUp ? kLevelUpGreen : kBlack);
    toast->addChild(label);
    // Smaller than a dialog: it tells, it does not ask, and the floor stays in view.
    toast->setScale(kToastScale);
    // Only x counts here: showNextToast sets the height when the toast starts.
    toast->setPosition(origin() + Vec2(visibleSize().width * 0.5f, 0));
    mPendingToasts.emplace_back(toast);
    if (!mCurrentToast) showNextToast();
}

// Takes away the toast that has finished and starts the next. Each toast's sequence ends by
// calling this again, so the queue empties itself. Once it is empty mCurrentToast stays null,
// which tells onEquipmentEvent to start the chain anew.
void GameUILayer::showNextToast()
{
    if (mCurrentToast) mCurrentToast->removeFromParent();
    mCurrentToast = nullptr;
    if (mPendingToasts.empty()) return;
    mCurrentToast = mPendingToasts.front();
    mPendingToasts.pop_front();
    // It rises just clear of the objective line, which it would otherwise cover.
    const float height = mCurrentToast->getBoundingBox().size.height;
    // For a toast 150 high and an objective line reaching 200 above the window's bottom, the rise
    // is 150 + 200 + 10 = 360. The centre goes from -75 to 285, so the toast's lower edge stops at
    // 210, 10 clear of the line. With the panel hidden it rises by its own height and rests on the
    // bottom edge.
    const float rise = height + (mObjectivePanel->isVisible() ? mObjectivePanel->getBoundingBox().getMaxY() -
                                                                    origin().y + kToastGap * 0.25f
                                                              : 0.0f);
    mCurrentToast->setPositionY(origin().y - height * 0.5f);
    mToastGroup->addChild(mCurrentToast.get());
    // Both moves use the one rise worked out at the start, so the toast goes back exactly where it
    // came from even if the objective changes meanwhile.
    mCurrentToast->runAction(engine::Sequence::create(
        {engine::EaseOut::create(engine::MoveBy::create(kToastSlide, Vec2(0, rise)), 1),
         engine::DelayTime::create(kToastStay),
         engine::EaseIn::create(engine::MoveBy::create(kToastSlide, Vec2(0, -rise)), 1),
         engine::CallFunc::create([this] { showNextToast(); })}));
}

// ---------------------------------------------------------------- leaving the run

void GameUILayer::onExitButton(engine::Ref*)
{
    // A second press while the question is open does nothing, so the back action is registered
    // once per opening.
    if (mExitConfirmation->getParent()) return;
    GBUIHelper::updateConfirmationText(mExitConfirmation.get(), mGame->getText("CONFIRMATION_EXIT_TO_CAMP"));
    TextBinding::RefreshAll(mExitConfirmation.get()); // made before the language was known
    addChild(mExitConfirmation.get(), kDialogZ);
    setBagTouchable(false);
    publish("onButtonPress");
    // The back action does the same as answering no. Both answers call popBackQueue to take this
    // entry off again.
    mGame->regBackQueue(this, BackQueue::Bind(this, &GameUILayer::onExitCancel));
}

void GameUILayer::onExitCancel(engine::Ref*)
{
    // Reached from the dialog's button and from the back action. Testing the parent first means
    // that a call with the dialog already closed doesn't pop an entry that belongs to something
    // else.
    if (!mExitConfirmation->getParent()) return;
    mExitConfirmation->removeFromParent();
    setBagTouchable(true);
    publish("onButtonPress");
    mGame->popBackQueue();
}

// The bag's pieces take touches ahead of every dialog, so under the question they
// are switched off.
void GameUILayer::setBagTouchable(bool touchable)
{
    // Does nothing without a HUD, a bag or the bag's group.
    if (InventoryLayer* bag = mHUD ? mHUD->getInventoryLayer() : nullptr)
        if (bag->getGroup()) bag->getGroup()->setTouchEnabled(touchable);
}

void GameUILayer::onExitConfirm(engine::Ref*)
{
    GameManager* game = mGame;
    // Ignores further presses once a change of scene is under way, so the run is saved and
    // reported only once.
    if (game->getIsTransitioning()) return;
    game->Save();
    publish("onButtonPress");
    publish("showBlackScreen");
    game->setIsTransitioning(true);
    // The endless scene stops updating and is dropped from the GameManager before the switch.
    // updateEndlessCounters copes with the null by keeping the last wave.
    if (engine::Layer* endless = game->getInfinityRef())
    {
        endless->unscheduleUpdate();
        game->setInfinityRef(nullptr);
    }
    // The value that doesn't apply is sent as -1: the endless mode reports only its score, the
    // others only their stage.
    if (GameAPIManager* api = game->GetGameAPIManager())
    {
        if (game->GetGameMode() == 1)
            api->reportPlayEnd(-1, game->GetRunScore().Get(), "exit_menu");
        else
            api->reportPlayEnd(game->GetStage().Get(), -1, "exit_menu");
    }
    // The camp; until it exists, the scene the game started with.
    scheduleOnce([](float)
                 { engine::Director::get().replaceScene(SceneRegistry::get().createOrStart("home")); },
                 0, "exitToCamp");
    // Matches the registration in onExitButton. The scene is not replaced inside this handler but
    // by the callback scheduled above, so the rest of the method still runs in a living layer; the
    // callback captures nothing, so it doesn't depend on the layer.
    game->popBackQueue();
}

void GameUILayer::onSigninOk(engine::Ref*)
{
    if (mSigninPrompt->getParent()) mSigninPrompt->removeFromParent();
}

void GameUILayer::onExit()
{
    unscheduleUpdate();
    // The pause belongs to the GameManager and not to this layer, so leaving from a paused game
    // would otherwise carry it into the next scene.
    mGame->setPause(false);
    Layer::onExit();
}

void GameUILayer::describeState(engine::ValueMap& ui) const
{
    engine::Value& hud = ui["hud"];
    // Only an empty entry gets a new map, so values already put under "hud" are kept.
    if (hud.isNull()) hud = engine::ValueMap{};
    engine::ValueMap& values = hud.asValueMap();
    values["stage"] = mStageNumber ? mStageNumber->getString() : std::string();
    // Reports 0 while the combo layer is hidden, even though mShownCombo still holds the last
    // number.
    values["combo"] = mComboLayer && mComboLayer->isVisible() ? mShownCombo : 0;
    values["objective"] = mObjectiveLabel ? mObjectiveLabel->getString() : std::string();
    values["exitButton"] = mExitMenu && mExitMenu->isVisible();
    values["exitButtonAt"] = UIState::screenCentre(mExitButton.get());
    // Counts the toast on screen along with the waiting ones: two queued behind one showing gives
    // 3.
    values["toasts"] = static_cast<int>(mPendingToasts.size()) + (mCurrentToast ? 1 : 0);
    if (mEndlessScore)
    {
        // These are the values last drawn, not the game's own, so they agree with the two texts
        // reported beside them.
        values["score"] = mShownScore;
        values["wave"] = mShownWave;
        values["scoreText"] = mEndlessScore->getString();
        values["waveText"] = mEndlessWave->getString();
    }
}
