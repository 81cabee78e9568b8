#pragma once

#include "engine/base/Types.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/MenuFocus.h"

class HostRunner;
class Player;

// Play without a pointer: keys and pads walk, slash and press buttons through the same
// touches a finger makes (so the hero follows the same rules, and a recording replays
// them). The walking finger is held ahead of the hero in the wanted direction; a slash
// is a path drawn from the ring; a button is pressed by a tap at its centre.
class PlayControls
{
public:
    // Touch ids clear of the mouse (0), the fingers and the bot's (71, 72).
    static constexpr int kWalkTouch = 81;
    static constexpr int kSlashTouch = 82;
    static constexpr int kPressTouch = 83;

    explicit PlayControls(HostRunner& runner) : mRunner(runner) {}

    // Screen direction (y up), length 0 to 1; zero stops.
    void setWalk(const engine::Vec2& direction);
    // A slash as long as the stamina allows, the way the hero walks (or last walked).
    void slash();
    // The pad's aim: while `held` a path is drawn from the ring towards `direction`
    // (length 0 to 1); letting go dashes.
    void setAim(const engine::Vec2& direction, bool held);
    void moveFocus(engine::MenuFocus::Move move);
    // The focused button; without one, the first button takes the focus, and a screen
    // without buttons (the title, a cut-scene) gets a tap in its middle.
    void confirm();
    // True while the hero is in play and no screen has stopped it.
    bool heroInPlay() const;
    bool hasFocus() const;
    // Every finger lifted (focus lost, a pause).
    void releaseAll();

    // Before every frame: the walking finger kept ahead of the hero, a slash carried on.
    void step();

private:
    Player* hero() const;
    engine::Vec2 toScreen(const engine::Vec2& roomPoint) const;
    void send(engine::TouchPhase phase, int id, const engine::Vec2& screen);
    void walkStep(Player& hero);
    void liftWalk();
    void slashStep(Player& hero);
    void aimStep(Player& hero);

    HostRunner& mRunner;
    engine::Vec2 mWalk, mFacing{1, 0}, mAim;
    bool mAimHeld = false, mAimDown = false;
    bool mWalkHeld = false;
    engine::Vec2 mWalkScreen, mSlashScreen;
    unsigned mFrames = 0, mLastTap = 0;
    int mSlashStage = -1; // -1: none; 0.. the frames of a keyed slash
    engine::Vec2 mSlashFrom, mSlashWay;
};
