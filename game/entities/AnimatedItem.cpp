/*
 * A pickup stays hidden until place() puts it in a room, where it fades in and stands still. Once
 * the hero is near enough, update() switches it to homing, flies it at him and on contact frees it
 * and pays out by kind. The inUse flag guards both ends: place() ignores an item in use, and
 * update() does nothing for a free one. Kind and equipment id outlive a Reset(), so set them again
 * when an item is reused for something else.
 */
#include "game/entities/AnimatedItem.h"

#include "game/entities/EntityEvents.h"
#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"

#include "engine/actions/ActionInterval.h"
#include "engine/assets/SpriteFrameCache.h"

#include <algorithm>

namespace
{
// Both radii are squared, so the distance needs no square root: about 224 units to start homing
// and about 17 to collect.
constexpr float kSuckRadiusSq = 50000;
constexpr float kCollectRadiusSq = 300;
constexpr float kSuckSpeed = 1250;
constexpr float kFadeIn = 0.5f;
} // namespace

AnimatedItem* AnimatedItem::create(const std::string& armatureName)
{
    AnimatedItem* item = new AnimatedItem();
    if (item->initItem(armatureName))
    {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool AnimatedItem::initItem(const std::string& armatureName)
{
    if (!GameObject::init(armatureName)) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    getAnimation()->playWithIndex(0);
    SetObjOffset(engine::Vec2(75, 30));
    setVisible(false);
    return true;
}

void AnimatedItem::place(const engine::Vec2& gamePoint)
{
    if (inUse) return;
    SetGamePos(gamePoint);
    setVisible(true);
    inUse = true;
    isSucking = false;
    setOpacity(0);
    runAction(engine::FadeIn::create(kFadeIn));
}

void AnimatedItem::Reset()
{
    inUse = isSucking = false;
    setVisible(false);
}

void AnimatedItem::Collect()
{
    PlayContext* game = PlayContext::Get();
    switch (kind)
    {
    case SWEET:
        game->AddSweetCounter(1);
        break;
    case HEALTH:
        if (Player* hero = game->GetPlayer())
            hero->SetCurrHp(std::min(hero->GetMaxHP(), hero->GetCurrHP() + 5));
        EntityEvents::PublishUI("onHealthCollect");
        break;
    case EQUIPMENT:
        EntityEvents::GrantEquipment(equipmentID);
        break;
    default:
        break;
    }
}

void AnimatedItem::update(float dt)
{
    if (!inUse) return;
    GameObject::update(dt);
    Player* hero = PlayContext::Get()->GetPlayer();
    if (!hero) return;
    toHero = hero->GetGamePos() - getPosition();
    const float distanceSq = toHero.lengthSquared();
    if (!isSucking)
    {
        // Homing is never switched off by distance: once begun, it goes on even if the hero runs
        // back out of the radius.
        if (distanceSq < kSuckRadiusSq) isSucking = true;
        return;
    }
    if (distanceSq < kCollectRadiusSq)
    {
        Reset();
        Collect();
    }
    // At distance 0 there is no direction to normalize, so a fixed one stands in.
    const engine::Vec2 direction = distanceSq > 0 ? toHero.getNormalized() : engine::Vec2(1, 0);
    setPosition(getPosition() + direction * kSuckSpeed * dt);
}
