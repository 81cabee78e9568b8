#pragma once

#include "game/world/IsoHelper.h"

#include "engine/armature/Armature.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <string>
#include <vector>

// Base of everything animated that stands on a room's floor: the hero, monsters,
// hub characters, chests and animated pickups. Two positions matter: the node
// position (the armature box's bottom-left) and the game position (node position +
// objOffset, where the object stands); game rules use the game position.
class GameObject : public engine::Armature
{
public:
    static GameObject* create(const std::string& armatureName);
    bool init(const std::string& armatureName);

    engine::Vec2 GetGamePos() const { return getPosition() + objOffset; }
    void SetGamePos(const engine::Vec2& p) { setPosition(p - objOffset); }
    // Game position to node position and back.
    engine::Vec2 ConvertTouchToTargetPos(const engine::Vec2& p) const { return p - objOffset; }
    engine::Vec2 ConvertTargetToTouchPos(const engine::Vec2& p) const { return p + objOffset; }
    void SetObjOffset(const engine::Vec2& p) { objOffset = p; }
    engine::Vec2 GetObjOffset() const { return objOffset; }
    // The walk target as a game position.
    engine::Vec2 GetMoveTarget() const { return moveTarget + objOffset; }
    // The probe diamond at the current node position; call it anew each frame.
    const Helper::Diamond& GetCollisionData();
    const Helper::Diamond& GetCollisionOffsets() const { return collisionOffsets; }

    bool GetIsMoving() const { return isMoving; }
    bool GetIsDead() const { return isDead; }
    float getMSModifier() const { return msModifier; }
    void setMSModifier(float modifier) { msModifier = modifier; }
    void SetTookDamage(float seconds) { tookDamage = seconds; }
    float GetTookDamage() const { return tookDamage; }
    bool IsShielded() const { return shielded && tookDamage > 0; }
    uint8_t GetCollisionFlags() const { return collisionFlags; }
    // Tells objects apart over time, as an address cannot: a freed object's address is
    // soon another's, at a place that hangs on the heap's layout. Never 0.
    uint64_t GetSerial() const { return serial; }

    // Starts a walk to a game position.
    void MoveTo(const engine::Vec2& gamePoint, bool playAnimation);
    // One walking step towards the target, sliding along the current room's walls.
    void Move(float dt);

    // Touch hooks: the scene passes its layer position, so a touch location minus it
    // is a point in room coordinates.
    virtual void TouchesBegan(const std::vector<engine::Touch*>& touches, const engine::Vec2& layerPosition);
    virtual void TouchesMoved(const std::vector<engine::Touch*>& touches, const engine::Vec2& layerPosition);
    virtual void TouchesEnded(const std::vector<engine::Touch*>& touches, const engine::Vec2& layerPosition);
    virtual float getMoveSpeed();
    virtual void TakeDamage();
    virtual void ResetAnimation();
    virtual void ResetMoveAnimation(const engine::Vec2& direction);

    // Advances the animation and runs the red hurt flash.
    void update(float dt) override;

protected:
    GameObject() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    bool isActive = true;
    engine::Vec2 moveTarget;
    bool isMoving = false;
    bool isMirrored = false;
    bool isFacingFront = true;
    bool isDead = false;
    float msModifier = 1.0f;
    float tookDamage = 0.0f;
    bool shielded = false; // the running flash is protection (after a revive), not a hit
    engine::Vec2 knockback;
    float walkSpeed = 250.0f;
    uint8_t collisionFlags = 0;
    // Left, bottom, right and top corner of a 160 x 80 diamond centred on (126.5, 30).
    Helper::Diamond collisionOffsets{engine::Vec2(46.5f, 30), engine::Vec2(126.5f, -10),
                                     engine::Vec2(206.5f, 30), engine::Vec2(126.5f, 70)};
    Helper::Diamond collisionPoints{};
    engine::Vec2 objOffset;

private:
    static inline uint64_t sLastSerial = 0;
    uint64_t serial = ++sLastSerial;
};
