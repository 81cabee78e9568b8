#include "AutoPlayer.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/entities/AnimatedItem.h"
#include "game/entities/Chest.h"
#include "game/entities/Item.h"
#include "game/entities/Player.h"
#include "game/entities/VFXProjectile.h"
#include "game/monsters/Boss1.h"
#include "game/monsters/Boss2.h"
#include "game/monsters/Monster.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/scenes/BossScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/InfinityScene.h"
#include "game/world/IsoHelper.h"
#include "game/world/Portal.h"
#include "game/world/TileMapManager.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace
{
constexpr uint8_t kTutorialShown = 225; // the tutorial's button works once its picture is past this
constexpr unsigned kReadingPause = 30;  // frames a tutorial or dialog stays up before the bot answers
constexpr unsigned kLosePause = 60;
constexpr float kOvershoot = 220; // a slash ends this far beyond the monster's centre
constexpr float kWalkAim = 340;
constexpr float kRingInside = 160;  // surely on the ring (its radius is 175)
constexpr float kRingOutside = 190; // surely off it
constexpr float kLineStep = 16;
constexpr float kDiamondShare = 0.75f;
constexpr float kNearStart = 48;
constexpr float kBoxInset = 30; // aim points this far inside a monster's box
constexpr float kHitInset = 12; // of a monster's box, for a planned path to count as a hit
constexpr unsigned kStuckFrames = 40;
constexpr float kStuckDistance = 12;
constexpr unsigned kDetourFrames = 35;
constexpr unsigned kRouteEvery = 10;
constexpr unsigned kMissedFrames = 120; // a monster three dashes in a row missed is left this long
constexpr unsigned kWanderFrames = 240;
constexpr float kHeroMiddle = 60;        // fireballs fly at about this height over his feet
constexpr float kFireballWatch = 500;    // points
constexpr float kFireballWarning = 0.5f; // seconds before it arrives
constexpr float kFireballAim = 0.9f;     // cosine of the angle off the hero still counted as aimed
constexpr float kDodgeLength = 300;
constexpr unsigned kVantageFrames = 45;   // a place to dash from is looked for again after this
constexpr int kVantageTries = 60;         // places tried per search
constexpr float kVantageNearest = 140;    // closer than this to a monster is no place to dash from
constexpr unsigned kVantageArrivals = 90; // frames at such places without a dash before giving up
constexpr unsigned kIgnoreFrames = 600;   // a monster no dash can reach is left alone this long
constexpr float kSafeEnd = 220;           // a dash should end at least this far from other monsters
constexpr unsigned kPickupFrames = 600;
constexpr unsigned kRepress = 30;     // frames a held walk may leave the hero standing
constexpr unsigned kPickupWaits = 30; // decisions beside a pickup that does not come
constexpr int kRouteLookAhead = 6;    // cells
constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}; // to the four neighbouring cells

Vec2 boxCentre(const engine::Node* node, const Vec2& fallback)
{
    const engine::Rect box = node->getBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return fallback;
    return Vec2(box.getMidX(), box.getMidY());
}
} // namespace

// How near the hero must come for a walk to be done.
float AutoPlayer::reachedRadius(Goal goal)
{
    switch (goal)
    {
    case Goal::Monster:
        return 200; // near enough to slash, not touching it
    case Goal::Vantage:
        return 30; // the place a dash was planned from
    case Goal::Pickup:
        return 120; // it flies the rest of the way; a chest opens
    case Goal::Portal:
        return 20; // only stepping in counts
    case Goal::OffSpikes:
        return 40; // well inside the next cell
    default:
        return 90;
    }
}

AutoPlayer::AutoPlayer(uint64_t seed, std::function<void()> pressBack, Profile profile)
    : mPressBack(std::move(pressBack)), mProfile(profile), mScreens([this](const Vec2& at) { tapScreen(at); },
                                                                    [this]
                                                                    {
                                                                        if (mPressBack) mPressBack();
                                                                    }),
      mRandom(seed * 2654435761u + 0x9E3779B97F4A7C15ull)
{
    if (mRandom == 0) mRandom = 1;
    mMonsters.reserve(64);
    mRoute.reserve(kRouteLookAhead + 1);
    mPreview.reserve(256);
}

float AutoPlayer::random01()
{
    // xorshift64*: the bot's own numbers, so the game's lrand48 stream is untouched.
    mRandom ^= mRandom >> 12;
    mRandom ^= mRandom << 25;
    mRandom ^= mRandom >> 27;
    return static_cast<float>((mRandom * 2685821657736338717ull) >> 40) / static_cast<float>(1u << 24);
}

// ---------------------------------------------------------------- the frame

void AutoPlayer::step()
{
    ++mFrame;
    if (mScreens.answer(mFrame))
    {
        releaseAll();
        return;
    }
    if (!lookAtGame())
    {
        releaseAll();
        return;
    }
    if (handleTutorial() || handleLoseSequence()) return;

    GameManager* game = GameManager::GetInstance();
    if (game->getPause() || mHero->GetInputLocked())
    {
        // Another screen is up, or a portal or room switch has the hero.
        releaseAll();
        return;
    }
    if (mGesture == Gesture::Slash)
    {
        continueSlash();
        return;
    }
    if (mHero->GetIsAttacking())
    {
        if (game->GetRunScore().GetCombo() > 0) mSlashHit = true;
        return;
    }
    if (mWatchingDash)
    {
        // The dash is over: was it any use?
        mWatchingDash = false;
        if (mSlashHit)
        {
            ++mCounters.slashesThatHit;
            mMisses = 0;
            mStubborn = 0;
        }
        else if (mSlashTarget)
        {
            mMisses = mStubborn == mSlashTarget ? mMisses + 1 : 1;
            mStubborn = mSlashTarget;
            if (mMisses >= 3)
            {
                ignoreMonster(mSlashTarget, kMissedFrames);
                mMisses = 0;
                // The plans counted points the game never tests (a dash's last step,
                // where the wall beside a wisp stops it): from now on they do not.
                mStrictFor = mSlashTarget;
            }
        }
        mNextDecision = mFrame + mProfile.afterDash;
    }
    if (mFrame < mNextDecision)
    {
        continueWalk();
        return;
    }
    collectFloor();
    mOverlookSpikes = mProfile.spikeMisjudge > 0 && random01() < mProfile.spikeMisjudge;
    decide();
    mOverlookSpikes = false;
    if (mProfile.thinkFrames > 0 && mGesture != Gesture::Slash)
        mNextDecision = std::max(mNextDecision, mFrame + mProfile.thinkFrames +
                                                    static_cast<unsigned>(random01() * mProfile.thinkJitter));
}

