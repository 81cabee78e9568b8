/*
 * Draws the interface's panels, buttons, lettering, icons and marks as vector shapes on a Canvas
 * the caller passes in. The functions keep no state between calls, and the ones that clip, scale
 * or rotate do so between save and restore, so the caller's transform comes back unchanged. Within
 * each function the order of calls is the stacking order: later shapes hide parts of earlier ones,
 * and several outlines are stroked last because a fill would cover their inner half. Icons are
 * laid out around the origin, so the caller moves the canvas to place them. stamp and miniHero
 * differ in pasting finished pictures, which miniHero takes from the Book.
 */
#include "UiKit.h"

#include "Book.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>

using namespace assetgen;

namespace ui
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
const Rgba kIconInk = hex(0x1a0e22);

Rgba sh(const Rgba& c)
{
    return pal::shade(c);
}
} // namespace

void panel(Canvas& c, double x, double y, double w, double h, double r, const Rgba& face, const Rgba& rim)
{
    // Three nested shapes inset by 3, 7 and 15 leave a 4 point ink edge and an 8 point rim around
    // the face. The corner radius drops by 4 and then by 10, so r needs to be at least 10 to keep
    // the innermost one from going negative.
    c.roundRect(x + 3, y + 3, w - 6, h - 6, r);
    c.fill(Canvas::ink());
    c.roundRect(x + 7, y + 7, w - 14, h - 14, r - 4);
    c.fill(rim);
    c.save();
    c.roundRect(x + 15, y + 15, w - 30, h - 30, r - 10);
    c.clipToPath();
    // The fills can be plain rectangles because the clip gives them the face's rounded corners.
    c.rect(x, y, w, h).fill(face);
    // Lit from the top left: a soft darker band along the bottom and right.
    c.rect(x, y + h - 34, w, 34).fill(sh(face).alpha(0.35));
    c.rect(x + w - 26, y, 26, h).fill(sh(face).alpha(0.2));
    c.restore();
    // The outline is traced again after restore; under the clip, the outer half of the stroke
    // would be lost.
    c.roundRect(x + 15, y + 15, w - 30, h - 30, r - 10);
    c.stroke(Canvas::ink().alpha(0.85), 3);
    // Rivets in the rim corners.
    for (double px : {x + 11 + r * 0.3, x + w - 11 - r * 0.3})
        for (double py : {y + 11 + r * 0.3, y + h - 11 - r * 0.3})
            c.circle(px, py, 3).fill(sh(rim));
}

void button(Canvas& c, double w, double h, bool pressed, const Rgba& face)
{
    // The radius follows the height up to a cap: h = 100 gives 30, and from about 113 upward it
    // stays at 34.
    const double lip = 12, r = std::min(34.0, h * 0.3);
    // Pressing moves the top edge down from 3 to 9 while the ink body's bottom stays at h - 3, so
    // the button sinks without changing its footprint.
    const double top = pressed ? lip * 0.75 : 3;
    // Ink body (taller when not pressed, so the lip shows below the face).
    c.roundRect(3, top, w - 6, h - 3 - top, r);
    c.fill(Canvas::ink());
    if (!pressed)
    {
        c.roundRect(7, 7 + lip * 0.5, w - 14, h - 14 - lip * 0.5, r - 4);
        c.fill(sh(face).darker(0.2));
    }
    // For h = 100 the raised face runs from 7 to 85, with the lip showing below it down to 93 and
    // ink down to 97. The pressed face runs from 13 to 97 and leaves no room for a lip.
    const double fy = top + 4, fh = h - (pressed ? 7 : lip + 7) - top - (pressed ? 0 : 0);
    // The pressed tint mixes in pumpkinDark whatever face colour was passed, so a face of another
    // hue also shifts toward it.
    const Rgba f = pressed ? face.mix(pal::pumpkinDark, 0.55) : face;
    c.save();
    c.roundRect(7, fy, w - 14, fh, r - 4);
    c.clipToPath();
    // Shade fills the whole clipped face first. The lit face then goes on 6 points higher and 6
    // narrower, which leaves a shaded edge along the bottom and right.
    c.rect(0, 0, w, h).fill(sh(f));
    c.roundRect(7, fy - 6, w - 20, fh, r - 4).fill(f);
    if (!pressed)
    {
        // The gloss radius has a floor of 4, because r - 14 turns negative on low buttons: h = 40
        // gives r = 12 and would ask for -2.
        c.roundRect(18, fy + 6, w - 44, fh * 0.32, std::max(4.0, r - 14));
        c.fill(pal::white.alpha(0.28));
    }
    c.restore();
    c.roundRect(7, fy, w - 14, fh, r - 4);
    c.stroke(Canvas::ink(), 2.5);
}

