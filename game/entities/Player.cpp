#include "game/entities/Player.h"

#include "game/core/Helper.h"
#include "game/world/IsoHelper.h"
#include "game/world/RoomRoute.h"

#include "game/core/JsonData.h"

#include "game/entities/EntityEvents.h"
#include "game/entities/PlayContext.h"
#include "game/progression/EquipmentManager.h"
#include "game/progression/Profile.h"
#include "game/world/TileMapManager.h"
#include <rapidjson/document.h>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vec2;

namespace
{
constexpr int kWalk = 0, kIdle = 1, kSlashEnd = 2, kHit = 3, kDeath = 4, kMirror = 5;
constexpr float kMinDrag = 20;       // a finger must move further than this to add points
constexpr float kHurtSeconds = 2.0f; // invulnerability after a hit
constexpr int kDashFadePoints = 15;  // the dash fades out and back in over this many points
constexpr int kReaimTries = 4;       // a re-aimed path step that still comes out long is dropped

// Max health and stamina add data-file and save values; a sum out of range saturates
// instead of overflowing.
int saturatedInt(double v)
{
    // NaN passes through clamp unchanged, and casting it to int is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

const engine::TMXTiledMap* currentMap()
{
    return TileMapManager::GetCurrentTileMapIfAny();
}

void setTimeScale(float scale)
{
    engine::Director::get().getScheduler().setTimeScale(scale);
}
} // namespace

// The hero's stat numbers index the profile's stats.
static_assert(int(Player::STAMINA) == int(Profile::STAMINA) && int(Player::HEALTH) == int(Profile::HEALTH) &&
              int(Player::SPEED) == int(Profile::SPEED) && int(Player::DAMAGE) == int(Profile::DAMAGE));
static_assert(Player::HEAD == 0 && Player::CLOTHES == 2 && Player::WEAPON == 4); // the equipment's parts

Player* Player::create(const std::string& costumePrefix)
{
    Player* hero = new Player();
    if (hero->initPlayer(costumePrefix))
    {
        hero->autorelease();
        return hero;
    }
    delete hero;
    return nullptr;
}

Player::~Player()
{
    // The scene that owned the hero is gone (e.g. faded out to a scene without one).
    if (PlayContext* run = PlayContext::Get()) run->ForgetHero(this);
}

bool Player::initPlayer(const std::string& costumePrefix)
{
    if (!GameObject::init("playable_character")) return false;

    // The hero's tuning; the price of his stats is the profile's ("data/stats.json").
    rapidjson::Document playerData;
    Helper::parseJSON(playerData, "data/player.json");
    baseMaxHP = JsonData::getInt(playerData, "hp", 10);
    baseMaxStamina = JsonData::getInt(playerData, "stamina", 60);
    staminaRecovery = JsonData::getFloat(playerData, "staminaRecovery");
    minLineLength = JsonData::getFloat(playerData, "minLineLength", 25);
    if (minLineLength <= 0) minLineLength = 25; // a zero step would never advance the path
    minLineLengthSq = minLineLength * minLineLength;
    slashSpeed = std::max(1, JsonData::getInt(playerData, "slashSpeed", 3));
    moveSpeedModifier = JsonData::getFloat(playerData, "moveSpeedModifier", 1);
    maxPossibleHP = JsonData::getInt(playerData, "maxPossibleHP", 100);
    maxPossibleStamina = JsonData::getInt(playerData, "maxPossibleStamina", 100);
    baseDamage = JsonData::getFloat(playerData, "damage", 1);
    statsHP = JsonData::getInt(playerData, "stats_hp");
    statsAtk = JsonData::getInt(playerData, "stats_atk");
    statsSpd = JsonData::getInt(playerData, "stats_spd");
    msModifier = moveSpeedModifier;

    movementMode = PlayContext::Get()->GetProfile().Record().movementMode;

    // The longest path is bounded by stamina; reserving it once keeps drawing allocation-free.
    // Bounded: absurd data may only cost allocations later, never a huge block now.
    attackWayPoints.reserve(
        static_cast<size_t>(std::clamp(std::max(maxPossibleStamina, GetMaxStamina()), 256, 4096)) + 1);

    SetCostume(costumePrefix);
    setAnchorPoint(Vec2(0, 0));
    getAnimation()->playWithIndex(kIdle);
    SetObjOffset(Vec2(getContentSize().width / 2 + 20, 20));
    currStamina = static_cast<float>(GetMaxStamina());
    currHP = GetMaxHP();
    return true;
}

// --- derived values ---

int Player::GetMaxHP() const
{
    return saturatedInt(static_cast<double>(baseMaxHP) + std::trunc(EntityEvents::EquipmentHealthBonus()) +
                        static_cast<double>(GetStat(HEALTH)) * statsHP);
}

float Player::GetDamage() const
{
    return baseDamage + static_cast<float>(static_cast<double>(GetStat(DAMAGE)) * statsAtk) +
           EntityEvents::EquipmentDamageBonus();
}

float Player::ComputeMSModifier() const
{
    const float points = static_cast<float>(static_cast<double>(GetStat(SPEED)) * statsSpd) +
                         EntityEvents::EquipmentSpeedBonus();
    const float whole = std::trunc(points);
    return std::min(4.0f, moveSpeedModifier + 0.02f * whole);
}

int Player::GetMaxStamina() const
{
    return saturatedInt(static_cast<double>(baseMaxStamina) + GetStat(STAMINA));
}

float Player::GetCurrStaminaRaw() const
{
    // During drawing the path is charged only in this result: 60 stamina with 12 points drawn
    // reads 48. Clearing an abandoned path therefore gives its points back.
    return currStamina - static_cast<float>(attackWayPoints.size());
}

int Player::GetCurrStamina() const
{
    return static_cast<int>(std::floor(GetCurrStaminaRaw()));
}

int Player::GetStat(int type) const
{
    // A hero outliving its run (a scene torn down after it) has no stats left to read.
    PlayContext* run = PlayContext::Get();
    return run ? run->GetProfile().GetStat(type) : 0;
}

void Player::LevelUp(int type)
{
    if (PlayContext* run = PlayContext::Get()) run->GetProfile().LevelUp(type);
}

// --- health ---

void Player::SetCurrHp(int hp)
{
    currHP = hp;
    if (hp > 0) deathTimer = 0;
}

void Player::Hit(int damage)
{
    // While the protection from an earlier hit lasts, the whole hit is dropped, including its
    // event and camera shake.
    if (tookDamage > 0) return;
    TakeDamage();
    currHP -= damage;
    if (currHP <= 0)
    {
        currHP = 0;
        isMoving = false;
        // At zero health update() returns before applyFloorRules(), so a slow floor's 0.3 scale
        // would otherwise last through the death.
        setTimeScale(1.0f);
    }
}

void Player::TakeDamage()
{
    EntityEvents::PublishCombat("onPlayerGetHit");
    PlayContext::Get()->ShakeCamera(0.5f, 25);
    tookDamage = kHurtSeconds;
    shielded = false;
    refreshZOrder();
    setOpacity(255);
    if (isAttacking)
    {
        isAttacking = false;
        attackWayPoints.clear();
    }
    getAnimation()->playWithIndex(isMirrored ? kHit + kMirror : kHit);
    hitAnimPlaying = true;
}

void Player::Revive()
{
    isActive = true;
    deathFinished = false;
    isDead = false;
    SetCurrHp(GetMaxHP());
    SetTookDamage(5);
    shielded = true;
    hitAnimPlaying = false;
    ResetAnimation();
}

// --- animation and costume ---

void Player::ResetAnimation()
{
    getAnimation()->playWithIndex(isMirrored ? kIdle + kMirror : kIdle);
}

void Player::ResetMoveAnimation(const Vec2& direction)
{
    if (hitAnimPlaying || deathFinished || currHP <= 0) return;
    playWalk(direction, false);
}

// Quadrant of the walk direction -> animation, mirroring and view.
void Player::playWalk(const Vec2& d, bool force)
{
    bool mirrored, front;
    if (d.x >= 0 && d.y >= 0)
    {
        mirrored = true;
        front = false;
    }
    else if (d.x <= 0 && d.y >= 0)
    {
        mirrored = false;
        front = false;
    }
    else if (d.x <= 0 && d.y <= 0)
    {
        mirrored = true;
        front = true;
    }
    else
    {
        mirrored = false;
        front = true;
    }
    const int animation = mirrored ? kWalk + kMirror : kWalk;
    const bool alreadyWalking = isMoving && isMirrored == mirrored &&
                                getAnimation()->getCurrentIndex() == animation && getAnimation()->isPlaying();
    isMirrored = mirrored;
    if (force || !alreadyWalking) getAnimation()->playWithIndex(animation);
    if (front)
        FaceFront();
    else
        FaceBack();
}

void Player::SetCostume(const std::string& prefix)
{
    costume.SetCostume(prefix);
    RefreshCostume();
}

void Player::SetCostume(const std::string& prefix, int part)
{
    costume.SetCostume(prefix, part);
    RefreshCostume();
}

void Player::RefreshCostume()
{
    if (isFacingFront)
        FaceFront();
    else
        FaceBack();
    costume.ApplyFixed(this);
    ResetAnimation();
}

void Player::FaceFront()
{
    isFacingFront = true;
    costume.ApplyFacing(this, true);
}

void Player::FaceBack()
{
    isFacingFront = false;
    costume.ApplyFacing(this, false);
}

void Player::PlaySlash(const Vec2& from, const Vec2& to)
{
    FaceFront();
    // A purely vertical last step has equal x and takes the mirrored clip, 2 + 5 = 7.
    if (to.x > from.x)
    {
        getAnimation()->playWithIndex(kSlashEnd);
        isMirrored = false;
    }
    else
    {
        getAnimation()->playWithIndex(kSlashEnd + kMirror);
        isMirrored = true;
    }
}

int Player::GetPlayerPartIDByStr(const std::string& name)
{
    return EquipmentManager::convertPartNameToPart(name);
}

void Player::refreshZOrder()
{
    const int z = -static_cast<int>(getPositionY());
    if (getParent())
        getParent()->reorderChild(this, z);
    else
        setLocalZOrder(z);
}

// --- touches ---

bool Player::drawingAllowed() const
{
    return !isAttacking && currHP > 0 && !PlayContext::Get()->getPause() && !inputLocked;
}

void Player::TouchesBegan(const std::vector<engine::Touch*>& touches, const Vec2& layerPosition)
{
    for (engine::Touch* touch : touches)
        beginTouch(touch, layerPosition);
}

void Player::beginTouch(engine::Touch* touch, const Vec2& layerPosition)
{
    if (!drawingAllowed()) return;
    const Vec2 point = touch->getLocation() - layerPosition;
    const Vec2 position = GetGamePos();
    if (slashTouchID == -1 && point.distanceSquared(position + Vec2(0, kRingHeight)) < kRingRadiusSq)
    {
        slashTouchID = touch->getId();
        slashTouchOffset = point - position;
        slashFinger = position;
        attackWayPoints.clear();
        attackWayPoints.push_back(position);
        moveTouchID = -1;
        route.clear();
        if (isMoving)
        {
            isMoving = false;
            playIdle();
        }
        return;
    }
    if (slashTouchID != -1 || moveTouchID != -1) return;
    if (getBoundingBox().containsPoint(point)) return;
    if (movementMode == 0)
    {
        // Held: he walks straight under the finger, which steers him.
        moveTouchID = touch->getId();
        moveTouchLocation = touch->getLocation();
        route.clear();
        MoveTo(point, true);
        return;
    }
    walkTo(point);
}

// Tapped: he finds his own way there, round walls and spike floors.
void Player::walkTo(const Vec2& point)
{
    route = RoomRoute::find(TileMapManager::GetCurrentRoomIfAny(), GetGamePos(), point);
    routeNext = 0;
    if (!route.empty()) MoveTo(route[routeNext++], true);
}

void Player::TouchesMoved(const std::vector<engine::Touch*>& touches, const Vec2& layerPosition)
{
    for (engine::Touch* touch : touches)
    {
        const Vec2 point = touch->getLocation() - layerPosition;
        if (touch->getId() == slashTouchID && slashTouchID != -1)
        {
            if (!drawingAllowed()) continue;
            slashFinger = point - slashTouchOffset;
            extendPath(TileMapManager::GetCurrentRoomIfAny(), attackWayPoints, point, slashTouchOffset);
        }
        else if (touch->getId() == moveTouchID && moveTouchID != -1 && !inputLocked)
        {
            moveTouchLocation = touch->getLocation();
            MoveTo(point, true);
        }
    }
}

size_t Player::GetPathCapacity() const
{
    // Rounds down, so 60.9 stamina allows 60 points. Negative stamina must become 0 before the
    // cast, or it would turn into a huge count.
    return static_cast<size_t>(std::max(0.0f, std::floor(currStamina)));
}

bool Player::extendPath(const Helper::RoomProbe& room, std::vector<Vec2>& path, const Vec2& point,
                        const Vec2& touchOffset, bool stopOnSpikes) const
{
    if (path.empty()) return true;
    const Vec2 last = path.back() + touchOffset;
    const Vec2 d = point - last;
    const float length = d.length();
    const size_t cap = GetPathCapacity();
    if (!(length > kMinDrag && length > minLineLength) || path.size() >= cap) return true;
    const Vec2 direction = d / length;
    const int tries = static_cast<int>(length / minLineLength);
    int reach = 1; // steps from the path's end; grows past rejected steps
    for (int i = 0; i < tries && path.size() < cap; ++i)
    {
        if (ComputeAttackPoint(room, path,
                               path.back() + direction * (minLineLength * static_cast<float>(reach))))
        {
            reach = 1;
            if (stopOnSpikes && room.spikeAt(path.back())) return false;
        }
        else
        {
            ++reach;
        }
    }
    return true;
}

void Player::PreviewPath(const Vec2& start, const Vec2* points, size_t count, std::vector<Vec2>& out,
                         bool stopOnSpikes) const
{
    out.clear();
    out.push_back(start);
    const Helper::RoomProbe& room = TileMapManager::GetCurrentRoomIfAny();
    for (size_t i = 0; i < count; ++i)
        if (!extendPath(room, out, points[i], Vec2::ZERO, stopOnSpikes)) return;
}

bool Player::ComputeAttackPoint(const Helper::RoomProbe& room, std::vector<Vec2>& path,
                                const Vec2& target) const
{
    const Vec2 last = path.back();
    Vec2 aim = target;
    for (int attempt = 0; attempt < kReaimTries; ++attempt)
    {
        uint8_t blocked = 0;
        const Vec2 c =
            Helper::ResolveCollision(room, ConvertTouchToTargetPos(last), ConvertTouchToTargetPos(aim),
                                     pathCollisionOffsets, blocked, minLineLength, false);
        const float lengthSq = c.lengthSquared();
        if (lengthSq < minLineLengthSq - minLineLength) return false;
        if (lengthSq <= minLineLengthSq + minLineLength)
        {
            path.push_back(last + c);
            return true;
        }
        aim = last + c.getNormalized() * minLineLength;
    }
    return false;
}

void Player::TouchesEnded(const std::vector<engine::Touch*>& touches, const Vec2& layerPosition)
{
    for (engine::Touch* touch : touches)
    {
        const Vec2 point = touch->getLocation() - layerPosition;
        if (touch->getId() == slashTouchID && slashTouchID != -1)
        {
            // The drawing touch is always released, even while input is locked, so a
            // lock that came mid-drawing cannot leave the hero stuck drawing.
            if (!drawingAllowed())
            {
                slashTouchID = -1;
                attackWayPoints.clear();
            }
            else if (attackWayPoints.size() >= 2)
            {
                StartAttack();
            }
            else
            {
                slashTouchID = -1;
                attackWayPoints.clear();
                MoveTo(point, true);
            }
        }
        else if (touch->getId() == moveTouchID && moveTouchID != -1)
        {
            moveTouchID = -1;
            isMoving = false;
            if (!hitAnimPlaying) playIdle();
        }
    }
}

// --- the dash ---

void Player::StartAttack()
{
    if (deathFinished || currHP <= 0) return;
    EntityEvents::PublishCombat("onSlashStart");
    slashTouchID = -1;
    if (attackWayPoints.size() < 2)
    {
        attackWayPoints.clear();
        return;
    }
    // The first segment selects view and mirroring. The restart is forced so that the pause below
    // freezes the intended clip.
    playWalk(attackWayPoints[1] - attackWayPoints[0], true);
    getAnimation()->gotoAndPause(1); // the dash pose
    // The whole path, start included, is paid for up front: 12 points from 60 leave 48. An
    // interrupted dash gets nothing back.
    currStamina -= static_cast<float>(attackWayPoints.size());
    // Index of the last point reached; 0 is the start, where he already stands.
    popIndex = 0;
    isAttacking = true;
    ++atkIndex;
}

void Player::SetIsAttacking(bool attacking)
{
    if (attacking)
    {
        isAttacking = true;
        return;
    }
    if (isAttacking) stopDash();
    isAttacking = false;
}

void Player::stopDash()
{
    // Ends the dash where he stands, without the closing slash clip.
    isAttacking = false;
    setOpacity(255);
    attackWayPoints.clear();
    refreshZOrder();
}

void Player::Attack(float)
{
    const int n = static_cast<int>(attackWayPoints.size());
    const int left = n - popIndex;
    if (left > kDashFadePoints)
        setOpacity(static_cast<uint8_t>(std::max(0, 255 - 17 * popIndex)));
    else
        setOpacity(static_cast<uint8_t>(std::min(255, 17 * (kDashFadePoints - left))));

    auto moveToPoint = [this](const Vec2& point)
    {
        setPosition(getPosition() + Helper::ResolveCollision(TileMapManager::GetCurrentRoomIfAny(),
                                                             getPosition(), ConvertTouchToTargetPos(point),
                                                             pathCollisionOffsets, collisionFlags, 0, false));
    };
    if (left > slashSpeed)
    {
        // Point by point, as the path was drawn: one long jump slid differently along a
        // wall than the path's short steps and could end with the hero inside a pillar.
        for (int k = 0; k < slashSpeed; ++k)
            moveToPoint(attackWayPoints[static_cast<size_t>(++popIndex)]);
        return;
    }
    const Vec2 from = attackWayPoints[static_cast<size_t>(n - 2)];
    const Vec2 to = attackWayPoints[static_cast<size_t>(n - 1)];
    moveToPoint(to);
    setOpacity(255);
    isAttacking = false;
    isMoving = false;
    attackWayPoints.clear();
    PlaySlash(from, to);
    refreshZOrder();
}

// --- per frame ---

void Player::update(float dt)
{
    if (!isActive || deathFinished)
    {
        engine::Armature::update(dt);
        return;
    }
    if (currHP <= 0)
    {
        FaceFront();
        deathTimer += dt;
        if (hitAnimPlaying && !getAnimation()->isPlaying())
        {
            getAnimation()->playWithIndex(isMirrored ? kDeath + kMirror : kDeath);
            hitAnimPlaying = false;
        }
        if (deathTimer > 1.5f)
        {
            deathFinished = true;
            isDead = true;
            isActive = false;
        }
        engine::Armature::update(dt);
        return;
    }

    msModifier = ComputeMSModifier();
    GameObject::update(dt);
    if (PlayContext::Get()->getPause())
    {
        isMoving = false;
        return;
    }

    if (!inputLocked)
    {
        applyFloorRules();
        if (currHP <= 0) return; // the spikes finished him
        // The dash holds its pose on a paused frame; only other animations are renewed.
        if (!isAttacking && !getAnimation()->isPlaying())
        {
            hitAnimPlaying = false;
            if (isMoving)
                playWalk(moveTarget - getPosition(), true);
            else
                playIdle();
        }
        if (isAttacking)
        {
            Attack(dt);
        }
        else if (slashTouchID == -1 && currStamina < static_cast<float>(GetMaxStamina()))
        {
            currStamina = static_cast<float>(GetMaxStamina());
        }
    }

    if (inputLocked)
        moveTouchID = -1;
    else if (!isAttacking && moveTouchID != -1)
        steer();

    if (isMoving)
    {
        const Vec2 before = getPosition();
        Move(dt);
        keepClearOfObstacles(before);
        // A tapped route goes on to its next point once he is at this one.
        if (!isMoving && routeNext < route.size()) MoveTo(route[routeNext++], true);
        refreshZOrder();
    }
}

void Player::SetObstacles(std::vector<Vec2> points, float radius)
{
    obstacles = std::move(points);
    obstacleRadius = radius;
}

// A step that ends inside an obstacle's ring is put back on the ring, so the hero
// slides round it; a point asked for inside the ring is as near as he gets.
void Player::keepClearOfObstacles(const Vec2& before)
{
    const float radiusSq = obstacleRadius * obstacleRadius;
    for (const Vec2& centre : obstacles)
    {
        const Vec2 at = getPosition();
        const Vec2 out = at - centre;
        if (out.lengthSquared() >= radiusSq) continue;
        const Vec2 away =
            out.lengthSquared() > 1e-6f ? out / out.length() : (before - centre).getNormalized();
        const Vec2 onRing = centre + away * obstacleRadius;
        if (Helper::IsCollisionTile(currentMap(), onRing))
        {
            setPosition(before); // no way round on this side: he waits
            continue;
        }
        setPosition(onRing);
        if ((moveTarget - centre).lengthSquared() < radiusSq && onRing.distanceSquared(before) < 1)
        {
            isMoving = false;
            playIdle();
        }
    }
}

// Spikes hurt only a hero who is moving, and at most once per hurt period; slow
// floors slow the whole game unless he is dashing.
void Player::applyFloorRules()
{
    const engine::TMXTiledMap* map = currentMap();
    if (!isAttacking && map) unstickFromWall(map);
    // Read after the unstick step, which may have moved him to another tile.
    const Vec2 position = GetGamePos();
    // Costs 30 percent of maximum health, rounded up: 11 gives 3.3 and takes 4.
    if ((isMoving || isAttacking) && tookDamage <= 0 && Helper::IsSpikeTile(map, position))
        Hit(static_cast<int>(std::ceil(static_cast<float>(GetMaxHP()) * 0.3f)));
    // Written on both outcomes, so leaving the slow tile or starting a dash restores normal speed.
    setTimeScale(!isAttacking && Helper::IsSlowTile(map, position) ? 0.3f : 1.0f);
}

// A hero whose whole diamond ended up inside a wall (a dash sliding along a pillar's
// corner can leave him there) could never move again: he steps out onto the nearest
// free floor.
void Player::unstickFromWall(const engine::TMXTiledMap* map)
{
    for (const Vec2& corner : collisionOffsets)
        if (!Helper::IsCollisionTile(map, getPosition() + corner)) return;
    const Vec2 at = GetGamePos();
    const Vec2 cell = Helper::GetGridIndex(at, map);
    float best = -1;
    Vec2 to;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
        {
            const Vec2 centre =
                Helper::GridIndexToPos(cell + Vec2(static_cast<float>(dc), static_cast<float>(dr)), map);
            if (Helper::CheckCollision(map, ConvertTouchToTargetPos(centre), collisionOffsets)) continue;
            const float d = at.distanceSquared(centre);
            if (best < 0 || d < best)
            {
                best = d;
                to = centre;
            }
        }
    if (best < 0) return;
    SetGamePos(to);
    isMoving = false;
}

// A still finger keeps steering while the view scrolls under it.
void Player::steer()
{
    const Vec2 layerPosition = getParent() ? getParent()->getPosition() : Vec2();
    const Vec2 target = moveTouchLocation - layerPosition;
    const float step = msModifier * walkSpeed * engine::Director::get().getDeltaTime();
    // A running walk is always re-aimed. A standing hero starts only if the target is more than
    // one frame's travel away, which stops him twitching around a still finger.
    if (isMoving || target.distanceSquared(GetGamePos()) > step * step) MoveTo(target, !isMoving);
}
