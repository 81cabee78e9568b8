/*
 * Runs the life of a monster: frame update, buffs, hits, death and drops, with Revive returning a
 * used one to its starting state. Damage comes in two steps: OnHit adds it to dmgTaken and starts
 * slash marks, counted in pendingSlashes, and DealDmg counts them down until settle takes the sum
 * from hp. DealDmg then calls die once hp is used up, which pays out score, sweets and equipment.
 * The settled flag tells DealDmg whether damage is still waiting.
 */
#include "game/monsters/Monster.h"

#include "game/core/JsonData.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/Item.h"
#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"
#include "game/entities/VFXNumberMgr.h"
#include "game/entities/VFXSmoke.h"
#include "game/monsters/Buff.h"
#include "game/monsters/MonsterData.h"
#include "game/progression/EquipmentManager.h"
#include "game/services/Achievement.h"
#include "game/services/GameAPIManager.h"
#include "game/world/IsoHelper.h"
#include "game/world/TileMapManager.h"

#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using engine::Vec2;

namespace
{
constexpr float kKnockbackDistance = 25;
constexpr int kGhostBossSweets = 500;
constexpr int kSkeletonBossSweets = 1000;
constexpr int kGhostBossDeathSmokes = 10;

// Hurt flash colour: the flicker is fastest while the timer is near 1.
uint8_t flashChannel(float timer)
{
    // At 0.5 the quotient is about 5.03, whose sine is negative, giving 64. Below 0.2 it stays
    // under pi and the sine positive, so the flicker ends at 255 before the timer runs out.
    const float quotient = 3.14159f / ((1 - timer) * 1.25f);
    return std::sin(static_cast<double>(quotient)) <= 0 ? 64 : 255;
}
} // namespace

Monster* Monster::create(const std::string& armatureName)
{
    return engine::createAutoreleased<Monster>(armatureName);
}

bool Monster::init(const std::string& armatureName)
{
    if (!GameObject::init(armatureName)) return false;
    buffs.reserve(4);
    expiredBuffs.reserve(4);
    spareBuffs.reserve(4);
    // Two at once is the most a monster holds (a new one may come while one waits
    // frozen during a summoning), so two are made with it.
    spareBuffs.emplace_back(Buff::create("", 0, 0));
    spareBuffs.emplace_back(Buff::create("", 0, 0));
    hideOnDeath = engine::Hide::create();
    return true;
}

Monster::~Monster() = default;

void Monster::Revive()
{
    // A hide action left from die() must go first, or it could still run and hide the revived
    // monster.
    stopAllActions();
    setVisible(true);
    setOpacity(255);
    setColor(engine::Color3B{255, 255, 255});
    setPosition(Vec2::ZERO);

    // GameObject
    isActive = true;
    moveTarget = Vec2::ZERO;
    isMoving = false;
    isMirrored = false;
    isFacingFront = true;
    isDead = false;
    msModifier = 1.0f;
    tookDamage = 0;
    knockback = Vec2::ZERO;
    collisionPoints = {};

    // Monster (the statistics come again from the spawner; cooldown and shot speed
    // only where the data has them, so their defaults first)
    attackType = 1;
    armor = 1;
    dmgTaken = 0;
    cooldown = 0;
    projectileSpeed = 0;
    // Buffs go back to the spares without Unapply, because that would write their saved values
    // over the defaults just set above.
    for (auto& buff : buffs)
        spareBuffs.push_back(std::move(buff));
    for (auto& buff : expiredBuffs)
        spareBuffs.push_back(std::move(buff));
    buffs.clear();
    expiredBuffs.clear();
    slashDelay = 0;
    pathPointsTested = 0;
    debugDamage = 0;
    lastHitAttack = 0;
    pendingSlashes = 0;
    settled = true;
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kDebugLabelTag))) label->setString("");
}

engine::Vec2 Monster::GetEmitterPos()
{
    // Wisps (6 to 8) and skull-copters (11) shoot from above their feet.
    if ((monsterType >= 6 && monsterType <= 8) || monsterType == 11)
        return GetGamePos() + engine::Vec2(0, 70);
    return GetGamePos();
}

void Monster::LookAt(const engine::Vec2& direction)
{
    ResetMoveAnimation(direction);
}