void buttonOff(Canvas& c, double w, double h)
{
    // Off differs from on by colour alone. The geometry is that of the raised button, so swapping
    // the two pictures does not make it jump.
    button(c, w, h, false, hex(0x8a7fa0));
}

void displayText(Canvas& c, const Font& font, const std::string& text, double x, double y, double size,
                 double maxWidth, const Rgba& top, const Rgba& bottom, const Rgba& rim)
{
    double width = c.textWidth(font, size, text);
    // Width grows in proportion to size, so one multiplication is enough: a size of 92 that
    // measures 840 against a maxWidth of 420 becomes 46. Text that already fits is not enlarged.
    if (width > maxWidth && width > 0) size *= maxWidth / width;
    c.newPath();
    c.textPath(font, size, text, x, y, 0.5);
    // The outline is copied once and appended again for each of the four layers. The copy belongs
    // to this function and has to be released with cairo_path_destroy after the last use.
    cairo_path_t* path = cairo_copy_path(c.cr());
    const double o = size * 0.075;
    c.save();
    // The appended points are read in the current user space, so this shift moves only the shadow.
    c.translate(size * 0.03, size * 0.05);
    c.newPath();
    cairo_append_path(c.cr(), path);
    c.stroke(pal::nightDeep.alpha(0.9), o * 2 + size * 0.08);
    c.restore();
    c.newPath();
    cairo_append_path(c.cr(), path);
    // Strokes straddle the outline, so half of each width shows outside the letters. At size 100
    // the ink is 20 wide and the rim 5, which puts 10 points of ink and 2.5 of rim around the
    // glyphs. The gradient fill comes last and covers the inner halves.
    c.stroke(Canvas::ink(), o * 2 + size * 0.05);
    c.newPath();
    cairo_append_path(c.cr(), path);
    c.stroke(rim, size * 0.05);
    c.newPath();
    cairo_append_path(c.cr(), path);
    c.fillLinear(0, y - size * 0.75, 0, y, top, bottom);
    cairo_path_destroy(path);
}

// ---------------------------------------------------------------- icons

void wrappedCandy(Canvas& c)
{
    // The two twisted ends come first, so the body, 20 points to each side, hides their inner
    // edges at 14.
    for (double side : {-1.0, 1.0})
    {
        c.poly({{side * 14, 0}, {side * 34, -16}, {side * 30, 0}, {side * 34, 16}});
        c.cel(pal::candyPink, sh(pal::candyPink), 0, -3, 3.5);
    }
    c.ellipse(0, 0, 20, 16);
    c.cel(pal::candyPink, sh(pal::candyPink), -4, -4, 3.5);
    c.save();
    c.ellipse(0, 0, 20, 16);
    c.clipToPath();
    for (double x : {-12.0, 0.0, 12.0})
        c.line(x - 6, 16, x + 6, -16, pal::white.alpha(0.8), 4);
    c.restore();
    // The stripes painted over the inner half of the body's outline, so it is stroked once more
    // outside the clip.
    c.ellipse(0, 0, 20, 16).stroke(Canvas::ink(), 3.5);
}

void heart(Canvas& c)
{
    // The right half mirrors the left with x negated, so control points have to be changed in
    // pairs. social traces the same curve with its own copy, which does not follow edits made
    // here.
    c.moveTo(0, 40)
        .curveTo(-30, 16, -48, -2, -44, -22)
        .curveTo(-40, -44, -12, -46, 0, -24)
        .curveTo(12, -46, 40, -44, 44, -22)
        .curveTo(48, -2, 30, 16, 0, 40)
        .close();
    c.cel(pal::candyRed, sh(pal::candyRed), -7, -7, 5);
    c.shine(-22, -24, 9, 6, 0.6);
}

