#pragma once

#include "engine/base/Types.h"

namespace engine
{
class Node;
class Renderer;
} // namespace engine
class Player;

// The hero stays visible behind anything tall drawn after him (a boss, a big monster):
// the floor draws him once more over everything, faint and tinted, while something
// covers him.
class HeroSilhouette
{
public:
    static constexpr uint8_t kOpacity = 120;
    static constexpr float kCoveredShare = 0.12f; // of the hero's box, for him to count as covered

    HeroSilhouette() = delete;

    // Whether a visible monster drawn after the hero overlaps enough of him.
    static bool IsCovered(const Player* hero);
    // Draws the hero again if he is covered; `floorTransform` is the floor layer's world
    // transform (what its children are visited with).
    static void DrawIfCovered(Player* hero, engine::Renderer& renderer,
                              const engine::AffineTransform& floorTransform);
    static const engine::Color3B kTint;
};
