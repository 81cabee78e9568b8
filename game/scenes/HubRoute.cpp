/*
 * Builds a new hub and fades into it, keeping the current scene when none could be made.
 */
#include "game/scenes/HubRoute.h"

#include "game/scenes/MainMenuScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"

void HubRoute::ReplaceWithHub()
{
    if (engine::Scene* hub = MainMenuScene::scene())
        engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, hub));
}
