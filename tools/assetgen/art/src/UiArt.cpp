// The interface: shared controls and the heads-up display ("UI/UI_1"), the screens
// (inventory, shop, options, the hub's panels, the two hub tutorials, the splash
// marks: "UI/UI_2").
#include "Art.h"
#include "Palette.h"
#include "UiKit.h"

#include <cmath>
#include <functional>

using namespace assetgen;

namespace
{

// Every square button shares one size, so the one pressed picture fits them all.
constexpr int kButtonW = 220, kButtonH = 150;
// The canvas middle would be 75. Centring icons on 66 lifts them 9 points, so they sit on the face
// and not over the lip.
constexpr double kFaceY = 66; // middle of a button's face, above its lip
const Rgba kButtonFace = pal::pumpkin;
const Rgba kParchment = hex(0xf4ead2);
const Rgba kRim = pal::lavender;

Rgba sh(const Rgba& c)
{
    return pal::shade(c);
}

// Draws the button first, then the icon with its own origin moved to the middle of the face (110,
// 66), so icon functions draw around (0, 0). The slash of an off button comes last, to lie over
// the icon, and shares its scale. The lambda captures the parameters by reference, so it must be
// run before this call returns.
Picture iconButton(const std::string& name, const std::function<void(Canvas&)>& icon, bool off = false,
                   double iconScale = 1.0)
{
    return drawFixed(name, kButtonW, kButtonH,
                     [&](Canvas& c)
                     {
                         if (off)
                             ui::buttonOff(c, kButtonW, kButtonH);
                         else
                             ui::button(c, kButtonW, kButtonH, false, kButtonFace);
                         c.save();
                         c.translate(kButtonW / 2.0, kFaceY);
                         c.scale(iconScale, iconScale);
                         icon(c);
                         if (off) ui::slashOut(c);
                         c.restore();
                     });
}

// For pictures drawn around (0, 0), with negative coordinates to the left and above. The same
// functions therefore serve both here and inside iconButton, while drawFixed drawings here measure
// from the top left corner.
Picture icon(const std::string& name, int extent, const std::function<void(Canvas&)>& draw)
{
    return drawPicture(name, extent, draw);
}

// ---------------------------------------------------------------- bars

// Bars are nine-slices cut in thirds: 60 x 44, ends in the outer 20 points, a middle that
// only changes from top to bottom, so it stretches to any length.
constexpr int kBarW = 60, kBarH = 44;

// Keeps the nine-slice rule: the outer corners end at 2 + 16 = 18 and the inner ones at 6 + 12 =
// 18, both inside the 20-point end. The gradient runs from top to bottom, so a column in the
// middle third looks like its neighbour. A larger radius or a sideways gradient would smear when
// the bar stretches.
void emptyBar(Canvas& c)
{
    c.roundRect(2, 2, kBarW - 4, kBarH - 4, 16);
    c.fill(Canvas::ink());
    c.roundRect(6, 6, kBarW - 12, kBarH - 12, 12);
    c.fillLinear(0, 6, 0, kBarH - 6, hex(0x120818), pal::nightMid);
}

// Inset by 7, one point inside the trough that emptyBar cuts at 6, so the dark edge still shows
// around the colour. Its corners end at 7 + 11 = 18, again within the 20-point end.
void fillBar(Canvas& c, const Rgba& color)
{
    c.save();
    c.roundRect(7, 7, kBarW - 14, kBarH - 14, 11);
    // The three bands below are plain full-width rectangles, and this clip gives them the rounded
    // ends. The restore at the end lifts it again.
    c.clipToPath();
    c.rect(0, 0, kBarW, kBarH).fill(sh(color));
    // Covers the upper 62 percent, down to about y = 27, and leaves the shade painted before it
    // showing as the lower band.
    c.rect(0, 0, kBarW, kBarH * 0.62).fill(color);
    c.rect(0, 11, kBarW, 5).fill(pal::white.alpha(0.5));
    c.restore();
}

// Sized for a 40 x 56 canvas, 12 points taller than the 44-point bar, so the bracket stands out
// above and below it.
void barCap(Canvas& c)
{
    // The bar's left end: a bolted bracket, its right edge meets the bar.
    c.moveTo(38, 2)
        .lineTo(16, 2)
        .curveTo(4, 2, 2, 12, 2, 28)
        .curveTo(2, 44, 4, 54, 16, 54)
        .lineTo(38, 54)
        .close();
    c.cel(pal::steel, pal::steelShade, -3, -3, 4);
    c.circle(16, 28, 6);
    c.cel(pal::gold, pal::goldShade, -1.5, -1.5, 3);
}

// Centred on (0, 0), as icon() needs. The sword goes down first and the heart over it.
void healthAttack(Canvas& c)
{
    // A shield medallion at the right end of the two bars.
    c.moveTo(0, -44)
        .curveTo(20, -34, 34, -36, 40, -38)
        .curveTo(42, 0, 30, 30, 0, 46)
        .curveTo(-30, 30, -42, 0, -40, -38)
        .curveTo(-34, -36, -20, -34, 0, -44)
        .close();
    c.cel(pal::nightLight, pal::nightMid, -5, -5, 5);
    c.save();
    c.translate(-2, 2);
    c.scale(0.5, 0.5);
    ui::sword(c);
    c.restore();
    // The heart gets its own save and restore so that its placement starts from the medallion
    // again. Nested in the sword's, it would shrink to 0.5 * 0.42 = 0.21 and land at (-2, 0)
    // instead of (0, -4).
    c.save();
    c.translate(0, -4);
    c.scale(0.42, 0.42);
    ui::heart(c);
    c.restore();
}

// ---------------------------------------------------------------- HUD and dialogs

void dialogBox(Canvas& c, double w, double h)
{
    // The panel fills the whole canvas, so w and h must be the size given to drawFixed. The seal
    // is centred at y = 12 with radius 12, which makes its circle touch the top edge.
    ui::panel(c, 0, 0, w, h, 36, kParchment, kRim);
    // A pumpkin seal on the top edge.
    c.circle(w / 2, 12, 12);
    c.cel(pal::pumpkin, pal::pumpkinDark, -2, -2, 3.5);
}

void objectives(Canvas& c)
{
    // A quest scroll with a skull: what the room asks of you.
    c.roundRect(12, 14, 96, 88, 10);
    c.cel(kParchment, pal::boneShade, -5, -5, 5);
    // The rods are centred on the sheet's top and bottom edges, 14 and 14 + 88 = 102, and drawn
    // after it to hide those edges. At 112 wide they stick out 8 points on both sides of the
    // 96-point sheet.
    for (double y : {14.0, 102.0})
    {
        c.roundRect(4, y - 10, 112, 20, 10);
        c.cel(pal::wood, pal::woodShade, -2, -2, 4);
    }
    c.circle(60, 50, 18);
    c.cel(pal::bone, pal::boneShade, -3, -3, 4);
    // The jaw starts at y = 60, inside the skull's circle, which reaches down to 68, so the two
    // shapes join without a gap. Eyes and teeth follow because they lie on top.
    c.roundRect(50, 60, 20, 14, 4);
    c.cel(pal::bone, pal::boneShade, -2, -2, 3.5);
    c.circle(53, 50, 5).fill(Canvas::ink());
    c.circle(67, 50, 5).fill(Canvas::ink());
    c.line(56, 66, 56, 72, Canvas::ink(), 2);
    c.line(64, 66, 64, 72, Canvas::ink(), 2);
}

void checkpointFlag(Canvas& c, double w, double h)
{
    // Pole foot at (0.275 w, 0.825 h from the top): where the roadmap pins it.
    const double px = 0.275 * w, foot = 0.825 * h;
    c.ellipse(px, foot + 8, 48, 16);
    c.cel(hex(0x8a7fa0), hex(0x5e5474), -4, -4, 4.5);
    // Starting at 14 with a height of foot - 10, the pole ends at foot + 4, about 218 here. That
    // is inside the base, whose centre is at foot + 8, so it must be drawn after the base to look
    // planted in it.
    c.roundRect(px - 7, 14, 14, foot - 10, 6);
    c.cel(pal::wood, pal::woodShade, -2, -2, 4);
    c.circle(px, 14, 11);
    c.cel(pal::gold, pal::goldShade, -2, -2, 4);
    // The cloth starts at px + 6, one point inside the pole's right edge at px + 7, so no gap
    // shows between them. Its right side follows w but its heights are fixed, so another h would
    // move the foot and not the cloth.
    c.moveTo(px + 6, 30)
        .curveTo(px + 60, 16, px + 100, 48, w - 10, 32)
        .lineTo(w - 26, 84)
        .lineTo(w - 8, 132)
        .curveTo(px + 100, 148, px + 60, 116, px + 6, 130)
        .close();
    c.cel(pal::pumpkin, pal::pumpkinDark, -6, -6, 5);
    c.save();
    c.translate(px + 74, 80);
    c.scale(0.45, 0.45);
    ui::heart(c);
    c.restore();
}

void roadmap(Canvas& c, double w, double h)
{
    // A path of stepping stones from the left end to the flag at 0.9.
    c.roundRect(4, h / 2 - 14, w - 8, 28, 14);
    c.fill(Canvas::ink());
    c.roundRect(8, h / 2 - 10, w - 16, 20, 10);
    c.fill(pal::nightMid);
    // 18 points on and 14 off repeat every 32. With w = 560 the line runs from 24 to 536, 512
    // points long, which is exactly 16 repeats.
    double dash[2] = {18, 14};
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.line(24, h / 2, w - 24, h / 2, pal::lavender, 6);
    // The dash pattern is state of the cairo context and outlasts the line. Zero dashes turns it
    // off, otherwise the outlines of the circles below would be broken up too.
    cairo_set_dash(c.cr(), nullptr, 0, 0);
    // With w = 560 the ends fall at x = 28 and x = 504. The test t > 0.5 gives the goal at 0.9 the
    // pumpkin colours, matching the flag, and the start the lilac ones.
    for (double t : {0.05, 0.9})
    {
        c.circle(t * w, h / 2, 15);
        c.cel(t > 0.5 ? pal::pumpkin : pal::lilac, t > 0.5 ? pal::pumpkinDark : pal::lavender, -2, -2, 4);
    }
}

// On the 56 x 74 canvas the tip at (28, 70) is centred, with 4 points left below it for the
// outline.
void playerArrow(Canvas& c)
{
    // Tip at the bottom centre (the widget pins the picture there).
    c.moveTo(28, 70)
        .lineTo(6, 40)
        .lineTo(16, 40)
        .lineTo(16, 6)
        .lineTo(40, 6)
        .lineTo(40, 40)
        .lineTo(50, 40)
        .close();
    c.cel(pal::candyYellow, pal::goldShade, -3, -3, 4.5);
}

// Adding d to '0' gives one character, 7 becoming "7", so d must lie from 0 to 9. w and h must
// match the canvas, since the placing is worked out from them.
void comboDigit(Canvas& c, const Font& font, int d, int w, int h)
{
    ui::displayText(c, font, std::string(1, static_cast<char>('0' + d)), w / 2.0, h * 0.8, 112, w - 14,
                    pal::candyYellow, pal::pumpkin, pal::pumpkinDark);
}

// ---------------------------------------------------------------- inventory

// Tall enough for the three rows of the grid (576 points from 355 up) with a margin above,
// so the centred panel stays on a 1080-point screen.
constexpr int kInvW = 1000, kInvH = 1000;

void inventoryPanel(Canvas& c)
{
    // Flat on the left: the panel slides in from the screen edge.
    c.save();
    c.rect(0, 0, kInvW, kInvH);
    c.clipToPath();
    // The panel starts 60 points left of the canvas and is 60 wider, so its right edge still falls
    // at 1000. The left rim and the 48-point corners are cut off, which leaves that side flat. The
    // overhang must stay larger than the corner radius.
    ui::panel(c, -60, 0, kInvW + 60, kInvH, 48, kParchment, kRim);
    c.restore();
    // The grid's well: four columns by three rows of 192 at (94, 355) from the bottom left.
    const double gx = 94, gw = 768, gh = 576, gy = kInvH - 355 - gh;
    c.roundRect(gx - 14, gy - 14, gw + 28, gh + 28, 20);
    c.fill(Canvas::ink());
    c.roundRect(gx - 8, gy - 8, gw + 16, gh + 16, 16);
    c.fill(pal::nightMid);
    // The details strip below the page dots.
    c.roundRect(60, kInvH - 260, kInvW - 120, 224, 28);
    c.fill(hex(0xe6d8bc));
    // The outline is built again for the stroke, since the drawing code here treats a fill or
    // stroke as using up its path.
    c.roundRect(60, kInvH - 260, kInvW - 120, 224, 28);
    c.stroke(pal::boneDark, 3);
}

void block(Canvas& c, const Rgba& face)
{
    // The base colour covers the full square, corners included, so neighbouring cells meet without
    // holes. The rounded, lighter tile lies 8 points inside it.
    c.rect(0, 0, 192, 192).fill(face);
    c.roundRect(8, 8, 176, 176, 18).fill(face.lighter(0.12));
    c.roundRect(8, 8, 176, 176, 18);
    c.stroke(sh(face).alpha(0.6), 3);
}

// The quarter-strength fill tints what lies under it without hiding it. Both strokes follow the
// same line: ink 10 wide, then yellow 5 wide over it, leaving 2.5 points of dark edge on either
// side. The ink has to come first.
void highlight(Canvas& c)
{
    c.roundRect(6, 6, 180, 180, 20);
    c.fill(pal::candyYellow.alpha(0.25));
    c.roundRect(6, 6, 180, 180, 20);
    c.stroke(Canvas::ink(), 10);
    c.roundRect(6, 6, 180, 180, 20);
    c.stroke(pal::candyYellow, 5);
}

// Part 0 draws a hat, 1 a shirt, and any other value the sword. The frame uses the same rounded
// square as highlight().
void equippedMark(Canvas& c, int part)
{
    c.roundRect(6, 6, 180, 180, 20);
    c.stroke(Canvas::ink(), 9);
    c.roundRect(6, 6, 180, 180, 20);
    c.stroke(pal::wisp, 4.5);
    // A badge in the top right naming the slot.
    c.circle(160, 32, 26);
    c.cel(pal::wispMid, pal::wispDark, -3, -3, 4.5);
    c.save();
    c.translate(160, 32);
    if (part == 0)
    {
        c.circle(0, -2, 12);
        c.ink(pal::white, 3);
        c.rect(-10, 10, 20, 6);
        c.ink(pal::white, 3);
    }
    else if (part == 1)
    {
        c.poly({{-16, -8},
                {-6, -14},
                {6, -14},
                {16, -8},
                {12, 0},
                {8, -2},
                {8, 14},
                {-8, 14},
                {-8, -2},
                {-12, 0}});
        c.ink(pal::white, 3);
    }
    else
    {
        // The shared sword is drawn for full-size icons, so it is scaled down here to fit the
        // badge.
        c.scale(0.32, 0.32);
        ui::sword(c);
    }
    c.restore();
}

void costumeCounter(Canvas& c)
{
    // A coat hanger holding a little cape; the count is written below it.
    c.circle(90, 78, 70);
    c.cel(pal::nightLight, pal::nightMid, -6, -6, 5);
    // Hook and wire are both drawn twice, ink 9 wide and then steel 4 wide, which leaves a
    // 2.5-point dark edge on both sides. The cape comes later so that it hangs in front of the
    // wire.
    c.moveTo(90, 34).curveTo(90, 20, 104, 20, 104, 30);
    c.stroke(Canvas::ink(), 9);
    c.moveTo(90, 34).curveTo(90, 20, 104, 20, 104, 30);
    c.stroke(pal::steel, 4);
    c.moveTo(48, 58).lineTo(90, 36).lineTo(132, 58).close();
    c.stroke(Canvas::ink(), 9);
    c.moveTo(48, 58).lineTo(90, 36).lineTo(132, 58).close();
    c.stroke(pal::steel, 4);
    c.moveTo(54, 60).lineTo(126, 60).lineTo(138, 124).curveTo(110, 132, 70, 132, 42, 124).close();
    c.cel(pal::candyRed, sh(pal::candyRed), -5, -5, 4.5);
    c.star(90, 90, 13, 6, 5);
    c.ink(pal::gold, 3);
}

// Both states share the same circle, 4 points clear of the 32-point canvas, so swapping the
// pictures changes the colour without moving the dot.
void pageDot(Canvas& c, bool on)
{
    c.circle(16, 16, 12);
    if (on)
        c.cel(pal::pumpkin, pal::pumpkinDark, -2, -2, 4);
    else
        c.cel(hex(0xb7a9cf), hex(0x8a7fa0), -2, -2, 4);
}

// ---------------------------------------------------------------- shop, hub

constexpr int kShopW = 360, kShopH = 480;

void shopBox(Canvas& c, bool present, Book& book)
{
    ui::panel(c, 0, 0, kShopW, kShopH, 32, kParchment, kRim);
    // A lit stage for the goods in the upper half.
    c.roundRect(28, 28, kShopW - 56, kShopH * 0.46, 24);
    c.fill(pal::nightMid);
    c.glow(kShopW / 2.0, 28 + kShopH * 0.26, 140, pal::candyViolet.alpha(0.6));
    if (present)
    {
        const double cx = kShopW / 2.0, cy = 160;
        c.roundRect(cx - 70, cy - 40, 140, 100, 8);
        c.cel(pal::candyCyan, hex(0x2f8fb8), -6, -6, 5);
        c.roundRect(cx - 80, cy - 62, 160, 32, 8);
        c.cel(pal::candyCyan.lighter(0.2), hex(0x2f8fb8), -4, -4, 5);
        // The ribbon starts at the lid's top, cy - 62, and its 122 points end at cy + 60, the
        // bottom of the box (cy - 40 + 100). Box, lid, ribbon, bow and knot are drawn in that
        // order, and the knot hides where the two loops meet.
        c.rect(cx - 12, cy - 62, 24, 122);
        c.cel(pal::candyPink, sh(pal::candyPink), -2, 0, 4);
        // The sign mirrors one loop around cx, so both sides of the bow stay equal when the curve
        // is changed.
        for (double side : {-1.0, 1.0})
        {
            c.moveTo(cx, cy - 62)
                .curveTo(cx + side * 20, cy - 110, cx + side * 64, cy - 96, cx + side * 10, cy - 62)
                .close();
            c.ink(pal::candyPink, 4.5);
        }
        c.circle(cx, cy - 64, 10);
        c.ink(pal::candyPink, 4);
        c.shine(cx - 40, cy - 20, 12, 6, 0.35);
    }
    else
    {
        const char* sweets[] = {"sweet_3.png", "sweet_2.png", "sweet_5.png",
                                "sweet_1.png", "sweet_4.png", "sweet_6.png"};
        // Positions pair with the names above by index, so both arrays and the loop count of 6
        // must be changed together. Later sweets cover earlier ones, and the lowest, at y = 196,
        // comes last and lies in front.
        const Pt at[] = {{120, 110}, {240, 104}, {178, 130}, {110, 186}, {250, 186}, {180, 196}};
        for (int i = 0; i < 6; ++i)
            ui::stamp(c, book.get(sweets[i]), at[i].x, at[i].y, 1.35);
    }
    // The price strip at 0.18 of the height (from the bottom).
    const double py = kShopH - 0.18 * kShopH;
    c.roundRect(40, py - 34, kShopW - 80, 68, 34);
    c.fill(Canvas::ink());
    c.roundRect(45, py - 29, kShopW - 90, 58, 29);
    c.fill(pal::lilac);
}

constexpr int kStatW = 400, kStatH = 480;

void statBox(Canvas& c)
{
    ui::panel(c, 0, 0, kStatW, kStatH, 36, kParchment, kRim);
    // The price strip with a sweet beside the number (0.6 of the width, 0.14 up).
    const double py = kStatH - 0.14 * kStatH;
    c.roundRect(44, py - 32, kStatW - 88, 64, 32);
    c.fill(Canvas::ink());
    c.roundRect(49, py - 27, kStatW - 98, 54, 27);
    c.fill(pal::lilac);
    c.save();
    c.translate(0.72 * kStatW, py);
    c.scale(0.55, 0.55);
    ui::sweet(c);
    c.restore();
    // A divider under the name.
    c.line(60, kStatH * 0.5, kStatW - 60, kStatH * 0.5, pal::boneDark, 3);
}

void sweetNumber(Canvas& c)
{
    // A plate for a sweet count: the sweet on the left, the number right of 0.35.
    ui::panel(c, 0, 0, 520, 110, 40, kParchment, kRim);
    c.save();
    c.translate(88, 55);
    c.scale(0.8, 0.8);
    ui::sweet(c);
    c.restore();
}

void speech(Canvas& c)
{
    // Points down-left at its anchor, the lower-left corner.
    c.moveTo(6, 58)
        .lineTo(18, 40)
        .curveTo(4, 36, 2, 24, 4, 16)
        .curveTo(8, 2, 62, 2, 66, 16)
        .curveTo(70, 30, 62, 40, 40, 40)
        .close();
    c.cel(pal::white, hex(0xd8d4e0), -3, -3, 4);
    for (double x : {22.0, 35.0, 48.0})
        c.circle(x, 22, 4.5).fill(pal::pumpkin);
}

// ---------------------------------------------------------------- hub tutorials

void tutorialWalking(Canvas& c, Book& book)
{
    ui::card(c, 360, 280);
    // A floor diamond, the hero, the touch marker ahead and a held finger on it.
    c.poly({{180, 150}, {340, 214}, {180, 278}, {20, 214}});
    c.fill(hex(0x3d2757));
    double dash[2] = {12, 10};
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.newPath().curve({{100, 226}, {170, 206}, {250, 200}});
    c.stroke(pal::pumpkinLight, 5);
    // Turns the dashes off again before the ring around the touch marker is stroked.
    cairo_set_dash(c.cr(), nullptr, 0, 0);
    ui::stamp(c, book.get("UI_touch.png"), 268, 200, 0.8);
    ui::miniHero(c, book, 92, 236, 0.85);
    c.save();
    // Halving the height flattens the circle into a ring lying on the floor. Positions are halved
    // too: y = 400 lands at 200, the height of the touch marker stamped at (268, 200).
    c.scale(1, 0.5);
    c.circle(268, 400, 34).stroke(pal::candyYellow.alpha(0.8), 4);
    c.restore();
    ui::pointer(c, 268, 196, -12);
}

void tutorialLevelUp(Canvas& c, Book& book)
{
    ui::card(c, 360, 280);
    // Sweets go to the red fellow; a stat goes up.
    ui::miniHero(c, book, 78, 240, 0.72);
    // The same figure at the same height and scale as the first. The two "red_" arguments are what
    // set it apart.
    ui::miniHero(c, book, 282, 240, 0.72, "red_", "red_");
    const char* sweets[] = {"sweet_1.png", "sweet_3.png", "sweet_5.png"};
    for (int i = 0; i < 3; ++i)
        ui::stamp(c, book.get(sweets[i]), 130 + i * 50, 150 - (i % 2) * 20, 0.7);
    c.poly({{246, 150}, {222, 134}, {226, 150}, {222, 166}});
    c.ink(pal::candyYellow, 3);
    // The stat rising above the fellow.
    c.save();
    c.translate(282, 66);
    c.scale(0.45, 0.45);
    ui::heart(c);
    c.restore();
    c.poly({{318, 78}, {318, 46}, {308, 46}, {324, 26}, {340, 46}, {330, 46}, {330, 78}});
    c.ink(pal::wisp, 3.5);
}

// The splash marks: our studio (a fennec) and our publisher (a moon holding a star).
void studioLogo(Canvas& c, Book& book)
{
    c.save();
    c.translate(320, 150);
    ui::foxMark(c, 120);
    c.restore();
    ui::displayText(c, book.titleFont(), "Fennick", 320, 380, 120, 600, pal::white, pal::pumpkinLight,
                    pal::pumpkinDark);
}

void publisherLogo(Canvas& c, Book& book)
{
    c.save();
    c.translate(180, 92);
    ui::moonMark(c, 74);
    c.restore();
    const std::string word = "MORVANTA";
    // Spaced capitals, drawn letter by letter.
    double x = 180 - 7 * 38 / 2.0;
    for (char ch : word)
    {
        c.newPath();
        c.textPath(book.boldFont(), 46, std::string(1, ch), x, 222, 0.5);
        // The outline is stroked first and the letter filled over it, so the fill covers the inner
        // half of the 8-point ink. The path is kept for that second use, and the copy belongs to
        // the caller, so it must be destroyed for each letter.
        cairo_path_t* path = cairo_copy_path(c.cr());
        c.stroke(Canvas::ink(), 8);
        cairo_append_path(c.cr(), path);
        // The gradient is given in canvas coordinates, not per letter, so the colours line up
        // across the whole word.
        c.fillLinear(0, 186, 0, 222, pal::lilac, pal::candyViolet);
        cairo_path_destroy(path);
        x += 38;
    }
}

} // namespace