// True when `node` is the one last seen in `seen`; else remembers it.
bool AutoPlayer::seenBefore(Seen& seen, const engine::Node* node)
{
    if (seen.node == node && node->getSerial() == seen.serial) return true;
    seen = {node, node->getSerial()};
    return false;
}

bool AutoPlayer::lookAtGame()
{
    mHero = nullptr;
    mFloor = nullptr;
    mDungeon = nullptr;
    mEndless = nullptr;
    mArena = nullptr;
    mMap = nullptr;
    mRoom = Helper::RoomProbe(nullptr);
    const engine::Scene* scene = engine::Director::get().getRunningScene();
    if (!scene) return false;
    if (!seenBefore(mSeenScene, scene)) mSceneIsFade = dynamic_cast<const engine::TransitionFade*>(scene);
    if (mSceneIsFade) return false;
    GameManager* game = GameManager::GetInstance();
    Player* hero = game->GetPlayer();
    if (!hero || !hero->isRunning() || !hero->getParent()) return false;
    mHero = hero;
    mFloor = hero->getParent();
    if (!seenBefore(mSeenFloor, mFloor))
        mFloorKinds = {dynamic_cast<GameScene*>(mFloor), dynamic_cast<InfinityScene*>(mFloor),
                       dynamic_cast<const BossScene*>(mFloor)};
    mDungeon = mFloorKinds.dungeon;
    mEndless = mFloorKinds.endless;
    mArena = mFloorKinds.arena;
    if (const TileMapManager* rooms = game->GetTileMapManager())
    {
        mMap = rooms->getCurrentTileMap();
        mRoom = rooms->getCurrentRoom();
    }
    return true;
}

// ---------------------------------------------------------------- screens

