#include "game/scenes/CutScene1.h"

#include "engine/scene/Scene.h"

engine::Scene* CutScene1::scene(GameManager& game)
{
    engine::Scene* scene = engine::Scene::create();
    if (CutScene1* layer = create(game)) scene->addChild(layer);
    return scene;
}

CutScene1* CutScene1::create(GameManager& game)
{
    return engine::createAutoreleased<CutScene1>(game);
}

bool CutScene1::init(GameManager& game)
{
    // The audio manager answers this event with the boss dungeon's music.
    return initCutScene(game, "cutscene_1", engine::Vec2(0.5f, 0.5f), "onEnterBossDungeon");
}