void sword(Canvas& c)
{
    c.save();
    // The sword is laid out upright, from the tip at -60 to the pommel's end at 64, and tilted as
    // a whole. At 45 degrees its 124 points of length span about 88 each way, which fits the icon
    // box.
    c.rotate(45);
    c.poly({{-9, -48}, {0, -60}, {9, -48}, {9, 16}, {-9, 16}});
    c.cel(pal::steel, pal::steelShade, -4, 0, 4.5);
    c.line(0, -50, 0, 12, pal::white.alpha(0.7), 3);
    c.roundRect(-28, 14, 56, 12, 5);
    c.cel(pal::gold, pal::goldShade, -2, -2, 4);
    c.roundRect(-7, 26, 14, 26, 4);
    c.cel(pal::wood, pal::woodShade, -2, -2, 4);
    c.circle(0, 56, 8);
    c.cel(pal::gold, pal::goldShade, -2, -2, 4);
    c.restore();
}

void boot(Canvas& c)
{
    // A winged boot: quick feet.
    for (int i = 0; i < 3; ++i)
        c.inkLine(-50, -14 + i * 16, -34, -14 + i * 16, pal::white, 5, 3);
    c.moveTo(-18, -42)
        .lineTo(14, -42)
        .lineTo(14, 6)
        .curveTo(30, 8, 46, 14, 46, 30)
        .lineTo(46, 40)
        .lineTo(-20, 40)
        .close();
    c.cel(pal::candyViolet, sh(pal::candyViolet), -6, -6, 5);
    c.rect(-21, 30, 67, 10).fill(sh(pal::candyViolet));
    // The sole's fill covers the inner half of the boot's bottom outline, so that edge is stroked
    // again.
    c.moveTo(-20, 40).lineTo(46, 40);
    c.stroke(Canvas::ink(), 5);
    c.roundRect(-22, -48, 40, 12, 5);
    c.cel(pal::gold, pal::goldShade, -2, -2, 4);
    c.moveTo(14, -30).curveTo(30, -52, 44, -50, 50, -40).curveTo(40, -40, 34, -30, 14, -18).close();
    c.ink(pal::white, 4);
}

void gem(Canvas& c)
{
    const std::vector<Pt> outline = {{-40, -14}, {-22, -36}, {22, -36}, {40, -14}, {0, 40}};
    c.poly(outline);
    c.fill(pal::candyCyan);
    // Each facet overlaps the one before, and the top right one is never painted: it is the base
    // cyan showing through. The outline follows the facets so that they cannot eat into it.
    c.poly({{-40, -14}, {40, -14}, {0, 40}}).fill(hex(0x2aa8d8));
    c.poly({{-14, -14}, {14, -14}, {0, 40}}).fill(hex(0x44c4ee));
    c.poly({{-22, -36}, {-14, -14}, {-40, -14}}).fill(hex(0xa8f2ff));
    c.poly({{-22, -36}, {22, -36}, {14, -14}, {-14, -14}}).fill(hex(0x8aeaff));
    c.poly(outline).stroke(Canvas::ink(), 5);
    c.moveTo(-40, -14).lineTo(40, -14);
    c.stroke(Canvas::ink(), 2.5);
    c.shine(-16, -26, 8, 4, 0.8);
}

void sweet(Canvas& c)
{
    // The pickup's wrapped candy, larger.
    c.save();
    // The candy reaches 34 points to each side, so 1.4 brings it to about 48, the usual icon size.
    c.scale(1.4, 1.4);
    wrappedCandy(c);
    c.restore();
}

void plusBadge(Canvas& c)
{
    c.circle(0, 0, 24);
    c.cel(pal::wispMid, pal::wispDark, -4, -4, 4.5);
    c.roundRect(-14, -4.5, 28, 9, 3).fill(pal::white);
    c.roundRect(-4.5, -14, 9, 28, 3).fill(pal::white);
}

void video(Canvas& c)
{
    // A little screen with a play triangle.
    c.roundRect(-44, -32, 88, 64, 12);
    c.cel(pal::nightMid, pal::night, -4, -4, 5);
    c.roundRect(-36, -24, 72, 48, 8).fill(hex(0x6a4a9a));
    c.poly({{-12, -16}, {18, 0}, {-12, 16}});
    c.ink(pal::candyYellow, 3.5);
    c.line(-20, 38, 20, 38, Canvas::ink(), 6);
}

