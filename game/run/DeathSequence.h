#pragma once

#include "engine/base/RefPtr.h"

namespace engine
{
class Label;
class Layer;
class Ref;
class Sprite;
} // namespace engine

class GameManager;
class LoseScreen;

// What happens when the hero dies: the lose sequence (the second-chance screen and
// its continues), giving up, and the game-over sequence that leads home (a dungeon)
// or to the score (the endless arena). The game manager holds it for the run.
class DeathSequence
{
public:
    explicit DeathSequence(GameManager& game);
    ~DeathSequence();

    // A new floor: nothing has happened yet.
    void Begin();
    // The floor is left: the screens and counters of its run go.
    void CleanUp();
    void ResetCounters();
    void CreateNodes(engine::Layer* layer);

    // Starts the lose sequence (only the per-frame step calls it).
    void Lose();
    // Adds continues and queues the second-chance screen's continue on the back button.
    void AddRetry(int n);
    bool HasRetry() const { return mRetries > 0; }
    void Retry();
    void GameOver();
    // One frame of the game-over sequence.
    void UpdateGameOver(float dt);
    void SetSecondChanceLayer(engine::Layer* layer);

    // The lose sequence runs and no continue has been granted yet: the only time a
    // reward may grant one.
    bool IsAwaitingContinue() const { return mLoseTriggered && !mGameOver && mRetries <= 0; }

    int mRetries = 0;
    bool mUsedAdRetry = false;
    int mDeathCount = 0;
    bool mGameOver = false;
    bool mLoseTriggered = false;
    bool mScoreShown = false;
    engine::Layer* mSecondChanceLayer = nullptr; // not owned
    engine::RefPtr<engine::Sprite> mTombstone;
    engine::RefPtr<engine::Sprite> mGameOverBackdrop;

private:
    GameManager& mGame;
    LoseScreen* mLoseScreen = nullptr; // the same screen's answers, if it has them
    engine::RefPtr<engine::Sprite> mGameOverTitle;
    engine::RefPtr<engine::Label> mTipsLabel;
    float mDeathTimer = 0;
    bool mLeavingAfterGameOver = false; // the game-over scene change was asked for
    bool mGameOverBegun = false;        // its first frame ran (the hero may already be locked by a portal)
};
