#pragma once

#include "Palette.h"

#include "core/Canvas.h"

#include <functional>

// Shared geometry and drawing pieces of the hero. Pictures are drawn y-down around
// their pivot: heads around the neck, clothes around the waist, feet around the
// hip, hands and weapons around the grip. The front view looks down and to the right.
namespace hero
{
using assetgen::Canvas;
using assetgen::Pt;
using assetgen::Rgba;

// Rest skeleton (armature points, y up).
constexpr double kWaist = 28; // root -> clothes, root -> feet
constexpr double kNeck = 54;  // clothes -> head
constexpr double kFarHandX = 31, kFarHandY = 24;
constexpr double kWeaponHandX = -32, kWeaponHandY = 22;
constexpr double kWeaponRest = -35; // degrees, the weapon leans out to the left

// Head: centre and radii around the neck pivot.
constexpr double kHeadX = 2, kHeadY = -44, kHeadRx = 46, kHeadRy = 43;

enum class Eyes
{
    Round,
    Happy,
    Angry,
    Sleepy,
    Glow
};

void headPath(Canvas& c, double grow = 0);
// Eyes, blush and mouth of the kid, centred on (cx, cy) (front view).
void face(Canvas& c, double cx, double cy, double scale = 1, Eyes eyes = Eyes::Round, bool mouth = true,
          const Rgba& eyeColor = pal::black);
// The kid's own head with hair; `hair` colour, a fringe in front.
void kidHead(Canvas& c, bool back, const Rgba& skin, const Rgba& hair);
// A hood around an opening that shows the kid's face; extras run between the
// hood and its outline pass (ears, horns), drawn behind when `behind` is called first.
void hood(Canvas& c, bool back, const Rgba& color, const Rgba& shade, const std::function<void()>& behind,
          const std::function<void()>& front, double openingRx = 29, double openingRy = 26);

// Torso around the waist: bottom half-width, shoulder half-width, height.
void torsoPath(Canvas& c, double bottom = 35, double shoulder = 27, double height = 56);
void torso(Canvas& c, const Rgba& cloth, const Rgba& shade, double bottom = 35, double shoulder = 27,
           double height = 56);
void belt(Canvas& c, const Rgba& color, const Rgba& buckle, double y = -9);

// Weapon pieces, pointing up from the grip at (0, 0).
void blade(Canvas& c, double length, double width, const Rgba& color, const Rgba& shade, double from = -10);
void grip(Canvas& c, const Rgba& color, double length = 20, double width = 9);
void guard(Canvas& c, double halfWidth, const Rgba& color, double y = -9);
void shaft(Canvas& c, double from, double to, double width, const Rgba& color);

} // namespace hero
