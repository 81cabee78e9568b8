#pragma once

#include "game/entities/CostumeSet.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"

#include <array>
#include <string>
#include <vector>

// The hero: walks where the player points, dashes along a path drawn from the ring
// above him, and carries health, stamina and stat levels.
class Player : public GameObject
{
public:
    enum eBodyParts
    {
        HEAD = 0,
        CLOTHES = 2,
        WEAPON = 4,
        SHADOW = 8,
        BODY = 10
    };
    // The profile's stat numbers (Profile::eStat).
    enum eStatsType
    {
        STAMINA = 0,
        HEALTH = 1,
        SPEED = 2,
        DAMAGE = 3
    };

    // The slash ring sits this far above the hero's game position; a path starts
    // inside its radius.
    static constexpr float kRingHeight = 100;
    static constexpr float kRingRadiusSq = 30625; // 175 units

    static Player* create(const std::string& costumePrefix);
    bool initPlayer(const std::string& costumePrefix);

    // --- touches, in room coordinates once the layer position is taken off ---
    void TouchesBegan(const std::vector<engine::Touch*>& touches, const engine::Vec2& layerPosition) override;
    void TouchesMoved(const std::vector<engine::Touch*>& touches, const engine::Vec2& layerPosition) override;
    void TouchesEnded(const std::vector<engine::Touch*>& touches, const engine::Vec2& layerPosition) override;

    void TakeDamage() override;
    void ResetAnimation() override;
    void ResetMoveAnimation(const engine::Vec2& direction) override;
    void update(float dt) override;

    virtual int getMaxPossibleHP() const { return maxPossibleHP; }
    virtual void setMaxPossibleHP(int hp) { maxPossibleHP = hp; }
    virtual int getMaxPossibleStamina() const { return maxPossibleStamina; }
    virtual void setMaxPossibleStamina(int stamina) { maxPossibleStamina = stamina; }

    // --- the dash ---
    bool GetIsAttacking() const { return isAttacking; }
    int GetPopIndex() const { return popIndex; }
    int GetAtkIndex() const { return atkIndex; }
    float GetMinLineLength() const { return minLineLength; }
    int GetSlashSpeed() const { return slashSpeed; }
    // The planned or running path (game positions), or null when there is none.
    const std::vector<engine::Vec2>* GetAttackWayPoints() const
    {
        return attackWayPoints.empty() ? nullptr : &attackWayPoints;
    }
    bool IsDrawingPath() const { return slashTouchID != -1; }
    // Where the drawing finger is, as a path point (the touch's offset from the hero
    // taken off): past the path's end once the stamina has run out.
    engine::Vec2 GetSlashFinger() const { return slashFinger; }
    // How many points a path may hold with the stamina the hero has (its start included).
    size_t GetPathCapacity() const;
    // The path a drag through `points` (floor positions, in order) would draw from
    // `start` with the stamina the hero has now, walls and all: what a finger would get,
    // known before it touches (the built-in player plans its slashes with it). With
    // `stopOnSpikes`, the path ends at its first point after `start` on spikes (a planner
    // that refuses any path over spikes need not draw the rest).
    void PreviewPath(const engine::Vec2& start, const engine::Vec2* points, size_t count,
                     std::vector<engine::Vec2>& out, bool stopOnSpikes = false) const;
    // false stops a running dash at once.
    void SetIsAttacking(bool attacking);
    void StartAttack();

    // --- health ---
    void Hit(int damage);
    int GetCurrHP() const { return currHP; }
    void SetCurrHp(int hp);
    int GetMaxHP() const;
    void SetMaxHP(int hp) { baseMaxHP = hp; }
    bool GetDeathFinished() const { return deathFinished; }
    bool GetHitAnimPlaying() const { return hitAnimPlaying; }
    // A second chance: active, alive, full health, five seconds of protection, idle.
    void Revive();
    // The game-over sequence makes the hero inactive; a second chance active again.
    void SetActive(bool active) { isActive = active; }
    bool GetActive() const { return isActive; }

