// The 27 costume sets. Each piece reads its theme at phone size: a strong silhouette
// (ears, hats, horns, helmets) and one or two signature colours.
#include "Costumes.h"

#include "HeroKit.h"
#include "Palette.h"

#include <cmath>

using namespace assetgen;
using namespace hero;

namespace
{

// Derives the shadow tone from the fill colour, so recolouring a piece in most sets means changing
// one value. Sets such as ghost_ and mummy_ pass a hand-picked second colour instead, and there
// both values have to be changed together.
Rgba sh(const Rgba& c)
{
    return pal::shade(c);
}

// Clips to the torso while `draw` runs (patterns on clothes).
void onTorso(Canvas& c, const std::function<void()>& draw, double bottom = 35, double shoulder = 27)
{
    // The save has to come before the clip, because a cairo clip can only be narrowed until the
    // saved state is restored. Without the pair, whatever is drawn later on this canvas would also
    // be cut to the torso.
    c.save();
    // The clip edge runs along the torso contour itself, so a pattern drawn here covers the inner
    // half of an outline already stroked on that contour. Callers therefore stroke torsoPath again
    // afterwards. A caller with a non-default hem must pass the same bottom to the torso, to this
    // helper and to that final stroke.
    torsoPath(c, bottom, shoulder);
    c.clipToPath();
    draw();
    c.restore();
}

// Head counterpart of onTorso, with the same save, clip, draw and restore order and the same need
// to stroke the contour again afterwards. The grow value goes straight to headPath, so the clip
// can be made to match a head drawn larger than the default.
void onHead(Canvas& c, const std::function<void()>& draw, double grow = 0)
{
    c.save();
    headPath(c, grow);
    c.clipToPath();
    draw();
    c.restore();
}

// Draws one lopsided four-point blob per centre, without an outline, so the marks read as fur
// pattern rather than as separate parts. Callers clip first, because a blob reaches up to r from
// its centre and may cross the edge of the garment.
void spots(Canvas& c, const std::vector<Pt>& at, double r, const Rgba& color)
{
    for (const Pt& p : at)
    {
        // The offsets are uneven on purpose of shape: with r = 8 and centre (-20, -44) the points
        // are (-28, -44), (-21.6, -51.2), (-12, -45.6) and (-17.6, -36.8), so the blob is neither
        // a circle nor symmetric.
        c.blob({{p.x - r, p.y},
                {p.x - r * 0.2, p.y - r * 0.9},
                {p.x + r, p.y - r * 0.2},
                {p.x + r * 0.3, p.y + r * 0.9}});
        c.fill(color);
    }
}

// The third corner is called d because c is already the canvas. The corner order does not matter
// for the fill, which lets callers mirror a triangle by multiplying x by -1 even though that
// reverses its winding.
void triangle(Canvas& c, Pt a, Pt b, Pt d, const Rgba& color, double outline = 3)
{
    c.poly({a, b, d});
    c.ink(color, outline);
}

// A cone hat from a brim at y with a bent tip.
void pointyHat(Canvas& c, const Rgba& color, double brimY, double tipX, double tipY, double brimRx = 56)
{
    // The brim goes down first and the cone is painted over it. The cone's base sits 4 units above
    // brimY, inside the brim's half-height of 13, so no gap can open between the two parts.
    c.ellipse(4, brimY, brimRx, 13);
    c.cel(color, sh(color), -3, -3);
    // Both sides bend towards the tip because their last control points follow tipX and tipY,
    // while the base stays fixed at x -30 to 38. Moving the tip therefore bends the hat instead of
    // sliding it. wizard_ repeats these sums as plain numbers for its band clip, so a change here
    // has to be carried over there.
    c.moveTo(-30, brimY - 4)
        .curveTo(-24, brimY - 50, tipX - 20, tipY + 30, tipX, tipY)
        .curveTo(tipX + 18, tipY + 36, 30, brimY - 44, 38, brimY - 4)
        .close();
    c.cel(color, sh(color));
}

// Covers y from -8 to 18 around the origin, which is where the held items have their handles, with
// the business end pointing to negative y. Callers draw it before the barrel, whose lower edge at
// -6 then overlaps the top of the grip by 2 units.
void pistolGrip(Canvas& c, const Rgba& color)
{
    c.roundRect(-6, -8, 12, 26, 4);
    c.ink(color, 3);
}

// ---------------------------------------------------------------- sets

Costume dino()
{
    // Like the other set functions, this returns a name prefix followed by three callables in a
    // fixed order: head, body and held item. The first two take a flag for the back view. Colours
    // are locals captured by value with [=], which is required because the callables outlive this
    // function.
    const Rgba g = hex(0x5cc45a), belly = hex(0xf4e6a0), spike = pal::pumpkin;
    return {"dino_",
            [=](Canvas& c, bool back)
            {
                // This captures by reference, so it has to be run before the enclosing head
                // callable returns. It is handed to hood rather than called here, which leaves
                // hood to decide when the spikes are painted relative to the hood shape.
                auto spikes = [&]
                {
                    triangle(c, {-34, -76}, {-50, -92}, {-22, -86}, spike);
                    triangle(c, {-46, -56}, {-64, -62}, {-46, -40}, spike);
                    triangle(c, {-46, -34}, {-60, -30}, {-40, -20}, spike);
                };
                hood(c, back, g, sh(g), spikes,
                     [&]
                     {
                         // The callback gets no view argument, so it checks the captured flag
                         // itself. Everything below belongs to the face side and must not appear
                         // on the back of the head.
                         if (back) return;
                         // Snout bump with nostrils and a row of teeth over the face.
                         c.ellipse(36, -66, 22, 14);
                         c.cel(g, sh(g), -3, -3);
                         c.circle(42, -70, 2.5).fill(sh(g));
                         c.circle(50, -66, 2.5).fill(sh(g));
                         // Teeth step 9 units to the right: the first has corners (-6, -60), (0,
                         // -51), (3, -61) and the fifth ends at x = 39. The ".0" in the x values
                         // matters, since a non-constant int inside the braces would be a
                         // narrowing conversion to double and would not compile.
                         for (int i = 0; i < 5; ++i)
                             triangle(c, {-6.0 + i * 9, -60}, {0.0 + i * 9, -51}, {3.0 + i * 9, -61},
                                      pal::bone, 2);
                         // Eyes on top of the head.
                         for (double ex : {-4.0, 22.0})
                         {
                             // The eye bumps come after the snout and hood, so their lower edges
                             // lie over both. The pupil is shifted by 2 to the right, matching the
                             // front view, in which faces look towards positive x.
                             c.circle(ex, -88, 9);
                             c.cel(g, sh(g), -2, -2, 3);
                             c.circle(ex + 2, -89, 4).fill(pal::black);
                         }
                     });
            },
            [=](Canvas& c, bool back)
            {
                torso(c, g, sh(g));
                if (!back)
                {
                    // The belly is centred at x = 6 instead of 0 to follow the slight turn of the
                    // front view. The three lines run from x -8 to 20, inside the oval's
                    // half-width of 19 around that centre.
                    c.ellipse(6, -24, 19, 22);
                    c.cel(belly, sh(belly), -2, -2, 3);
                    for (double y : {-36.0, -26.0, -16.0})
                        c.line(-8, y, 20, y, sh(belly), 2.5);
                }
                else
                {
                    // Spines down the middle of the back, 16 units apart: the tips land at y -58,
                    // -42 and -26, each 10 above its base.
                    for (int i = 0; i < 3; ++i)
                        triangle(c, {-6, -48.0 + i * 16}, {0, -58.0 + i * 16}, {6, -48.0 + i * 16}, spike);
                    // The tail starts on the torso and is painted after it, so its root lies on
                    // top of the back and the tip sticks out past the left side of the body.
                    c.moveTo(-10, -4)
                        .curveTo(-20, 8, -34, 14, -44, 10)
                        .curveTo(-30, 4, -22, -4, -18, -10)
                        .close();
                    c.cel(g, sh(g), -2, -2, 3.5);
                }
            },
            [=](Canvas& c)
            {
                // The circles sit just past the two y values given to the shaft, 16 and -70, so
                // they cover its ends. At the top, radius 10 with centres 16 apart makes the two
                // knobs overlap into one bone end.
                shaft(c, 16, -70, 13, pal::bone);
                for (double x : {-8.0, 8.0})
                {
                    c.circle(x, -76, 10);
                    c.cel(pal::bone, pal::boneShade, -2, -2, 3.5);
                    c.circle(x, 18, 7);
                    c.cel(pal::bone, pal::boneShade, -2, -2, 3.5);
                }
            }};
}

Costume ninja()
{
    const Rgba k = hex(0x2b2b3a), band = pal::candyRed, lap = hex(0x4a4a62);
    return {"ninja_",
            [=](Canvas& c, bool back)
            {
                // The two ribbon ends are painted before the head shape, which then hides their
                // roots near x = -40 and leaves the loose parts trailing to the left.
                auto tails = [&]
                {
                    c.moveTo(-40, -64)
                        .curveTo(-60, -70, -70, -56, -78, -42)
                        .lineTo(-66, -44)
                        .curveTo(-62, -52, -52, -58, -40, -56)
                        .close();
                    c.ink(band, 3);
                    c.moveTo(-40, -60)
                        .curveTo(-56, -52, -60, -40, -62, -26)
                        .lineTo(-52, -30)
                        .curveTo(-50, -40, -46, -48, -38, -54)
                        .close();
                    c.ink(band, 3);
                };
                tails();
                // This oval, slightly larger than the head, is built again below as the clip for
                // the headband. Both copies must keep the same numbers, or the band would stop
                // short of the mask or stick out of it.
                c.ellipse(kHeadX, kHeadY - 2, kHeadRx + 4, kHeadRy + 5);
                c.cel(k, sh(k));
                if (!back)
                {
                    // The opening in the mask is skin painted on top of the dark oval, not a hole.
                    // It spans y -50 to -28, and the face is scaled to 0.9 and centred inside it.
                    c.roundRect(-14, -50, 56, 22, 10);
                    c.cel(pal::skin, pal::skinShade, -2, -2, 3);
                    face(c, 15, -36, 0.9, Eyes::Angry, false);
                }
                c.save();
                c.ellipse(kHeadX, kHeadY - 2, kHeadRx + 4, kHeadRy + 5);
                c.clipToPath();
                // The band is drawn from x -60 to 60, wider than the head, so that its rounded
                // ends and side outlines fall outside the clip and it seems to wrap around. It
                // lies over the mask and just above the eye opening.
                c.rect(-60, -70, 120, 11);
                c.ink(band, 3);
                c.restore();
                // The knot is drawn after the restore because it must overlap the edge of the mask
                // at the left, where the ribbon ends begin. Inside the clip its outer corner would
                // be cut off.
                c.roundRect(-46, -70, 14, 14, 4);
                c.ink(band, 3);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, k, sh(k));
                if (!back)
                {
                    // Two crossing lapels. The second is painted later and so lies over the first,
                    // which gives the wrapped look. The belt comes last and covers their lower
                    // ends.
                    c.moveTo(-22, -55).lineTo(10, -16).lineTo(20, -16).lineTo(-8, -55).close();
                    c.ink(lap, 2.5);
                    c.moveTo(22, -55).lineTo(-6, -20).lineTo(4, -16).lineTo(28, -50).close();
                    c.ink(lap, 2.5);
                }
                belt(c, band, band.darker(0.2));
            },
            [=](Canvas& c)
            {
                // Blade, guard and grip are painted in that order so that each later part hides
                // the joint of the one before. The slanted lines afterwards, each falling 4 units
                // from left to right, are the wrapping on the handle.
                blade(c, 96, 10, pal::steel, pal::steelShade);
                c.ellipse(0, -9, 12, 5);
                c.ink(pal::gold, 3);
                grip(c, band.darker(0.2), 24, 8);
                for (double y : {-2.0, 6.0, 14.0})
                    c.line(-4, y, 4, y + 4, pal::black, 2);
            }};
}

