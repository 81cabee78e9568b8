/*
 * Draws the reusable parts of a character: head, face, hood, torso, belt and the pieces of a
 * weapon. Each function paints onto the canvas it is given and keeps no state, so the order of
 * calls decides what covers what. headPath and torsoPath only lay down an outline, which the other
 * functions then colour or use as a clip. Heads are built from the outline through the face to the
 * hair, and weapons are put together by the caller from separate pieces around the grip.
 */
#include "HeroKit.h"

#include <cmath>

using namespace assetgen;

namespace hero
{

void headPath(Canvas& c, double grow)
{
    c.ellipse(kHeadX, kHeadY, kHeadRx + grow, kHeadRy + grow);
}

// Every offset and size is multiplied by s, so the face shrinks or grows around (cx, cy) as a
// whole. The cheeks are drawn for all eye styles, and the mouth can be left out.
void face(Canvas& c, double cx, double cy, double s, Eyes eyes, bool mouth, const Rgba& eyeColor)
{
    const double ex[2] = {cx - 11 * s, cx + 11 * s};
    const double ey = cy - 4 * s;
    for (double x : ex)
    {
        switch (eyes)
        {
        case Eyes::Round:
            c.ellipse(x, ey, 5.5 * s, 8 * s).fill(eyeColor);
            c.circle(x + 1.8 * s, ey - 3 * s, 2.2 * s).fill(pal::white);
            break;
        case Eyes::Glow:
            c.ellipse(x, ey, 6 * s, 8 * s).fill(eyeColor);
            c.circle(x, ey, 3 * s).fill(pal::white.alpha(0.8));
            break;
        case Eyes::Happy:
            // With y running down, the arc from 200 to 340 degrees passes over the top and gives a
            // laughing eye. The sleepy eye and the mouth use 20 to 160, which sags below.
            c.newPath().arc(x, ey + 3 * s, 6 * s, 200, 340);
            c.stroke(eyeColor, 3.2 * s);
            break;
        case Eyes::Angry:
            c.ellipse(x, ey + 1 * s, 5 * s, 6.5 * s).fill(eyeColor);
            // The brows mirror each other around cx. At scale 1 the left one falls from 9 to 5
            // above the eye line and the right one rises from 5 to 9, so both slope down towards
            // the nose.
            c.line(x - 7 * s, ey - 9 * s + (x < cx ? 0 : 4 * s), x + 7 * s, ey - 9 * s + (x < cx ? 4 * s : 0),
                   eyeColor, 3 * s);
            break;
        case Eyes::Sleepy:
            c.newPath().arc(x, ey, 6 * s, 20, 160);
            c.stroke(eyeColor, 3 * s);
            break;
        }
    }
    c.ellipse(cx - 19 * s, cy + 8 * s, 6 * s, 4 * s).fill(pal::blush);
    c.ellipse(cx + 19 * s, cy + 8 * s, 6 * s, 4 * s).fill(pal::blush);
    if (mouth)
    {
        c.newPath().arc(cx + 1 * s, cy + 8 * s, 5 * s, 20, 160);
        c.stroke(pal::black, 2.8 * s);
    }
}

void kidHead(Canvas& c, bool back, const Rgba& skin, const Rgba& hair)
{
    // The back view is all hair, so it returns before any skin or face is drawn and does not use
    // `skin`.
    if (back)
    {
        headPath(c);
        c.cel(hair, pal::shade(hair));
        // Tufts at the crown and the nape.
        c.blob({{-16, -88}, {-4, -98}, {6, -88}, {0, -80}});
        c.cel(hair, pal::shade(hair), -2, -2);
        c.newPath().curve({{-30, -20}, {-10, -12}, {12, -14}, {32, -22}});
        c.stroke(pal::shade(hair), 3);
        return;
    }
    headPath(c);
    c.cel(skin, pal::skinShade);
    // The face sits 12 to the right of the head's centre and 8 below it, which makes the head look
    // down and to the right. The hair comes afterwards so that the fringe falls over the forehead.
    face(c, 14, -36);
    // Hair: a cap over the top and back with a swept fringe.
    c.moveTo(-44, -40)
        .curveTo(-50, -80, -14, -96, 12, -90)
        .curveTo(38, -86, 52, -66, 46, -52)
        .curveTo(34, -64, 18, -70, 6, -62)
        .curveTo(0, -72, -16, -70, -20, -60)
        .curveTo(-28, -56, -30, -44, -32, -30)
        .close();
    c.cel(hair, pal::shade(hair), -3, -4);
    c.shine(-14, -80, 9, 5, 0.35);
}

void hood(Canvas& c, bool back, const Rgba& color, const Rgba& shade, const std::function<void()>& behind,
          const std::function<void()>& front, double orx, double ory)
{
    // Either callback may be empty and is then skipped. What `behind` draws has its lower ends
    // hidden by the hood, while `front` runs last in both views and lies over the face as well.
    if (behind) behind();
    c.ellipse(kHeadX, kHeadY - 2, kHeadRx + 4, kHeadRy + 5);
    c.cel(color, shade);
    if (!back)
    {
        c.ellipse(14, -38, orx, ory);
        c.cel(pal::skin, pal::skinShade, -3, -3, 3.5);
        face(c, 15, -37, 0.9);
    }
    if (front) front();
}

void torsoPath(Canvas& c, double bottom, double shoulder, double height)
{
    // The waist is at y 0 and the top edge at -height. The top corners are 6 inside the shoulder
    // width, so the defaults give a hem from -35 to 35 and a top edge from -21 to 21.
    c.moveTo(-bottom, -2)
        .curveTo(-bottom + 2, -height * 0.5, -shoulder - 4, -height + 12, -shoulder + 6, -height)
        .lineTo(shoulder - 6, -height)
        .curveTo(shoulder + 4, -height + 12, bottom - 2, -height * 0.5, bottom, -2)
        .curveTo(bottom * 0.5, 4, -bottom * 0.5, 4, -bottom, -2)
        .close();
}

void torso(Canvas& c, const Rgba& cloth, const Rgba& shade, double bottom, double shoulder, double height)
{
    torsoPath(c, bottom, shoulder, height);
    c.cel(cloth, shade);
}

void belt(Canvas& c, const Rgba& color, const Rgba& buckle, double y)
{
    c.save();
    // The band is a plain rectangle cut to the torso's sides. The clip uses the default torso
    // sizes, so the belt fits a torso drawn with those. The buckle is drawn after the restore to
    // keep its outline whole.
    torsoPath(c);
    c.clipToPath();
    c.rect(-40, y - 5, 80, 9);
    c.ink(color, 3);
    c.restore();
    c.roundRect(-6, y - 6, 12, 11, 2);
    c.ink(buckle, 2.5);
}

void blade(Canvas& c, double length, double width, const Rgba& color, const Rgba& shade, double from)
{
    // The point starts one blade width below the tip. With length 78, width 14 and from -10, the
    // sides end at y -74 and the tip is at -88. The length should exceed the width by more than 6,
    // or the centre line would run backwards.
    double w = width / 2;
    c.moveTo(-w, from)
        .lineTo(-w, from - length + w * 2)
        .lineTo(0, from - length)
        .lineTo(w, from - length + w * 2)
        .lineTo(w, from)
        .close();
    c.cel(color, shade, -3, 0, 3.5);
    c.line(0, from - 4, 0, from - length + w * 2 + 2, color.lighter(0.5), 2);
}

void grip(Canvas& c, const Rgba& color, double length, double width)
{
    c.roundRect(-width / 2, -8, width, length, 3);
    c.ink(color, 3);
    // The pommel covers the lower end of the handle. At the default length of 20 the handle ends
    // at y 12 and the pommel is centred at 14.
    c.circle(0, length - 6, width * 0.7);
    c.ink(color, 3);
}

void guard(Canvas& c, double halfWidth, const Rgba& color, double y)
{
    c.roundRect(-halfWidth, y - 4, halfWidth * 2, 8, 4);
    c.ink(color, 3);
}

void shaft(Canvas& c, double from, double to, double width, const Rgba& color)
{
    // `from` is the lower end and `to` the upper one, so `from` must be the larger number for the
    // height to be positive: from 30 to -60 gives a shaft 90 long.
    c.roundRect(-width / 2, to, width, from - to, width / 2);
    c.cel(color, pal::shade(color), -2, 0, 3);
}

} // namespace hero