void backArrow(Canvas& c)
{
    c.moveTo(-44, -4)
        .lineTo(-6, -38)
        .lineTo(-6, -18)
        .curveTo(26, -18, 44, 0, 40, 34)
        .curveTo(30, 14, 16, 10, -6, 10)
        .lineTo(-6, 30)
        .close();
    c.cel(pal::white, hex(0xd6cfe6), -5, -5, 5);
}

void door(Canvas& c)
{
    c.moveTo(-30, 40).lineTo(-30, -20).curveTo(-30, -48, 30, -48, 30, -20).lineTo(30, 40).close();
    c.cel(pal::wood, pal::woodShade, -5, -5, 5);
    for (double x : {-12.0, 6.0})
        c.line(x + 3, -34, x + 3, 36, pal::woodShade, 3);
    c.circle(18, 8, 5).fill(pal::gold);
    // The arrow out.
    c.poly({{22, -6}, {40, -6}, {40, -18}, {58, 2}, {40, 22}, {40, 10}, {22, 10}});
    c.ink(pal::white, 4);
}

void bag(Canvas& c)
{
    c.moveTo(-34, 38).curveTo(-46, -2, -26, -26, 0, -26).curveTo(26, -26, 46, -2, 34, 38).close();
    c.cel(pal::wood, pal::woodShade, -6, -6, 5);
    c.ellipse(0, -28, 20, 8);
    c.ink(pal::woodShade, 4);
    c.moveTo(-14, -34).curveTo(-8, -52, 8, -52, 14, -34);
    c.stroke(Canvas::ink(), 5);
    c.star(0, 8, 16, 7, 5);
    c.ink(pal::gold, 3.5);
}

void musicNote(Canvas& c)
{
    // Stems and beam form one polygon, so no ink line crosses their joints. The note heads follow
    // and cover the feet of the stems.
    c.poly({{-14, 24}, {-14, -30}, {32, -42}, {32, 14}, {26, 14}, {26, -24}, {-8, -14}, {-8, 24}});
    c.ink(pal::white, 4.5);
    c.ellipse(-24, 26, 14, 11);
    c.ink(pal::white, 4.5);
    c.ellipse(20, 16, 14, 11);
    c.ink(pal::white, 4.5);
}

void speaker(Canvas& c)
{
    c.poly({{-40, -12}, {-22, -12}, {2, -34}, {2, 34}, {-22, 12}, {-40, 12}});
    c.ink(pal::white, 4.5);
    for (double r : {18.0, 32.0})
    {
        // newPath is needed because cairo joins an arc to the current point with a straight line.
        // Each wave is stroked twice, 11 wide in ink and 5 in white, leaving 3 points of ink on
        // both sides.
        c.newPath().arc(4, 0, r, -50, 50);
        c.stroke(Canvas::ink(), 11);
        c.newPath().arc(4, 0, r, -50, 50);
        c.stroke(pal::white, 5);
    }
}

void slashOut(Canvas& c)
{
    c.inkLine(-38, -38, 38, 38, pal::candyRed, 9, 4);
}

void fingerHold(Canvas& c)
{
    // A finger pressing and staying: a filled ring under the tip.
    c.save();
    // The squash turns the circle into a ring lying flat: its centre at 76 lands at about 34, and
    // its radius of 30 becomes 13.5 vertically. Coordinates inside this block are therefore in
    // unsquashed units.
    c.scale(1, 0.45);
    c.circle(-6, 76, 30).stroke(Canvas::ink(), 10);
    c.circle(-6, 76, 30).stroke(pal::candyYellow, 5);
    c.restore();
    c.roundRect(-14, -40, 18, 62, 9);
    c.cel(pal::white, hex(0xd8d4e0), -2, -2, 4);
    c.roundRect(-10, -6, 40, 44, 12);
    c.cel(pal::white, hex(0xd8d4e0), -3, -3, 4);
    c.circle(24, -34, 12);
    c.ink(pal::pumpkin, 3.5);
    // Two crossing bars make a plus centred on the badge at (24, -34); all three shapes have to
    // move together.
    c.roundRect(20, -36, 8, 4, 1).fill(pal::white);
    c.roundRect(22, -40, 4, 12, 1).fill(pal::white);
}

