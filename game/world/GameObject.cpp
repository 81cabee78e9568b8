/*
 * Walks an armature over a room's floor and runs its damage flash. MoveTo stores a target, and
 * each Move call goes one step towards it through the collision resolver. update does not call
 * Move, so the walk needs its own call every frame. The touch and animation hooks are empty here,
 * for subclasses to fill in.
 */
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"

#include "game/world/TileMapManager.h"

#include "engine/assets/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

GameObject* GameObject::create(const std::string& armatureName)
{
    return engine::createAutoreleased<GameObject>(armatureName);
}

bool GameObject::init(const std::string& armatureName)
{
    if (!engine::Armature::init(armatureName)) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

// Refills a member and returns a reference to it, so the next call overwrites what an earlier
// caller still holds.
const Helper::Diamond& GameObject::GetCollisionData()
{
    for (size_t i = 0; i < collisionPoints.size(); ++i)
        collisionPoints[i] = getPosition() + collisionOffsets[i];
    return collisionPoints;
}

void GameObject::MoveTo(const Vec2& gamePoint, bool playAnimation)
{
    // Kept as a node position, so Move can compare it with getPosition directly: game point (300,
    // 200) with offset (126, 30) is stored as (174, 170).
    moveTarget = gamePoint - objOffset;
    if (playAnimation) ResetMoveAnimation(moveTarget - getPosition());
    isMoving = true;
}

void GameObject::Move(float dt)
{
    const float step = msModifier * walkSpeed * dt;
    const Vec2 position = getPosition();
    const Vec2 delta = moveTarget - position;
    const Helper::RoomProbe& room = TileMapManager::GetCurrentRoomIfAny();
    const float distance = delta.length();
    // At speed 250, modifier 1 and dt 0.016 a step is 4 points. A target 10 away takes two such
    // steps, and the last 2 points are covered below, without overshooting.
    if (distance > step)
    {
        // The fallback avoids dividing by zero; it is reached only when the step is negative and
        // the object is already on its target.
        const Vec2 direction = distance > 0 ? delta / distance : Vec2(1, 0);
        const Vec2 wanted = position + direction * step;
        setPosition(position + Helper::ResolveCollision(room, position, wanted, collisionOffsets,
                                                        collisionFlags, 0, false));
        return;
    }
    // The walk ends here even if a wall keeps the object short of the target. The flag is cleared
    // first, so a ResetAnimation override already sees the object as standing.
    isMoving = false;
    ResetAnimation();
    setPosition(position + Helper::ResolveCollision(room, position, moveTarget, collisionOffsets,
                                                    collisionFlags, 0, false));
}

void GameObject::TouchesBegan(const std::vector<engine::Touch*>&, const Vec2&) {}
void GameObject::TouchesMoved(const std::vector<engine::Touch*>&, const Vec2&) {}
void GameObject::TouchesEnded(const std::vector<engine::Touch*>&, const Vec2&) {}

float GameObject::getMoveSpeed()
{
    return 1.0f;
}

void GameObject::TakeDamage()
{
    tookDamage = 1.0f;
}

void GameObject::ResetAnimation() {}
void GameObject::ResetMoveAnimation(const Vec2&) {}

void GameObject::update(float dt)
{
    engine::Armature::update(dt);
    if (tookDamage <= 0) return;
    tookDamage -= dt;
    // The flicker is fastest while the timer is near 1 and slows as it runs down.
    const float quotient = 3.14159f / ((1 - tookDamage) * 1.25f);
    // Alternates between a strong tint and white. At 0.5 seconds left the quotient is about 5.03
    // and its sine negative, giving 64; below 0.2 it stays under pi, so the colour is plain white
    // until the end.
    const uint8_t g = std::sin(static_cast<double>(quotient)) <= 0 ? 64 : 255;
    // Red is a hit; the protection that follows a revive shimmers blue instead, so
    // it is not read as taking damage.
    setColor(shielded ? engine::Color3B{g, static_cast<uint8_t>(std::max<int>(g, 200)), 255}
                      : engine::Color3B{255, g, g});
    if (tookDamage <= 0)
    {
        // The flash has just run out: back to white, and an idle object to its idle pose.
        shielded = false;
        setColor(engine::Color3B{255, 255, 255});
        // A walking object keeps its walk animation; Move resets it on arrival.
        if (!isMoving) ResetAnimation();
    }
}
