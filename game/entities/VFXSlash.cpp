/*
 * Runs one slash mark from an optional delay through a short flash to the damage call, so the hit
 * is settled when the mark ends, not when it is started. Until then the mark holds a reference to
 * the monster's node, which also keeps the separate raw target pointer usable when both are the
 * same object.
 */
#include "game/entities/VFXSlash.h"

#include "engine/assets/SpriteFrameCache.h"

#include <cstdlib>

VFXSlash* VFXSlash::createWithSpriteFrameName(const std::string& name)
{
    return engine::createAutoreleased<VFXSlash>(name);
}

bool VFXSlash::init(const std::string& frameName)
{
    initWithSpriteFrameName(frameName);
    setVisible(false);
    return true;
}

void VFXSlash::ResetSlash()
{
    setVisible(true);
    setOpacity(0);
    setScaleX(0);
    setScaleY(2.0f);
    stretch = 0;
    fadeLevel = 0;
}

void VFXSlash::PlaySlashOn(engine::Node* monsterNode, SlashTarget* target, float delay)
{
    // A busy mark drops the request and its damage, so take one for which IsFree is true.
    if (isPlaying || !monsterNode) return;
    ResetSlash();
    setRotation(static_cast<float>(lrand48() % 360));
    targetNode = monsterNode;
    targetMonster = target;
    startDelay = delay;
    isPlaying = true;
    // At 5 the fade covers 255 levels in 0.2 s. The integer division below makes the stretch rate
    // exactly 10, 11 or 12.
    fadeRate = 5;
    stretchRate = 10.0f + static_cast<float>((lrand48() % 300) / 100);
    const engine::Size size = monsterNode->getContentSize();
    const float a = static_cast<float>(lrand48() % 100);
    const float b = static_cast<float>(lrand48() % 100);
    setPosition(monsterNode->getPosition() + engine::Vec2(size.width / 2, size.height / 2) +
                engine::Vec2(a - 50, b - 50));
}

void VFXSlash::update(float dt)
{
    if (!isPlaying) return;
    if (startDelay > 0)
    {
        startDelay -= dt;
        return;
    }
    if (fadeLevel <= 255)
    {
        stretch += dt * stretchRate;
        setScaleX(stretch);
        setScaleY(2.0f * (1.0f - fadeLevel / 255.0f));
        fadeLevel += 255.0f * fadeRate * dt;
        setOpacity(static_cast<uint8_t>(static_cast<int>(fadeLevel) % 256));
        return;
    }
    isPlaying = false;
    setVisible(false);
    // Release our hold before settling: the hit may end the monster.
    engine::RefPtr<engine::Node> keep = std::move(targetNode);
    // The mark's state is cleared before DealDmg, so a slash started on this mark inside that call
    // is not overwritten.
    SlashTarget* target = targetMonster;
    targetMonster = nullptr;
    if (target) target->DealDmg();
}