Costume alien()
{
    const Rgba g = hex(0x9be36a), suit = hex(0xc9d3e6), trim = pal::candyViolet;
    return {"alien_",
            [=](Canvas& c, bool back)
            {
                for (double side : {-1.0, 1.0})
                {
                    // The head is centred near x = 2, so the antennas start at -18 and 22 and end
                    // 20 units further out, at -38 and 42.
                    double bx = 2 + side * 20;
                    // The outline is made by stroking the same curve twice: ink at width 9, then
                    // green at width 4, which leaves 2.5 units of ink on each side. The curve is
                    // built again for the second pass, and both copies must stay identical.
                    c.newPath().curve({{bx, -80}, {bx + side * 8, -104}, {bx + side * 20, -118}});
                    c.stroke(Canvas::ink(), 9);
                    c.newPath().curve({{bx, -80}, {bx + side * 8, -104}, {bx + side * 20, -118}});
                    c.stroke(g, 4);
                    // The glow is painted before the bulb so the halo surrounds it without tinting
                    // its surface.
                    c.glow(bx + side * 20, -120, 18, pal::candyPink.alpha(0.6));
                    c.circle(bx + side * 20, -120, 8);
                    c.cel(pal::candyPink, sh(pal::candyPink), -2, -2, 3);
                }
                // The head is painted after the antennas, and its top at y = -98 lies above their
                // starting points at -80, so the roots disappear behind it.
                c.blob({{-44, -40}, {-40, -80}, {4, -98}, {46, -80}, {48, -40}, {26, -6}, {-22, -6}});
                c.cel(g, sh(g));
                if (back) return;
                for (double side : {-1.0, 1.0})
                {
                    // Eye centres come out at x = -2 and 30. Moving the origin there before
                    // rotating makes each eye turn about its own centre instead of swinging around
                    // the canvas origin. With y pointing down, the positive angle tips the right
                    // eye's top outwards, and the left eye mirrors it.
                    double ex = 14 + side * 16;
                    c.save();
                    c.translate(ex, -46);
                    c.rotate(side * 28);
                    c.ellipse(0, 0, 11, 17).fill(pal::black);
                    // The highlight is placed in the rotated frame, so it tilts along with its
                    // eye. Both highlights are offset to the same side, which keeps the light
                    // direction consistent.
                    c.ellipse(-3, -6, 4, 5).fill(pal::white.alpha(0.9));
                    c.restore();
                }
                // Angles are in degrees and y grows downwards, so going from 30 to 150 passes
                // through 90 at the bottom and gives a smile. The new path keeps cairo from
                // joining the arc to an earlier current point with a straight line.
                c.newPath().arc(15, -20, 6, 30, 150);
                c.stroke(pal::black, 2.5);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, suit, sh(suit));
                c.ellipse(0, -56, 24, 7);
                c.ink(trim, 3);
                if (!back)
                {
                    // The emblem is a disc with a wide, flat ellipse stroked across it. The ring
                    // is 19 wide against a disc radius of 11, so 8 units stick out on each side.
                    c.circle(6, -28, 11);
                    c.cel(trim, sh(trim), -2, -2, 3);
                    c.ellipse(6, -28, 19, 5);
                    c.stroke(pal::candyYellow, 3);
                }
                else
                {
                    c.roundRect(-16, -48, 32, 30, 8);
                    c.cel(pal::steel, pal::steelShade, -2, -2, 3);
                }
                belt(c, trim, pal::candyYellow);
            },
            [=](Canvas& c)
            {
                // The grip goes first so the barrel covers its upper end. The fins come after the
                // barrel because their inner corners reach onto its side.
                pistolGrip(c, pal::steelShade);
                c.roundRect(-11, -62, 22, 56, 10);
                c.cel(trim, sh(trim), -3, 0, 3.5);
                for (double y : {-50.0, -38.0})
                    c.line(-10, y, 10, y, pal::candyYellow, 3);
                triangle(c, {-11, -22}, {-20, -8}, {-9, -12}, pal::candyCyan);
                triangle(c, {11, -22}, {20, -8}, {9, -12}, pal::candyCyan);
                c.glow(0, -70, 18, pal::candyCyan.alpha(0.7));
                c.circle(0, -66, 7);
                c.ink(pal::candyCyan, 3);
            }};
}

Costume wizard()
{
    const Rgba blue = hex(0x3f5fd6), gold = pal::gold;
    return {"wizard_",
            [=](Canvas& c, bool back)
            {
                kidHead(c, back, pal::skin, hex(0xd9d2c4));
                // The hat is painted after the head and hides the hair above y = -72. Its tip is
                // at x = -34, so it leans away from the direction the face looks.
                pointyHat(c, blue, -72, -34, -176);
                c.save();
                // The same cone that pointyHat builds from brimY -72 and tip (-34, -176), with the
                // sums worked out: -72 - 4 = -76 for the base, -34 - 20 = -54 and -176 + 30 = -146
                // for the left bend. It serves as the clip for the gold band, so changing the
                // arguments above means changing these numbers too.
                c.moveTo(-30, -76)
                    .curveTo(-24, -122, -54, -146, -34, -176)
                    .curveTo(-16, -140, 30, -116, 38, -76)
                    .close();
                c.clipToPath();
                // The rectangle is wider than the cone at this height, and the clip trims it to
                // the slanted sides. It ends at y = -78, just above the base of the cone.
                c.rect(-40, -90, 90, 12);
                c.ink(gold, 3);
                c.restore();
                if (!back)
                {
                    // The stars belong to the front of the hat. The smaller one is placed higher
                    // and further left, which follows the narrowing and the lean of the cone.
                    c.star(10, -118, 9, 4, 5);
                    c.ink(gold, 2.5);
                    c.star(-16, -140, 6, 2.6, 5);
                    c.ink(gold, 2);
                }
                c.newPath().arc(18, -102, 7, 120, 420);
                c.newPath();
            },
            [=](Canvas& c, bool back)
            {
                // The hem of 38 given here is repeated for onTorso and torsoPath below. All three
                // have to agree, or the trim and the final outline would follow a different robe
                // than the one filled here.
                torso(c, blue, sh(blue), 38, 27);
                onTorso(
                    c,
                    [&]
                    {
                        // The trim and the front strip run past the robe's edges and rely on the
                        // clip to be cut to its shape. The band ends at y = 2, near the lower
                        // edge.
                        c.rect(-40, -8, 80, 10);
                        c.fill(gold);
                        if (!back)
                        {
                            c.rect(-4, -60, 8, 60);
                            c.fill(gold);
                        }
                    },
                    38);
                // Strokes the contour again because the gold trim has just covered the inner half
                // of the outline.
                torsoPath(c, 38);
                c.stroke(Canvas::ink(), 4);
                if (!back)
                {
                    c.star(-16, -30, 7, 3, 5);
                    c.ink(pal::candyYellow, 2);
                }
                else
                {
                    c.moveTo(-22, -56).curveTo(-16, -38, 16, -38, 22, -56);
                    c.stroke(sh(blue), 4);
                }
            },
            [=](Canvas& c)
            {
                shaft(c, 30, -86, 9, pal::wood);
                // The three prongs share one pivot: the origin is moved to the top of the shaft at
                // y = -86 before each rotation, so they fan out from that point at -40, 0 and 40
                // degrees. Each gets its own save and restore, otherwise the moves and angles
                // would add up.
                for (double a : {-40.0, 0.0, 40.0})
                {
                    c.save();
                    c.translate(0, -86);
                    c.rotate(a);
                    c.roundRect(-3, -18, 6, 20, 3);
                    c.ink(pal::woodShade, 2.5);
                    c.restore();
                }
                // Glow, orb and highlight are stacked from back to front. The orb has radius 14
                // around y = -102, so it covers the upper ends of the prongs and appears to be
                // held by them.
                c.glow(0, -104, 30, pal::candyViolet.alpha(0.7));
                c.circle(0, -102, 14);
                c.cel(pal::candyCyan, hex(0x2f9ad6), -3, -3, 3.5);
                c.shine(-4, -107, 5, 3.5, 0.8);
            }};
}

Costume red()
{
    const Rgba r = hex(0xd83a3a), blouse = hex(0xf7efe2);
    return {"red_",
            [=](Canvas& c, bool back)
            {
                // The back view is built from its own shapes, a full cloth dome and the pointed
                // end of the hood drooping to the left. It returns here, which is why the later
                // hood call can pass a fixed false for the view.
                if (back)
                {
                    c.moveTo(-46, -30)
                        .curveTo(-56, -80, -20, -100, 10, -96)
                        .curveTo(40, -94, 58, -70, 50, -30)
                        .curveTo(40, -2, -30, -2, -46, -30)
                        .close();
                    c.cel(r, sh(r));
                    c.moveTo(-20, -96)
                        .curveTo(-40, -110, -58, -104, -66, -96)
                        .curveTo(-50, -92, -40, -86, -34, -84)
                        .close();
                    c.cel(r, sh(r), -2, -2);
                    return;
                }
                // The third drawing argument is nullptr because this hood has no ears, horns or
                // spikes to add. The callback needs no view check either, since the back view has
                // already returned.
                hood(c, false, r, sh(r), nullptr,
                     [&]
                     {
                         // A fringe of hair at the top of the face opening. It is painted in the
                         // last callback so that it lies over the forehead.
                         c.moveTo(-14, -56)
                             .curveTo(0, -66, 26, -68, 40, -52)
                             .curveTo(24, -56, 10, -52, 2, -46)
                             .curveTo(-4, -52, -10, -52, -14, -44)
                             .close();
                         c.cel(hex(0x7a4a2a), hex(0x5a3320), -2, -2, 3);
                     });
            },
            [=](Canvas& c, bool back)
            {
                if (!back)
                {
                    torso(c, blouse, sh(blouse));
                    // The cloak's front edges are painted over the blouse as two panels that are
                    // nearly mirror images. The gap between them leaves the blouse visible in the
                    // middle.
                    c.moveTo(-35, -2)
                        .curveTo(-34, -30, -30, -50, -20, -56)
                        .lineTo(-6, -56)
                        .curveTo(-14, -36, -18, -16, -14, 2)
                        .close();
                    c.cel(r, sh(r), -2, -2);
                    c.moveTo(35, -2)
                        .curveTo(34, -30, 30, -50, 20, -56)
                        .lineTo(8, -56)
                        .curveTo(16, -36, 20, -16, 16, 2)
                        .close();
                    c.cel(r, sh(r), -2, -2);
                    // Two triangles meeting at (0, -52) form the bow. They come after the panels
                    // so that the bow appears to hold the cloak together.
                    triangle(c, {0, -52}, {-10, -58}, {-10, -46}, r);
                    triangle(c, {0, -52}, {10, -58}, {10, -46}, r);
                    belt(c, hex(0x3a2a4a), pal::gold, -14);
                }
                else
                {
                    // From behind the cloak replaces the blouse entirely and uses a hem of 38, so
                    // it is the single torso fill in this view.
                    torso(c, r, sh(r), 38);
                    for (double x : {-14.0, 14.0})
                    {
                        // The folds spread towards the hem: for x = 14 the curve passes from 8.4
                        // at the top through 14 to 15.4 at the bottom, and the other one mirrors
                        // it.
                        c.newPath().curve({{x * 0.6, -54}, {x, -26}, {x * 1.1, 0}});
                        c.stroke(sh(r), 3);
                    }
                }
            },
            [=](Canvas& c)
            {
                shaft(c, 24, -80, 9, pal::wood);
                // The axe head points to the left and is painted over the shaft near its top. The
                // short white curve afterwards runs just inside the cutting edge as a reflection.
                c.moveTo(-2, -84)
                    .curveTo(-22, -92, -34, -84, -38, -66)
                    .curveTo(-32, -60, -22, -58, -2, -62)
                    .close();
                c.cel(pal::steel, pal::steelShade, -3, -3, 3.5);
                c.newPath().curve({{-36, -68}, {-30, -76}, {-22, -82}});
                c.stroke(pal::white, 2);
            }};
}

