#include "game/scenes/IntroScene.h"

#include "engine/scene/Scene.h"

engine::Scene* IntroScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (IntroScene* layer = create()) scene->addChild(layer);
    return scene;
}

IntroScene* IntroScene::create()
{
    return engine::createAutoreleased<IntroScene>();
}

bool IntroScene::init()
{
    // The anchor sits a little above the middle, where the picture's focus is.
    return initCutScene("intro_cutscene", engine::Vec2(0.5f, 0.597f), "onIntroCutscene");
}