bool AutoPlayer::handleTutorial()
{
    // The dungeon's slashing and costume tutorials, or the endless one.
    const bool dungeonTutorial = mDungeon && mDungeon->IsShowingTutorial();
    const bool endlessTutorial = mEndless && mEndless->IsShowingTutorial();
    if (!dungeonTutorial && !endlessTutorial)
    {
        if (mTutorialSeen) ++mCounters.tutorialsClosed;
        mTutorialSeen = 0;
        return false;
    }
    releaseAll();
    if (!mTutorialSeen)
    {
        mTutorialSeen = mFrame;
        mReadingFor = mProfile.readFrames > 0
                          ? mProfile.readFrames + static_cast<unsigned>(random01() * mProfile.readJitter)
                          : kReadingPause;
    }
    bool shown = true;
    const engine::MenuItem* button = nullptr;
    const engine::Menu* menu = nullptr;
    if (dungeonTutorial)
    {
        // The dungeon's button does nothing until the picture has faded in.
        const engine::Sprite* slash = mDungeon->GetSlashTutorial();
        const engine::Sprite* costume = mDungeon->GetCostumeTutorial();
        shown = (slash && slash->getOpacity() > kTutorialShown) ||
                (costume && costume->getOpacity() > kTutorialShown);
        button = mDungeon->GetBackButton();
        menu = mDungeon->GetBackMenu();
    }
    else
    {
        menu = mEndless->GetCloseMenu();
        if (menu)
            for (engine::Node* child : menu->getChildren())
                if ((button = dynamic_cast<const engine::MenuItem*>(child))) break;
    }
    if (!shown || mFrame - mTutorialSeen < mReadingFor) return true;

    const engine::Size size = button ? button->getContentSize() : engine::Size();
    if (button && menu && menu->isVisible() && size.width > 0 && size.height > 0)
    {
        tapScreen(button->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    else if (mPressBack)
    {
        // A button without a picture cannot be hit; the device's back button closes it too.
        mPressBack();
        ++mCounters.backPresses;
    }
    mTutorialSeen = mFrame - mReadingFor + 20; // try again in 20 frames if it stays
    return true;
}

bool AutoPlayer::handleLoseSequence()
{
    GameManager* game = GameManager::GetInstance();
    const bool dying =
        mHero->GetCurrHP() <= 0 || game->GetDeath().mLoseTriggered || game->GetDeath().mGameOver;
    if (!dying)
    {
        mLoseSeen = 0;
        return false;
    }
    releaseAll();
    mWatchingDash = false;
    // The game-over sequence plays out by itself; so does a death without a screen.
    const engine::Layer* chance = game->GetDeath().mSecondChanceLayer;
    if (game->GetDeath().mGameOver || !game->GetDeath().mLoseTriggered || !chance || !chance->isVisible())
        return true;
    if (!mLoseSeen) mLoseSeen = mFrame;
    if (mFrame - mLoseSeen < kLosePause) return true;
    // The second-chance screen. Its top back-queue entry declines, or continues once a
    // continue has been granted; tapping its gem and video buttons joins here with the
    // screen itself.
    if (mPressBack && mFrame - mLastBackPress > kLosePause)
    {
        mPressBack();
        ++mCounters.backPresses;
        mLastBackPress = mFrame;
    }
    return true;
}

// ---------------------------------------------------------------- the floor

void AutoPlayer::collectFloor()
{
    // Every monster on a floor has its agent with the AI director, but for the two
    // bosses of the arena, which it keeps itself; reading those is far cheaper than
    // casting every node of the floor. They are taken in the floor's drawing order, as
    // a player's eye would meet them (ties in distance go the same way).
    mMonsters.clear();
    auto consider = [this](Monster* monster)
    {
        if (!monster || monster->getParent() != mFloor || !monster->GetIsActive() || monster->GetIsDead() ||
            monster->getHP() <= 0 || !monster->isVisible())
            return;
        mMonsters.push_back(monster);
    };
    if (const AIDirector* ai = GameManager::GetInstance()->GetAIDirector())
        for (const auto& agent : ai->GetAgents())
            consider(agent->GetMonster());
    if (mArena)
    {
        consider(mArena->GetGhostBoss());
        consider(mArena->GetSkeletonBoss());
    }
    std::sort(mMonsters.begin(), mMonsters.end(),
              [](const Monster* a, const Monster* b)
              {
                  return a->getLocalZOrder() != b->getLocalZOrder()
                             ? a->getLocalZOrder() < b->getLocalZOrder()
                             : a->getOrderOfArrival() < b->getOrderOfArrival();
              });
}

Monster* AutoPlayer::nearestMonster() const
{
    const Vec2 at = mHero->GetGamePos();
    Monster* best = nullptr;
    float bestDistance = 0;
    for (Monster* monster : mMonsters)
    {
        // A hit lands with the last of its slash marks, and every new hit before that
        // postpones it again: a monster still settling its damage is left alone (it
        // stands still meanwhile).
        if (monster->getDMGTaken() > 0 || isIgnored(monster)) continue;
        const float d = at.distanceSquared(boxCentre(monster, monster->GetGamePos()));
        if (!best || d < bestDistance)
        {
            best = monster;
            bestDistance = d;
        }
    }
    return best;
}

bool AutoPlayer::nearestPickup(Vec2& out) const
{
    const Vec2 at = mHero->GetGamePos();
    float bestDistance = -1;
    auto consider = [&](const Vec2& p)
    {
        // Nothing that lies on a wall or on spikes (the hero could not stand there).
        if (mMap && !walkable(cellOf(p))) return;
        float d = at.distanceSquared(p);
        // The one already walked to wins near-ties: two about as near would take turns.
        if (mGoal == Goal::Pickup && p.distanceSquared(mWalkTarget) < 60 * 60) d *= 0.5f;
        if (bestDistance < 0 || d < bestDistance)
        {
            bestDistance = d;
            out = p;
        }
    };
    FloorPools& pools = GameManager::GetInstance()->GetPools();
    for (const auto& item : pools.GetItems())
        if (item->GetInUse() && !item->GetIsSucking() && !item->GetIsDropping() && item->isVisible())
            consider(item->getPosition());
    for (const auto& health : pools.GetHealthPickups())
        if (health->GetInUse() && !health->GetIsSucking() && health->isVisible())
            consider(health->GetGamePos());
    for (const auto& chest : pools.GetChests())
        if (chest->GetInUse() && !chest->GetIsOpening() && chest->isVisible()) consider(chest->GetGamePos());
    return bestDistance >= 0;
}

bool AutoPlayer::openPortal(Vec2& out) const
{
    if (mScreens.floorGoal(out)) return true; // the hub: a character or the run's portal
    const TileMapManager* rooms = GameManager::GetInstance()->GetTileMapManager();
    if (!rooms) return false;
    for (int i = 0; i < TileMapManager::kPortalSlots; ++i)
    {
        const Portal* portal = rooms->GetPortal(i);
        if (portal && portal->isVisible() && !portal->GetIsUsed() && !portal->GetIsEntering())
        {
            out = portal->GetGamePos();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- decisions

void AutoPlayer::decide()
{
    const unsigned lastLook = mLastLook;
    mLastLook = mFrame;
    // Standing on spikes, every step and every dash hurts: off them first, to the middle
    // of the next cell (right at a spike cell's edge any step back would be on them).
    if (mGoal == Goal::OffSpikes && mGesture == Gesture::Walk)
    {
        continueWalk();
        return;
    }
    if (mRoom.spikeAt(mHero->GetGamePos()))
    {
        if (Vec2 safe; nearestSafeCell(safe))
        {
            walkTo(safe, Goal::OffSpikes);
            continueWalk();
            return;
        }
    }
    // A fireball on its way in: a dash (nothing hits a dashing hero), through a monster
    // if one is in reach, else sideways.
    if (Vec2 fireball; mProfile.dodges && incomingFireball(fireball))
    {
        if (Monster* monster = nearestMonster(); monster && trySlash(monster))
        {
            continueSlash();
            return;
        }
        if (tryDodge(fireball))
        {
            continueSlash();
            return;
        }
    }
    if (Monster* monster = nearestMonster())
    {
        if (trySlash(monster))
        {
            continueSlash();
            return;
        }
        // On to the place planned for the monster chosen before while it stands: two
        // monsters about as near would otherwise take turns, and the hero would step
        // back and forth between their places for good.
        if (mHasVantage && mVantageFor != monster->GetSerial())
            for (Monster* other : mMonsters)
                if (other->GetSerial() == mVantageFor && other->getDMGTaken() <= 0 && !isIgnored(other))
                    monster = other;
        // No dash from here goes through it: to the nearest place one would, kept for a
        // while (the search is not for every frame); none at all, and it is left alone
        // for a while (a dash at it would only hit the wall).
        if (monster->GetSerial() != mVantageFor || mFrame >= mVantageUntil)
        {
            Vec2 spot;
            mVantageFor = monster->GetSerial();
            mVantageUntil = mFrame + kVantageFrames;
            if (mEdgeFor == mVantageFor) mEdgeFor = 0;
            bool found = findVantage(monster, false, spot) || findVantage(monster, true, spot);
            if (!found && mProfile.previews)
            {
                mEdgeFor = mVantageFor;
                found = findVantage(monster, false, spot) || findVantage(monster, true, spot);
                if (!found) mEdgeFor = 0;
            }
            if (found)
            {
                mVantage = spot;
                mHasVantage = true;
            }
            else if (!mProfile.previews && mPreviewFor != mVantageFor)
            {
                // No straight line reaches it (one hovering over a pillar): a beginner
                // learns to watch where the game bends his path, for this one.
                mPreviewFor = mVantageFor;
                mHasVantage = false;
                mVantageUntil = mFrame;
            }
            else if (mStrictFor == monster->GetSerial())
            {
                // No way by the tested points: the usual count again, at once (a
                // monster by a wall is still hit that way now and then).
                mStrictFor = 0;
                mHasVantage = false;
                mVantageUntil = mFrame;
            }
            else
            {
                mHasVantage = false;
                ignoreMonster(monster->GetSerial(), kIgnoreFrames);
            }
        }
        if (mHasVantage)
        {
            if (mHero->GetGamePos().distance(mVantage) < reachedRadius(Goal::Vantage) * 2)
            {
                // There, and still no dash: the monster moved; look again next time.
                mVantageUntil = std::min(mVantageUntil, mFrame + 20);
                // Counted in frames: a beginner, who looks a few times a second, would
                // otherwise stand a minute between two such places.
                mVantageArrivals += std::min(mFrame - lastLook, kVantageArrivals);
                if (mVantageArrivals > kVantageArrivals)
                {
                    ignoreMonster(monster->GetSerial(), kIgnoreFrames);
                    mVantageArrivals = 0;
                }
            }
            walkTo(mVantage, Goal::Vantage);
        }
    }
    else if (Vec2 p; mFrame >= mIgnorePickupsUntil && nearestPickup(p))
    {
        // The give-up clock runs from the first pickup gone after, not from each new one.
        if (mGoal != Goal::Pickup) mPickupSince = mFrame;
        walkTo(p, Goal::Pickup);
        // A pickup the route never reaches, or one that lies within reach and never
        // comes (dropped where it cannot fly from), is left behind for a while.
        const bool waiting = mHero->GetGamePos().distance(p) < reachedRadius(Goal::Pickup);
        mPickupWaiting = waiting ? mPickupWaiting + 1 : 0;
        if (mFrame - mPickupSince > kPickupFrames || mPickupWaiting > kPickupWaits)
        {
            mIgnorePickupsUntil = mFrame + kPickupFrames;
            mPickupWaiting = 0;
        }
    }
    else if (Vec2 portal; openPortal(portal))
    {
        walkTo(portal, Goal::Portal);
    }
    else if (mGoal != Goal::Wander || mGesture != Gesture::Walk || mFrame - mWalkStarted > kWanderFrames)
    {
        wander();
    }
    continueWalk();
}

void AutoPlayer::ignoreMonster(uint64_t monster, unsigned frames)
{
    // The slot of this monster, else a free or expired one, else the oldest.
    Ignored* slot = &mIgnored[0];
    for (Ignored& entry : mIgnored)
    {
        if (entry.monster == monster)
        {
            slot = &entry;
            break;
        }
        if (entry.until < slot->until) slot = &entry;
    }
    slot->monster = monster;
    slot->until = mFrame + frames;
}

bool AutoPlayer::isIgnored(const GameObject* monster) const
{
    for (const Ignored& entry : mIgnored)
        if (entry.monster == monster->GetSerial() && mFrame < entry.until) return true;
    return false;
}

float AutoPlayer::roomAround(const Vec2& point, const GameObject* except) const
{
    float nearest = kSafeEnd * 4;
    for (const Monster* monster : mMonsters)
        if (monster != except) nearest = std::min(nearest, point.distance(monster->GetGamePos()));
    return nearest;
}

bool AutoPlayer::incomingFireball(Vec2& velocity) const
{
    const Vec2 at = mHero->GetGamePos() + Vec2(0, kHeroMiddle);
    FloorPools& pools = GameManager::GetInstance()->GetPools();
    for (const auto* list :
         {&pools.GetWispFireballs(), &pools.GetSkullFireballs(), &pools.GetBossFireballs()})
        for (const auto& fireball : *list)
        {
            if (!fireball->GetIsFlying()) continue;
            const Vec2 v = fireball->GetVelocity();
            const Vec2 toHero = at - fireball->getPosition();
            const float speed = v.length(), distance = toHero.length();
            if (speed <= 0 || distance > kFireballWatch || distance > speed * kFireballWarning) continue;
            if (v.dot(toHero) < kFireballAim * speed * distance) continue;
            velocity = v;
            return true;
        }
    return false;
}

bool AutoPlayer::tryDodge(const Vec2& fireballVelocity)
{
    const float step = mHero->GetMinLineLength();
    if (step <= 0 || static_cast<float>(mHero->GetCurrStamina()) < kDodgeLength / step + 2) return false;
    const Vec2 from = mHero->GetGamePos();
    const Vec2 across = Vec2(-fireballVelocity.y, fireballVelocity.x) / fireballVelocity.length();
    const bool leftFirst = random01() < 0.5f;
    for (const Vec2& side : {leftFirst ? across : -across, leftFirst ? -across : across})
    {
        const Vec2 to = from + side * kDodgeLength;
        if (!lineIsClear(from, to, true)) continue;
        mSlashFrom = from;
        mSlashTo = to;
        mSlashOffset = Vec2(0, Player::kRingHeight);
        mSlashTarget = 0;
        mSlashStage = 0;
        mGesture = Gesture::Slash;
        if (mWalkHeld)
        {
            send(engine::TouchPhase::Ended, kWalkTouch, mWalkPoint);
            mWalkHeld = false;
        }
        ++mCounters.dodges;
        return true;
    }
    return false;
}

// The path the hero would draw from `from` to `end` (the bot's own drag: the middle,
// then the end), as the game would bend or stop it: whether any of its points lies
// well inside `box` and none on spikes; where it ends.
bool AutoPlayer::pathHits(const Vec2& from, const Vec2& end, const engine::Rect& box, Vec2& last)
{
    if (!mProfile.previews && mPlanningFor != mPreviewFor) return lineHits(from, end, box, last);
    const Vec2 drag[2] = {(from + end) * 0.5f, end};
    // A path over spikes is refused at its first spike point, so it is drawn no further.
    mHero->PreviewPath(from, drag, 2, mPreview, true);
    // A box's edges move with the monster's animation: only its inner part counts.
    // One in a corner the hero cannot get close to is hit by its edge (the game counts the
    // whole box), when no other way is left.
    const float inset = mPlanningFor == mEdgeFor ? 0.0f : kHitInset;
    const float insetX = std::min(inset, box.size.width * 0.25f);
    const float insetY = std::min(inset, box.size.height * 0.25f);
    const engine::Rect inner(box.origin.x + insetX, box.origin.y + insetY, box.size.width - 2 * insetX,
                             box.size.height - 2 * insetY);
    // Every point after the first was looked at as it came: a spike can only be the last.
    if (mPreview.size() > 1 && mRoom.spikeAt(mPreview.back())) return false;
    // A path the walls stop within one step of the dash (up to the slash speed in
    // points) is over before the game tests any of its points: it hits nothing, even
    // from inside the box.
    const size_t speed = static_cast<size_t>(std::max(1, mHero->GetSlashSpeed()));
    if (mPreview.size() <= speed) return false;
    // The game tests a dash's points as the hero passes them, and the last step's few not
    // at all; counting those too finds a way at most monsters, but not one by a wall.
    size_t counted = mPreview.size();
    if (mPlanningFor == mStrictFor)
        for (counted = 0; mPreview.size() - counted > speed;)
            counted += speed;
    bool hit = false;
    for (size_t i = 0; i < counted; ++i)
        hit = hit || inner.containsPoint(mPreview[i]);
    last = mPreview.back();
    return hit;
}

// A player who does not watch the game's preview: a straight line through the box,
// clear of the walls (and of the spikes, when he sees them) as far as his eye tells.
bool AutoPlayer::lineHits(const Vec2& from, const Vec2& end, const engine::Rect& box, Vec2& last) const
{
    last = end;
    if (!lineIsClear(from, end, true)) return false;
    const float length = from.distance(end);
    const int steps = std::max(1, static_cast<int>(length / kLineStep));
    for (int i = 1; i <= steps; ++i)
        if (box.containsPoint(from + (end - from) * (static_cast<float>(i) / static_cast<float>(steps))))
            return true;
    return false;
}

// A dash from `from` that would go through `monster`: its end in mSlashTo.
bool AutoPlayer::planSlash(const Vec2& from, const GameObject* monster, bool chooseEnd)
{
    const float step = mHero->GetMinLineLength();
    const float longest = (static_cast<float>(mHero->GetCurrStamina()) - 2) * step;
    if (step <= 0 || longest < step * 4) return false;
    mPlanningFor = monster->GetSerial();

    // Any point of the monster's box counts: the middle first, then its sides (one
    // against a wall is reached from the open side).
    const engine::Rect box = monster->getBoundingBox();
    const Vec2 middle = boxCentre(monster, monster->GetGamePos());
    Vec2 candidates[5] = {middle, middle, middle, middle, middle};
    int count = 1;
    if (box.size.width > 2 * kBoxInset && box.size.height > 2 * kBoxInset)
    {
        candidates[1] = Vec2(box.getMidX(), box.getMinY() + kBoxInset);
        candidates[2] = Vec2(box.getMinX() + kBoxInset, box.getMidY());
        candidates[3] = Vec2(box.getMaxX() - kBoxInset, box.getMidY());
        candidates[4] = Vec2(box.getMidX(), box.getMaxY() - kBoxInset);
        count = 5;
    }
    for (int k = 0; k < count; ++k)
    {
        Vec2 d = candidates[k] - from;
        float distance = d.length();
        if (distance < 1)
        {
            // Standing on it: any direction crosses it.
            const float angle = random01() * 6.2831853f;
            d = Vec2(std::cos(angle), std::sin(angle));
            distance = 1;
        }
        if (distance > longest - step * 2) continue; // walk closer first
        // Past the monster as far as the floor allows, so the dash ends clear of it, and
        // if it can, away from the others (a dash that ends on a monster is a hit taken).
        const Vec2 direction = d / distance;
        float bestRoom = -1;
        for (float overshoot : {kOvershoot, kOvershoot * 0.6f, kOvershoot * 0.3f, 0.0f})
        {
            const Vec2 end = from + direction * std::min(distance + overshoot, longest);
            Vec2 last;
            if (!pathHits(from, end, box, last)) continue;
            if (!chooseEnd)
            {
                mSlashTo = end;
                return true;
            }
            const float room = roomAround(last, monster);
            if (room > bestRoom)
            {
                bestRoom = room;
                mSlashTo = end;
            }
            if (room >= kSafeEnd) break;
        }
        if (bestRoom >= 0) return true;
    }
    return false;
}

bool AutoPlayer::trySlash(GameObject* monster)
{
    const Vec2 from = mHero->GetGamePos();
    if (!planSlash(from, monster, true)) return false;
    mVantageArrivals = 0;
    if (mProfile.missShare > 0 && random01() < mProfile.missShare)
    {
        // A newcomer's line a little off: 15 to 35 degrees to one side.
        const float angle = (0.26f + random01() * 0.35f) * (random01() < 0.5f ? -1.0f : 1.0f);
        const Vec2 d = mSlashTo - from;
        mSlashTo = from + Vec2(d.x * std::cos(angle) - d.y * std::sin(angle),
                               d.x * std::sin(angle) + d.y * std::cos(angle));
    }
    mSlashFrom = from;
    mSlashOffset = Vec2(0, Player::kRingHeight);
    mSlashTarget = monster->GetSerial();
    mSlashStage = 0;
    mGesture = Gesture::Slash;
    if (mWalkHeld)
    {
        send(engine::TouchPhase::Ended, kWalkTouch, mWalkPoint);
        mWalkHeld = false;
    }
    return true;
}

// The nearest floor (by the way there) from which a dash would go through `monster`:
// around walls to a monster behind them, a step or two away from one beside the hero.
// With `throughSpikes` the way may cross spikes (a hurt is better than a room never
// cleared). False when there is no such place.
bool AutoPlayer::findVantage(const GameObject* monster, bool throughSpikes, Vec2& out)
{
    if (!mMap) return false;
    const Cell start = cellOf(mHero->GetGamePos());
    if (start.c < 0) return false;
    const int width = static_cast<int>(mMap->getMapSize().width);
    const int height = static_cast<int>(mMap->getMapSize().height);
    const float step = mHero->GetMinLineLength();
    const float longest = (static_cast<float>(mHero->GetMaxStamina()) - 2) * step;
    const Vec2 middle = boxCentre(monster, monster->GetGamePos());
    const engine::TMXLayer* walls = mRoom.walls();
    mCameFrom.assign(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
    mQueue.clear();
    const int startIndex = start.r * width + start.c;
    mCameFrom[static_cast<size_t>(startIndex)] = startIndex;
    mQueue.push_back(startIndex);
    int tried = 0;
    for (size_t head = 0; head < mQueue.size() && tried < kVantageTries; ++head)
    {
        const int u = mQueue[head];
        const Cell cell{u % width, u / width};
        if (u != startIndex && walkable(cell))
        {
            const Vec2 p = centreOf(cell);
            const float d = p.distance(middle);
            if (d >= kVantageNearest && d <= longest * 0.7f)
            {
                ++tried;
                if (planSlash(p, monster, false))
                {
                    out = p;
                    return true;
                }
            }
        }
        for (const auto& s : kSteps)
        {
            const Cell v{cell.c + s[0], cell.r + s[1]};
            if (v.c < 0 || v.r < 0 || v.c >= width || v.r >= height) continue;
            const int vi = v.r * width + v.c;
            if (mCameFrom[static_cast<size_t>(vi)] >= 0) continue;
            const bool open =
                throughSpikes
                    ? !Helper::IsCollisionTile(walls, Vec2(static_cast<float>(v.c), static_cast<float>(v.r)))
                    : walkable(v);
            if (!open) continue;
            mCameFrom[static_cast<size_t>(vi)] = u;
            mQueue.push_back(vi);
        }
    }
    return false;
}

void AutoPlayer::walkTo(const Vec2& roomPoint, Goal goal)
{
    const bool fresh =
        mGesture != Gesture::Walk || mGoal != goal || mWalkTarget.distanceSquared(roomPoint) > 200 * 200;
    mWalkTarget = roomPoint;
    mGoal = goal;
    mGesture = Gesture::Walk;
    if (!fresh) return;
    ++mCounters.walks;
    mWalkStarted = mFrame;
    mLastRoute = 0;
    mProgressAt = mHero->GetGamePos();
    mProgressFrame = mFrame;
    mDetourUntil = 0;
}

void AutoPlayer::wander()
{
    if (mMap)
    {
        const engine::Size size = mMap->getMapSize();
        for (int tries = 0; tries < 24; ++tries)
        {
            const Cell cell{static_cast<int>(random01() * size.width),
                            static_cast<int>(random01() * size.height)};
            if (!walkable(cell)) continue;
            walkTo(centreOf(cell), Goal::Wander);
            return;
        }
    }
    const float angle = random01() * 6.2831853f;
    walkTo(mHero->GetGamePos() + Vec2(std::cos(angle), std::sin(angle)) * 600, Goal::Wander);
}

// ---------------------------------------------------------------- gestures

void AutoPlayer::continueSlash()
{
    switch (mSlashStage++)
    {
    case 0:
        // A touch on the ring's centre starts the path at the hero.
        send(engine::TouchPhase::Began, kSlashTouch, mSlashFrom + mSlashOffset);
        break;
    case 1:
        if (!mHero->IsDrawingPath())
        {
            send(engine::TouchPhase::Ended, kSlashTouch, mSlashFrom + mSlashOffset);
            mGesture = Gesture::None;
            mNextDecision = mFrame + 10;
            break;
        }
        send(engine::TouchPhase::Moved, kSlashTouch,
             (mSlashFrom + mSlashTo) * 0.5f + wobble(1) + mSlashOffset);
        break;
    case 2:
        mSlashTo += wobble(0.5f);
        send(engine::TouchPhase::Moved, kSlashTouch, mSlashTo + mSlashOffset);
        break;
    default:
        send(engine::TouchPhase::Ended, kSlashTouch, mSlashTo + mSlashOffset);
        mGesture = Gesture::None;
        ++mCounters.slashes;
        mWatchingDash = true;
        mSlashHit = false;
        break;
    }
}

// A hand's stray from the line it means to draw: sideways, up to the profile's wobble.
Vec2 AutoPlayer::wobble(float share)
{
    if (mProfile.wobble <= 0) return Vec2::ZERO;
    const Vec2 d = mSlashTo - mSlashFrom;
    const float length = d.length();
    if (length < 1) return Vec2::ZERO;
    return Vec2(-d.y, d.x) / length * ((random01() * 2 - 1) * mProfile.wobble * share);
}

void AutoPlayer::continueWalk()
{
    if (mGesture != Gesture::Walk) return;
    const Vec2 at = mHero->GetGamePos();
    const float radius = reachedRadius(mGoal);
    if (at.distanceSquared(mWalkTarget) < radius * radius)
    {
        releaseAll();
        return;
    }

    // Held against a wall or a corner: a few steps elsewhere, then the route again.
    if (mFrame - mProgressFrame >= kStuckFrames)
    {
        if (at.distance(mProgressAt) < kStuckDistance && mFrame >= mDetourUntil)
        {
            // Along one of the cell edges: a corner caught in a wall cell lets the hero
            // move only where that corner leaves it.
            static const Vec2 kEdges[8] = {{0.894f, 0.447f},
                                           {-0.894f, -0.447f},
                                           {0.894f, -0.447f},
                                           {-0.894f, 0.447f},
                                           {1, 0},
                                           {-1, 0},
                                           {0, 1},
                                           {0, -1}};
            mWalkPoint = at + kEdges[static_cast<int>(random01() * 8) % 8] * 300;
            mDetourUntil = mFrame + kDetourFrames;
            // A held finger the hero never took (it came down while he was busy, and he
            // still walks into the wall a tap sent him to) steers nothing: lift it and
            // press again, as a player would.
            if (mWalkHeld)
            {
                send(engine::TouchPhase::Ended, kWalkTouch, mWalkPoint);
                mWalkHeld = false;
            }
        }
        mProgressAt = at;
        mProgressFrame = mFrame;
    }
    const bool nearWaypoint = at.distanceSquared(mWalkPoint) < 80 * 80;
    if (mGoal == Goal::OffSpikes && mFrame >= mDetourUntil)
        mWalkPoint = mWalkTarget; // the next cell towards safe floor: no route needed
    else if (mFrame >= mDetourUntil &&
             (mLastRoute == 0 || nearWaypoint || mFrame - mLastRoute >= kRouteEvery))
    {
        if (!nextWaypoint(mWalkTarget, mWalkPoint)) mWalkPoint = mWalkTarget;
        mLastRoute = mFrame;
    }

    // A touch on the ring starts a path (a tap there walks to it all the same); one on
    // the hero's own box outside the ring is ignored; one just around the ring's edge
    // could be either.
    const Vec2 d = mWalkPoint - at;
    const float length = d.length();
    if (length < 1) return;
    const Vec2 ring = at + Vec2(0, Player::kRingHeight);
    const float fromRing = mWalkPoint.distance(ring);
    Vec2 aim = mWalkPoint;
    if (fromRing < kRingInside)
    {
        if (mWalkHeld)
        {
            send(engine::TouchPhase::Ended, kWalkTouch, mWalkPoint);
            mWalkHeld = false;
        }
        if (!mHero->GetIsMoving() || mFrame - mLastRetap >= 20)
        {
            send(engine::TouchPhase::Began, kWalkTouch, aim);
            send(engine::TouchPhase::Ended, kWalkTouch, aim);
            mLastRetap = mFrame;
        }
        return;
    }
    if (fromRing < kRingOutside || mHero->getBoundingBox().containsPoint(aim))
    {
        // Further out the same way, as far as the floor allows.
        aim = at + d / length * kWalkAim;
        if (mGoal != Goal::OffSpikes && !lineIsClear(at, aim, true))
            aim = ring + (mWalkPoint - ring) / fromRing * kRingOutside;
    }

    if (mHero->GetMovementMode() == 0)
    {
        // Hold to move: the finger stays down and follows the aim as the view scrolls. A
        // press the hero did not take (he was dashing or locked just then) is lifted and
        // made again, or the finger would be held for nothing for good.
        if (mWalkHeld && !mHero->GetIsMoving() && mFrame - mLastRetap >= kRepress)
        {
            send(engine::TouchPhase::Ended, kWalkTouch, aim);
            mWalkHeld = false;
        }
        if (!mWalkHeld) mLastRetap = mFrame;
        send(mWalkHeld ? engine::TouchPhase::Moved : engine::TouchPhase::Began, kWalkTouch, aim);
        mWalkHeld = true;
    }
    else if (!mHero->GetIsMoving() || mFrame - mLastRetap >= 20)
    {
        // Tap to move: a tap now and then keeps the hero on the way.
        send(engine::TouchPhase::Began, kWalkTouch, aim);
        send(engine::TouchPhase::Ended, kWalkTouch, aim);
        mLastRetap = mFrame;
    }
}

void AutoPlayer::releaseAll()
{
    // Lifted where they were last, so nothing here needs the floor (it may be gone).
    engine::TouchDispatcher& touches = engine::Director::get().getTouchDispatcher();
    if (mWalkHeld) touches.handleTouch(engine::TouchPhase::Ended, kWalkTouch, mWalkScreen);
    if (mGesture == Gesture::Slash && mSlashStage > 0)
        touches.handleTouch(engine::TouchPhase::Ended, kSlashTouch, mSlashScreen);
    mWalkHeld = false;
    mGesture = Gesture::None;
    mGoal = Goal::None;
}

void AutoPlayer::send(engine::TouchPhase phase, int id, const Vec2& roomPoint)
{
    Vec2 screen = toScreen(roomPoint);
    // A finger meant for the floor never comes down on an interface button.
    if (phase == engine::TouchPhase::Began) screen = mScreens.clearOfButtons(screen);
    (id == kSlashTouch ? mSlashScreen : mWalkScreen) = screen;
    engine::Director::get().getTouchDispatcher().handleTouch(phase, id, screen);
}

void AutoPlayer::tapScreen(const Vec2& screenPoint)
{
    engine::TouchDispatcher& touches = engine::Director::get().getTouchDispatcher();
    touches.handleTouch(engine::TouchPhase::Began, kWalkTouch, screenPoint);
    touches.handleTouch(engine::TouchPhase::Ended, kWalkTouch, screenPoint);
}

Vec2 AutoPlayer::toScreen(const Vec2& roomPoint) const
{
    return mFloor ? mFloor->convertToWorldSpace(roomPoint) : roomPoint;
}

// ---------------------------------------------------------------- the room grid

AutoPlayer::Cell AutoPlayer::cellOf(const Vec2& p) const
{
    const Vec2 index = Helper::GetGridIndex(p, mMap);
    return Cell{static_cast<int>(index.x), static_cast<int>(index.y)};
}

Vec2 AutoPlayer::centreOf(const Cell& cell) const
{
    return Helper::GridIndexToPos(Vec2(static_cast<float>(cell.c), static_cast<float>(cell.r)), mMap);
}

bool AutoPlayer::walkable(const Cell& cell) const
{
    if (!mMap) return true;
    const engine::Size size = mMap->getMapSize();
    if (cell.c < 0 || cell.r < 0 || cell.c >= static_cast<int>(size.width) ||
        cell.r >= static_cast<int>(size.height))
        return false;
    const Vec2 index(static_cast<float>(cell.c), static_cast<float>(cell.r));
    if (Helper::IsCollisionTile(mRoom.walls(), index)) return false;
    return mOverlookSpikes || !Helper::IsCollisionTile(mRoom.spikes(), index); // no layer: no spikes
}

// The hero's own probe diamond, carried along the line: no spike under his feet
// (spikes hurt walking and dashing alike) and, unless `walls` is false, no wall under
// any corner.
bool AutoPlayer::lineIsClear(const Vec2& from, const Vec2& to, bool walls) const
{
    if (!mMap) return true;
    // Near the start a little smaller than the real one: a hero sliding along a wall
    // already touches it.
    const Helper::Diamond& full = mHero->GetCollisionOffsets();
    Helper::Diamond small = full;
    const Vec2 middle = (small[0] + small[2]) * 0.5f;
    for (Vec2& corner : small)
        corner = middle + (corner - middle) * kDiamondShare;
    const Vec2 toNode = mHero->GetObjOffset();
    const float length = from.distance(to);
    const int steps = std::max(1, static_cast<int>(length / kLineStep));
    for (int i = 1; i <= steps; ++i)
    {
        const float share = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 p = from + (to - from) * share;
        if (!mOverlookSpikes && mRoom.spikeAt(p)) return false;
        if (!walls) continue;
        const Helper::Diamond& probe = share * length < kNearStart ? small : full;
        if (!walkable(cellOf(p)) || Helper::CheckCollision(mRoom, p - toNode, probe)) return false;
    }
    return true;
}

bool AutoPlayer::nearestSafeCell(Vec2& out)
{
    if (!mMap) return false;
    const Cell start = cellOf(mHero->GetGamePos());
    if (start.c < 0) return false;
    const int width = static_cast<int>(mMap->getMapSize().width);
    const int height = static_cast<int>(mMap->getMapSize().height);
    mCameFrom.assign(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
    mQueue.clear();
    const int startIndex = start.r * width + start.c;
    mCameFrom[static_cast<size_t>(startIndex)] = startIndex;
    mQueue.push_back(startIndex);
    for (size_t head = 0; head < mQueue.size(); ++head)
    {
        const int u = mQueue[head];
        const Cell cell{u % width, u / width};
        if (u != startIndex && walkable(cell))
        {
            // Cell by cell from where the hero stands: the first step of the way.
            int step = u;
            while (mCameFrom[static_cast<size_t>(step)] != startIndex)
                step = mCameFrom[static_cast<size_t>(step)];
            out = centreOf(Cell{step % width, step / width});
            return true;
        }
        for (const auto& s : kSteps)
        {
            const Cell v{cell.c + s[0], cell.r + s[1]};
            if (v.c < 0 || v.r < 0 || v.c >= width || v.r >= height) continue;
            const int vi = v.r * width + v.c;
            // Through spikes (and only spikes) to the nearest floor without them.
            if (mCameFrom[static_cast<size_t>(vi)] >= 0 ||
                Helper::IsCollisionTile(mRoom.walls(),
                                        Vec2(static_cast<float>(v.c), static_cast<float>(v.r))))
                continue;
            mCameFrom[static_cast<size_t>(vi)] = u;
            mQueue.push_back(vi);
        }
    }
    return false;
}

bool AutoPlayer::nextWaypoint(const Vec2& goal, Vec2& out)
{
    if (!mMap) return false;
    const Vec2 at = mHero->GetGamePos();
    const Cell start = cellOf(at), end = cellOf(goal);
    if (start.c < 0 || end.c < 0 || start == end || lineIsClear(at, goal, true))
    {
        out = goal;
        return true;
    }
    const int width = static_cast<int>(mMap->getMapSize().width);
    const int height = static_cast<int>(mMap->getMapSize().height);
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    mCameFrom.assign(cells, -1);
    mQueue.clear();
    mQueue.reserve(cells);

    // Breadth first from the goal, so that each cell knows its next step towards it.
    const int startIndex = start.r * width + start.c, endIndex = end.r * width + end.c;
    mCameFrom[static_cast<size_t>(endIndex)] = endIndex;
    mQueue.push_back(endIndex);
    for (size_t head = 0; head < mQueue.size() && mCameFrom[static_cast<size_t>(startIndex)] < 0; ++head)
    {
        const int u = mQueue[head];
        for (const auto& s : kSteps)
        {
            const Cell v{u % width + s[0], u / width + s[1]};
            if (v.c < 0 || v.r < 0 || v.c >= width || v.r >= height) continue;
            const int vi = v.r * width + v.c;
            if (mCameFrom[static_cast<size_t>(vi)] >= 0 || (vi != startIndex && !walkable(v))) continue;
            mCameFrom[static_cast<size_t>(vi)] = u;
            mQueue.push_back(vi);
        }
    }
    if (mCameFrom[static_cast<size_t>(startIndex)] < 0) return false;

    // The furthest of the next few cells that can be walked to in a straight line.
    mRoute.clear();
    for (int i = mCameFrom[static_cast<size_t>(startIndex)];
         static_cast<int>(mRoute.size()) < kRouteLookAhead; i = mCameFrom[static_cast<size_t>(i)])
    {
        mRoute.push_back(Cell{i % width, i / width});
        if (i == endIndex) break;
    }
    out = centreOf(mRoute.front());
    for (const Cell& cell : mRoute)
    {
        const Vec2 p = cell == end ? goal : centreOf(cell);
        if (!lineIsClear(at, p, true)) break;
        out = p;
    }
    return true;
}
