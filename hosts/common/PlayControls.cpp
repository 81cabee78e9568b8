/*
 * Keeps what the player wants apart from the touches that carry it out: the setters store a
 * direction or start a slash, and step(), run before every frame, sends the touches. One mode gets
 * the frame, a keyed slash before an aim before walking, and the first two lift the walking finger
 * as they begin. Slash and aim share a touch id, so slash() refuses to start while an aim is down.
 * confirm() does not wait for step() but taps at once.
 */
#include "PlayControls.h"

#include "HostRunner.h"

#include "game/entities/Player.h"
#include "game/run/GameManager.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <cmath>

using engine::TouchPhase;
using engine::Vec2;

namespace
{
constexpr float kReach = 330;       // the walking finger ahead of the hero's feet: outside the ring
constexpr float kSlashLength = 900; // longer than any stamina allows: the path stops where it runs out
constexpr int kSlashFrames = 4;     // a keyed slash is drawn over these frames, then let go
constexpr float kAimLength = 700;
constexpr unsigned kRetap = 10; // tap to move: frames between taps while walking
} // namespace

// Null unless the player is running and has a parent, which toScreen() needs for its conversion.
Player* PlayControls::hero() const
{
    Player* hero = GameManager::GetInstance()->GetPlayer();
    return hero && hero->isRunning() && hero->getParent() ? hero : nullptr;
}

bool PlayControls::heroInPlay() const
{
    return hero() && !GameManager::GetInstance()->getPause();
}

bool PlayControls::hasFocus() const
{
    return engine::Director::get().getMenuFocus().getFocused() != nullptr;
}

Vec2 PlayControls::toScreen(const Vec2& roomPoint) const
{
    const Player* h = hero();
    return h ? h->getParent()->convertToWorldSpace(roomPoint) : roomPoint;
}

// Remembers where each finger was last sent, so that it can later be lifted at that same point.
void PlayControls::send(TouchPhase phase, int id, const Vec2& screen)
{
    (id == kSlashTouch ? mSlashScreen : mWalkScreen) = screen;
    mRunner.touch(phase, id, screen);
}

void PlayControls::setWalk(const Vec2& direction)
{
    mWalk = direction;
    // A direction shorter than 0.1 leaves the old facing, which also keeps a zero vector from
    // being divided by its length.
    if (direction.lengthSquared() > 0.01f) mFacing = direction / direction.length();
}

void PlayControls::slash()
{
    if (!heroInPlay() || mSlashStage >= 0 || mAimDown) return;
    mSlashStage = 0;
    // Fixed at the start, so turning during the stroke does not bend it.
    mSlashWay = mFacing;
}

void PlayControls::setAim(const Vec2& direction, bool held)
{
    mAim = direction;
    mAimHeld = held;
}

void PlayControls::moveFocus(engine::MenuFocus::Move move)
{
    engine::Director::get().getMenuFocus().move(move);
}

void PlayControls::confirm()
{
    engine::MenuFocus& focus = engine::Director::get().getMenuFocus();
    Vec2 at;
    if (!focus.focusedPoint(at))
    {
        // The press that brings the focus does not also press the button; that takes another
        // confirm.
        if (focus.move(engine::MenuFocus::Move::Next)) return;
        const engine::Director& director = engine::Director::get();
        at = director.getVisibleOrigin() +
             Vec2(director.getVisibleSize().width * 0.5f, director.getVisibleSize().height * 0.5f);
    }
    mRunner.touch(TouchPhase::Began, kPressTouch, at);
    mRunner.touch(TouchPhase::Ended, kPressTouch, at);
}

void PlayControls::releaseAll()
{
    if (mWalkHeld) mRunner.touch(TouchPhase::Ended, kWalkTouch, mWalkScreen);
    // At stage 0 the slash is only asked for and its finger is not down yet, so there is nothing
    // to lift.
    if (mSlashStage > 0 || mAimDown) mRunner.touch(TouchPhase::Ended, kSlashTouch, mSlashScreen);
    mWalkHeld = false;
    mAimDown = false;
    mSlashStage = -1;
    mWalk = Vec2();
}