void Monster::GainBuff(const std::string& name, float amount, float duration)
{
    // A monster keeps its expired buffs for the next time (it is built with two), so
    // buffing itself all fight long allocates nothing.
    Buff* buff = nullptr;
    if (!spareBuffs.empty())
    {
        // The raw pointer is taken before the move empties the spare's slot, so it is still good
        // for Apply below.
        buff = spareBuffs.back().get();
        buff->init(name, amount, duration);
        buffs.push_back(std::move(spareBuffs.back()));
        spareBuffs.pop_back();
    }
    else
    {
        buff = Buff::create(name, amount, duration);
        buffs.emplace_back(buff);
    }
    buff->Apply(this);
}

// ---------------------------------------------------------------- the frame

void Monster::update(float dt)
{
    // Nothing advances while the monster is inactive or the game is paused: animation, hurt timer
    // and buffs all hold.
    if (!isActive || PlayContext::Get()->getPause()) return;
    engine::Armature::update(dt);

    if (tookDamage > 0)
    {
        tookDamage -= dt;
        const uint8_t c = flashChannel(tookDamage);
        setColor(engine::Color3B{255, c, c});
        // The frame that ends the timer restores white, since no later frame would enter this
        // block to clear the tint.
        if (tookDamage <= 0) setColor(engine::Color3B{255, 255, 255});
    }

    // Hits and buffs are handled before the early return below, so a monster standing still from a
    // hit can be struck again and its buffs keep running out.
    HitChecker();
    updateBuffs(dt);

    // A hit ordinary monster stands still while hurt and until its damage has landed;
    // bosses keep going.
    if (!IsBoss() && (tookDamage > 0 || dmgTaken > 0)) return;

    if (isMoving)
    {
        // Hurt ordinary monsters have already returned above, so the timer test here matters for
        // bosses: it keeps spikes from striking them again on each frame of the hurt time.
        if (tookDamage <= 0 && TileMapManager::GetCurrentRoomIfAny().spikeAt(GetGamePos())) OnHit(100);
        Move(dt);
        refreshZOrder();
    }

    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kDebugLabelTag)))
    {
        char text[64];
        std::snprintf(text, sizeof text, "HP: %d, Dmg= %f", hp, static_cast<double>(debugDamage));
        label->setString(text);
    }
}

// Expired buffs are undone and collected first and erased afterwards, because erasing from buffs
// inside the first loop would invalidate its iterators. The collected references keep each buff
// alive until it moves to the spares, where GainBuff picks it up again.
void Monster::updateBuffs(float dt)
{
    for (const auto& buff : buffs)
    {
        buff->update(dt);
        if (buff->isExpired())
        {
            buff->Unapply(this);
            expiredBuffs.push_back(buff);
        }
    }
    if (expiredBuffs.empty()) return;
    for (const auto& expired : expiredBuffs)
        for (auto it = buffs.begin(); it != buffs.end(); ++it)
            if (*it == expired)
            {
                // The erase invalidates the iterator, so the search has to stop here.
                buffs.erase(it);
                break;
            }
    for (auto& expired : expiredBuffs)
        spareBuffs.push_back(std::move(expired));
    expiredBuffs.clear();
}

void Monster::refreshZOrder()
{
    // A smaller y gives a larger z: a monster at y 120 gets -120 and one at y 300 gets -300, so
    // the lower one is drawn in front.
    const int z = static_cast<int>(-getPosition().y);
    if (engine::Node* parent = getParent())
        parent->reorderChild(this, z);
    else
        setLocalZOrder(z);
}

// ---------------------------------------------------------------- hits

