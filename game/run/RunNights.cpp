/*
 * Reads the table of nights once, answers how tough the monsters are from it and the profile's
 * record, and closes one night or opens a harder one. LoadNights has to come before the toughness
 * is asked for.
 */
#include "game/run/RunNights.h"

#include "game/core/Helper.h"
#include "game/core/SceneRegistry.h"
#include "game/progression/Profile.h"
#include "game/run/RunStage.h"
#include "game/services/GameAPIManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"

void RunNights::LoadNights()
{
    Helper::parseJSON(mNightsData, Nights::kDataFile);
}

Nights::Toughness RunNights::GetMonsterToughness() const
{
    // The night is taken from the record at each call, so a change of night shows in the next
    // answer.
    return Nights::ToughnessOf(mNightsData, Nights::Current(mProfile.Record()));
}

void RunNights::Complete(GameAPIManager* services, int deaths)
{
    if (services) services->completeImmortalAchievement(deaths);
    const bool firstThisNight = mProfile.RecordCompletion();
    if (services) services->reportPlayEnd(mStage.Get(), -1, "end");
    if (engine::Scene* next = SceneRegistry::get().createOrStart(firstThisNight ? "cutscene" : "home"))
        engine::Director::get().replaceScene(engine::TransitionFade::create(0.5f, next));
}

bool RunNights::StartHarderNight()
{
    // The counter of the night left behind must not raise the new night's depth.
    mStage.Set(0);
    return mProfile.BeginHarderNight();
}
