/*
 * Carries a run from the hero's death to its end or its continuation. Lose records the death and
 * opens the second-chance layer; from there the run goes on through Retry, which revives the hero,
 * or ends through GameOver, which sets mGameOver and leaves the rest to UpdateGameOver. That step
 * places the tombstone and the texts on its first call, fades the texts in over five seconds, then
 * goes home or asks for the score, depending on the game mode.
 */
#include "game/run/DeathSequence.h"

#include "game/core/EventStream.h"
#include "game/core/SceneRegistry.h"
#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"
#include "game/entities/Player.h"
#include "game/entities/VFXSmoke.h"
#include "game/run/GameManager.h"
#include "game/run/LoseScreen.h"
#include "game/services/GameAPIManager.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Converting a double outside the range of uint8_t is undefined, and the fade does pass 255: a
// timer of -0.1 gives 255 - ceil(-5.1) = 260, held to 255.
uint8_t toByte(double v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}
} // namespace

DeathSequence::DeathSequence(GameManager& game) : mGame(game) {}
DeathSequence::~DeathSequence() = default;

// Clears these flags only; the retries and the death count last until ResetCounters, and
// mGameOverBegun is cleared in GameOver.
void DeathSequence::Begin()
{
    mGameOver = false;
    mLoseTriggered = false;
    mScoreShown = false;
}

void DeathSequence::CleanUp()
{
    mSecondChanceLayer = nullptr;
    mLoseScreen = nullptr;
    ResetCounters();
}

void DeathSequence::ResetCounters()
{
    mRetries = 0;
    mUsedAdRetry = false;
    mDeathCount = 0;
}

// Builds the nodes hidden: Lose shows the backdrop, and the first call of UpdateGameOver shows the
// rest. The tombstone's order 0 is provisional, as that call may sort it against the smoke.
void DeathSequence::CreateNodes(engine::Layer* layer)
{
    using engine::Sprite;

    mTombstone = Sprite::createWithSpriteFrameName("tombstone.png");
    mTombstone->setAnchorPoint({0.5f, 0});
    mTombstone->setVisible(false);
    layer->addChild(mTombstone, 0);

    mGameOverBackdrop = Sprite::createWithSpriteFrameName("UI_gameover_bg.png");
    mGameOverBackdrop->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    mGameOverBackdrop->setScale(150);
    mGameOverBackdrop->setVisible(false);
    mGameOverBackdrop->setBlendFunc(engine::BlendFunc::DARKEN); // darkens what lies below
    layer->addChild(mGameOverBackdrop, 2);

    mGameOverTitle = Sprite::createWithSpriteFrameName("UI_gameover.png");
    mGameOverTitle->setScale(1.5f);
    mGameOverTitle->setVisible(false);
    layer->addChild(mGameOverTitle, 2);

    mTipsLabel = engine::Label::createWithTTF("", "ChelaOne-Regular.ttf", 48);
    mTipsLabel->setVisible(false);
    layer->addChild(mTipsLabel, 2);
}

void DeathSequence::SetSecondChanceLayer(engine::Layer* layer)
{
    mSecondChanceLayer = layer;
    // Null for a plain layer as well as for none; AddRetry and Lose choose their back-button
    // answer by it.
    mLoseScreen = dynamic_cast<LoseScreen*>(layer);
    if (layer) layer->setVisible(false);
}

void DeathSequence::AddRetry(int n)
{
    mRetries += n;
    if (mLoseScreen)
    {
        LoseScreen* screen = mLoseScreen;
        mGame.regBackQueue(mSecondChanceLayer, [screen](engine::Ref* node) { screen->onContinue(node); });
    }
}

void DeathSequence::Lose()
{
    ++mDeathCount;
    // Saved before any screen opens: quitting now keeps the death and the depth.
    mGame.GetProfile().RecordDeath(mGame.GetStage().Get());
    mLoseTriggered = true;

    Player* hero = mGame.GetPlayer();
    if (mGameOverBackdrop)
    {
        mGameOverBackdrop->setVisible(true);
        mGameOverBackdrop->setOpacity(0);
        mGameOverBackdrop->runAction(engine::FadeIn::create(0.5f));
        if (hero) mGameOverBackdrop->setPosition(hero->GetGamePos());
    }
    mGame.getUIEventStream()->Publish(UIEvent::create("hideGameUI"));
    mGame.getUIEventStream()->Publish(UIEvent::create("onSecondChanceOpened"));

    if (!mSecondChanceLayer)
    {
        // No second-chance screen in this scene: nobody can continue, so give up now.
        GameOver();
        return;
    }
    mSecondChanceLayer->setVisible(true);
    mGame.setPause(true);
    // The back button declines to continue. A bare layer (a test's stand-in) has no
    // answers of its own: giving up is all it can do.
    if (LoseScreen* screen = mLoseScreen)
        mGame.regBackQueue(mSecondChanceLayer, [screen](engine::Ref* node) { screen->onNoButton(node); });
    else
        mGame.regBackQueue(mSecondChanceLayer,
                           [this](engine::Ref*)
                           {
                               mGame.popBackQueue();
                               GameOver();
                           });
}