void Monster::HitChecker()
{
    Player* hero = PlayContext::Get()->GetPlayer();
    if (!isVisible() || !hero) return;

    if (hero->GetIsAttacking())
    {
        // OnHit records the attack index, so one swing strikes a monster at most once.
        if (hero->GetAtkIndex() <= lastHitAttack) return;
        const std::vector<Vec2>* points = hero->GetAttackWayPoints();
        // A negative index is raised to 0 before the cast, which would otherwise turn it into a
        // huge count.
        const size_t n = static_cast<size_t>(std::max(hero->GetPopIndex(), 0));
        if (points)
        {
            const engine::Rect box = getBoundingBox();
            for (size_t i = static_cast<size_t>(pathPointsTested); i < n && i < points->size(); ++i)
                if (box.containsPoint((*points)[i]))
                {
                    OnHit(0);
                    break;
                }
        }
        pathPointsTested = static_cast<float>(n);
        return;
    }

    // Touching hurts the hero only while he is not attacking, as that branch has returned, and
    // only while this monster is not hurt itself.
    if (tookDamage <= 0 && Helper::IsoCollisionChecker(GetCollisionData(), hero->GetCollisionData()))
        hero->Hit(dmg);
    // Delays build up across the marks of an attack and start from zero again once it is over.
    if (slashDelay != 0) slashDelay = 0;
}

// A damage of 0 means the hero's own damage, rounded down and never below 0; other values, such as
// the 100 from spikes, are used as given. A second hit while marks are pending adds to the same
// sum: 30 and then 20 land together as 50.
void Monster::OnHit(unsigned int damage)
{
    Player* hero = PlayContext::Get()->GetPlayer();
    if (hero) lastHitAttack = hero->GetAtkIndex();
    if (damage == 0 && hero) damage = static_cast<unsigned>(std::floor(std::max(hero->GetDamage(), 0.0f)));
    dmgTaken += static_cast<float>(damage);
    debugDamage = static_cast<float>(damage);
    PlayContext::Get()->IncreaseSlashCombo();
    for (int i = 0; i < 3; ++i)
        PlaySlash();
    settled = false;
    // With every slash mark busy nothing would ever land the damage, and the monster
    // would stand frozen with it for good: it lands at once instead.
    if (pendingSlashes == 0) DealDmg();
}

// Without a free mark nothing is counted and no knockback follows. Otherwise the mark starts after
// the delay gathered so far, and the next one waits 0.05 to 0.14 longer.
void Monster::PlaySlash()
{
    VFXSlash* slash = PlayContext::Get()->GetSlash();
    if (!slash) return;
    ++pendingSlashes;
    slash->PlaySlash(this, slashDelay);
    slashDelay += static_cast<float>(lrand48() % 10 + 5) / 100.0f;
    TakeDamage();
}

void Monster::TakeDamage()
{
    EntityEvents::PublishCombat("onMonsterGetHit");
    GameObject::TakeDamage();
    // The skeleton boss is hit like the others but never knocked back.
    if (monsterType == kSkeletonBoss) return;

    const float angle = static_cast<float>(static_cast<double>(lrand48() % 360) * 0.017453292519943295);
    // The direction is random, in whole degrees turned to radians, and does not depend on where
    // the hero stands.
    knockback = Vec2(std::cos(angle), std::sin(angle)) * kKnockbackDistance;
    const Vec2 position = getPosition();
    // What is added to the position is the step ResolveCollision returns for the room, not the raw
    // knockback.
    setPosition(position + Helper::ResolveCollision(TileMapManager::GetCurrentRoomIfAny(), position,
                                                    position + knockback, collisionOffsets, collisionFlags, 0,
                                                    false));
    refreshZOrder();
}

// Counts down one pending mark and settles at the last: with three marks, 100 hp and 30 damage,
// the first two calls leave hp at 100 and the third makes it 70. The isDead test keeps a later
// call from running die() again and paying out twice.
void Monster::DealDmg()
{
    if (!settled)
    {
        if (pendingSlashes > 0) --pendingSlashes;
        if (pendingSlashes == 0) settle();
    }
    if (!isDead && static_cast<float>(hp) <= 0) die();
    TakeDamage();
}

void Monster::settle()
{
    hp = static_cast<int>(static_cast<float>(hp) - dmgTaken);
    // The number shown is read from dmgTaken, so it has to be fetched before the sum is cleared.
    // Clearing it also ends one of the two conditions that hold an ordinary monster still in
    // update.
    if (VFXNumberMgr* number = PlayContext::Get()->GetNumberMgr(static_cast<unsigned>(dmgTaken)))
        number->Play(GetGamePos());
    dmgTaken = 0;
    settled = true;
}

