#include "game/scenes/CutSceneLayer.h"

#include "game/core/TransitionEvent.h"
#include "game/run/GameManager.h"
#include "game/scenes/HubRoute.h"
#include "game/services/LocalisationManager.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

bool CutSceneLayer::initCutScene(GameManager& gameManager, const std::string& armatureName,
                                 const engine::Vec2& anchor, const char* transitionEvent)
{
    if (!Layer::init()) return false;
    game = &gameManager;
    setPosition(engine::Director::get().getVisibleOrigin());
    // Nothing is played here: the floor a finished run leaves behind (its hero, rooms
    // and pools) must not be reached through the game manager any more.
    game->CleanUp();

    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ALL_AT_ONCE);

    // Without its armature the scene has nothing to wait for: the first per-frame
    // step leaves for the hub.
    this->armatureName = armatureName;
    armatureAnchor = anchor;
    if (engine::ArmatureCache::get().has(armatureName))
    {
        buildAnimation();
        const LocalisationManager* texts = game->GetLocalisationManager();
        waitingForCaptions = texts && !texts->HasLanguageAnswer();
    }
    else
    {
        engine::log("cut-scene: no armature '%s'; going straight to the hub", armatureName.c_str());
    }
    scheduleUpdate();

    if (EventStream* transitions = game->getTransitionEventStream())
        transitions->Publish(TransitionEvent::create(transitionEvent));
    return true;
}

void CutSceneLayer::buildAnimation()
{
    const engine::Size visible = engine::Director::get().getVisibleSize();
    if (animation) animation->removeFromParent();
    animation = engine::Armature::create(armatureName);
    animation->setAnchorPoint(armatureAnchor);
    animation->setPosition(engine::Director::get().getVisibleOrigin() +
                           engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
    animation->getAnimation()->playWithIndex(0);
    addChild(animation, 0);
}

void CutSceneLayer::update(float /*dt*/)
{
    if (leaving) return;
    if (waitingForCaptions)
    {
        // Started straight from the command line, a few frames before the language
        // answer: the pictures of the captions only exist from then on.
        const LocalisationManager* texts = game->GetLocalisationManager();
        if (texts && texts->HasLanguageAnswer())
        {
            waitingForCaptions = false;
            buildAnimation();
        }
    }
    if (animation && animation->getAnimation()->isPlaying()) return;
    leave();
}

void CutSceneLayer::onTouchesBegan(const std::vector<engine::Touch*>& /*touches*/)
{
    if (!leaving) leave();
}

void CutSceneLayer::onExit()
{
    unscheduleUpdate();
    Layer::onExit();
}

void CutSceneLayer::leave()
{
    leaving = true;
    HubRoute::ReplaceWithHub(*game);
}
