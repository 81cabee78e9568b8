/*
 * Plays two logos one after the other by timed actions, then fades over to the intro. init queues
 * both logo sequences and the background's tint up front, and a separate timer in update decides
 * when to leave. The action times and kShowTime are therefore two clocks that have to agree. The
 * game manager is kept as a plain pointer and must outlive the layer.
 */
#include "game/scenes/SplashScene.h"

#include "game/scenes/IntroScene.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

namespace
{
constexpr engine::Color4B kGrey{85, 85, 85, 255};
// Two fades and the stay add up to kSecondLogoAt (0.1 + 1.8 + 0.1 = 2.0), so the second logo
// starts as the first is gone. It ends at 4.0, which is SplashScene::kShowTime; change these
// together.
constexpr float kLogoFade = 0.1f;
constexpr float kLogoStay = 1.8f;
constexpr float kSecondLogoAt = 2.0f;
constexpr float kTintTime = 0.2f;

// Fades in, stays, fades out: two seconds on screen in all.
engine::Action* logoShow(float delay)
{
    return engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(kLogoFade),
                                     engine::DelayTime::create(kLogoStay),
                                     engine::FadeOut::create(kLogoFade)});
}
} // namespace

engine::Scene* SplashScene::scene(GameManager& game)
{
    engine::Scene* scene = engine::Scene::create();
    if (SplashScene* layer = create(game)) scene->addChild(layer);
    return scene;
}

SplashScene* SplashScene::create(GameManager& game)
{
    return engine::createAutoreleased<SplashScene>(game);
}

bool SplashScene::init(GameManager& gameManager)
{
    if (!initWithColor(kGrey, 0, 0)) return false;
    // Built by the start-up already, while the logos show; the intro is handed it.
    game = &gameManager;
    const engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Vec2 centre = origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f);
    setPosition(origin);

    studioLogo = engine::Sprite::createWithSpriteFrameName("fennick.png");
    studioLogo->setPosition(centre);
    // Both logos start invisible; otherwise the second would already show during the delay before
    // its FadeIn.
    studioLogo->setOpacity(0);
    addChild(studioLogo, 0);

    publisherLogo = engine::Sprite::createWithSpriteFrameName("morvanta.png");
    publisherLogo->setPosition(centre);
    publisherLogo->setScale(2);
    publisherLogo->setOpacity(0);
    addChild(publisherLogo, 0);

    studioLogo->runAction(logoShow(0));
    publisherLogo->runAction(logoShow(kSecondLogoAt));
    // The grey turns black between 2.0 and 2.2 seconds, behind the second logo's fade-in.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSecondLogoAt), engine::TintTo::create(kTintTime, 0, 0, 0)}));

    timer = 0;
    leaving = false;
    scheduleUpdate();
    return true;
}

void SplashScene::update(float dt)
{
    timer += dt;
    // Exactly 4.0 seconds still stays; the first frame beyond it leaves. The flag keeps later
    // updates from building a second intro while the transition runs.
    if (leaving || timer <= kShowTime) return;
    leaving = true;
    timer = 0;
    if (engine::Scene* next = IntroScene::scene(*game))
        engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, next));
}

void SplashScene::onExit()
{
    unscheduleUpdate();
    LayerColor::onExit();
}