void Monster::die()
{
    PlayContext* manager = PlayContext::Get();
    // These flags are set before anything is paid out: isDead bars a second death, and isActive
    // stops update() from the next frame on.
    isDead = true;
    isActive = false;
    manager->ProcessObjective();
    EntityEvents::PublishCombat("onMonsterGetKilled");
    manager->AddScore(MonsterData::ScoreOf(monsterType));
    setVisible(false);

    const Vec2 where = GetGamePos();
    // When GetSweet has none to give, that sweet is skipped, so fewer than sweetCount may drop.
    for (int i = 0; i < sweetCount; ++i)
        if (Item* sweet = manager->GetSweet()) sweet->Drop(where);
    DropEquipment();

    if (monsterType == kSkeletonBoss) manager->AddSweetCounter(kSkeletonBossSweets);
    if (monsterType == kGhostBoss)
    {
        manager->AddSweetCounter(kGhostBossSweets);
        for (int i = 0; i < kGhostBossDeathSmokes; ++i)
            if (VFXSmoke* smoke = manager->GetDeadSmoke())
            {
                // Each smoke lands -100 to 99 away on both axes and starts after a delay of 0 to
                // 0.49, which spreads the burst in space and time.
                const Vec2 scatter(static_cast<float>(lrand48() % 200 - 100),
                                   static_cast<float>(lrand48() % 200 - 100));
                smoke->Play(where + scatter, static_cast<float>(lrand48() % 50) / 100.0f);
            }
    }
    if (VFXSmoke* smoke = manager->GetDeadSmoke()) smoke->Play(where, 0);
    // Still running (a death before the last one's hide ran): a new one this time.
    if (!hideOnDeath || hideOnDeath->getReferenceCount() > 1) hideOnDeath = engine::Hide::create();
    runAction(hideOnDeath.get());

    if (GameAPIManager* services = manager->GetGameAPIManager())
    {
        if (monsterType == kGhostBoss) services->reportAchievement(Achievement::DEFEAT_GHOST_LORD, 100);
        if (monsterType == kSkeletonBoss) services->reportAchievement(Achievement::DEFEAT_SKELETON_LORD, 100);
    }
}

void Monster::DropEquipment()
{
    // A negative monster type is raised to 0 and so reads the first entry of the statistics.
    const rapidjson::Value& drops = JsonData::getObject(
        JsonData::at(MonsterData::Stats(), static_cast<size_t>(std::max(monsterType, 0))), "drops");
    // The roll is 0 to 99, so "rates" is a percentage: 30 lets rolls 0 to 29 through, 0 never
    // drops and 100 always passes.
    if (lrand48() % 100 >= JsonData::getInt(drops, "rates")) return;
    Item* item = PlayContext::Get()->GetItem();
    if (!item) return;

    const rapidjson::Value& sets = JsonData::getArray(drops, "set");
    const rapidjson::Value& parts = JsonData::getArray(drops, "parts");
    if (sets.Empty() || parts.Empty())
    {
        engine::log("%s: monster type %d drops equipment but names no set or part; nothing dropped",
                    MonsterData::kMonsterDataFile, monsterType);
        return;
    }
    // Set and part are drawn separately, so any listed set can come with any listed part; a name
    // listed twice is twice as likely.
    const std::string set =
        JsonData::asString(sets[static_cast<rapidjson::SizeType>(lrand48() % sets.Size())]);
    const std::string part =
        JsonData::asString(parts[static_cast<rapidjson::SizeType>(lrand48() % parts.Size())]);
    const int setID = EquipmentManager::convertSetNameToID(set);
    if (setID < 0)
    {
        engine::log("%s: monster type %d drops set \"%s\", which is not in the catalogue; nothing dropped",
                    MonsterData::kMonsterDataFile, monsterType, set.c_str());
        return;
    }
    item->SetItemType(Item::EQUIPMENT);
    // Each set takes three consecutive IDs, one per slot: set 4 with slot 2 gives 14. Slots have
    // to stay within 0 to 2, or the ID would run into the next set.
    item->SetEquipmentID(setID * 3 + EquipmentManager::convertPartToSlot(Player::GetPlayerPartIDByStr(part)));
    // The picture is found by name alone, so a frame called set plus part plus ".png" has to exist
    // for each pair the data can draw.
    item->setSpriteFrame(set + part + ".png");
    item->Drop(GetGamePos());
}
