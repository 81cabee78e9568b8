#pragma once

#include "game/monsters/Monster.h"

#include <array>
#include <string>

// The skeleton boss: stands where it is, fires projectile patterns on cooldowns and
// teleports between the room's "Boss" areas when it changes stage.
class Boss2 : public Monster
{
public:
    static Boss2* create(const std::string& costumePrefix);
    bool init(const std::string& costumePrefix);

    // Each sets the pattern (1 to 4), its speed and damage, then starts an attack.
    void ShootStage1(float speed, float damage);
    void ShootStage2(float speed, float damage);
    void ShootStage3A(float speed, float damage);
    void ShootStage3B(float speed, float damage);
    // Starts the wind-up and fire animations unless an attack is under way; a call
    // during an attack only changes the pattern, speed and damage.
    void Attack();
    // An attack always plays to its end.
    void StopAttack() {}
    // Fires the pattern set and clears it.
    void Shoot();
    // One step of the attack sequence; called every frame.
    void PlayAttack();

    // Moves to a random point of the room's "Boss" object `index`.
    void Teleport(int index);
    // For each "Ghosts" object of the room, `count` monsters of `type` on a circle of
    // `radius` around the boss.
    void SummonGhosts(const std::string& type, int count, float radius);
    engine::Vec2 GetEmitterPos() override;

    void SetCostume(const std::string& prefix);
    void ResetAnimation() override;
    void ResetMoveAnimation(const engine::Vec2& direction) override;
    void update(float dt) override;

    bool GetIsAttacking() const { return attacking; }
    int GetAttackStep() const { return attackStep; }
    int GetShotPattern() const { return shotPattern; }
    float GetShotSpeed() const { return shotSpeed; }
    float GetShotDamage() const { return shotDamage; }
    bool GetIsFacingFront() const { return isFacingFront; }

    // The wind-up is this far along when the shot leaves.
    static constexpr float kShotDelay = 0.45f;

protected:
    Boss2() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    // Fires one projectile of the boss pool; false when the pool is empty.
    bool FireOne(const engine::Vec2& from, const engine::Vec2& direction, float speed, float damage);

    // Teeth, head, lower jaw, stand.
    std::array<std::string, 4> displayNames;
    bool attacking = false;
    int attackStep = 0;
    int shotPattern = 0;
    float shotSpeed = 0;
    float shotDamage = 0;
    // Seconds until the scheduled shot leaves; negative when none is scheduled. Frame
    // time, so a paused game holds the shot.
    float shotTimer = -1;
    bool reportedMissingArea = false;
};
