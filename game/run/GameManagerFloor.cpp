// The game manager's floor: hand-out of pooled objects and what follows the hero on
// screen every frame (low-health overlay, dash smoke, combo hand-over, touch marker,
// slash ring and its tip).
#include "game/entities/Player.h"
#include "game/entities/VFXSmoke.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

#include <cstdlib>

// This getter and the ones below pass the request straight to mPools without a null check, so the
// pools must be in place before the first call.
VFXSlash* GameManager::GetSlash()
{
    return mPools->GetSlash();
}
VFXProjectile* GameManager::GetProjectile(int type)
{
    return mPools->GetProjectile(type);
}
Item* GameManager::GetSweet()
{
    return mPools->GetSweet();
}
Item* GameManager::GetItem()
{
    return mPools->GetItem();
}
AnimatedItem* GameManager::GetHealth()
{
    return mPools->GetHealth();
}
Chest* GameManager::GetChest()
{
    return mPools->GetChest();
}
VFXSmoke* GameManager::GetSmoke()
{
    return mPools->GetSmoke();
}
VFXSmoke* GameManager::GetDeadSmoke()
{
    return mPools->GetDeadSmoke();
}
VFXNumber* GameManager::GetNumber()
{
    return mPools->GetNumber();
}
VFXNumberMgr* GameManager::GetNumberMgr(unsigned value)
{
    return mPools->GetNumberMgr(value);
}

// A new shake replaces a running one instead of adding to it. UpdateCamera counts the time down
// and draws a fresh distance each frame, from 0 to magnitude - 1; a magnitude of 0 gives no shift.
void GameManager::ShakeCamera(float seconds, unsigned magnitude)
{
    mShakeTime = seconds;
    mShakeMagnitude = magnitude;
    // The side is drawn once per shake, so all its frames push the same way and only the distance
    // varies.
    mShakeUp = (lrand48() & 1) != 0;
}

// Needs a hero: mPlayer is used at once, without a check.
void GameManager::updateHeroPresentation(float dt)
{
    Player* hero = mPlayer;
    const int hp = hero->GetCurrHP();
    const bool dead = hero->GetDeathFinished();

    // A hero whose death has played out starts the lose sequence.
    if (!mLoseTriggered && dead && !mGameOver) Lose();

    UpdateLowHealthOverlay(hp > 0 && !dead, hp, hero->GetMaxHP(), hero->GetGamePos());

    // Lose can reach GameOver within this same call when the scene has no second-chance layer; the
    // game-over sequence then begins in this frame.
    if (mGameOver)
    {
        updateGameOver(dt);
    }
    else if (hero->GetIsAttacking())
    {
        // Indices 15, 30 and 45 give smoke. Zero is ruled out separately because 0 % 15 is 0 too.
        const int pop = hero->GetPopIndex();
        if (pop != 0 && pop % 15 == 0)
            if (VFXSmoke* smoke = GetSmoke()) smoke->Play(hero->GetGamePos(), 0);
    }
    else if (mSlashCombo > 0)
    {
        // Reached once the dash is over. Zeroing the counter makes this a single hand-over, so
        // later idle frames leave the finished combo in mCurrSlashCombo.
        mCurrSlashCombo = mSlashCombo;
        mSlashCombo = 0;
    }

    if (mTouchMarker)
    {
        const bool walking = hero->GetIsMoving() && !dead && hp != 0;
        if (walking) mTouchMarker->setPosition(hero->GetMoveTarget());
        mTouchMarker->setVisible(walking);
    }

    if (mRing)
    {
        if (hp != 0)
        {
            mRing->setPosition(hero->GetGamePos() + engine::Vec2(0, Player::kRingHeight));
            if (!mRing->isVisible()) mRing->setVisible(true);
        }
        else if (mRing->isVisible())
        {
            mRing->setVisible(false);
        }
    }

    // The tip shows on the frame after the path appears and follows its end.
    if (mRingTip)
    {
        // A path may be absent, but one that is returned must hold a point, as back() needs a
        // non-empty vector.
        const std::vector<engine::Vec2>* path = hero->GetAttackWayPoints();
        if (!hero->GetIsAttacking() && path)
        {
            if (!mRingTip->isVisible())
                mRingTip->setVisible(true);
            else
                mRingTip->setPosition(path->back());
        }
        else if (mRingTip->isVisible())
        {
            mRingTip->setVisible(false);
        }
    }
}
