/*
 * Swaps the running scene for a newly built hub; if none is built, the current scene stays.
 */
#include "game/scenes/HubRoute.h"

#include "game/scenes/MainMenuScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"

void HubRoute::ReplaceWithHub(GameManager& game)
{
    if (engine::Scene* hub = MainMenuScene::scene(game))
        engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, hub));
}
