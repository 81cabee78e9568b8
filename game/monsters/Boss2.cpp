/*
 * Drives a boss that shoots in patterns, teleports between map areas and summons rings of ghosts.
 * A ShootStage method stores the pattern, speed and damage and asks for an attack; update then
 * steps PlayAttack through the wind-up and fire animations while shotTimer separately counts down
 * to Shoot. The animation and the shot are therefore linked only by the moment the wind-up starts,
 * and both stand still while the game is paused or the boss is dead.
 */
#include "game/monsters/Boss2.h"
#include "game/world/IsoHelper.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"
#include "game/entities/VFXProjectile.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/world/TileMapManager.h"

#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"

#include <cmath>

using engine::Vec2;

namespace
{
constexpr int kBossProjectile = 4;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kHalfPi = 1.5707964f;
constexpr int kRingShots = 36;

TileMapManager* CurrentRooms()
{
    TileMapManager* rooms = PlayContext::Get()->GetTileMapManager();
    // Falls back to the singleton when the play context has no room manager; the result can still
    // be null, which the callers check.
    return rooms ? rooms : TileMapManager::mSingleton;
}

// Positive angles turn from the x axis towards the y axis: (1, 0) by a quarter of pi gives about
// (0.71, 0.71).
Vec2 Rotate(const Vec2& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// A unit vector; (1, 0) for a zero vector, as the shooting leaves do.
Vec2 Unit(const Vec2& v)
{
    const float length = v.length();
    return length > 0 ? v / length : Vec2(1, 0);
}
} // namespace

Boss2* Boss2::create(const std::string& costumePrefix)
{
    return engine::createAutoreleased<Boss2>(costumePrefix);
}

bool Boss2::init(const std::string&)
{
    if (!Monster::init("Boss2")) return false;
    setMonsterType(kSkeletonBoss);
    if (getAnimation()) getAnimation()->playWithIndex(0);
    SetObjOffset(Vec2(285, 165));
    setAnchorPoint(Vec2(0, 0));
    collisionOffsets = {Vec2(65, 165), Vec2(285, 55), Vec2(505, 165), Vec2(285, 275)};
    return true;
}

// ---------------------------------------------------------------- looks

void Boss2::SetCostume(const std::string&)
{
    displayNames = {"boss2_Teeth", "Boss2_Head", "boss2_lowerjaw", "boss2_stand"};
    static constexpr std::array<const char*, 4> kBones{"Teeth", "Head", "Lower Jaw", "Stand"};
    // Bones and pictures are paired by index, so both lists must keep the same order; a bone the
    // skeleton lacks is skipped.
    for (size_t i = 0; i < kBones.size(); ++i)
        if (engine::Bone* bone = getBone(kBones[i])) bone->changeDisplayWithName(displayNames[i]);
}

void Boss2::ResetAnimation()
{
    if (getAnimation()) getAnimation()->playWithIndex(0);
}

void Boss2::ResetMoveAnimation(const Vec2& direction)
{
    isFacingFront = direction.y < 0;
    // Mid-attack the wind-up and fire animations keep playing.
    if (!attacking) ResetAnimation();
}

engine::Vec2 Boss2::GetEmitterPos()
{
    return GetGamePos() + Vec2(-10, 70);
}

// ---------------------------------------------------------------- attacks

void Boss2::ShootStage1(float speed, float damage)
{
    // These values are stored even when Attack returns early because an attack is running, so a
    // shot still pending fires with the newest pattern, speed and damage.
    shotPattern = 1, shotSpeed = speed, shotDamage = damage;
    Attack();
}

void Boss2::ShootStage2(float speed, float damage)
{
    shotPattern = 2, shotSpeed = speed, shotDamage = damage;
    Attack();
}

void Boss2::ShootStage3A(float speed, float damage)
{
    shotPattern = 3, shotSpeed = speed, shotDamage = damage;
    Attack();
}

void Boss2::ShootStage3B(float speed, float damage)
{
    shotPattern = 4, shotSpeed = speed, shotDamage = damage;
    Attack();
}

void Boss2::Attack()
{
    if (attacking) return;
    attacking = true;
    attackStep = 0;
}

// Moves the attack on by at most one step per call: 0 starts the wind-up, 1 waits for it to end
// and starts the fire animation, 3 waits for that and returns to idle. Without an animation the
// waits are skipped, so the attack ends on the third call.
void Boss2::PlayAttack()
{
    if (!attacking) return;
    engine::ArmatureAnimation* animation = getAnimation();
    switch (attackStep)
    {
    case 0:
        attackStep = 1;
        if (animation) animation->playWithIndex(1); // the wind-up
        // A shot still on its way keeps its moment; the new attack only changes what it fires.
        if (shotPattern != 0 && shotTimer < 0) shotTimer = kShotDelay;
        break;
    case 1:
        if (animation && animation->isPlaying()) break;
        if (animation) animation->playWithIndex(2);
        attackStep = 3;
        break;
    case 3:
        if (animation && animation->isPlaying()) break;
        attacking = false;
        ResetAnimation();
        break;
    default:
        break;
    }
}

bool Boss2::FireOne(const Vec2& from, const Vec2& direction, float speed, float damage)
{
    VFXProjectile* shot = PlayContext::Get()->GetProjectile(kBossProjectile);
    // Shoot ignores this result, so when projectiles run out a pattern simply has fewer shots.
    if (!shot) return false;
    shot->Fire(from, direction, speed, damage);
    return true;
}

void Boss2::Shoot()
{
    const Player* hero = PlayContext::Get()->GetPlayer();
    const Vec2 from = GetEmitterPos();
    // With no hero the difference is zero and Unit turns it into (1, 0), so the boss fires to the
    // right.
    const Vec2 d = Unit((hero ? hero->GetGamePos() : from) - from);
    switch (shotPattern)
    {
    case 1:
        // Rotating the hero's position about the emitter turns d by the same angle.
        FireOne(from, Unit(Rotate(d, kQuarterPi)), shotSpeed, shotDamage);
        FireOne(from, d, shotSpeed, shotDamage);
        FireOne(from, Unit(Rotate(d, -kQuarterPi)), shotSpeed, shotDamage);
        break;
    case 2:
        for (int i = 0; i < kRingShots; ++i)
        {
            // The sum is i / 18, a fraction of pi, so shots are 10 degrees apart: i = 9 gives 0.5
            // and points straight along the y axis.
            const float half = static_cast<float>(i) / 36.0f + static_cast<float>(i) / 36.0f;
            const float a = static_cast<float>(static_cast<double>(half) * M_PI);
            FireOne(from, Vec2(std::cos(a), std::sin(a)), shotSpeed, shotDamage);
        }
        break;
    case 3:
        FireOne(from, d, shotSpeed, shotDamage);
        break;
    case 4:
        // Four shots at 45 and 90 degrees to either side, then one straight at the hero with
        // double speed and double damage.
        for (const float angle : {kQuarterPi, kHalfPi, -kQuarterPi, -kHalfPi})
            FireOne(from, Rotate(d, angle), shotSpeed, shotDamage);
        FireOne(from, d, shotSpeed * 2, shotDamage * 2);
        break;
    default:
        break;
    }
    // Clearing the pattern keeps PlayAttack from arming the timer again until another ShootStage
    // call chooses one.
    shotPattern = 0;
}

void Boss2::update(float dt)
{
    Monster::update(dt);
    if (!isDead && !PlayContext::Get()->getPause())
    {
        // The timer runs before PlayAttack, so a delay armed in this step starts counting in the
        // next. A negative value means no shot is pending.
        if (shotTimer >= 0)
        {
            shotTimer -= dt;
            if (shotTimer < 0) Shoot();
        }
        PlayAttack();
    }
    // Sorted by the emitter, 70 above the game position, and one further back: a game y of 200
    // gives 270 and a z order of -271. This is refreshed even when paused or dead.
    const int z = static_cast<int>(-GetEmitterPos().y - 1);
    if (engine::Node* parent = getParent())
        parent->reorderChild(this, z);
    else
        setLocalZOrder(z);
}

// ---------------------------------------------------------------- stage script

void Boss2::Teleport(int index)
{
    TileMapManager* rooms = CurrentRooms();
    const engine::ValueVector* areas = rooms ? &rooms->GetMapObjects("Boss") : nullptr;
    // The index and the entry's type are checked before asValueMap reads it below.
    if (!areas || index < 0 || static_cast<size_t>(index) >= areas->size() ||
        (*areas)[static_cast<size_t>(index)].getType() != engine::Value::Type::Map)
    {
        // A room without enough "Boss" areas: the boss stays where it is.
        if (!reportedMissingArea)
            engine::log("room %s: no \"Boss\" object %d to teleport the skeleton boss to",
                        rooms && rooms->getCurrentTileMap() ? "in play" : "(none)", index);
        // Set after the first failure so that repeated teleport attempts do not flood the log.
        reportedMissingArea = true;
        return;
    }
    SetGamePos(Helper::GetRandomPositionInMapObject((*areas)[static_cast<size_t>(index)].asValueMap(),
                                                    rooms->getCurrentTileMap()));
}

void Boss2::SummonGhosts(const std::string& type, int count, float radius)
{
    TileMapManager* rooms = CurrentRooms();
    AIDirector* director = PlayContext::Get()->GetAIDirector();
    MonsterSpawner* spawner = director ? director->getMonsterSpawner() : nullptr;
    if (!rooms || !spawner || count <= 0) return;
    engine::Node* scene = director->getScene() ? director->getScene() : getParent();
    const size_t groups = rooms->GetMapObjects("Ghosts").size();
    // Each "Ghosts" object adds a full ring of `count` ghosts around the boss; the objects' own
    // positions are not used. Two objects and a count of 4 ask for eight ghosts, at 0, 90, 180 and
    // 270 degrees in both rings.
    for (size_t object = 0; object < groups; ++object)
        for (int i = 0; i < count; ++i)
        {
            const float theta =
                static_cast<float>(i) / static_cast<float>(count) * static_cast<float>(M_PI) * 2;
            engine::RefPtr<AIAgent> agent = director->GetMonsterPool().Take(*spawner, type);
            Monster* ghost = agent ? agent->GetMonster() : nullptr;
            // The angle depends on i alone, so a ghost that could not be taken leaves a gap and
            // the others keep their places.
            if (!ghost) continue;
            ghost->SetGamePos(GetGamePos() + Vec2(std::cos(theta), std::sin(theta)) * radius);
            director->AddAgent(agent.get());
            if (scene) scene->addChild(ghost, static_cast<int>(-ghost->getPositionY()));
        }
}