    // --- stamina ---
    int GetMaxStamina() const;
    // Stamina minus the points of the path being drawn (the HUD's bar).
    float GetCurrStaminaRaw() const;
    int GetCurrStamina() const;
    void SetCurrStamina(float stamina) { currStamina = stamina; }

    // --- stats ---
    float GetDamage() const;
    float ComputeMSModifier() const;
    // The stats are the profile's: read there, and a level-up is written there.
    int GetStat(int type) const;
    void LevelUp(int type);

    // --- input ---
    bool GetInputLocked() const { return inputLocked; }
    void SetInputLocked(bool locked) { inputLocked = locked; }
    // Things standing in the room the hero walks around (the hub's characters): node
    // positions in the hero's own layer, each kept `radius` away.
    void SetObstacles(std::vector<engine::Vec2> points, float radius);
    int GetMovementMode() const { return movementMode; }
    void SetMovementMode(int mode) { movementMode = mode; }

    // --- costume ---
    void SetCostume(const std::string& prefix);
    void SetCostume(const std::string& prefix, int part);
    std::string GetCostume(int part) const { return costume.GetCostume(part); }
    void RefreshCostume();
    void FaceFront();
    void FaceBack();
    bool GetIsFacingFront() const { return isFacingFront; }
    bool GetIsMirrored() const { return isMirrored; }
    void PlaySlash(const engine::Vec2& from, const engine::Vec2& to);
    // "head" 0, "clothes" 2, "weapon" 4, anything else 0.
    static int GetPlayerPartIDByStr(const std::string& name);

protected:
    Player() = default;
    ~Player() override;

private:
    void keepClearOfObstacles(const engine::Vec2& before);
    void walkTo(const engine::Vec2& point);
    void beginTouch(engine::Touch* touch, const engine::Vec2& layerPosition);
    // False when, with `stopOnSpikes`, a new point is on spikes (the path ends there).
    bool extendPath(const Helper::RoomProbe& room, std::vector<engine::Vec2>& path,
                    const engine::Vec2& roomPoint, const engine::Vec2& touchOffset,
                    bool stopOnSpikes = false) const;
    // One step of the path: false when the wall leaves too short a step.
    bool ComputeAttackPoint(const Helper::RoomProbe& room, std::vector<engine::Vec2>& path,
                            const engine::Vec2& target) const;
    void Attack(float dt);
    void stopDash();
    void refreshZOrder();
    void applyFloorRules();
    void unstickFromWall(const engine::TMXTiledMap* map);
    void steer();
    void playWalk(const engine::Vec2& direction, bool force);
    bool drawingAllowed() const;
    void playIdle() { ResetAnimation(); }

    bool inputLocked = false;
    int maxPossibleHP = 0;
    int maxPossibleStamina = 0;
    bool deathFinished = false;
    int movementMode = 0;
    engine::Vec2 slashTouchOffset;
    engine::Vec2 slashFinger;
    bool isAttacking = false;
    int moveTouchID = -1;
    engine::Vec2 moveTouchLocation;
    float currStamina = 0;
    int popIndex = 0;
    int currHP = 0;
    int baseMaxHP = 0;
    int baseMaxStamina = 0;
    float baseDamage = 0;
    int atkIndex = 0;
    float minLineLength = 0;
    float minLineLengthSq = 0;
    int slashSpeed = 1;
    CostumeSet costume;
    Helper::Diamond pathCollisionOffsets{engine::Vec2(46.5f, 30), engine::Vec2(126.5f, -10),
                                         engine::Vec2(206.5f, 30), engine::Vec2(126.5f, 70)};
    std::vector<engine::Vec2> attackWayPoints;
    std::vector<engine::Vec2> obstacles;
    std::vector<engine::Vec2> route; // a tapped walk's points (game positions), and the next one
    size_t routeNext = 0;
    float obstacleRadius = 0;
    int slashTouchID = -1;
    bool hitAnimPlaying = false;
    float deathTimer = 0;

    // Tuning read at creation.
    float moveSpeedModifier = 1;
    float staminaRecovery = 0;
    int statsHP = 0, statsAtk = 0, statsSpd = 0;
};
