#pragma once

// The monster base: combat statistics and buffs on top of a game object, and the
// hit pipeline that turns the hero's dash into slash marks, damage numbers, deaths,
// score and drops. The kinds (Ghost, Wisp, Pumpkin, Skullcopter) add their looks.

#include "game/entities/VFXSlash.h"
#include "game/monsters/Buff.h"
#include "game/world/GameObject.h"

#include "engine/actions/Action.h"
#include "engine/assets/SpriteFrameCache.h" // complete SpriteFrame: the factories may delete an armature
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

class Monster : public GameObject, public SlashTarget
{
public:
    // The label the debug spawner adds; the per-frame step fills it.
    static constexpr int kDebugLabelTag = 1337;
    static constexpr int kGhostBoss = 12;
    static constexpr int kSkeletonBoss = 13;

    static Monster* create(const std::string& armatureName);
    bool init(const std::string& armatureName);
    ~Monster() override;

    virtual int getAttackType() const { return attackType; }
    virtual void setAttackType(int v) { attackType = v; }
    virtual int getMonsterType() const { return monsterType; }
    virtual void setMonsterType(int v) { monsterType = v; }
    virtual const std::string& getMonsterTypeName() const { return monsterTypeName; }
    virtual void setMonsterTypeName(const std::string& v) { monsterTypeName = v; }
    virtual int getHP() const { return hp; }
    virtual void setHP(int v) { hp = v; }
    virtual int getMaxHP() const { return maxHp; }
    virtual void setMaxHP(int v) { maxHp = v; }
    virtual int getDMG() const { return dmg; }
    virtual void setDMG(int v) { dmg = v; }
    virtual int getArmor() const { return armor; }
    virtual void setArmor(int v) { armor = v; }
    virtual int getSweetCount() const { return sweetCount; }
    virtual void setSweetCount(int v) { sweetCount = v; }
    virtual float getDMGTaken() const { return dmgTaken; }
    virtual void setDMGTaken(float v) { dmgTaken = v; }
    virtual float getCooldown() const { return cooldown; }
    virtual void setCooldown(float v) { cooldown = v; }
    virtual float getProjectileSpeed() const { return projectileSpeed; }
    virtual void setProjectileSpeed(float v) { projectileSpeed = v; }
    virtual const std::string& getBehavior() const { return behavior; }
    virtual void setBehavior(const std::string& v) { behavior = v; }
    virtual const std::vector<engine::RefPtr<Buff>>& getBuffs() const { return buffs; }
    virtual void setBuffs(const std::vector<engine::RefPtr<Buff>>& v) { buffs = v; }
    virtual const std::vector<engine::RefPtr<Buff>>& getExpiredBuffs() const { return expiredBuffs; }
    virtual void setExpiredBuffs(const std::vector<engine::RefPtr<Buff>>& v) { expiredBuffs = v; }

    // --- the hit pipeline ---
    // Every frame: a dash crossing the monster hits it once per slash; touching an idle
    // hero hurts him.
    virtual void HitChecker();
    // Queues three slash marks; the damage (the hero's when 0) lands with the last one.
    virtual void OnHit(unsigned int damage);
    // Called by each finished slash mark.
    void DealDmg() override;
    // Where shots leave: the game position (wisps and skull-copters sit higher).
    virtual engine::Vec2 GetEmitterPos();

    void PlaySlash();
    void DropEquipment();
    // Publishes the hit, starts the hurt flash and knocks the monster back.
    void TakeDamage() override;
    void update(float dt) override;

    bool GetIsActive() const { return isActive; }
    void SetIsActive(bool active) { isActive = active; }
    void SetIsDead(bool dead) { isDead = dead; }
    bool GetSettled() const { return settled; }
    int GetPendingSlashes() const { return pendingSlashes; }
    float GetSlashDelay() const { return slashDelay; }
    const engine::Vec2& GetKnockback() const { return knockback; }
    bool IsBoss() const { return monsterType == kGhostBoss || monsterType == kSkeletonBoss; }

    // Turns the body and walk animation toward `direction`.
    void LookAt(const engine::Vec2& direction);
    // Adds a buff and applies it at once.
    void GainBuff(const std::string& name, float amount, float duration);

    // A pooled monster's next life: everything a life changes goes back to how the
    // monster was built (the spawner then puts its type's statistics on again). Off
    // the floor only. The kinds add their pictures and animation.
    virtual void Revive();

protected:
    Monster() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    // The damage of a hit lands: HP drops and the number shows.
    void settle();
    // HP at or below 0: score, sweets, drops, smoke.
    void die();
    void refreshZOrder();
    void updateBuffs(float dt);

    int attackType = 1;
    int monsterType = 1;
    std::string monsterTypeName;
    int hp = 1;
    int maxHp = 1;
    int dmg = 1;
    int armor = 1;
    int sweetCount = 5;
    float dmgTaken = 0;
    float cooldown = 0;
    float projectileSpeed = 0;
    std::string behavior;
    std::vector<engine::RefPtr<Buff>> buffs;
    std::vector<engine::RefPtr<Buff>> expiredBuffs;
    std::vector<engine::RefPtr<Buff>> spareBuffs; // expired ones, for the next GainBuff
    engine::RefPtr<engine::Action> hideOnDeath;   // built once, run again each death
    float slashDelay = 0;
    float pathPointsTested = 0;
    float debugDamage = 0;
    int lastHitAttack = 0;
    int pendingSlashes = 0;
    bool settled = true;
};
