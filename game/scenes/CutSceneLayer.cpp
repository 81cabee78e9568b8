#include "game/scenes/CutSceneLayer.h"

#include "game/core/GameManager.h"
#include "game/core/TransitionEvent.h"
#include "game/scenes/HubRoute.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

bool CutSceneLayer::initCutScene(const std::string& armatureName, const engine::Vec2& anchor,
                                 const char* transitionEvent)
{
    if (!Layer::init()) return false;
    const engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    setPosition(origin);
    // Nothing is played here: the floor a finished run leaves behind (its hero, rooms
    // and pools) must not be reached through the game manager any more.
    GameManager::GetInstance()->CleanUp();

    // 1.
    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ALL_AT_ONCE);

    // 2. and 3. Without its armature the scene has nothing to wait for: the first
    //    per-frame step leaves for the hub.
    if (engine::ArmatureCache::get().has(armatureName))
    {
        animation = engine::Armature::create(armatureName);
        animation->setAnchorPoint(anchor);
        animation->setPosition(origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
        animation->getAnimation()->playWithIndex(0);
        addChild(animation, 0);
    }
    else
    {
        engine::log("cut-scene: no armature '%s'; going straight to the hub", armatureName.c_str());
    }
    scheduleUpdate();

    // 4.
    if (EventStream* transitions = GameManager::GetInstance()->getTransitionEventStream())
        transitions->Publish(TransitionEvent::create(transitionEvent));
    return true;
}

void CutSceneLayer::update(float /*dt*/)
{
    if (leaving) return;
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
    HubRoute::ReplaceWithHub();
}