Costume ghost()
{
    const Rgba w = hex(0xf4f0ff), s = hex(0xc6bce6);
    return {"ghost_",
            [=](Canvas& c, bool back)
            {
                // Head and cloth are one closed outline whose lower edge is a wave, so this set
                // needs no headPath or hood. The wave runs back from right to left and has to end
                // exactly at the starting point (-50, -4).
                c.moveTo(-50, -4)
                    .curveTo(-56, -60, -30, -98, 6, -98)
                    .curveTo(44, -98, 60, -60, 54, -4)
                    .curveTo(40, 4, 28, -6, 16, 2)
                    .curveTo(4, -6, -8, 4, -22, -2)
                    .curveTo(-32, 4, -42, -2, -50, -4)
                    .close();
                c.cel(w, s);
                // A single fold marks the back, and the early return keeps eyes, mouth and cheeks
                // out of that view.
                if (back)
                {
                    c.newPath().curve({{-20, -80}, {-26, -50}, {-24, -16}});
                    c.stroke(s, 3);
                    return;
                }
                for (double ex : {2.0, 28.0})
                {
                    c.ellipse(ex, -52, 8, 12).fill(pal::black);
                    c.circle(ex + 2, -56, 3).fill(pal::white);
                }
                c.ellipse(16, -30, 5, 6).fill(pal::black);
                c.ellipse(-12, -38, 6, 4).fill(pal::blush);
                c.ellipse(42, -38, 6, 4).fill(pal::blush);
            },
            [=](Canvas& c, bool back)
            {
                // This set draws its own body instead of using torso, because the wavy lower edge
                // cannot be made from the shared shape. The sides widen from 22 at the shoulders
                // to 38 at the hem.
                c.moveTo(-38, 6)
                    .curveTo(-36, -24, -32, -48, -22, -58)
                    .lineTo(22, -58)
                    .curveTo(32, -48, 36, -24, 38, 6)
                    .curveTo(30, 12, 24, 2, 14, 8)
                    .curveTo(6, 14, -2, 2, -12, 8)
                    .curveTo(-22, 14, -30, 2, -38, 6)
                    .close();
                c.cel(w, s);
                // One fold line serves both views. It changes side with the view, from x = 8 to 14
                // in front to -6 to -10 behind, as if the figure had been turned around.
                c.newPath().curve(
                    {{back ? -6.0 : 8.0, -50}, {back ? -10.0 : 14.0, -24}, {back ? -8.0 : 12.0, 0}});
                c.stroke(s, 3);
            },
            [=](Canvas& c)
            {
                shaft(c, 24, -60, 7, hex(0x4a4058));
                c.roundRect(-16, -66, 32, 8, 3);
                c.ink(hex(0x4a4058), 3);
                // The lantern is layered: the glow first, then glass at 0.85 opacity that lets
                // some of it through, then the flame on top. The lid follows and covers the upper
                // edge of the glass.
                c.glow(0, -84, 32, pal::wisp.alpha(0.55));
                c.roundRect(-13, -100, 26, 34, 6);
                c.ink(hex(0xd6ffd0, 0.85), 3.5);
                c.blob({{0, -96}, {7, -84}, {0, -72}, {-7, -84}});
                c.fill(pal::wisp);
                c.roundRect(-16, -106, 32, 8, 3);
                c.ink(hex(0x4a4058), 3);
                // From 180 to 360 degrees with y pointing down is the upper half of the circle, so
                // this becomes the carrying ring standing on the lid.
                c.newPath().arc(0, -106, 8, 180, 360);
                c.stroke(Canvas::ink(), 3.5);
            }};
}

Costume mummy()
{
    const Rgba b = hex(0xe8dcc0), s = hex(0xbfae88);
    return {"mummy_",
            [=](Canvas& c, bool back)
            {
                headPath(c);
                c.cel(b, s);
                // Fill first, then the wraps inside the clip, then the outline once more. The
                // lines run from x -50 to 50, past the head, and without the final stroke they
                // would show across its contour.
                onHead(c,
                       [&]
                       {
                           for (int i = 0; i < 7; ++i)
                           {
                               // The rows are 13 apart and bend in turn. Row 0 has its ends at -84
                               // and its middle at -80, so it sags; row 1 has ends at -65 and its
                               // middle at -73, so it arches. The i % 2 terms move ends and middle
                               // in opposite directions to get this.
                               double y = -84 + i * 13;
                               c.newPath().curve(
                                   {{-50, y + (i % 2) * 6}, {0, y + 4 - (i % 2) * 6}, {50, y + (i % 2) * 6}});
                               c.stroke(s, 3);
                           }
                       });
                headPath(c);
                c.stroke(Canvas::ink(), 4);
                if (!back)
                {
                    // One glowing eye looks out of a dark slit on the right. The glow comes after
                    // the pupil here, so it also tints the slit around it.
                    c.roundRect(16, -52, 24, 14, 6).fill(pal::black);
                    c.circle(28, -45, 5).fill(pal::candyYellow);
                    c.glow(28, -45, 10, pal::candyYellow.alpha(0.6));
                }
                // A loose end of bandage at the lower left. It is drawn in both views, after the
                // outline, so that it hangs in front of the head's edge.
                c.moveTo(-40, -20)
                    .curveTo(-54, -10, -56, 6, -50, 18)
                    .lineTo(-42, 16)
                    .curveTo(-46, 4, -42, -8, -32, -16)
                    .close();
                c.cel(b, s, -2, -2, 3);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, b, s);
                onTorso(c,
                        [&]
                        {
                            for (int i = 0; i < 6; ++i)
                            {
                                // Six wraps, 11 apart, starting at y = -54. Each tilts by 12 units
                                // across the body, and the tilt is reversed for the back, as a
                                // band running around the body would look from the other side.
                                double y = -54 + i * 11;
                                c.line(-40, y + (back ? 6 : -6), 40, y + (back ? -6 : 6), s, 3);
                            }
                        });
                torsoPath(c);
                c.stroke(Canvas::ink(), 4);
            },
            [=](Canvas& c)
            {
                shaft(c, 22, -62, 9, pal::gold);
                // The loop is an ellipse stroked twice, ink at 12 and gold at 6, which leaves a
                // 3-unit outline on both the inner and the outer edge and keeps the centre open.
                // The crossbar and the stone are added afterwards to cover the place where loop
                // and shaft meet.
                c.newPath().ellipse(0, -80, 12, 17);
                c.stroke(Canvas::ink(), 12);
                c.newPath().ellipse(0, -80, 12, 17);
                c.stroke(pal::gold, 6);
                c.roundRect(-24, -66, 48, 9, 4);
                c.ink(pal::gold, 3);
                c.circle(0, -62, 5);
                c.ink(pal::candyCyan, 2.5);
            }};
}

Costume barber()
{
    const Rgba hair = hex(0x1e1a24), stripe = pal::candyRed;
    return {
        "barber_",
        [=](Canvas& c, bool back)
        {
            headPath(c);
            // One contour serves both views; from behind the whole head is filled with the hair
            // colour, so no skin shows.
            c.cel(back ? hair : pal::skin, back ? sh(hair) : pal::skinShade);
            if (!back)
            {
                face(c, 14, -40, 1, Eyes::Happy, false);
                // A proud curled moustache.
                c.moveTo(14, -26)
                    .curveTo(4, -34, -8, -30, -12, -20)
                    .curveTo(-16, -14, -8, -12, -6, -18)
                    .curveTo(0, -24, 8, -22, 14, -22)
                    .curveTo(20, -22, 28, -24, 34, -18)
                    .curveTo(36, -12, 44, -14, 40, -20)
                    .curveTo(36, -30, 24, -34, 14, -26)
                    .close();
                c.ink(hair, 2);
            }
            // The swept hair is drawn for both views. In front it covers the top and the left side
            // over the skin; at the back it lies over a head that already has the same colour and
            // adds volume.
            c.moveTo(-46, -40)
                .curveTo(-50, -84, -6, -96, 24, -90)
                .curveTo(44, -84, 52, -70, 48, -56)
                .curveTo(30, -70, 4, -74, -10, -66)
                .curveTo(-22, -62, -30, -50, -34, -36)
                .close();
            c.cel(hair, sh(hair), -3, -3);
            c.newPath().curve({{-10, -86}, {8, -80}, {30, -82}});
            c.stroke(pal::white.alpha(0.5), 3);
        },
        [=](Canvas& c, bool back)
        {
            torso(c, pal::white, hex(0xd8d4e0));
            onTorso(c,
                    [&]
                    {
                        // Stripes 8 wide repeat every 16 units, so stripe and gap are equal. Each
                        // leans 40 units to the right on the way up: for i = -4 the foot spans x
                        // -64 to -56 and the top -24 to -16. That lean is why the loop has to
                        // begin well to the left of the body.
                        for (int i = -4; i < 6; ++i)
                        {
                            double x = i * 16.0;
                            c.poly({{x, 4}, {x + 8, 4}, {x + 8 + 40, -60}, {x + 40, -60}});
                            c.fill(stripe);
                        }
                    });
            // The stripes run under the clip right up to the contour and cover part of the
            // outline, so it is stroked again before the bow tie is added.
            torsoPath(c);
            c.stroke(Canvas::ink(), 4);
            if (!back)
            {
                triangle(c, {0, -52}, {-12, -60}, {-12, -44}, pal::black);
                triangle(c, {0, -52}, {12, -60}, {12, -44}, pal::black);
            }
        },
        [=](Canvas& c)
        {
            for (double side : {-1.0, 1.0})
            {
                // The two scissor halves mirror each other through side, and both begin at the
                // pivot near (0, -10). The horizontal shading offset is multiplied by side as
                // well, so that the shading mirrors together with the shape.
                c.moveTo(0, -10).lineTo(side * 4, -92).lineTo(side * 12, -80).lineTo(side * 6, -10).close();
                c.cel(pal::steel, pal::steelShade, -side * 2, 0, 3.5);
                // Each handle is an open ring, stroked with ink at width 10 and then in colour at
                // 5. The pivot screw is painted last so that it covers the point where both halves
                // meet.
                c.newPath().ellipse(side * 10, 10, 9, 11);
                c.stroke(Canvas::ink(), 10);
                c.newPath().ellipse(side * 10, 10, 9, 11);
                c.stroke(stripe, 5);
            }
            c.circle(0, -12, 4);
            c.ink(pal::gold, 2.5);
        }};
}

Costume franken()
{
    const Rgba g = hex(0x8fc46a), hair = hex(0x1e1a24), jacket = hex(0x5a4a5e);
    return {"franken_",
            [=](Canvas& c, bool back)
            {
                for (double side : {-1.0, 1.0})
                {
                    // roundRect takes the left edge, so mirroring needs two explicit values: the
                    // bolts span -58 to -42 and 42 to 58. They are painted before the head, whose
                    // edges then cover their inner ends.
                    c.roundRect(side < 0 ? -58 : 42, -26, 16, 12, 3);
                    c.cel(pal::steel, pal::steelShade, -2, -2, 3);
                }
                c.roundRect(-42, -94, 88, 92, 22);
                c.cel(g, sh(g));
                c.roundRect(-44, -98, 92, 26, 6);
                c.cel(hair, sh(hair), -2, -2);
                if (back) return;
                // The jagged fringe is filled without an outline so that it merges with the hair
                // slab. Its flat top at y = -76 reaches 4 units into the slab, which ends at -72,
                // and so covers the slab's lower contour there.
                c.poly({{-40, -74},
                        {-28, -66},
                        {-16, -74},
                        {-4, -66},
                        {8, -74},
                        {20, -66},
                        {32, -74},
                        {44, -66},
                        {44, -76},
                        {-40, -76}});
                c.fill(hair);
                face(c, 12, -38, 1, Eyes::Sleepy);
                // A slanting scar with two short stitches across it, at x -20 and -14. It is
                // painted after the face because it lies on the skin.
                c.line(-24, -60, -8, -54, pal::black, 2.5);
                for (double x : {-20.0, -14.0})
                    c.line(x, -62, x + 2, -52, pal::black, 2);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, jacket, sh(jacket));
                if (!back)
                {
                    c.moveTo(-8, -56).lineTo(0, -30).lineTo(8, -56);
                    c.stroke(pal::black, 3);
                }
                // The patches change sides with the view, so each seems to stay on the same side
                // of the jacket when the figure turns. The stitch line across the first patch uses
                // the same condition and has to be moved together with it.
                c.roundRect(back ? -24 : 10, -30, 16, 14, 2);
                c.ink(hex(0x7a6a3e), 2.5);
                c.line(back ? -20 : 14, -26, back ? -12 : 22, -20, pal::black, 2);
                c.roundRect(back ? 8 : -26, -50, 14, 12, 2);
                c.ink(hex(0x3e6a6a), 2.5);
            },
            [=](Canvas& c)
            {
                grip(c, hex(0x3a3a4a), 20);
                // The lightning bolt is one polygon with its lower end over the top of the grip.
                // The glow is painted afterwards at a low opacity of 0.35, so it also tints the
                // bolt.
                c.poly({{-6, -8}, {-14, -44}, {2, -40}, {-8, -80}, {16, -30}, {2, -34}, {8, -8}});
                c.cel(pal::candyYellow, pal::gold, -3, 0, 3.5);
                c.glow(-2, -50, 30, pal::candyYellow.alpha(0.35));
            }};
}