void fingerTap(Canvas& c)
{
    // A finger tapping: ripples around the tip.
    for (double r : {14.0, 26.0})
    {
        // The ripples are drawn before the finger, which covers their middle and leaves the ends
        // showing on either side.
        c.newPath().arc(-6, 28, r, 190, 350);
        c.stroke(Canvas::ink(), 9);
        c.newPath().arc(-6, 28, r, 190, 350);
        c.stroke(pal::candyYellow, 4);
    }
    c.roundRect(-14, -20, 18, 62, 9);
    c.cel(pal::white, hex(0xd8d4e0), -2, -2, 4);
    c.roundRect(-10, 10, 40, 36, 12);
    c.cel(pal::white, hex(0xd8d4e0), -3, -3, 4);
}

void gamepad(Canvas& c, bool signOut)
{
    c.moveTo(-44, -14)
        .curveTo(-44, -30, 44, -30, 44, -14)
        .lineTo(50, 16)
        .curveTo(52, 32, 34, 36, 24, 20)
        .lineTo(-24, 20)
        .curveTo(-34, 36, -52, 32, -50, 16)
        .close();
    c.cel(pal::candyLime, sh(pal::candyLime), -5, -5, 5);
    c.rect(-32, -10, 20, 6).fill(Canvas::ink());
    c.rect(-25, -17, 6, 20).fill(Canvas::ink());
    c.circle(22, -12, 5).fill(pal::candyRed);
    c.circle(32, -2, 5).fill(pal::candyCyan);
    if (signOut)
    {
        c.poly({{8, 26}, {26, 26}, {26, 16}, {44, 32}, {26, 48}, {26, 38}, {8, 38}});
        c.ink(pal::candyRed, 4);
    }
    else
    {
        // This is the sign-out arrow moved 18 points left and filled white instead of red. Both
        // point right, so colour and position are what tell the two states apart.
        c.poly({{-10, 26}, {8, 26}, {8, 16}, {26, 32}, {8, 48}, {8, 38}, {-10, 38}});
        c.ink(pal::white, 4);
    }
}

void social(Canvas& c)
{
    // A speech bubble with a heart: our page.
    c.moveTo(-40, -30)
        .curveTo(-40, -44, 40, -44, 40, -30)
        .lineTo(40, 14)
        .curveTo(40, 26, 30, 26, 20, 26)
        .lineTo(-6, 26)
        .lineTo(-26, 42)
        .lineTo(-20, 26)
        .curveTo(-34, 26, -40, 24, -40, 14)
        .close();
    c.cel(hex(0x5a8ae8), hex(0x3a62b8), -5, -5, 5);
    c.save();
    // The heart is shrunk and raised to sit in the bubble's body, clear of the tail: its lowest
    // point, 40, lands at 10.
    c.translate(0, -8);
    c.scale(0.45, 0.45);
    c.moveTo(0, 40)
        .curveTo(-30, 16, -48, -2, -44, -22)
        .curveTo(-40, -44, -12, -46, 0, -24)
        .curveTo(12, -46, 40, -44, 44, -22)
        .curveTo(48, -2, 30, 16, 0, 40)
        .close();
    c.ink(pal::white, 6);
    c.restore();
}

void scroll(Canvas& c)
{
    c.roundRect(-30, -36, 60, 72, 6);
    c.cel(pal::bone, pal::boneShade, -4, -4, 5);
    for (double y : {-36.0, 36.0})
    {
        // The rods go over the page's ends at -36 and 36, hiding its corners so that it seems to
        // roll around them.
        c.roundRect(-38, y - 8, 76, 16, 8);
        c.cel(pal::wood, pal::woodShade, -2, -2, 4);
    }
    c.star(0, -6, 16, 7, 5);
    c.ink(pal::gold, 3);
    for (double y : {16.0, 24.0})
        c.line(-18, y, 18, y, pal::boneDark, 3);
}

