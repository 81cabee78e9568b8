/*
 * A pooled sprite stays hidden until Drop() or Place() takes it, and both refuse one already in
 * use. After Drop(), update() grows it from nothing while it flies off in a random direction, and
 * homing waits until it is full size. After Place() it grows from half size and may home
 * meanwhile. Once the hero is near, update() steers the item at him and on contact frees it and
 * pays out by type. Type and equipment id outlive Reset(), so set them again when an item changes
 * use.
 */
#include "game/entities/Item.h"
#include "game/world/IsoHelper.h"

#include "engine/assets/SpriteFrameCache.h"

#include "game/entities/EntityEvents.h"
#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"
#include "game/world/TileMapManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kSuckRadiusSq = 62500; // 250 units
constexpr float kCollectRadiusSq = 300;
constexpr float kSuckSpeed = 1250;
constexpr float kGrowTime = 0.3f;

} // namespace

// The init callable sets the picture and then calls initItem(). On success the item is
// autoreleased, so the caller must retain it or add it to a parent to keep it.
template <typename Init> Item* Item::make(Init init)
{
    Item* item = new Item();
    if (init(item))
    {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

Item* Item::createWithSpriteFrame(engine::SpriteFrame* frame, eItemType type)
{
    return make(
        [&](Item* i)
        {
            i->initWithSpriteFrame(frame);
            return i->initItem(type);
        });
}

Item* Item::createWithSpriteFrameName(const std::string& name, eItemType type)
{
    return make(
        [&](Item* i)
        {
            i->initWithSpriteFrameName(name);
            return i->initItem(type);
        });
}

Item* Item::create(const std::string& file, eItemType type)
{
    return make(
        [&](Item* i)
        {
            i->initWithFile(file);
            return i->initItem(type);
        });
}

Item* Item::createWithTexture(engine::Texture* texture, eItemType type)
{
    return make(
        [&](Item* i)
        {
            i->Sprite::init();
            if (texture) i->setTexture(texture); // the whole texture
            return i->initItem(type);
        });
}

bool Item::initItem(eItemType type)
{
    itemType = type;
    setVisible(false);
    return true;
}

void Item::setCollisionOffsets()
{
    const float w = getContentSize().width, h = getContentSize().height;
    // A 40 by 20 sprite gets (-40, 0), (0, -10), (40, 0) and (0, 10): the full width to each side,
    // but half the height up and down.
    collisionOffsets = {engine::Vec2(-w, 0), engine::Vec2(0, -h / 2), engine::Vec2(w, 0),
                        engine::Vec2(0, h / 2)};
}

void Item::Drop(const engine::Vec2& point)
{
    if (inUse || isDropping) return;
    // Measured on each use, because a pooled item may have been given another frame since the last
    // one.
    setCollisionOffsets();
    const engine::Size size = getContentSize();
    setPosition(point + engine::Vec2(size.width / 2, size.height / 2));
    setVisible(true);
    setScale(0);
    setOpacity(255);
    setRotation(static_cast<float>(lrand48() % 360));
    isDropping = inUse = true;
    isSucking = false;
    dropScale = 0;
    // A negative timer means no grow, which leaves the scale to dropScale during the flight.
    growTimer = -1;
    // Whole degrees become radians, so 90 gives about 1.571. With a speed of 0 to 249 and a flight
    // of about a quarter second, a drop lands at most some 62 units away.
    const float radians = static_cast<float>(lrand48() % 360) * 0.017453292f;
    const float speed = static_cast<float>(lrand48() % 250);
    velocity = engine::Vec2(std::cos(radians), std::sin(radians)) * speed;
}

void Item::Place(const engine::Vec2& point)
{
    if (inUse || isDropping) return;
    setCollisionOffsets();
    const engine::Size size = getContentSize();
    setPosition(point + engine::Vec2(size.width / 2, size.height / 2));
    setVisible(true);
    inUse = true;
    isSucking = false;
    setScale(0.5f);
    growTimer = 0;
    setOpacity(255);
}

void Item::Reset()
{
    inUse = isDropping = isSucking = false;
    growTimer = -1;
    setVisible(false);
}

void Item::Collect()
{
    PlayContext* game = PlayContext::Get();
    switch (itemType)
    {
    case SWEET:
        game->AddSweetCounter(1);
        break;
    case HEALTH:
        EntityEvents::PublishUI("onHealthCollect");
        // The cap turns the large bonus into a full heal: at 30 of 100 health, the smaller of 100
        // and 10030 is 100.
        if (Player* hero = game->GetPlayer())
            hero->SetCurrHp(std::min(hero->GetMaxHP(), hero->GetCurrHP() + 10000));
        break;
    case EQUIPMENT:
        EntityEvents::PublishUI("onEquipmentCollect");
        EntityEvents::GrantEquipment(equipmentID);
        // Reset() has only hidden the item, so its parent can still be asked to run the tutorial.
        if (!game->TutorialFinish(4)) EntityEvents::RunCostumeTutorial(getParent());
        break;
    }
}

void Item::update(float dt)
{
    if (!inUse) return;
    if (growTimer >= 0)
    {
        growTimer = std::min(kGrowTime, growTimer + dt);
        // Halfway, at 0.15 s, the scale is 0.75. Capping the timer at kGrowTime makes it end at
        // exactly 1 before the grow is switched off.
        setScale(0.5f + 0.5f * growTimer / kGrowTime);
        if (growTimer >= kGrowTime) growTimer = -1;
    }
    if (isDropping)
    {
        dropScale = std::min(1.0f, dropScale + 4 * dt);
        setScale(dropScale);
        uint8_t blocked = 0;
        const engine::Vec2 wanted = getPosition() + velocity * dt;
        // The result is added to the position, so it is a step and not a point. The velocity stays
        // unchanged, and the blocked flags are not used afterwards.
        setPosition(getPosition() + Helper::ResolveCollision(TileMapManager::GetCurrentTileMapIfAny(),
                                                             getPosition(), wanted, collisionOffsets, blocked,
                                                             0, false));
        if (getParent()) getParent()->reorderChild(this, -static_cast<int>(getPositionY()));
        if (dropScale >= 1) isDropping = false;
        return;
    }
    Player* hero = PlayContext::Get()->GetPlayer();
    if (!hero) return;
    // Until the item homes, velocity holds the whole offset to the hero, and GetVelocity() returns
    // that. Only the last lines turn it into a speed.
    velocity = hero->GetGamePos() - getPosition();
    const float distanceSq = velocity.lengthSquared();
    if (!isSucking)
    {
        if (distanceSq < kSuckRadiusSq)
        {
            // Set once per use, so the event goes out a single time and the item keeps chasing a
            // hero who moves away.
            isSucking = true;
            EntityEvents::PublishUI("onSweetSucking");
        }
        return;
    }
    if (distanceSq < kCollectRadiusSq)
    {
        EntityEvents::PublishUI("onSweetStopSucking");
        // Frees the item before the payout, which still has its type and id to read.
        Reset();
        Collect();
    }
    // An item exactly on the hero has no direction to normalize, so it gets a fixed one. At 60
    // frames a second a step is about 21 units.
    velocity = (distanceSq > 0 ? velocity.getNormalized() : engine::Vec2(1, 0)) * kSuckSpeed;
    setPosition(getPosition() + velocity * dt);
}