void DeathSequence::Retry()
{
    mGame.getUIEventStream()->Publish(UIEvent::create("showGameUI"));
    if (mGameOverBackdrop) mGameOverBackdrop->setVisible(false);
    Player* hero = mGame.GetPlayer();
    // Leaves before the countdown, so no retry is spent without a hero to revive.
    if (!hero) return;
    mLoseTriggered = false;
    --mRetries;
    hero->Revive();
}

void DeathSequence::GameOver()
{
    mGame.setPause(false);
    Player* hero = mGame.GetPlayer();
    // Goes no further until the hero's death is finished: an earlier call only lifts the pause and
    // leaves mGameOver as it was.
    if (!hero || !hero->GetDeathFinished()) return;
    GameAPIManager* services = mGame.GetGameAPIManager();
    // Reported before the stage goes back to 1 below, or the report would carry stage 1 whatever
    // the depth reached.
    if (mGame.GetGameMode() == 0 && services) services->reportPlayEnd(mGame.GetStage().Get(), -1, "end");
    hero->SetActive(false);
    hero->setVisible(false);
    mGameOver = true;
    // Makes the next UpdateGameOver take its first-call branch, even after an earlier game over.
    mGameOverBegun = false;
    mGame.GetStage().Set(1);
    mGame.getTransitionEventStream()->Publish(TransitionEvent::create("onGameOver"));
}

void DeathSequence::UpdateGameOver(float dt)
{
    Player* hero = mGame.GetPlayer();
    if (!mGameOverBegun)
    {
        // The first frame: the hero stops, smoke and a tombstone take his place.
        mGameOverBegun = true;
        hero->SetInputLocked(true);
        mLeavingAfterGameOver = false;
        hero->MoveTo(hero->GetGamePos(), true);
        VFXSmoke* smoke = mGame.GetDeadSmoke();
        if (smoke) smoke->Play(hero->GetGamePos() + engine::Vec2(75, -70), 0);
        if (mTombstone)
        {
            mTombstone->setAnchorPoint(engine::Vec2(0, 0));
            mTombstone->setPosition(hero->getPosition() + engine::Vec2(15, -50));
            mTombstone->setVisible(true);
            // Orders the stone one step below the smoke's negated y: smoke at y = 300 gives -301.
            if (smoke && mTombstone->getParent())
                mTombstone->getParent()->reorderChild(mTombstone.get(),
                                                      static_cast<int>(-smoke->getPositionY()) - 1);
        }
        const engine::Vec2 centre = mGameOverBackdrop ? mGameOverBackdrop->getPosition() : hero->GetGamePos();
        // The tip keeps its distance under the middle of the screen, or comes up to
        // stay on a flat window, and the title keeps above it.
        const float halfHeight = engine::Director::get().getVisibleSize().height * 0.5f;
        float tipDrop = 400;
        if (mTipsLabel)
        {
            const std::vector<std::string> tips = mGame.getTextArray("DEATH_TIPS");
            mTipsLabel->setOpacity(0);
            // The check keeps the modulo from dividing by zero; the text is set before its height
            // is measured below.
            if (!tips.empty()) mTipsLabel->setString(tips[static_cast<size_t>(lrand48()) % tips.size()]);
            // With a half height of 360 and a label 60 high the tip drops min(400, 360 - 30 - 20)
            // = 310, which puts the title 110 below the centre. A full drop of 400 puts the title
            // 200 below, and a drop under 200 leaves it at the centre.
            tipDrop = std::min(tipDrop, halfHeight - mTipsLabel->getContentSize().height * 0.5f - 20);
            mTipsLabel->setPosition(centre + engine::Vec2(0, -tipDrop));
            mTipsLabel->setVisible(true);
        }
        if (mGameOverTitle)
        {
            mGameOverTitle->setOpacity(0);
            mGameOverTitle->setPosition(centre + engine::Vec2(0, -std::clamp(tipDrop - 200, 0.0f, 200.0f)));
            mGameOverTitle->setVisible(true);
        }
        mDeathTimer = 5;
        return;
    }

    mDeathTimer -= dt;
    if (!mScoreShown)
    {
        // Rises from 0 to 255 as the timer falls from 5 to 0: at 2.5 it is 255 - 128 = 127, and
        // the backdrop gets half of that, 63.
        const float v = static_cast<float>(255.0 - std::ceil(static_cast<double>(mDeathTimer) / 5.0 * 255.0));
        if (mGameOverBackdrop) mGameOverBackdrop->setOpacity(toByte(v * 0.5));
        if (mGameOverTitle) mGameOverTitle->setOpacity(toByte(v));
        if (mTipsLabel) mTipsLabel->setOpacity(toByte(v));
    }
    if (mDeathTimer > 0) return;
    if (mGame.GetGameMode() == 0)
    {
        // Asked for once; the fade takes a while and this step keeps running meanwhile.
        if (!mLeavingAfterGameOver)
        {
            mLeavingAfterGameOver = true;
            if (engine::Scene* home = SceneRegistry::get().createOrStart("home"))
                engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, home));
        }
    }
    else if (!mScoreShown)
    {
        if (mGameOverTitle) mGameOverTitle->setOpacity(0);
        if (mTipsLabel) mTipsLabel->setOpacity(0);
        mGame.getUIEventStream()->Publish(UIEvent::create("onShowScore"));
        // Also stops the fade above, which would otherwise bring the title and the tip back on the
        // next call.
        mScoreShown = true;
    }
}