void podium(Canvas& c)
{
    const Rgba cols[3] = {pal::steel, pal::gold, pal::pumpkin};
    const double hs[3] = {40, 60, 28};
    for (int i = 0; i < 3; ++i)
    {
        // The steps are 28 wide and start at -42, -14 and 14, so the row is centred. Subtracting
        // each height from 36 stands them all on one base line, with tops at -4, -24 and 8.
        double x = -42 + i * 28;
        c.rect(x, 36 - hs[i], 28, hs[i]);
        c.cel(cols[i], sh(cols[i]), -3, -3, 4.5);
    }
    c.star(0, -38, 14, 6, 5);
    c.ink(pal::candyYellow, 3.5);
}

void trophy(Canvas& c)
{
    for (double side : {-1.0, 1.0})
    {
        // The handles are full rings; the cup painted afterwards hides their inner parts and
        // leaves the ears.
        c.newPath().arc(side * 30, -16, 14, 0, 360);
        c.stroke(Canvas::ink(), 11);
        c.newPath().arc(side * 30, -16, 14, 0, 360);
        c.stroke(pal::gold, 5);
    }
    c.moveTo(-30, -38)
        .lineTo(30, -38)
        .curveTo(30, 0, 14, 10, 6, 12)
        .lineTo(6, 22)
        .lineTo(-6, 22)
        .lineTo(-6, 12)
        .curveTo(-14, 10, -30, 0, -30, -38)
        .close();
    c.cel(pal::gold, pal::goldShade, -5, -5, 5);
    c.roundRect(-22, 22, 44, 16, 4);
    c.cel(pal::wood, pal::woodShade, -2, -2, 4);
    c.star(0, -16, 10, 4.5, 5);
    c.fill(pal::white.alpha(0.8));
}