Costume detective()
{
    const Rgba tweed = hex(0xa67c52), coat = hex(0xd6b47a);
    return {"detective_",
            [=](Canvas& c, bool back)
            {
                kidHead(c, back, pal::skin, hex(0x8a4a2a));
                // The crown of the cap is built twice with identical numbers, once to be filled
                // and once as the clip for the cloth pattern. If the shape changes, both lines
                // must change.
                c.moveTo(-50, -62).curveTo(-50, -104, 50, -108, 52, -62).close();
                c.cel(tweed, sh(tweed));
                c.save();
                c.moveTo(-50, -62).curveTo(-50, -104, 50, -108, 52, -62).close();
                c.clipToPath();
                // Seven lines from x = -42 to 42, 14 apart, each slanting 6 units to the right on
                // the way down. They overshoot the crown at top and bottom and are cut by the
                // clip.
                for (int i = -3; i < 4; ++i)
                {
                    c.line(i * 14.0, -110, i * 14.0 + 6, -60, sh(tweed), 2);
                }
                c.line(-60, -80, 60, -80, sh(tweed), 2);
                c.restore();
                // The cap's peak is drawn at the right when the face shows and at the left from
                // behind. It comes after the restore because it has to stick out beyond the crown.
                c.ellipse(back ? -44 : 48, -60, 18, 7);
                c.cel(tweed, sh(tweed), -2, -2, 3);
                c.ellipse(2, -104, 7, 5);
                c.ink(sh(tweed), 3);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, coat, sh(coat), 37);
                if (!back)
                {
                    // The two lapels are mirror images that meet near x = 0 at y = -30. The
                    // buttons start just below that, at y = -26, so they do not collide with the
                    // lapels.
                    c.poly({{-24, -56}, {-4, -56}, {-2, -30}});
                    c.ink(sh(coat), 3);
                    c.poly({{24, -56}, {4, -56}, {2, -30}});
                    c.ink(sh(coat), 3);
                    for (double y : {-26.0, -14.0})
                        for (double x : {-8.0, 10.0})
                            c.circle(x, y, 3).fill(hex(0x5a3a20));
                }
                else
                    c.line(0, -20, 0, 2, sh(coat), 3);
                // The belt comes last in both views, and at y = -20 it passes between the two rows
                // of buttons at -26 and -14.
                belt(c, sh(coat), pal::gold, -20);
            },
            [=](Canvas& c)
            {
                grip(c, pal::woodShade, 30, 10);
                c.roundRect(-4, -24, 8, 18, 3);
                c.ink(pal::gold, 3);
                // The lens is a smaller disc painted over a full gold one, so the rim is what
                // remains between radius 17 and 24. The glass is translucent, so its colour mixes
                // with the gold beneath it.
                c.circle(0, -50, 24);
                c.ink(pal::gold, 4);
                c.circle(0, -50, 17);
                c.ink(pal::candyCyan.alpha(0.55), 3);
                c.shine(-7, -57, 6, 4, 0.8);
            }};
}

Costume bear()
{
    const Rgba br = hex(0x9a6b45), tan = hex(0xe0b486);
    return {"bear_",
            [=](Canvas& c, bool back)
            {
                auto ears = [&]
                {
                    // The ears are centred at -30 and 36, roughly even around the head's middle
                    // near x = 3. They are passed to hood as a callback instead of being painted
                    // at once, so their layering against the hood is decided there.
                    for (double ex : {-30.0, 36.0})
                    {
                        c.circle(ex, -84, 15);
                        c.cel(br, sh(br), -2, -2);
                        c.circle(ex, -84, 7).fill(tan);
                    }
                };
                hood(c, back, br, sh(br), ears,
                     [&]
                     {
                         if (back) return;
                         // The animal's nose sits on the hood above the child's face, not on the
                         // face, so the figure reads as a person in a bear suit.
                         c.ellipse(14, -70, 10, 5).fill(pal::black);
                     });
            },
            [=](Canvas& c, bool back)
            {
                torso(c, br, sh(br));
                if (!back)
                {
                    c.ellipse(6, -26, 20, 22);
                    c.cel(tan, sh(tan), -2, -2, 3);
                }
                else
                {
                    // The tail is drawn over the torso near the hem and appears in the back view
                    // alone; in front the belly patch takes its place.
                    c.circle(0, -6, 10);
                    c.cel(tan, sh(tan), -2, -2, 3);
                }
            },
            [=](Canvas& c)
            {
                const Rgba fish = hex(0xff8a6a), belly = hex(0xffd0b8);
                // The tail fin comes first, with its point at the origin where the body oval
                // begins: 40 above and below y = -40 gives -80 to 0. The fish is thus held by the
                // tail with its head upwards.
                triangle(c, {0, 0}, {-14, 16}, {14, 16}, fish);
                c.ellipse(0, -40, 17, 40);
                c.cel(fish, sh(fish), -3, 0, 3.5);
                c.ellipse(5, -40, 8, 30).fill(belly);
                c.circle(4, -66, 4).fill(pal::black);
                c.line(-12, -56, 12, -56, sh(fish), 2.5);
            }};
}

Costume boss1()
{
    const Rgba iron = hex(0x5d6275), violet = pal::candyViolet;
    return {"boss1_",
            [=](Canvas& c, bool back)
            {
                // The plume is painted before the helmet, which hides its root, and trails to the
                // left, away from the visor. The steel spike below is painted after the helmet and
                // so stands in front of it.
                c.moveTo(-10, -88)
                    .curveTo(-30, -120, -60, -112, -70, -96)
                    .curveTo(-50, -100, -36, -92, -26, -84)
                    .close();
                c.cel(violet, sh(violet), -2, -2);
                c.moveTo(-46, -8)
                    .lineTo(-48, -60)
                    .curveTo(-44, -96, 48, -100, 50, -60)
                    .lineTo(48, -8)
                    .curveTo(20, 4, -20, 4, -46, -8)
                    .close();
                c.cel(iron, sh(iron));
                triangle(c, {-10, -90}, {2, -118}, {12, -90}, pal::steel);
                if (back) return;
                // Visor slit, two glows and two pupils are stacked in that order. The glows spread
                // beyond the 12-unit slit and tint the iron around it, while the small white
                // pupils stay bright on top.
                c.roundRect(-6, -54, 50, 12, 5).fill(pal::black);
                c.glow(8, -48, 14, violet);
                c.glow(32, -48, 14, violet);
                c.circle(8, -48, 4).fill(pal::white);
                c.circle(32, -48, 4).fill(pal::white);
                c.line(20, -40, 20, -12, sh(iron), 3);
            },
            [=](Canvas& c, bool back)
            {
                // The cape is painted before the torso, so the body covers its middle and the
                // jagged hem and the sides remain visible. The front view leaves it out.
                if (back)
                {
                    c.moveTo(-30, -54)
                        .lineTo(30, -54)
                        .lineTo(40, 8)
                        .lineTo(24, 0)
                        .lineTo(14, 10)
                        .lineTo(0, 0)
                        .lineTo(-14, 10)
                        .lineTo(-24, 0)
                        .lineTo(-40, 8)
                        .close();
                    c.cel(violet, sh(violet));
                }
                torso(c, iron, sh(iron));
                if (!back)
                {
                    c.blob({{4, -42}, {14, -28}, {6, -14}, {-4, -26}});
                    c.fill(violet);
                }
                for (double side : {-1.0, 1.0})
                {
                    // The shoulder plates are painted after the torso and cover its upper corners
                    // at x -28 and 28. Multiplying each x by side mirrors the plate and its spike
                    // together.
                    c.ellipse(side * 28, -50, 16, 11);
                    c.cel(pal::steel, pal::steelShade, -2, -2);
                    triangle(c, {side * 24, -58}, {side * 34, -76}, {side * 38, -56}, pal::steel);
                }
            },
            [=](Canvas& c)
            {
                shaft(c, 26, -92, 8, hex(0x3a3a4a));
                // The scythe blade sweeps to the left from the top of the shaft. The glow comes
                // last, so it lies over the blade as a violet haze.
                c.moveTo(2, -92)
                    .curveTo(-30, -104, -56, -84, -62, -56)
                    .curveTo(-46, -74, -22, -82, 2, -78)
                    .close();
                c.cel(violet, sh(violet), -3, -3, 3.5);
                c.glow(-30, -82, 34, violet.alpha(0.45));
            }};
}

Costume boss1s2()
{
    const Rgba mail = hex(0x9aa0b4), ghostFace = hex(0xd9ccff), tabard = hex(0x6b3fa0);
    return {"boss1s2_",
            [=](Canvas& c, bool back)
            {
                c.ellipse(kHeadX, kHeadY - 2, kHeadRx + 4, kHeadRy + 5);
                c.cel(mail, sh(mail));
                c.save();
                // The oval just filled is built again as the clip for the ring pattern, which
                // covers a rectangle larger than the head.
                c.ellipse(kHeadX, kHeadY - 2, kHeadRx + 4, kHeadRy + 5);
                c.clipToPath();
                for (int y = -100; y < 10; y += 9)
                    for (int x = -56; x < 60; x += 9)
                        c.circle(x + (y / 9 % 2) * 4.5, y, 2).fill(sh(mail));
                c.restore();
                if (back) return;
                // The pale face is painted over the mail, so the rings need no gap for it. From
                // behind the function has already returned and the mail covers the whole head.
                c.ellipse(14, -38, 28, 26);
                c.cel(ghostFace, sh(ghostFace), -3, -3, 3.5);
                for (double ex : {4.0, 26.0})
                {
                    c.ellipse(ex, -42, 6, 8).fill(pal::nightDeep);
                    c.circle(ex, -42, 2.5).fill(pal::candyViolet);
                }
                c.ellipse(15, -24, 6, 4).fill(pal::nightDeep);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, mail, sh(mail));
                // The tabard goes over the mail in both views and ends in a point at (0, 10),
                // lower than its side corners at y = 2. The emblem is added in front alone.
                c.moveTo(-20, -56).lineTo(20, -56).lineTo(22, 2).lineTo(0, 10).lineTo(-22, 2).close();
                c.cel(tabard, sh(tabard), -2, -2);
                if (!back)
                {
                    c.blob({{0, -44}, {8, -30}, {0, -18}, {-8, -30}});
                    c.fill(pal::lilac);
                }
            },
            [=](Canvas& c)
            {
                c.glow(0, -50, 46, pal::lilac.alpha(0.45));
                // Both blade colours keep 0.85 opacity, so the glow painted before them shows
                // through. The guard and the grip are opaque and cover the lower end of the blade.
                blade(c, 88, 16, pal::lilac.alpha(0.85), pal::candyViolet.alpha(0.85));
                guard(c, 16, pal::nightLight);
                grip(c, pal::night, 18);
            }};
}

