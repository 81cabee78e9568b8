#include "game/ui/ScoreLayer.h"

#include "game/core/EventStream.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/UIEvent.h"
#include "game/run/GameManager.h"
#include "game/scenes/HubRoute.h"
#include "game/services/GameAPIManager.h"
#include "game/ui/GBUIHelper.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using engine::Vec2;

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr const char* kDataFile = "data/infinite.json";
constexpr float kBoxScale = 1.25f;
constexpr float kFadeTime = 0.5f;
constexpr float kBadgeDelay = 0.7f;
constexpr float kSocialGap = 10;
const engine::Color4B kBlack{0, 0, 0, 255};
const engine::Color4B kMessageColour{210, 0, 73, 255};

// Places a label by fractions of the box's unscaled size: 0.5 and 0.7 in a box of 400 by 300 give
// (200, 210). As a child it grows with the box, so size 65 is drawn as about 81 at kBoxScale. It
// stays invisible until FadeIn.
engine::Label* boxLabel(engine::Sprite* box, const char* text, float size, const engine::Color4B& colour,
                        float x, float y)
{
    const engine::Size b = box->getContentSize();
    engine::Label* label = engine::Label::create(text, kFont, size);
    label->setTextColor(colour);
    label->setPosition(Vec2(b.width * x, b.height * y));
    label->setOpacity(0);
    box->addChild(label);
    return label;
}

engine::MenuItemSprite* socialButton(const char* picture, engine::MenuItem::Callback callback)
{
    engine::MenuItemSprite* button =
        engine::MenuItemImage::create(picture, "UI_button_press.png", std::move(callback));
    button->setScale(GBUIHelper::buttonScale());
    return button;
}
} // namespace

ScoreLayer* ScoreLayer::create(GameManager& game)
{
    return engine::createAutoreleased<ScoreLayer>(game);
}

bool ScoreLayer::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    mGame = &gameManager;
    // Kept for the layer's lifetime: FadeIn reads the messages and the multiplier from it.
    Helper::parseJSON(mData, kDataFile);

    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();
    const engine::Size visible = engine::Director::get().getVisibleSize();

    mBox = engine::Sprite::createWithSpriteFrameName("UI_statbox.png");
    mBox->setScale(kBoxScale);
    mBox->setPosition(origin + Vec2(visible.width * 0.5f, visible.height * 0.575f));
    addChild(mBox.get());
    const engine::Size b = mBox->getContentSize();

    // Word pictures come with the language's atlas, which may arrive after the screen
    // is built: they take their frames in FadeIn.
    mTitle = engine::Sprite::create();
    mTitle->setScale(kBoxScale);
    mTitle->setPosition(Vec2(b.width * 0.5f, b.height * 0.92f));
    mBox->addChild(mTitle.get());

    // The badge hangs over the box's right edge at the best score's height, like a
    // sticker: further in, the picture of the words would cover the best score.
    mNewBestBadge = engine::Sprite::create();
    mNewBestBadge->setAnchorPoint(Vec2(0.1f, 0.5f));
    mNewBestBadge->setPosition(Vec2(b.width * 0.97f, b.height * 0.6f));
    mNewBestBadge->setOpacity(0);
    mBox->addChild(mNewBestBadge.get());

    mScoreLabel = boxLabel(mBox.get(), "score", 65, kBlack, 0.5f, 0.7f);
    mBestLabel = boxLabel(mBox.get(), "topscore", 35, kBlack, 0.5f, 0.535f);
    mMessageLabel = boxLabel(mBox.get(), "message", 48, kMessageColour, 0.5f, 0.38f);
    mMessageLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    mRewardLabel = engine::Label::create("reward", kFont, 65, engine::Size(b.width * 0.5f, b.height * 0.2f),
                                         engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
    mRewardLabel->setTextColor(kBlack);
    // On the box's price strip (drawn 0.14 of the height up).
    mRewardLabel->setPosition(Vec2(b.width * 0.35f, b.height * 0.14f));
    mRewardLabel->setOpacity(0);
    mBox->addChild(mRewardLabel.get());

    mLeaderboardsButton =
        socialButton("UI_leaderboards.png", [this](engine::Ref* s) { onLeaderboardsButton(s); });
    mFacebookButton = socialButton("UI_facebook.png", [this](engine::Ref* s) { onFacebookButton(s); });
    mSocialMenu = engine::Menu::create({mLeaderboardsButton.get(), mFacebookButton.get()});
    mSocialMenu->alignItemsHorizontally(kSocialGap);
    mSocialMenu->setPosition(origin + Vec2(visible.width * 0.5f, visible.height * 0.225f));
    // Lets an opacity set on the menu reach its buttons; the exit menu below needs the same.
    mSocialMenu->setCascadeOpacityEnabled(true);
    addChild(mSocialMenu.get());

    mExitButton = socialButton("UI_exit.png", [this](engine::Ref* s) { onExitScoreScreen(s); });
    const engine::Size exit = mExitButton->getContentSize();
    mExitMenu = engine::Menu::create({mExitButton.get()});
    mExitMenu->setPosition(origin + Vec2(visible.width - exit.width * 0.5f, exit.height * 0.5f) +
                           GBUIHelper::getBROffset());
    mExitMenu->setCascadeOpacityEnabled(true);
    addChild(mExitMenu.get());
    return true;
}

