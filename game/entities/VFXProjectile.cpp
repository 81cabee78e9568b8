/*
 * Flies a reusable sprite along a straight line, spinning it, until it meets a wall or a hero who
 * is not dashing. Fire shows an idle projectile and sets its velocity and damage, update moves and
 * tests it at each step, and ResetProjectile hides it and frees it for the next Fire. The isFlying
 * flag gates both Fire and update.
 */
#include "game/entities/VFXProjectile.h"
#include "game/world/IsoHelper.h"

#include "engine/assets/SpriteFrameCache.h"

#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"
#include "game/world/TileMapManager.h"

namespace
{
const engine::TMXTiledMap* currentMap()
{
    TileMapManager* rooms = PlayContext::Get()->GetTileMapManager();
    return rooms ? rooms->getCurrentTileMap() : nullptr;
}
} // namespace

VFXProjectile* VFXProjectile::createWithSpriteFrameName(const std::string& name)
{
    VFXProjectile* p = new VFXProjectile();
    if (p->initFrame(name))
    {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

VFXProjectile* VFXProjectile::create(const std::string& file)
{
    VFXProjectile* p = new VFXProjectile();
    if (p->initFile(file))
    {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

VFXProjectile* VFXProjectile::createWithTexture(engine::Texture* texture)
{
    VFXProjectile* p = new VFXProjectile();
    if (p->initTexture(texture))
    {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool VFXProjectile::initFrame(const std::string& frameName)
{
    initWithSpriteFrameName(frameName);
    setVisible(false);
    return true;
}

bool VFXProjectile::initFile(const std::string& file)
{
    initWithFile(file);
    InitCollisionData();
    setVisible(false);
    return true;
}

bool VFXProjectile::initTexture(engine::Texture* texture)
{
    Sprite::init();
    if (texture) setTexture(texture); // the whole texture
    InitCollisionData();
    setVisible(false);
    return true;
}

// Offsets from the node position, in the order left, bottom, right, top. The diamond spans the
// full width but only the middle half of the height: an 80 by 40 picture gives (0, 20), (40, 10),
// (80, 20) and (40, 30).
void VFXProjectile::InitCollisionData()
{
    const float w = getContentSize().width, h = getContentSize().height;
    collisionOffsets = {engine::Vec2(0, h / 2), engine::Vec2(w / 2, h / 4), engine::Vec2(w, h / 2),
                        engine::Vec2(w / 2, 3 * h / 4)};
}

void VFXProjectile::Fire(const engine::Vec2& start, const engine::Vec2& v, float dmg)
{
    // A shot already in the air keeps its course and damage; the new request is dropped.
    if (isFlying) return;
    setVisible(true);
    isFlying = true;
    const engine::Size size = getContentSize();
    setPosition(start - engine::Vec2(size.width / 2, size.height / 2));
    velocity = v;
    damage = dmg;
}

void VFXProjectile::Fire(const engine::Vec2& start, const engine::Vec2& direction, float speedFactor,
                         float dmg)
{
    // The direction is not normalised, so its length scales the speed too: (1, 0) with a factor of
    // 2 flies at 500 units per second.
    Fire(start, direction * speedFactor * 250.0f, dmg);
}

void VFXProjectile::ResetProjectile()
{
    setVisible(false);
    isFlying = false;
}

void VFXProjectile::update(float dt)
{
    if (!isFlying) return;
    setRotation(getRotation() + 360.0f * dt);
    setPosition(getPosition() + velocity * dt);
    if (getParent()) getParent()->reorderChild(this, -static_cast<int>(getPositionY()));

    // The wall is tested first, so a shot that reaches a wall and the hero in the same step is
    // spent without hurting him.
    if (Helper::CheckCollision(currentMap(), getPosition(), collisionOffsets))
    {
        ResetProjectile();
        return;
    }
    // A dashing hero is passed through; the fireball keeps flying and may catch him later.
    Player* hero = PlayContext::Get()->GetPlayer();
    if (hero && !hero->GetIsAttacking() &&
        Helper::IsoCollisionChecker(getPosition(), hero->GetCollisionData()))
    {
        hero->Hit(static_cast<int>(damage));
        ResetProjectile();
    }
}
