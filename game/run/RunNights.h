#pragma once

#include "game/core/Nights.h"

#include <rapidjson/document.h>

class GameAPIManager;
class Profile;
class RunStage;

// The nights as the run lives them: how tough the night under way makes the monsters
// ("data/nights.json", read once), the end of a night (its last room has been left)
// and the start of a harder one. The game services hear of an end, the record keeps
// it, and the first end of a night plays the closing cut-scene (a later one leads
// straight home).
class RunNights
{
public:
    RunNights(Profile& profile, RunStage& stage) : mProfile(profile), mStage(stage) {}

    void LoadNights();
    Nights::Toughness GetMonsterToughness() const;
    void Complete(GameAPIManager* services, int deaths);
    // The hub's choice of a harder night; false past the last night.
    bool StartHarderNight();

private:
    Profile& mProfile;
    RunStage& mStage;
    rapidjson::Document mNightsData;
};