Costume boss2()
{
    const Rgba ribsBase = hex(0x3a2450);
    return {"boss2_",
            [=](Canvas& c, bool back)
            {
                // The skull narrows at y = -18, and the jaw painted next starts at -22, so the two
                // overlap by 4 units and the jaw lies in front.
                c.blob({{-44, -46}, {-34, -88}, {6, -100}, {46, -86}, {50, -44}, {36, -18}, {-30, -18}});
                c.cel(pal::bone, pal::boneShade);
                if (!back)
                {
                    c.roundRect(-14, -22, 52, 22, 8);
                    c.cel(pal::bone, pal::boneShade, -2, -2, 3.5);
                    // Three vertical lines split the jaw into teeth. They stop 2 units short of
                    // its upper and 4 short of its lower edge.
                    for (double x : {-4.0, 8.0, 20.0})
                        c.line(x, -20, x, -4, Canvas::ink(), 2.5);
                    for (double ex : {0.0, 30.0})
                    {
                        c.ellipse(ex, -52, 11, 13).fill(pal::black);
                        c.circle(ex, -51, 4).fill(pal::candyRed);
                    }
                    c.poly({{14, -40}, {10, -30}, {18, -30}}).fill(pal::black);
                }
                else
                    c.line(2, -96, 2, -70, pal::boneShade, 3);
                // The crown is painted in both views and after the skull, so its lower edge at
                // about y = -90 lies over the bone. The points reach -118 in the middle and -112
                // at the sides.
                c.poly({{-30, -90}, {-26, -112}, {-12, -98}, {2, -118}, {16, -98}, {30, -112}, {34, -88}});
                c.cel(pal::gold, pal::goldShade, -2, -2, 3.5);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, ribsBase, sh(ribsBase));
                onTorso(c,
                        [&]
                        {
                            if (!back)
                            {
                                // The breastbone is painted before the ribs, whose inner ends meet
                                // its sides at x -4 and 4.
                                c.roundRect(-4, -56, 8, 52, 3);
                                c.ink(pal::bone, 2.5);
                                for (int i = 0; i < 4; ++i)
                                {
                                    // Four pairs of ribs, 11 apart, from y = -48 to -15. Each pair
                                    // mirrors around x = 0 and drops 6 units towards its outer end
                                    // at 30, where the torso clip trims whatever passes the edge.
                                    double y = -48 + i * 11;
                                    c.newPath().curve({{-30, y + 6}, {-16, y - 2}, {-4, y}});
                                    c.stroke(pal::bone, 5);
                                    c.newPath().curve({{30, y + 6}, {16, y - 2}, {4, y}});
                                    c.stroke(pal::bone, 5);
                                }
                            }
                            else
                                for (int i = 0; i < 6; ++i)
                                {
                                    // The spine is six separate blocks, 6 high and 9 apart, which
                                    // leaves gaps of 3 units. They run from y = -54 down to -3.
                                    c.roundRect(-6, -54 + i * 9, 12, 6, 2);
                                    c.ink(pal::bone, 2);
                                }
                        });
                // The outline is stroked again because bones reaching the edge of the clip cover
                // its inner half.
                torsoPath(c);
                c.stroke(Canvas::ink(), 4);
            },
            [=](Canvas& c)
            {
                shaft(c, 26, -70, 9, pal::bone);
                // The small skull covers the top of the shaft: it reaches down to y = -68, while
                // the shaft ends at -70.
                c.blob({{-14, -80}, {-10, -98}, {10, -98}, {14, -80}, {6, -68}, {-6, -68}});
                c.cel(pal::bone, pal::boneShade, -2, -2, 3.5);
                c.circle(-5, -84, 3.5).fill(pal::candyRed);
                c.circle(6, -84, 3.5).fill(pal::candyRed);
            }};
}

Costume giraffe()
{
    const Rgba y = hex(0xf2c14e), spot = hex(0xa8622e);
    return {
        "giraffe_",
        [=](Canvas& c, bool back)
        {
            auto horns = [&]
            {
                // Horns and ears are painted together in one callback for hood. Each knob is
                // centred at y = -114, just above the top of its stalk at -112, so it covers that
                // end.
                for (double hx : {-14.0, 16.0})
                {
                    c.roundRect(hx - 4, -112, 8, 26, 4);
                    c.ink(y, 3);
                    c.circle(hx, -114, 7);
                    c.ink(spot, 3);
                }
                for (double side : {-1.0, 1.0})
                {
                    c.ellipse(2 + side * 46, -78, 14, 7);
                    c.cel(y, sh(y), -2, -2, 3);
                }
            };
            hood(c, back, y, sh(y), horns,
                 [&]
                 {
                     // The clip for the spots is the slightly enlarged head oval. In front a
                     // second clip is added; cairo intersects the two, so what remains is the hood
                     // without the face.
                     c.save();
                     c.ellipse(kHeadX, kHeadY - 2, kHeadRx + 4, kHeadRy + 5);
                     c.clipToPath();
                     if (!back)
                     {
                         c.ellipse(14, -38, 31, 28);
                         c.rect(-80, -140, 160, 160);
                         // The rectangle encloses the face oval, so under the even-odd rule a
                         // point inside the oval counts as enclosed twice and falls outside the
                         // clip. With the winding rule it could stay inside, and spots would be
                         // painted across the face. The rule is set back right after the clip so
                         // that the blobs fill normally.
                         cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
                         c.clipToPath();
                         cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
                     }
                     // The same centres serve both views. In front, those that reach the face
                     // oval, such as (0, -30), are cut away by the clip; from behind they all
                     // show.
                     spots(c, {{-30, -70}, {-6, -86}, {30, -80}, {-40, -40}, {44, -50}, {-20, -20}, {0, -30}},
                           8, spot);
                     c.restore();
                 });
        },
        [=](Canvas& c, bool back)
        {
            torso(c, y, sh(y));
            onTorso(
                c,
                [&]
                {
                    // Spots near the edge, such as the one at x = -28 with radius 8, run past the
                    // torso and need the clip. For the back, a mane strip is filled over them
                    // along the middle.
                    spots(c, {{-20, -44}, {8, -50}, {22, -26}, {-12, -18}, {-28, -30}, {14, -8}}, 8, spot);
                    if (back)
                    {
                        c.rect(-5, -60, 10, 60);
                        c.fill(spot);
                    }
                });
            torsoPath(c);
            c.stroke(Canvas::ink(), 4);
        },
        [=](Canvas& c)
        {
            shaft(c, 22, -70, 8, pal::wood);
            const Rgba leaf = hex(0x4fb84a);
            // The leaves are painted in list order, so later ones overlap earlier ones, and the
            // first pair hides the top of the branch, which ends at y = -70.
            for (const Pt& p : std::vector<Pt>{{-16, -74}, {14, -80}, {0, -96}, {-20, -94}, {18, -100}})
            {
                c.ellipse(p.x, p.y, 14, 9);
                c.cel(leaf, sh(leaf), -2, -2, 3);
            }
        }};
}

Costume nightdrooler()
{
    const Rgba fur = hex(0x6b3fa0), drool = hex(0xbff6ff);
    return {
        "nightdrooler_",
        [=](Canvas& c, bool back)
        {
            // The tips lean outwards: -26 leads to a tip at -36 and 30 to one at 40. The horns
            // come before the fur, which covers their bases at y = -84.
            for (double hx : {-26.0, 30.0})
                triangle(c, {hx - 8, -84}, {hx + (hx < 0 ? -10 : 10), -110}, {hx + 8, -84}, pal::bone);
            std::vector<Pt> shag;
            for (int i = 0; i < 22; ++i)
            {
                // Walks once around the head in 22 steps and switches between radius 54 and 47,
                // which gives 11 tufts. The number of steps must be even, or two points of equal
                // radius would meet where the outline closes. The factor 0.94 flattens the circle
                // slightly.
                double a = i / 22.0 * 6.2831853;
                double r = (i % 2 ? 47 : 54);
                shag.push_back({kHeadX + std::cos(a) * r, kHeadY - 2 + std::sin(a) * r * 0.94});
            }
            c.poly(shag);
            c.cel(fur, sh(fur));
            if (back) return;
            // The child's face shows through an opening painted over the fur. The face is scaled
            // to 0.85 to fit an oval 54 wide and 48 high.
            c.ellipse(14, -34, 27, 24);
            c.cel(pal::skin, pal::skinShade, -3, -3, 3.5);
            face(c, 15, -33, 0.85, Eyes::Round, true);
            // Four fangs hang over the top of the opening, 11 units apart, so the hood's upper
            // edge reads as a mouth. The first one has its point at (-1, -48).
            for (int i = 0; i < 4; ++i)
                triangle(c, {-6.0 + i * 11, -58}, {-1.0 + i * 11, -48}, {3.0 + i * 11, -58}, pal::bone, 2);
            for (double ex : {0.0, 28.0})
            {
                // The creature's own eyes sit on the fur at y = -78, above the fangs and separate
                // from the child's eyes.
                c.circle(ex, -78, 9);
                c.cel(pal::candyYellow, pal::gold, -2, -2, 3);
                c.ellipse(ex + 1, -78, 3, 6).fill(pal::black);
            }
            // The drop starts at the upper edge of the face opening and is painted last, so it
            // hangs in front of the face. The held item repeats the motif below its ball.
            c.blob({{30, -52}, {34, -42}, {30, -34}, {26, -42}});
            c.ink(drool, 2.5);
        },
        [=](Canvas& c, bool back)
        {
            // An own body outline replaces the shared torso because the hem is ragged: its points
            // switch between y = 8 and about 0. The list goes around the shape once, from the left
            // shoulder over the right side and back along the hem.
            std::vector<Pt> body = {{-27, -56}, {27, -56}, {32, -30}, {38, 4},   {28, -2}, {20, 8},   {10, 0},
                                    {0, 8},     {-10, 0},  {-20, 8},  {-28, -2}, {-38, 4}, {-32, -30}};
            c.poly(body);
            c.cel(fur, sh(fur));
            if (!back)
            {
                c.ellipse(6, -28, 14, 16);
                c.cel(fur.lighter(0.25), fur, -2, -2, 3);
            }
        },
        [=](Canvas& c)
        {
            shaft(c, 24, -58, 9, pal::woodShade);
            for (int i = 0; i < 8; ++i)
            {
                // Eight spikes at 45-degree steps, converted to radians. Each has its two base
                // corners at radius 14 and its point at 28, halfway between them in angle. The
                // ball with radius 18 is painted afterwards and hides the bases, so 10 units of
                // every spike remain visible.
                double a = i * 45.0 * 3.14159 / 180;
                triangle(c, {std::cos(a) * 14, -76 + std::sin(a) * 14},
                         {std::cos(a + 0.3) * 28, -76 + std::sin(a + 0.3) * 28},
                         {std::cos(a + 0.6) * 14, -76 + std::sin(a + 0.6) * 14}, pal::bone, 2.5);
            }
            c.circle(0, -76, 18);
            c.cel(fur, sh(fur), -3, -3, 3.5);
            c.blob({{6, -58}, {10, -48}, {6, -40}, {2, -48}});
            c.ink(drool, 2.5);
        }};
}

