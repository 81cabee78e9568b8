#include "game/scenes/HubRoute.h"

#include "game/app/SceneRegistry.h"

#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"

void HubRoute::ReplaceWithHub()
{
    if (engine::Scene* hub = SceneRegistry::get().create("home"))
        engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, hub));
}
