/*
 * Decides from bounding boxes and z order whether a monster hides enough of the hero, and if so
 * visits him a second time, tinted and faint. GameScene calls DrawIfCovered after its own children
 * have drawn, so the copy lands on top. The hero's own colour and opacity are borrowed for that
 * visit and put back afterwards.
 */
#include "game/scenes/HeroSilhouette.h"

#include "game/entities/Player.h"
#include "game/monsters/Monster.h"

#include "engine/scene/Node.h"

#include <algorithm>

const engine::Color3B HeroSilhouette::kTint{150, 215, 255};

bool HeroSilhouette::IsCovered(const Player* hero)
{
    if (!hero || !hero->isVisible() || hero->GetDeathFinished()) return false;
    const engine::Node* floor = hero->getParent();
    if (!floor) return false;
    const engine::Rect me = hero->getBoundingBox();
    const float area = me.size.width * me.size.height;
    if (area <= 0) return false;
    const int z = hero->getLocalZOrder();
    for (const engine::Node* child : floor->getChildren())
    {
        // Children of one parent draw by z order: only what comes after him covers him.
        if (child == hero || child->getLocalZOrder() < z || !child->isVisible()) continue;
        const auto* monster = dynamic_cast<const Monster*>(child);
        if (!monster || monster->getOpacity() == 0) continue;
        const engine::Rect box = monster->getBoundingBox();
        const float w = std::min(me.getMaxX(), box.getMaxX()) - std::max(me.getMinX(), box.getMinX());
        const float h = std::min(me.getMaxY(), box.getMaxY()) - std::max(me.getMinY(), box.getMinY());
        // Both sides are tested because two negative gaps would multiply to a positive area.
        // Overlaps of several monsters are not summed: for a 100 by 200 hero box the threshold is
        // 2400, so one 40 by 70 overlap counts.
        if (w > 0 && h > 0 && w * h >= area * kCoveredShare) return true;
    }
    return false;
}

void HeroSilhouette::DrawIfCovered(Player* hero, engine::Renderer& renderer,
                                   const engine::AffineTransform& floorTransform)
{
    if (!IsCovered(hero)) return;
    // Read before the overrides, since it also scales the copy: 255 gives 120, 51 gives 24.
    const uint8_t opacity = hero->getOpacity();
    const engine::Color3B color = hero->getColor();
    const bool cascadeColor = hero->isCascadeColorEnabled();
    const bool cascadeOpacity = hero->isCascadeOpacityEnabled();
    hero->setCascadeColorEnabled(true);
    hero->setCascadeOpacityEnabled(true);
    hero->setColor(kTint);
    // A dash fading him out fades the silhouette with him.
    hero->setOpacity(static_cast<uint8_t>(kOpacity * opacity / 255));
    hero->visit(renderer, floorTransform);
    hero->setColor(color);
    hero->setOpacity(opacity);
    hero->setCascadeColorEnabled(cascadeColor);
    hero->setCascadeOpacityEnabled(cascadeOpacity);
}