// Draws the interface pictures and files them in the two sheets under their file names. Some
// drawings look up sweets, the hero and the touch marker in the same book by name, so a picture
// renamed elsewhere must be renamed here as well.
void makeInterface(Book& book)
{
    Font& title = book.titleFont();
    // ---- UI_1: shared controls and the heads-up display.
    book.add(kUi1, drawFixed("UI_statbutton.png", kButtonW, kButtonH,
                             [](Canvas& c) { ui::button(c, kButtonW, kButtonH, false, kButtonFace); }));
    book.add(kUi1, drawFixed("UI_button_press.png", kButtonW, kButtonH,
                             [](Canvas& c) { ui::button(c, kButtonW, kButtonH, true, kButtonFace); }));
    // The long button needs its own pressed picture, because the shared one is 220 wide. As a
    // constexpr it can be named inside the lambdas without being captured.
    constexpr int kLongW = 520;
    book.add(kUi1, drawFixed("UI_ad_button.png", kLongW, kButtonH,
                             [](Canvas& c)
                             { ui::button(c, kLongW, kButtonH, false, pal::candyLime.darker(0.1)); }));
    book.add(kUi1,
             drawFixed("UI_ad_button_press.png", kLongW, kButtonH,
                       [](Canvas& c) { ui::button(c, kLongW, kButtonH, true, pal::candyLime.darker(0.1)); }));
    book.add(kUi1, iconButton("UI_Backbutton.png", ui::backArrow));
    book.add(kUi1, iconButton("UI_exit.png", ui::door));
    book.add(kUi1, iconButton("UI_Invbutton.png", ui::bag));
    book.add(kUi1, drawFixed("UI_dialogbox.png", 720, 360, [](Canvas& c) { dialogBox(c, 720, 360); }));

    book.add(kUi1, icon("UI_sweeticon.png", 60, ui::sweet));
    book.add(kUi1, icon("UI_iconGem.png", 60, ui::gem));
    book.add(kUi1, icon("UI_iconGem_plus.png", 40, ui::plusBadge));
    book.add(kUi1, icon("UI_ad_icon.png", 60, ui::video));
    book.add(kUi1, icon("UI_iconHealth.png", 60, ui::heart));
    book.add(kUi1, icon("UI_iconAttack.png", 60, ui::sword));
    book.add(kUi1, icon("UI_iconSpeed.png", 60, ui::boot));
    book.add(kUi1, icon("UI_iconhealthattack.png", 60, healthAttack));

    book.add(kUi1, drawFixed("UI_cap.png", 40, 56, barCap));
    book.add(kUi1, drawFixed("UI_emptybar.png", kBarW, kBarH, emptyBar));
    book.add(kUi1, drawFixed("UI_healthbar.png", kBarW, kBarH, [](Canvas& c) { fillBar(c, hex(0xff3d6e)); }));
    book.add(kUi1,
             drawFixed("UI_staminabar.png", kBarW, kBarH, [](Canvas& c) { fillBar(c, pal::candyCyan); }));

    book.add(kUi1, drawFixed("UI_objectives.png", 120, 116, objectives));
    book.add(kUi1, drawFixed("UI_checkpoint.png", 220, 260, [](Canvas& c) { checkpointFlag(c, 220, 260); }));
    book.add(kUi1, drawFixed("UI_roadmap.png", 560, 56, [](Canvas& c) { roadmap(c, 560, 56); }));
    book.add(kUi1, drawFixed("UI_player_arrow.png", 56, 74, playerArrow));
    // Makes c_0.png to c_9.png. The digit is captured by value and the font by reference.
    for (int d = 0; d < 10; ++d)
        book.add(kUi1, drawFixed("c_" + std::to_string(d) + ".png", 92, 128,
                                 [&title, d](Canvas& c) { comboDigit(c, title, d, 92, 128); }));

    // ---- UI_2: the screens.
    book.add(kUi2, drawFixed("UI_inventory.png", kInvW, kInvH, inventoryPanel));
    book.add(kUi2, drawFixed("UI_block1.png", 192, 192, [](Canvas& c) { block(c, hex(0xd9c9ec)); }));
    book.add(kUi2, drawFixed("UI_block2.png", 192, 192, [](Canvas& c) { block(c, hex(0xc4b0de)); }));
    // Despite its number this is the selection frame, not a third cell colour.
    book.add(kUi2, drawFixed("UI_block3.png", 192, 192, highlight));
    book.add(kUi2, drawFixed("UI_equipped_head.png", 192, 192, [](Canvas& c) { equippedMark(c, 0); }));
    book.add(kUi2, drawFixed("UI_equipped.png", 192, 192, [](Canvas& c) { equippedMark(c, 1); }));
    book.add(kUi2, drawFixed("UI_equipped_weapon.png", 192, 192, [](Canvas& c) { equippedMark(c, 2); }));
    book.add(kUi2, drawFixed("UI_pageon.png", 32, 32, [](Canvas& c) { pageDot(c, true); }));
    book.add(kUi2, drawFixed("UI_pageoff.png", 32, 32, [](Canvas& c) { pageDot(c, false); }));
    book.add(kUi2, drawFixed("UI_costumecounter.png", 180, 152, costumeCounter));

    book.add(kUi2, drawFixed("UI_shop_sweets.png", kShopW, kShopH,
                             [&book](Canvas& c) { shopBox(c, false, book); }));
    book.add(kUi2, drawFixed("UI_shop_present.png", kShopW, kShopH,
                             [&book](Canvas& c) { shopBox(c, true, book); }));

    book.add(kUi2, iconButton("UI_music_on.png", ui::musicNote));
    book.add(kUi2, iconButton("UI_music_off.png", ui::musicNote, true));
    book.add(kUi2, iconButton("UI_sfx_on.png", ui::speaker));
    book.add(kUi2, iconButton("UI_sfx_off.png", ui::speaker, true));
    book.add(kUi2, iconButton("UI_controls_hold.png", ui::fingerHold));
    book.add(kUi2, iconButton("UI_controls_tap.png", ui::fingerTap));
    // Drawings that take more than a canvas are wrapped in a lambda to fit iconButton. This pair
    // differs in the flag passed to the gamepad, not in the button's own off state.
    book.add(kUi2, iconButton("UI_googleplay.png", [](Canvas& c) { ui::gamepad(c, false); }));
    book.add(kUi2, iconButton("UI_googleplay_logout.png", [](Canvas& c) { ui::gamepad(c, true); }));
    book.add(kUi2, iconButton("UI_facebook.png", ui::social));
    book.add(kUi2, iconButton("UI_credits.png", ui::scroll));
    book.add(kUi2, iconButton("UI_leaderboards.png", ui::podium));
    book.add(kUi2, iconButton("UI_trophy.png", ui::trophy));
    book.add(kUi2, iconButton("UI_morvanta.png", [](Canvas& c) { ui::moonMark(c, 46); }));

    book.add(kUi2, drawFixed("UI_speech.png", 72, 62, speech));
    book.add(kUi2, drawFixed("UI_statbox.png", kStatW, kStatH, statBox));
    book.add(kUi2, drawFixed("UI_sweetnumber.png", 520, 110, sweetNumber));
    book.add(kUi2, drawFixed("UI_tutorial_walking.png", 360, 280,
                             [&book](Canvas& c) { tutorialWalking(c, book); }));
    book.add(kUi2, drawFixed("fennick.png", 640, 420, [&book](Canvas& c) { studioLogo(c, book); }));
    book.add(kUi2, drawFixed("morvanta.png", 360, 244, [&book](Canvas& c) { publisherLogo(c, book); }));
    book.add(kUi2, drawFixed("UI_tutorial_levelup.png", 360, 280,
                             [&book](Canvas& c) { tutorialLevelUp(c, book); }));
}
