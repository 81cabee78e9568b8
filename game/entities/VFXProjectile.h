#pragma once

#include "game/world/IsoHelper.h"

#include "engine/scene/Sprite.h"

#include <string>

// A pooled fireball: spins along a straight line until it meets a wall or the hero.
class VFXProjectile : public engine::Sprite
{
public:
    // Pooled projectiles come from sprite frames and keep (0, 0) probe offsets.
    static VFXProjectile* createWithSpriteFrameName(const std::string& name);
    static VFXProjectile* create(const std::string& file);
    static VFXProjectile* createWithTexture(engine::Texture* texture);
    bool initFrame(const std::string& frameName);
    bool initFile(const std::string& file);
    bool initTexture(engine::Texture* texture);

    void Fire(const engine::Vec2& start, const engine::Vec2& velocity, float damage);
    void Fire(const engine::Vec2& start, const engine::Vec2& direction, float speedFactor, float damage);
    virtual void ResetProjectile();
    void InitCollisionData();
    // Stepped by the game manager.
    void update(float dt) override;

    bool IsFree() const { return !isFlying; }
    bool GetIsFlying() const { return isFlying; }
    const engine::Vec2& GetVelocity() const { return velocity; }
    float GetDamage() const { return damage; }
    const Helper::Diamond& GetCollisionOffsets() const { return collisionOffsets; }

protected:
    VFXProjectile() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    bool isFlying = false;
    engine::Vec2 velocity;
    Helper::Diamond collisionOffsets{};
    float damage = 1.0f;
};