Costume cyborg()
{
    const Rgba metal = pal::steel, core = pal::candyCyan;
    return {"cyborg_",
            [=](Canvas& c, bool back)
            {
                kidHead(c, back, pal::skin, hex(0x2a2a3a));
                c.save();
                // The metal half is cut with a head contour grown by 1, so it reaches slightly
                // past the face and leaves no rim of skin showing at the edge.
                headPath(c, 1);
                c.clipToPath();
                // The plate covers x above 14 in front and x below -14 from behind, so it stays on
                // the same side of the head as the figure turns. The straight inner edge keeps its
                // own outline as the seam.
                if (!back)
                    c.rect(14, -100, 60, 110);
                else
                    c.rect(-60, -100, 46, 110);
                c.cel(metal, pal::steelShade, -2, -2, 3.5);
                c.restore();
                // The plate was painted over the head's outline on its side, so the contour is
                // stroked again after the clip has been lifted.
                headPath(c);
                c.stroke(Canvas::ink(), 4);
                if (!back)
                {
                    // The mechanical eye is layered as glow, red lens and white centre. It lies on
                    // the metal half, at the same height as the face, and covers what kidHead has
                    // drawn below the plate.
                    c.glow(30, -42, 18, pal::candyRed.alpha(0.8));
                    c.circle(30, -42, 7);
                    c.ink(pal::candyRed, 3);
                    c.circle(30, -42, 2.5).fill(pal::white);
                }
                c.line(36, -88, 44, -112, Canvas::ink(), 5);
                c.circle(44, -114, 5);
                c.ink(pal::candyRed, 2.5);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, metal, pal::steelShade);
                c.line(-30, -40, 30, -40, pal::steelShade, 3);
                if (!back)
                {
                    // The chest light is painted after the seam line at y = -40, so its glow can
                    // spread over the line. The belt reuses the same core colour as an accent.
                    c.glow(4, -28, 20, core.alpha(0.8));
                    c.circle(4, -28, 9);
                    c.ink(core, 3);
                }
                else
                    for (double y : {-30.0, -22.0, -14.0})
                        c.line(-14, y, 14, y, Canvas::ink(), 3);
                belt(c, hex(0x3a3a4a), core);
            },
            [=](Canvas& c)
            {
                // The blade's second colour is the core colour, the same as that of the glow
                // painted behind it. Guard and grip follow and cover its lower end.
                c.glow(0, -54, 40, core.alpha(0.5));
                blade(c, 82, 14, hex(0xbff6ff), core);
                guard(c, 12, pal::steelShade);
                grip(c, hex(0x3a3a4a), 20);
            }};
}

Costume dragon()
{
    const Rgba r = hex(0xd8443a), belly = pal::candyYellow;
    return {
        "dragon_",
        [=](Canvas& c, bool back)
        {
            auto horns = [&]
            {
                for (double side : {-1.0, 1.0})
                {
                    // Horns start at x = -22 and 26. The base offsets of -8 and +10 are the same
                    // on both sides, while the offsets towards the tip are multiplied by side, so
                    // the horns curve outwards in opposite directions from bases of equal width.
                    double bx = 2 + side * 24;
                    c.moveTo(bx - 8, -80)
                        .curveTo(bx - 6, -100, bx + side * 10, -118, bx + side * 22, -120)
                        .curveTo(bx + side * 8, -104, bx + 8, -92, bx + 10, -80)
                        .close();
                    c.cel(pal::bone, pal::boneShade, -2, -2, 3.5);
                }
                triangle(c, {-44, -56}, {-62, -60}, {-46, -40}, belly);
            };
            hood(c, back, r, sh(r), horns,
                 [&]
                 {
                     // The snout is a front feature. Its oval is centred at x = 34, to the right
                     // of the head's middle, because the front view is turned that way.
                     if (back) return;
                     c.ellipse(34, -70, 20, 13);
                     c.cel(r, sh(r), -3, -3);
                     c.circle(42, -72, 2.5).fill(pal::black);
                     c.circle(50, -68, 2.5).fill(pal::black);
                 });
        },
        [=](Canvas& c, bool back)
        {
            if (back)
                for (double side : {-1.0, 1.0})
                {
                    // Each wing starts at x = 10 times side, close to the middle of the back, and
                    // the torso is painted afterwards, so the roots are hidden. The three line
                    // segments at the lower edge give the scalloped skin between the fingers.
                    c.moveTo(side * 10, -50)
                        .curveTo(side * 40, -76, side * 66, -64, side * 70, -40)
                        .lineTo(side * 56, -44)
                        .lineTo(side * 50, -30)
                        .lineTo(side * 40, -36)
                        .lineTo(side * 22, -24)
                        .close();
                    c.cel(hex(0xa8322c), sh(r), -2, -2);
                }
            torso(c, r, sh(r));
            if (!back)
            {
                // The plates are drawn from x -8 to 20 across an oval of half-width 18 around 6.
                // In the back view, three spines take the place of the belly.
                c.ellipse(6, -26, 18, 24);
                c.cel(belly, pal::gold, -2, -2, 3);
                for (double y : {-40.0, -30.0, -20.0, -10.0})
                    c.line(-8, y, 20, y, pal::goldShade, 2.5);
            }
            else
                for (int i = 0; i < 3; ++i)
                    triangle(c, {-6, -44.0 + i * 14}, {0, -54.0 + i * 14}, {6, -44.0 + i * 14}, belly);
        },
        [=](Canvas& c)
        {
            c.glow(0, -56, 44, pal::pumpkin.alpha(0.55));
            // The flame blade leans and ends in a point at (-8, -96). A smaller flame of similar
            // shape is filled inside it without an outline, so it looks like a hot core and not
            // like a second object.
            c.moveTo(-9, -10).curveTo(-16, -40, -4, -60, -8, -96).curveTo(4, -80, 16, -60, 10, -10).close();
            c.cel(pal::pumpkinLight, pal::pumpkin, -3, 0, 3.5);
            c.moveTo(-3, -14).curveTo(-6, -40, 0, -56, -2, -76).curveTo(6, -56, 8, -36, 4, -14).close();
            c.fill(pal::candyYellow);
            // Guard and grip come last because both flames end at about y = -10 to -14 with
            // open-looking lower edges that have to be covered.
            guard(c, 15, pal::bone);
            grip(c, hex(0x6a2a20), 18);
        }};
}

Costume longcat()
{
    const Rgba w = hex(0xfaf8f2), s = hex(0xd8d2c4), pink = hex(0xffb0c8);
    return {"longcat_",
            [=](Canvas& c, bool back)
            {
                for (double side : {-1.0, 1.0})
                {
                    // Ears are centred at x = -26 and 30. They come before the head, whose top
                    // reaches y = -128, so their bases at -112 vanish behind it and the points at
                    // -146 stand out.
                    double ex = 2 + side * 28;
                    triangle(c, {ex - 16, -112}, {ex + side * 4, -146}, {ex + 16, -112}, w, 4);
                    if (!back) triangle(c, {ex - 8, -114}, {ex + side * 2, -134}, {ex + 8, -114}, pink, 0);
                }
                // The tall head is a rounded box, 92 wide and 126 high. A radius of 44 is nearly
                // half of the width, so top and bottom become almost semicircles.
                c.roundRect(-44, -128, 92, 126, 44);
                c.cel(w, s);
                if (back) return;
                face(c, 12, -44, 1, Eyes::Sleepy, false);
                c.newPath().arc(6, -28, 5, 0, 180);
                c.arc(16, -28, 5, 0, 180);
                c.stroke(pal::black, 2.5);
                for (double dy : {-30.0, -24.0})
                {
                    // Whiskers leave the face on both sides and rise 4 units towards their outer
                    // ends. Those on the right run past the head's edge at x = 48.
                    c.line(-20, dy, -40, dy - 4, s, 2);
                    c.line(40, dy, 58, dy - 4, s, 2);
                }
            },
            [=](Canvas& c, bool back)
            {
                if (back)
                {
                    // The tail is stroked twice, ink at 14 and fur at 6, so it has a 4-unit
                    // outline. It comes before the torso, which hides its root at (16, -8).
                    c.newPath().curve({{16, -8}, {40, -4}, {48, -24}, {40, -40}});
                    c.stroke(Canvas::ink(), 14);
                    c.newPath().curve({{16, -8}, {40, -4}, {48, -24}, {40, -40}});
                    c.stroke(w, 6);
                }
                torso(c, w, s);
                if (!back)
                {
                    c.ellipse(6, -26, 16, 20);
                    c.cel(hex(0xfff0e0), s, -2, -2, 3);
                }
            },
            [=](Canvas& c)
            {
                grip(c, pal::boneShade, 16);
                // The fish's backbone is stroked with ink at 10 and bone at 5 before the ribs are
                // laid across it.
                c.line(0, -6, 0, -80, Canvas::ink(), 10);
                c.line(0, -6, 0, -80, pal::bone, 5);
                for (int i = 0; i < 5; ++i)
                {
                    // Ribs climb from y = -20 to -68. Their half-width depends on the distance
                    // from the middle rib and comes out as 12, 14, 16, 14 and 12, which suggests
                    // the outline of a fish. The outer ends hang 6 units lower than the middle.
                    double y = -20 - i * 12, half = 16 - std::abs(i - 2) * 2;
                    c.newPath().curve({{-half, y + 6}, {0, y}, {half, y + 6}});
                    c.stroke(Canvas::ink(), 8);
                    c.newPath().curve({{-half, y + 6}, {0, y}, {half, y + 6}});
                    c.stroke(pal::bone, 4);
                }
                c.blob({{-12, -86}, {0, -100}, {12, -86}, {0, -78}});
                c.cel(pal::bone, pal::boneShade, -2, -2, 3.5);
                c.circle(3, -89, 2.5).fill(pal::black);
            }};
}

Costume mechanic()
{
    const Rgba cap = pal::candyRed, overall = hex(0x3f6fb8);
    return {"mechanic_",
            [=](Canvas& c, bool back)
            {
                kidHead(c, back, pal::skin, hex(0xc8642a));
                c.moveTo(-46, -60).curveTo(-46, -100, 48, -104, 50, -60).close();
                c.cel(cap, sh(cap));
                // The front carries the peak, goggles and a smudge; the back shows only the cap's
                // strap. In the else branch the comma joins path and paint into one statement,
                // because without braces a second statement would run in both views.
                if (!back)
                {
                    c.ellipse(40, -60, 26, 8);
                    c.cel(cap, sh(cap), -2, -2, 3.5);
                    for (double gx : {-2.0, 24.0})
                    {
                        // The goggles rest on the cap at y = -78, above the face. The lens of
                        // radius 6 inside the rim of radius 10 leaves 4 units of steel.
                        c.circle(gx, -78, 10);
                        c.ink(pal::steel, 3.5);
                        c.circle(gx, -78, 6).fill(pal::candyCyan);
                    }
                    c.ellipse(34, -24, 6, 3).fill(hex(0x3a2a2a, 0.6));
                }
                else
                    c.roundRect(-10, -72, 20, 10, 3), c.ink(cap.darker(0.2), 3);
            },
            [=](Canvas& c, bool back)
            {
                torso(c, pal::white, hex(0xd8d4e0));
                // The overall's bib is painted over the white shirt and reaches from y = -36 to
                // the hem, so the shirt shows as sleeves and shoulders.
                c.moveTo(-30, 0)
                    .lineTo(-22, -36)
                    .lineTo(22, -36)
                    .lineTo(30, 0)
                    .curveTo(10, 6, -10, 6, -30, 0)
                    .close();
                c.cel(overall, sh(overall), -2, -2);
                for (double side : {-1.0, 1.0})
                {
                    // Every strap is an ink line of width 9 under a coloured line of width 5. In
                    // front the straps run almost straight up to x -20 and 20; behind they
                    // converge to -4 and 4.
                    c.line(side * 18, -36, side * (back ? 4.0 : 20.0), -56, Canvas::ink(), 9);
                    c.line(side * 18, -36, side * (back ? 4.0 : 20.0), -56, overall, 5);
                }
                if (!back)
                {
                    c.roundRect(-6, -30, 14, 12, 2);
                    c.ink(sh(overall), 2.5);
                    for (double side : {-1.0, 1.0})
                        c.circle(side * 18, -34, 3).fill(pal::gold);
                }
            },
            [=](Canvas& c)
            {
                shaft(c, 22, -62, 12, pal::steel);
                c.circle(0, -74, 19);
                c.cel(pal::steel, pal::steelShade, -3, -3, 3.5);
                c.roundRect(-7, -98, 14, 26, 2).fill(hex(0, 0));
                // CLEAR erases what the fill covers instead of painting it, so the colour passed
                // in the next line has no effect. The slot spans x -7 to 7 and y -96 to -72, which
                // opens the round head at y -93 to -55 through its top. Anything drawn earlier in
                // that slot on the same surface is erased too.
                c.setOperator(CAIRO_OPERATOR_CLEAR);
                c.roundRect(-7, -96, 14, 24, 2).fill(pal::black);
                // The operator stays set until it is changed, so it must go back to OVER before
                // the ring at the lower end is drawn. Otherwise the ring would be erased instead
                // of painted.
                c.setOperator(CAIRO_OPERATOR_OVER);
                c.circle(0, 18, 9);
                c.ink(pal::steel, 3.5);
            }};
}

