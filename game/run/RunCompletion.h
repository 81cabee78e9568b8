#pragma once

class GameAPIManager;
class Profile;

// The end of a night: its last room has been left. The game services hear of it, the
// record keeps it, and the first end of a night plays the closing cut-scene (a later
// one leads straight home).
class RunCompletion
{
public:
    RunCompletion() = delete;

    static void Complete(Profile& profile, GameAPIManager* services, int deaths, int stage);
};