void PlayControls::step()
{
    ++mFrames;
    Player* h = hero();
    if (!h || GameManager::GetInstance()->getPause())
    {
        // The screen over the play takes the keys; the fingers come up (once).
        if (mWalkHeld || mSlashStage > 0 || mAimDown) releaseAll();
        // Also forgets a slash that was asked for but had not begun, or it would go off when play
        // resumes.
        mSlashStage = -1;
        return;
    }
    if (mSlashStage >= 0)
        slashStep(*h);
    else if (mAimDown || mAimHeld)
        aimStep(*h);
    else
        walkStep(*h);
}

void PlayControls::walkStep(Player& hero)
{
    const float amount = mWalk.length();
    if (amount < 0.2f)
    {
        liftWalk();
        return;
    }
    // Divided by its length, so a half-tilted stick puts the finger just as far ahead as a full
    // one.
    const Vec2 aim = toScreen(hero.GetGamePos() + mWalk / amount * kReach);
    // Mode 0 follows a finger that stays down. Otherwise the hero gets taps: at once when it
    // stands still, else at least kRetap frames after the last one.
    if (hero.GetMovementMode() == 0)
    {
        send(mWalkHeld ? TouchPhase::Moved : TouchPhase::Began, kWalkTouch, aim);
        mWalkHeld = true;
    }
    else if (!hero.GetIsMoving() || mFrames - mLastTap >= kRetap)
    {
        send(TouchPhase::Began, kWalkTouch, aim);
        send(TouchPhase::Ended, kWalkTouch, aim);
        mLastTap = mFrames;
    }
}

void PlayControls::liftWalk()
{
    if (mWalkHeld) send(TouchPhase::Ended, kWalkTouch, mWalkScreen);
    mWalkHeld = false;
}

void PlayControls::slashStep(Player& hero)
{
    if (mSlashStage == 0)
    {
        liftWalk();
        // Kept in room coordinates and converted anew for each touch, so the path holds its place
        // in the room if the view moves.
        mSlashFrom = hero.GetGamePos() + Vec2(0, Player::kRingHeight);
        send(TouchPhase::Began, kSlashTouch, toScreen(mSlashFrom));
    }
    else
    {
        // Stages 1, 2 and 3 give shares of 1/3, 2/3 and 1, so the finger moves to 300, 600 and
        // 900; stage 4 is capped at 900 and lifts there.
        const float share = std::min(1.0f, static_cast<float>(mSlashStage) / (kSlashFrames - 1));
        const Vec2 at = toScreen(mSlashFrom + mSlashWay * (kSlashLength * share));
        send(mSlashStage >= kSlashFrames ? TouchPhase::Ended : TouchPhase::Moved, kSlashTouch, at);
    }
    if (++mSlashStage > kSlashFrames) mSlashStage = -1;
}

void PlayControls::aimStep(Player& hero)
{
    if (mAimHeld && !mAimDown)
    {
        liftWalk();
        mSlashFrom = hero.GetGamePos() + Vec2(0, Player::kRingHeight);
        send(TouchPhase::Began, kSlashTouch, toScreen(mSlashFrom));
        mAimDown = true;
        return;
    }
    // The path's start stays where the trigger went down; the stick points from there.
    const Vec2 at = toScreen(mSlashFrom + mAim * kAimLength);
    if (!mAimHeld)
    {
        // Lifted at the last point sent, so a stick springing back along with the trigger does not
        // shorten the path.
        send(TouchPhase::Ended, kSlashTouch, mSlashScreen);
        mAimDown = false;
        return;
    }
    // With the stick tilted 0.2 or less the finger stays where it was instead of running back to
    // the ring.
    if (mAim.lengthSquared() > 0.04f) send(TouchPhase::Moved, kSlashTouch, at);
}
