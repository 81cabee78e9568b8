#include "game/scenes/IntroScene.h"

#include "engine/scene/Scene.h"

engine::Scene* IntroScene::scene(GameManager& game)
{
    engine::Scene* scene = engine::Scene::create();
    if (IntroScene* layer = create(game)) scene->addChild(layer);
    return scene;
}

IntroScene* IntroScene::create(GameManager& game)
{
    return engine::createAutoreleased<IntroScene>(game);
}

bool IntroScene::init(GameManager& game)
{
    // The anchor sits a little above the middle, where the picture's focus is.
    return initCutScene(game, "intro_cutscene", engine::Vec2(0.5f, 0.597f), "onIntroCutscene");
}
