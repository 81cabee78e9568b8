#pragma once

// Every way back to the home hub (the intro, the closing cut-scene, a game over, the
// in-game exit, the score screen) goes through here: a 0.5 s fade into a new hub.
class GameManager;

class HubRoute
{
public:
    static void ReplaceWithHub(GameManager& game);
};