// ---------------------------------------------------------------- rules

std::string ScoreLayer::PickMessage(const rapidjson::Value& scoreScreen, unsigned score)
{
    // The last entry whose threshold the score reaches wins, so ScoreTexts has to be listed in
    // rising order. With thresholds 0, 100 and 500 a score of 250 takes the text of 100; were 100
    // listed last, a score of 600 would take it too. With no match the result is empty.
    std::string chosen;
    for (const rapidjson::Value& entry : JsonData::getArray(scoreScreen, "ScoreTexts").GetArray())
    {
        if (JsonData::getInt(entry, "score") <= static_cast<long long>(score))
            chosen = JsonData::getString(entry, "text");
    }
    return chosen;
}

// Widened before multiplying, as 3,000,000 * 1000 would not fit 32 bits. A negative multiplier
// pays nothing rather than taking sweets away.
long long ScoreLayer::Reward(unsigned score, int multiplier)
{
    return std::max(0LL, static_cast<long long>(score) * multiplier);
}

// ---------------------------------------------------------------- showing

void ScoreLayer::FadeIn()
{
    // The payout happens once, however often the screen is asked for.
    if (mFilledIn) return;
    mFilledIn = true;
    mTitle->setSpriteFrame("UI_score.png");
    mNewBestBadge->setSpriteFrame("UI_highscore.png");
    GameManager* game = mGame;
    GameAPIManager* services = game->GetGameAPIManager();

    // Raised to zero before the cast, since -1 would otherwise turn into 4294967295 and count as a
    // new best.
    mScore = static_cast<unsigned>(std::max(game->GetRunScore().Get(), 0));
    if (services) services->reportScore(mScore);
    mScoreLabel->setString(std::to_string(mScore));

    // A score equal to the best is not a new best.
    mNewBest = game->GetProfile().Record().highscore < mScore;
    // Written after the comparison, which needs the old record, and before the best-score label,
    // which reads the record again: with an old best of 500 and a score of 620 the label is to
    // show 620.
    if (mNewBest) game->GetProfile().SetHighscore(mScore);
    mBestLabel->setString(game->GetLocalisationManager()->getFormattedText(
        "SCORE_BEST_FORMAT", {static_cast<long long>(game->GetProfile().Record().highscore)}));

    const rapidjson::Value& screen = JsonData::getObject(mData, "ScoreScreen");
    const std::string message = PickMessage(screen, mScore);
    // The chosen text is a key to look up; with none chosen the lookup is skipped and the label
    // left blank.
    mMessageLabel->setString(message.empty() ? std::string() : game->getText(message.c_str()));
    fitMessage();

    // What the record can take is credited, and that is the figure shown.
    mCredited =
        game->GetProfile().AddSweets(Reward(mScore, JsonData::getInt(screen, "ScoreToRewardMultiplier")));
    // Comes after both the high score and the sweets, so one save holds the two together.
    game->Save();
    mRewardLabel->setString(std::to_string(mCredited));

    for (engine::Label* label :
         {mScoreLabel.get(), mBestLabel.get(), mMessageLabel.get(), mRewardLabel.get()})
        label->runAction(engine::FadeIn::create(kFadeTime));

    if (mNewBest)
    {
        // The badge starts once the figures have finished their 0.5 s fade and is fully there at
        // 1.2 s.
        mNewBestBadge->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kBadgeDelay), engine::FadeIn::create(kFadeTime)}));
        if (services)
            services->completeInfinityScoreAchievement(static_cast<int>(std::min(mScore, 0x7fffffffu)));
    }

    // The back key gets the same handler as the exit button, so mLeaving guards both.
    game->regBackQueue(this, BackQueue::Bind(this, &ScoreLayer::onExitScoreScreen));
}

