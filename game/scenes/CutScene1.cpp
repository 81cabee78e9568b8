#include "game/scenes/CutScene1.h"

#include "engine/scene/Scene.h"

engine::Scene* CutScene1::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (CutScene1* layer = create()) scene->addChild(layer);
    return scene;
}

CutScene1* CutScene1::create()
{
    return engine::createAutoreleased<CutScene1>();
}

bool CutScene1::init()
{
    // The audio manager answers this event with the boss dungeon's music.
    return initCutScene("cutscene_1", engine::Vec2(0.5f, 0.5f), "onEnterBossDungeon");
}
