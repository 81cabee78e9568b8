/*
 * Ends a night: the services hear of it around the profile's own record, and what the profile
 * answers picks the scene that the screen fades to.
 */
#include "game/run/RunCompletion.h"

#include "game/core/SceneRegistry.h"
#include "game/progression/Profile.h"
#include "game/services/GameAPIManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"

void RunCompletion::Complete(Profile& profile, GameAPIManager* services, int deaths, int stage)
{
    if (services) services->completeImmortalAchievement(deaths);
    // Runs with or without services, since the choice of scene below needs its answer.
    const bool firstThisNight = profile.RecordCompletion();
    if (services) services->reportPlayEnd(stage, -1, "end");
    if (engine::Scene* next = SceneRegistry::get().createOrStart(firstThisNight ? "cutscene" : "home"))
        engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, next));
}
