#pragma once

namespace engine
{
class Ref;
}

// What the lose sequence asks of the scene's second-chance screen: the two answers
// of the back button while it shows. The screen itself lives with the interface
// layers; the game manager knows it only through this.
class LoseScreen
{
public:
    // Gives up (queued when the screen opens).
    virtual void onNoButton(engine::Ref* sender) = 0;
    // Takes the granted continue (queued by DeathSequence::AddRetry).
    virtual void onContinue(engine::Ref* sender) = 0;

protected:
    ~LoseScreen() = default;
};