Costume pew()
{
    const Rgba hat = hex(0xc98f52), vest = hex(0x7a4a2a);
    return {"pew_",
            [=](Canvas& c, bool back)
            {
                kidHead(c, back, pal::skin, hex(0xe8c05a));
                // The wide brim is painted after the head and before the crown, so it covers the
                // hair and the crown stands on it.
                c.ellipse(2, -70, 62, 14);
                c.cel(hat, sh(hat), -3, -3);
                c.moveTo(-32, -72)
                    .curveTo(-34, -112, -10, -118, 2, -104)
                    .curveTo(14, -118, 38, -112, 36, -72)
                    .close();
                c.cel(hat, sh(hat));
                c.save();
                // The crown's outline is repeated as the clip for the hat band and must match the
                // shape filled just above, including the dent at (2, -104). The band is wider than
                // the crown and takes its side edges from the clip.
                c.moveTo(-32, -72)
                    .curveTo(-34, -112, -10, -118, 2, -104)
                    .curveTo(14, -118, 38, -112, 36, -72)
                    .close();
                c.clipToPath();
                c.rect(-40, -84, 80, 10);
                c.ink(pal::candyRed, 3);
                c.restore();
                if (!back)
                {
                    c.star(4, -96, 8, 3.5, 5);
                    c.ink(pal::gold, 2);
                }
            },
            [=](Canvas& c, bool back)
            {
                torso(c, pal::white, hex(0xd8d4e0));
                if (!back)
                {
                    // In front the vest is two mirrored halves with a gap from x -10 to 10 at the
                    // top, narrowing to 12 units at the hem, where the white shirt shows.
                    c.moveTo(-35, -2).lineTo(-27, -54).lineTo(-10, -54).lineTo(-6, 2).close();
                    c.cel(vest, sh(vest), -2, -2);
                    c.moveTo(35, -2).lineTo(27, -54).lineTo(10, -54).lineTo(6, 2).close();
                    c.cel(vest, sh(vest), -2, -2);
                    c.star(-18, -34, 8, 3.5, 5);
                    c.ink(pal::gold, 2);
                }
                else
                    torso(c, vest, sh(vest));
                // The belt comes after both variants. From behind the vest is a second full torso
                // painted over the shirt, so it would cover a belt drawn earlier.
                belt(c, hex(0x4a2a1a), pal::gold);
            },
            [=](Canvas& c)
            {
                pistolGrip(c, hex(0x4a2a1a));
                // The body of the toy overlaps the grip, and the muzzle painted next starts at y =
                // -80 and ends at -54, 2 units inside the body. The rings are laid over the body
                // last, followed by the glow at the muzzle.
                c.roundRect(-10, -56, 20, 50, 8);
                c.cel(pal::candyPink, sh(pal::candyPink), -3, 0, 3.5);
                c.roundRect(-5, -80, 10, 26, 4);
                c.ink(pal::steel, 3);
                for (double y : {-48.0, -38.0, -28.0})
                    c.line(-10, y, 10, y, pal::candyCyan, 2.5);
                c.glow(0, -84, 16, pal::candyCyan.alpha(0.8));
            }};
}

Costume robot()
{
    const Rgba body = hex(0x8fa6c8), led = pal::candyCyan;
    return {"robot_",
            [=](Canvas& c, bool back)
            {
                // The aerial starts at y = -92, and the head painted later begins at -94, so the
                // joint is hidden.
                c.line(2, -92, 2, -112, Canvas::ink(), 5);
                c.circle(2, -116, 7);
                c.cel(pal::candyRed, sh(pal::candyRed), -2, -2, 3);
                for (double side : {-1.0, 1.0})
                {
                    // The ears span -54 to -42 and 46 to 58, even around the head's centre at x =
                    // 2. The head from -44 to 48 is painted over them and hides 2 units of each.
                    c.roundRect(side < 0 ? -54 : 46, -58, 12, 24, 3);
                    c.ink(pal::steelShade, 3);
                }
                c.roundRect(-44, -94, 92, 90, 16);
                c.cel(body, sh(body));
                if (!back)
                {
                    c.roundRect(-26, -76, 70, 50, 10);
                    c.ink(hex(0x1f2838), 3);
                    // Both glows are painted on the dark screen before the square eyes, so the
                    // squares keep crisp edges. Each glow is centred on its square: -4 plus half
                    // of 12 is 2, and 22 plus 6 is 28.
                    c.glow(2, -56, 14, led.alpha(0.7));
                    c.glow(28, -56, 14, led.alpha(0.7));
                    c.roundRect(-4, -62, 12, 12, 3).fill(led);
                    c.roundRect(22, -62, 12, 12, 3).fill(led);
                    for (double x : {2.0, 10.0, 18.0, 26.0})
                        c.rect(x, -40, 5, 6).fill(led.alpha(0.8));
                }
                else
                    for (double y : {-70.0, -60.0, -50.0})
                        c.line(-24, y, 28, y, sh(body), 4);
            },
            [=](Canvas& c, bool back)
            {
                // A plain rounded box replaces the shared torso to keep the body angular. Its
                // sides at x -33 and 33 also carry the two rivets drawn in both views at the end.
                c.roundRect(-33, -56, 66, 58, 10);
                c.cel(body, sh(body));
                if (!back)
                {
                    c.roundRect(-20, -46, 40, 26, 4);
                    c.ink(hex(0x1f2838), 3);
                    const Rgba b[3] = {pal::candyRed, pal::candyYellow, pal::candyLime};
                    // The three lamps take their colours from the array in order and sit at x -10,
                    // 0 and 10. The loop limit has to match the array's size.
                    for (int i = 0; i < 3; ++i)
                        c.circle(-10 + i * 10, -38, 4).fill(b[i]);
                    c.rect(-12, -28, 24, 4).fill(led);
                }
                else
                    for (double y : {-44.0, -34.0, -24.0})
                        c.line(-18, y, 18, y, Canvas::ink(), 3);
                for (double x : {-26.0, 26.0})
                    c.circle(x, -50, 3).fill(pal::steelShade);
            },
            [=](Canvas& c)
            {
                c.roundRect(-12, -16, 24, 30, 6);
                c.cel(pal::candyYellow, pal::gold, -2, -2, 3.5);
                c.poly({{-13, -18}, {0, -92}, {13, -18}});
                c.cel(pal::steel, pal::steelShade, -3, 0, 3.5);
                for (int i = 0; i < 5; ++i)
                {
                    // The drill's grooves follow the cone: the half-width falls from 12 at y = -26
                    // to 3.2 at y = -78. Each line rises 6 units to the right, which gives the
                    // impression of a screw thread.
                    double y = -26 - i * 13, hw = 12 - i * 2.2;
                    c.line(-hw, y, hw, y - 6, pal::steelShade, 2.5);
                }
            }};
}

Costume werewolf()
{
    const Rgba fur = hex(0x8a8aa0), shirt = hex(0xb8323a);
    return {"werewolf_",
            [=](Canvas& c, bool back)
            {
                for (double side : {-1.0, 1.0})
                {
                    // Ears at x = -24 and 28 are painted before the fur, so the ragged outline
                    // covers their bases. Their points lean outwards by 6 units, and the pink
                    // inner parts are limited to the front.
                    double ex = 2 + side * 26;
                    triangle(c, {ex - 14, -80}, {ex + side * 6, -122}, {ex + 14, -84}, fur, 4);
                    if (!back)
                        triangle(c, {ex - 6, -84}, {ex + side * 4, -110}, {ex + 6, -86}, hex(0xd89aa0), 0);
                }
                std::vector<Pt> shag;
                // The same alternating outline as for the other furry head, here with 18 points
                // and radii of 50 and 44, which gives nine tufts. The count must stay even so the
                // pattern closes without two equal radii side by side.
                for (int i = 0; i < 18; ++i)
                {
                    double a = i / 18.0 * 6.2831853;
                    double r = i % 2 ? 44 : 50;
                    shag.push_back({kHeadX + std::cos(a) * r, kHeadY + std::sin(a) * r * 0.95});
                }
                c.poly(shag);
                c.cel(fur, sh(fur));
                if (back) return;
                // The muzzle sits to the right of the head's centre, and nose and fangs are
                // painted over it. The fangs start at about its lower half and point down to y =
                // -6 and -8.
                c.ellipse(30, -30, 24, 15);
                c.cel(hex(0xc8c8d8), sh(fur), -3, -3);
                c.ellipse(50, -36, 7, 5).fill(pal::black);
                triangle(c, {24, -18}, {28, -6}, {32, -18}, pal::white, 2);
                triangle(c, {38, -19}, {42, -8}, {45, -20}, pal::white, 2);
                for (double ex : {-2.0, 22.0})
                {
                    c.ellipse(ex, -56, 7, 6).fill(pal::candyYellow);
                    c.ellipse(ex + 1, -56, 2, 5).fill(pal::black);
                }
                // Both brows fall towards the middle of the face: the left one from -68 to -62
                // going right, the right one from -66 up to -62 going the other way is nearly
                // flat, so the look is uneven and fierce.
                c.line(-10, -68, 6, -62, pal::black, 3);
                c.line(30, -62, 16, -66, pal::black, 3);
            },
            [=](Canvas& c, bool back)
            {
                // The torn hem needs its own outline instead of the shared torso. The points are
                // kept in a vector because the path is used three times: for the fill, for the
                // clip and for the final outline.
                std::vector<Pt> body = {{-27, -56}, {27, -56}, {33, -30}, {36, 2},  {24, -6},  {14, 6},
                                        {2, -4},    {-10, 6},  {-22, -6}, {-36, 2}, {-33, -30}};
                c.poly(body);
                c.cel(shirt, sh(shirt));
                c.save();
                c.poly(body);
                c.clipToPath();
                // A grid with 14 units between lines makes the checked cloth: six verticals from x
                // -40 to 30 and five horizontals from y -50 to 6. The lines overshoot the shirt
                // and are cut by the clip.
                for (double x = -40; x < 40; x += 14)
                    c.line(x, -60, x, 10, sh(shirt), 3);
                for (double y = -50; y < 10; y += 14)
                    c.line(-40, y, 40, y, sh(shirt), 3);
                c.restore();
                // The check lines ended on the contour and covered its inner half, so the outline
                // is drawn again once the clip is gone.
                c.poly(body);
                c.stroke(Canvas::ink(), 4);
                if (!back)
                {
                    // A tuft of fur at the neck, painted after the final outline so that it
                    // overlaps the collar.
                    c.poly({{-10, -58}, {-4, -44}, {2, -56}, {8, -42}, {14, -58}});
                    c.ink(fur, 3);
                }
            },
            [=](Canvas& c)
            {
                grip(c, hex(0x3a2a2a), 18, 12);
                c.roundRect(-16, -16, 32, 10, 4);
                c.ink(hex(0x3a2a2a), 3);
                for (double x : {-12.0, 0.0, 12.0})
                {
                    // The three claws have the same shape, shifted by x, and all curve to the
                    // right, ending 10 units beyond their root. They are painted after the knuckle
                    // bar and so lie over its top edge.
                    c.moveTo(x - 4, -14)
                        .curveTo(x - 6, -40, x + 2, -60, x + 10, -74)
                        .curveTo(x + 6, -52, x + 6, -34, x + 4, -14)
                        .close();
                    c.cel(pal::steel, pal::steelShade, -2, 0, 3);
                }
            }};
}