// The message stays inside the box, between the best score and the reward: wrapped
// to the box's width, and drawn smaller (with longer lines) until it fits the height.
void ScoreLayer::fitMessage()
{
    const engine::Size b = mBox->getContentSize();
    const float width = b.width * 0.92f;
    const float height = b.height * 0.22f;
    // Dividing the wrap width by the scale keeps the drawn width at 92% of the box: at 0.5 a line
    // holds twice as much. In a band 70 high, a text 110 high whose wrapping did not change would
    // settle at 0.6, drawn 66 high. If no size fits, the loop gives up at about 0.4 and the text
    // may stand taller than the band.
    float scale = 1.0f;
    for (; scale > 0.4f; scale -= 0.05f)
    {
        mMessageLabel->setDimensions(width / scale, 0);
        if (mMessageLabel->getContentSize().height * scale <= height) break;
    }
    mMessageLabel->setScale(scale);
}

// ---------------------------------------------------------------- buttons

void ScoreLayer::onLeaderboardsButton(engine::Ref* /*sender*/)
{
    if (GameAPIManager* services = mGame->GetGameAPIManager()) services->showGooglePlayLeaderboardsUI();
    publish("onButtonPress");
}

void ScoreLayer::onFacebookButton(engine::Ref* /*sender*/)
{
    if (GameAPIManager* services = mGame->GetGameAPIManager()) services->showFacebookPage();
    publish("onButtonPress");
}

void ScoreLayer::onExitScoreScreen(engine::Ref* /*sender*/)
{
    // One way out: a second tap (or back press) during the fade does nothing.
    if (mLeaving) return;
    mLeaving = true;
    GameManager* game = mGame;
    // Only mode 1 reports the end of play, and it sends the run's score as it is, not mScore,
    // which FadeIn has raised to zero if negative.
    if (game->GetGameMode() == 1)
        if (GameAPIManager* services = game->GetGameAPIManager())
            services->reportPlayEnd(-1, game->GetRunScore().Get(), "end");
    publish("onButtonPress");
    publish("showBlackScreen");
    // Off the queue before the hub is built: the hub starts it afresh with its own entry.
    game->popBackQueue();
    HubRoute::ReplaceWithHub(*mGame);
}

void ScoreLayer::publish(const char* name)
{
    UIEvent::Publish(mGame->getUIEventStream(), name);
}

void ScoreLayer::describeState(engine::ValueMap& ui) const
{
    engine::ValueMap screen;
    screen["score"] = static_cast<long long>(mScore);
    screen["best"] = mBestLabel->getString();
    screen["newBest"] = mNewBest;
    screen["message"] = mMessageLabel->getString();
    screen["reward"] = mCredited;
    ui["score"] = engine::Value(std::move(screen));
}