void moonMark(Canvas& c, double r)
{
    c.save();
    // The mark is designed for a radius of 50, so r = 100 doubles everything, line widths
    // included. r must not be zero, since cairo rejects a zero scale and puts the context in an
    // error state. The glow reaches past r, to 1.4 times it.
    c.scale(r / 50, r / 50);
    c.glow(0, 0, 70, pal::lilac.alpha(0.35));
    // Crescent: a disc minus a shifted disc, the ink edge first, then the face.
    auto crescent = [&](double grow, bool ink)
    {
        // The group is a separate transparent layer. Without it, the DEST_OUT disc would also
        // erase the glow and whatever the caller had already painted. That operator uses only the
        // source's alpha, so the white of the cutting disc never shows.
        cairo_push_group(c.cr());
        c.newPath().circle(0, 0, 46 + grow);
        if (ink)
            c.fill(Canvas::ink());
        else
            c.fillLinear(-40, -40, 30, 40, pal::lilac, pal::candyViolet);
        c.setOperator(CAIRO_OPERATOR_DEST_OUT);
        c.newPath().circle(20, -12, 36 - grow).fill(pal::white);
        c.setOperator(CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(c.cr());
        cairo_paint(c.cr());
    };
    // Growing by 4.5 widens the disc to 50.5 and narrows the bite to 31.5. The face, at 46 and 36,
    // then leaves an even ink edge along both curves.
    crescent(4.5, true);
    crescent(0, false);
    c.star(16, -6, 20, 8, 5);
    c.ink(pal::candyYellow, 4);
    c.circle(-26, -24, 3).fill(pal::white.alpha(0.9));
    c.circle(34, 30, 2.5).fill(pal::white.alpha(0.9));
    c.restore();
}

void foxMark(Canvas& c, double r)
{
    c.save();
    // The scale follows the same rule as in moonMark, but the ears rise to 62 units, so the mark
    // extends about 1.24 r above its centre.
    c.scale(r / 50, r / 50);
    const Rgba fur = hex(0xf0a860), furShade = hex(0xc87a3a), cream = hex(0xfff0d8);
    for (double side : {-1.0, 1.0})
    {
        c.poly({{side * 10, -12}, {side * 50, -62}, {side * 40, 2}});
        // The x offset flips with the side, so the ears mirror each other. The head comes later
        // and covers their bases.
        c.cel(fur, furShade, side * -4, -4, 5);
        c.poly({{side * 16, -14}, {side * 44, -50}, {side * 36, -6}}).fill(hex(0xffc8b0));
    }
    c.moveTo(-40, -4)
        .curveTo(-40, -30, 40, -30, 40, -4)
        .curveTo(38, 18, 12, 40, 0, 44)
        .curveTo(-12, 40, -38, 18, -40, -4)
        .close();
    c.cel(fur, furShade, -6, -6, 5);
    c.moveTo(-30, 8)
        .curveTo(-16, 4, -6, 14, 0, 44)
        .curveTo(6, 14, 16, 4, 30, 8)
        .curveTo(24, 26, 10, 40, 0, 44)
        .curveTo(-10, 40, -24, 26, -30, 8)
        .close();
    c.fill(cream);
    c.ellipse(-15, -4, 5, 7).fill(Canvas::ink());
    c.ellipse(15, -4, 5, 7).fill(Canvas::ink());
    // Both glints sit 2 points right of their eye's centre. They are not mirrored, so the light
    // seems to come from one side.
    c.circle(-13, -7, 1.8).fill(pal::white);
    c.circle(17, -7, 1.8).fill(pal::white);
    c.ellipse(0, 36, 6, 4.5).fill(Canvas::ink());
    c.restore();
}

// Draws a picture of the book scaled, with its pivot at (x, y).
void stamp(Canvas& c, const Picture& p, double x, double y, double s, double alpha)
{
    c.save();
    c.translate(x, y);
    c.scale(s, s);
    // The negative pivot puts the picture's pivot on (x, y) at any scale: with a pivot of (40, 30)
    // and s = 0.5, the image starts 20 points left of x and 15 above y. The transform must be set
    // first, because cairo fixes the source in the user space of this call.
    cairo_set_source_surface(c.cr(), p.image.surface(), -p.pivotX, -p.pivotY);
    cairo_paint_with_alpha(c.cr(), alpha);
    c.restore();
}

// The default hero, assembled from his pictures at the armature's rest offsets, feet at (x, y).
void miniHero(Canvas& c, Book& book, double x, double y, double s, const std::string& headSet,
              const std::string& clothesSet)
{
    // The parts are stacked from back to front. Offsets are multiplied by s because stamp scales
    // only the picture, not its position: at s = 0.5 the head sits 41 points above the feet. The
    // set prefixes are joined directly to the part name, so any separator has to be in the prefix.
    stamp(c, book.get("shadow"), x, y, s);
    stamp(c, book.get("body_1"), x, y - 28 * s, s);
    stamp(c, book.get(clothesSet + "clothes"), x, y - 28 * s, s);
    stamp(c, book.get(headSet + "head"), x, y - 82 * s, s);
    stamp(c, book.get("body_2"), x + 31 * s, y - 52 * s, s);
    c.save();
    // stamp has no rotation, so the canvas is moved to the hand and turned there, which swings the
    // weapon about its own pivot. body_3 then goes on at the same point, over the weapon.
    c.translate(x - 32 * s, y - 50 * s);
    c.rotate(-35);
    stamp(c, book.get("weapon"), 0, 0, s);
    c.restore();
    stamp(c, book.get("body_3"), x - 32 * s, y - 50 * s, s);
}

void card(Canvas& c, double w, double h)
{
    c.roundRect(4, 4, w - 8, h - 8, 26);
    c.fill(hex(0x1c1029, 0.92));
    // The 4 point inset leaves room for the border, whose outer half takes 2.5 of it.
    c.roundRect(4, 4, w - 8, h - 8, 26);
    c.stroke(pal::lavender, 5);
}

void pointer(Canvas& c, double x, double y, double angle)
{
    // A white-gloved pointing hand whose fingertip is at (x, y).
    c.save();
    c.translate(x, y);
    // Turning after the move swings the hand about its fingertip, so the tip stays on (x, y) at
    // any angle. At 0 the finger points straight up, with the palm and cuff below it.
    c.rotate(angle);
    c.roundRect(-8, 0, 16, 44, 8);
    c.cel(pal::white, hex(0xd8d4e0), -2, -2, 3.5);
    c.roundRect(-20, 30, 44, 40, 14);
    c.cel(pal::white, hex(0xd8d4e0), -3, -3, 3.5);
    for (double fx : {0.0, 12.0})
        c.line(fx + 2, 34, fx + 2, 46, hex(0xb8b4c8), 2);
    c.roundRect(-16, 66, 36, 14, 4);
    c.ink(pal::candyCyan, 3);
    c.restore();
}

} // namespace ui