Costume bucket()
{
    const Rgba tin = hex(0xa9b4c6), cap = pal::candyRed;
    return {"bucket_",
            [=](Canvas& c, bool back)
            {
                // From 190 to 350 degrees with y pointing down runs over the top, so this is the
                // raised handle. It is stroked twice for an outline of 2 units and comes before
                // the pail, which hides most of it.
                c.newPath().arc(2, -62, 46, 190, 350);
                c.stroke(Canvas::ink(), 7);
                c.newPath().arc(2, -62, 46, 190, 350);
                c.stroke(pal::steelShade, 3);
                // The pail is upside down: the closed end at the top is 76 wide, the open end at
                // the bottom 96. The rim painted next is wider still and covers the lower edge.
                c.moveTo(-36, -96).lineTo(40, -96).lineTo(50, -8).lineTo(-46, -8).close();
                c.cel(tin, sh(tin));
                c.roundRect(-50, -16, 104, 12, 5);
                c.cel(tin, sh(tin), -2, -2, 3.5);
                if (!back)
                {
                    // The eyes look out of a dark slit painted on the tin, so no face is drawn in
                    // this set.
                    c.roundRect(-10, -62, 54, 12, 5).fill(pal::black);
                    c.circle(6, -56, 3.5).fill(pal::white);
                    c.circle(28, -56, 3.5).fill(pal::white);
                }
                for (double x : {-30.0, 34.0})
                    c.circle(x, -40, 3).fill(sh(tin));
            },
            [=](Canvas& c, bool back)
            {
                c.roundRect(-33, -56, 66, 58, 12);
                c.cel(tin, sh(tin));
                // The two hoops end at x -32 and 32, one unit inside the box edge, so no clip is
                // needed to keep them within the outline.
                for (double y : {-40.0, -22.0})
                    c.line(-32, y, 32, y, sh(tin), 3);
                if (!back)
                    for (const Pt& p : std::vector<Pt>{{-16, -48}, {14, -30}, {-6, -12}})
                    {
                        // Bottle caps appear in front alone. The colour is the same as that of the
                        // rubber cup in the hand, so the accent repeats.
                        c.circle(p.x, p.y, 6);
                        c.ink(cap, 2.5);
                    }
            },
            [=](Canvas& c)
            {
                shaft(c, 24, -66, 9, pal::wood);
                // The cup is painted over the upper end of the shaft, and the lip at y = -66 to
                // -58 then covers the cup's open edge at -62.
                c.moveTo(-22, -62).curveTo(-24, -90, 24, -90, 22, -62).close();
                c.cel(cap, sh(cap), -3, -3, 3.5);
                c.roundRect(-24, -66, 48, 8, 4);
                c.ink(cap.darker(0.3), 3);
            }};
}

Costume rabbitman()
{
    const Rgba w = hex(0xfbeef6), pink = hex(0xff9cc8);
    return {"rabbitman_",
            [=](Canvas& c, bool back)
            {
                auto ears = [&]
                {
                    for (double side : {-1.0, 1.0})
                    {
                        c.save();
                        // The origin is moved to the root of the ear before it is rotated, and the
                        // oval is centred 40 above that point. The ear therefore tilts outwards by
                        // 12 degrees around its root instead of around its middle.
                        c.translate(2 + side * 18, -80);
                        c.rotate(side * 12);
                        c.ellipse(0, -40, 13, 42);
                        c.cel(w, hex(0xe0c8d8), -2, -2);
                        // The inner ear is drawn in the same rotated frame, so it stays aligned
                        // with the ear. From behind it is left out and the ears are plain.
                        if (!back) c.ellipse(0, -40, 6, 32).fill(pink);
                        c.restore();
                    }
                };
                hood(c, back, w, hex(0xe0c8d8), ears,
                     [&]
                     {
                         if (back) return;
                         // The tooth hangs at the lower part of the face, so it must come in
                         // hood's last callback to lie over what hood has painted there.
                         c.roundRect(10, -22, 10, 9, 2);
                         c.ink(pal::white, 2);
                     });
            },
            [=](Canvas& c, bool back)
            {
                torso(c, pink, sh(pink));
                if (!back)
                {
                    c.ellipse(6, -26, 18, 22);
                    c.cel(w, hex(0xe0c8d8), -2, -2, 3);
                }
                else
                {
                    c.circle(0, -8, 12);
                    c.cel(pal::white, hex(0xe0c8d8), -2, -2, 3);
                }
            },
            [=](Canvas& c)
            {
                const Rgba leaf = hex(0x4fb84a);
                // The leaves fan out around the origin, with their centres 12 units below it. They
                // are painted before the carrot, which covers their upper ends, so the carrot
                // points upwards and is held at its green end.
                for (double a : {-30.0, 0.0, 30.0})
                {
                    c.save();
                    c.rotate(a);
                    c.ellipse(0, 12, 6, 14);
                    c.ink(leaf, 3);
                    c.restore();
                }
                c.moveTo(-12, -4).curveTo(-12, -40, -4, -80, 0, -92).curveTo(4, -80, 12, -40, 12, -4).close();
                c.cel(pal::pumpkin, pal::pumpkinDark, -3, 0, 3.5);
                // The marks on the carrot start at x = -8 and stop at 2, so they look like short
                // grooves on one side rather than full rings.
                for (double y : {-24.0, -44.0, -64.0})
                    c.line(-8, y, 2, y + 3, pal::pumpkinDark, 2.5);
            }};
}

Costume snowman()
{
    const Rgba snow = hex(0xf6fbff), ice = hex(0xc7dcef);
    return {"snowman_",
            [=](Canvas& c, bool back)
            {
                // Head and body are plain circles in this set, and neither the shared head nor the
                // shared torso is used. The head is centred at x = 2, the body at 0.
                c.circle(2, -44, 44);
                c.cel(snow, ice);
                if (!back)
                {
                    for (double ex : {-4.0, 22.0})
                        c.circle(ex, -52, 5).fill(pal::black);
                    c.moveTo(10, -42).lineTo(46, -36).lineTo(10, -32).close();
                    c.ink(pal::pumpkin, 2.5);
                    // Five pieces of coal form a smile: the outer ones are raised by 2 units per
                    // step from the middle, so the y values are -26, -24, -22, -24 and -26, with x
                    // running from -6 to 26.
                    for (int i = 0; i < 5; ++i)
                        c.circle(-6 + i * 8, -22 + std::abs(i - 2) * -2.0, 2.5).fill(pal::black);
                }
                // The hat is built from below: brim, crown, then the red band, which lies over the
                // crown just above the brim. It appears in both views because the head looks the
                // same from behind.
                c.ellipse(2, -80, 40, 9);
                c.cel(pal::black, hex(0x2a2a3a), -2, -2);
                c.roundRect(-22, -124, 48, 46, 4);
                c.cel(hex(0x2a2a3a), pal::black, -3, -3);
                c.rect(-22, -92, 48, 9);
                c.ink(pal::candyRed, 3);
            },
            [=](Canvas& c, bool back)
            {
                c.circle(0, -26, 33);
                c.cel(snow, ice);
                // The scarf crosses the upper part of the body in both views. Buttons follow in
                // front, while the loose end of the scarf hangs down from it at the back.
                c.moveTo(-26, -56)
                    .curveTo(-10, -48, 10, -48, 26, -56)
                    .lineTo(24, -46)
                    .curveTo(8, -40, -8, -40, -24, -46)
                    .close();
                c.ink(pal::candyRed, 3);
                if (!back)
                    for (double y : {-34.0, -20.0, -6.0})
                        c.circle(6, y, 4).fill(pal::black);
                else
                {
                    c.roundRect(-20, -50, 12, 26, 4);
                    c.ink(pal::candyRed, 3);
                }
            },
            [=](Canvas& c)
            {
                grip(c, pal::wood, 22, 9);
                // The icicle is a straight cone starting 8 units above the origin and painted over
                // the grip. Both colours have an opacity of 0.95, so a trace of the grip shows
                // through where they overlap.
                c.moveTo(-10, -8).lineTo(0, -96).lineTo(10, -8).close();
                c.cel(hex(0xdff4ff, 0.95), hex(0x9cd0f0, 0.95), -3, 0, 3.5);
                c.line(0, -14, 0, -70, pal::white, 2.5);
            }};
}

Costume vedar()
{
    const Rgba black = hex(0x1f1f2a), gloss = hex(0x4a4a60);
    return {"vedar_",
            [=](Canvas& c, bool back)
            {
                // The helmet flares out at the bottom: the sides are at -44 and 50 beside the eyes
                // and at -52 and 56 at the lower edge. One closed shape serves both views.
                c.moveTo(-52, -6)
                    .curveTo(-52, -30, -46, -40, -44, -56)
                    .curveTo(-40, -104, 46, -104, 50, -56)
                    .curveTo(52, -40, 56, -30, 56, -6)
                    .close();
                c.cel(black, hex(0x101018));
                c.shine(-14, -82, 14, 7, 0.35);
                if (back) return;
                // The mask is painted over the helmet in a slightly lighter tone, so it stands out
                // although both are nearly black.
                c.poly({{-6, -60}, {36, -60}, {40, -44}, {30, -16}, {2, -16}, {-8, -44}});
                c.ink(hex(0x2a2a38), 3);
                for (double ex : {6.0, 26.0})
                {
                    // Each eye has a red reflection shifted 2 units to the upper left. Without it,
                    // the black eyes would hardly be visible on the dark mask.
                    c.ellipse(ex, -48, 9, 7).fill(pal::black);
                    c.ellipse(ex - 2, -50, 3, 2).fill(pal::candyRed.alpha(0.8));
                }
                c.poly({{8, -34}, {24, -34}, {16, -20}}).fill(gloss);
                // The slits have to come after the grey triangle because they are drawn on it.
                // They start 2 units below its upper edge.
                for (double x : {12.0, 16.0, 20.0})
                    c.line(x, -32, x, -24, pal::black, 1.5);
            },
            [=](Canvas& c, bool back)
            {
                if (back)
                {
                    // From behind, the cape covers the whole body, so the function returns without
                    // drawing torso, panel or belt.
                    c.moveTo(-30, -56).lineTo(30, -56).lineTo(42, 8).curveTo(10, 14, -10, 14, -42, 8).close();
                    c.cel(hex(0x2a2a38), pal::black);
                    return;
                }
                torso(c, black, hex(0x101018));
                c.roundRect(-12, -44, 26, 18, 3);
                c.ink(gloss, 3);
                // The three panel lights take their colours from this array, so the loop limit has
                // to match its size. They are 5 wide and 7 apart, and fit inside the panel from x
                // -12 to 14.
                const Rgba b[3] = {pal::candyRed, pal::candyLime, pal::candyCyan};
                for (int i = 0; i < 3; ++i)
                    c.rect(-8 + i * 7, -38, 5, 5).fill(b[i]);
                belt(c, gloss, pal::steel);
            },
            [=](Canvas& c)
            {
                // The glowing blade is stacked from the outside in: halo, red tube 12 wide, pale
                // core 6 wide. Tube and core are filled without an outline, since a dark contour
                // would spoil the look of light. The hilt comes last and covers their lower ends.
                c.glow(0, -58, 36, pal::candyRed.alpha(0.6));
                c.roundRect(-6, -104, 12, 96, 6);
                c.fill(pal::candyRed);
                c.roundRect(-3, -100, 6, 90, 3);
                c.fill(hex(0xffe0e0));
                c.roundRect(-7, -10, 14, 30, 3);
                c.ink(pal::steel, 3);
                for (double y : {-2.0, 6.0, 14.0})
                    c.line(-6, y, 6, y, pal::black, 2);
            }};
}

} // namespace

const std::vector<Costume>& costumes()
{
    // The list is built once, on the first call, and initialisation of a local static is
    // thread-safe in C++. Callers get a reference that stays valid for the rest of the program. A
    // new set has to be added here to be found, and its position decides its index.
    static const std::vector<Costume> sets = {
        dino(),    ninja(),        alien(),     wizard(),    red(),     ghost(),    mummy(),
        barber(),  franken(),      detective(), bear(),      boss1(),   boss1s2(),  boss2(),
        giraffe(), nightdrooler(), cyborg(),    dragon(),    longcat(), mechanic(), pew(),
        robot(),   werewolf(),     bucket(),    rabbitman(), snowman(), vedar(),
    };
    return sets;
}
