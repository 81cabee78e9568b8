// Ordinary monsters: ghosts, level-2 ghouls, tombstones, the present, wisps, pumpkins
// and the skull-copter. Bodies are drawn around their bottom centre (the point above
// the floor they hover or stand on); the front view looks down and to the right.
#include "Art.h"
#include "Keys.h"
#include "Palette.h"

#include <cmath>

using namespace assetgen;

namespace
{

Rgba sh(const Rgba& c)
{
    return pal::shade(c);
}

// The centres lie r * gap either side of cx, and each white reaches 0.8 r from its centre. The
// ghost's r of 11 and gap of 1.2 put the centres 13.2 from cx and leave 8.8 clear between the
// whites; at a gap of 0.8 they would touch.
void eyes(Canvas& c, double cx, double cy, double r, const Rgba& iris, bool angry, double gap = 1.1)
{
    for (double side : {-1.0, 1.0})
    {
        double x = cx + side * r * gap;
        c.ellipse(x, cy, r * 0.8, r).fill(pal::white);
        c.ellipse(x, cy, r * 0.8, r).stroke(Canvas::ink(), 2.5);
        // The iris sits right of and below the middle, in keeping with the front view's gaze, and
        // the highlight goes above it.
        c.circle(x + r * 0.2, cy + r * 0.15, r * 0.45).fill(iris);
        c.circle(x + r * 0.05, cy - r * 0.2, r * 0.18).fill(pal::white);
        if (angry)
        {
            // On both sides the outer end is 1.3 r above the eye's centre and the inner end 0.8 r,
            // so the brows slope down towards the nose. The line runs left to right, hence the
            // test on side to tell which end is the outer one.
            c.moveTo(x - r, cy - r * (side < 0 ? 1.3 : 0.8)).lineTo(x + r, cy - r * (side < 0 ? 0.8 : 1.3));
            c.stroke(Canvas::ink(), 4);
        }
    }
}

void glowEyes(Canvas& c, double cx, double cy, double r, const Rgba& color, double gap = 1.3)
{
    for (double side : {-1.0, 1.0})
    {
        double x = cx + side * r * gap;
        // The glow goes down before the eye so the solid colour and the white centre stay crisp on
        // top. For r 7 it reaches about 17 units, well past the eye's own 6.3.
        c.glow(x, cy, r * 2.4, color.alpha(0.55));
        c.ellipse(x, cy, r * 0.9, r * 0.7).fill(color);
        c.circle(x, cy, r * 0.3).fill(pal::white);
    }
}

// ---------------------------------------------------------------- ghosts

struct GhostLook
{
    Rgba body;
    int accessory; // 0 none, 1 tongue and brows, 2 witch hat
};

// Both views share the sheet, arms and hat; only what lies on the sheet differs, so the outline
// does not change when a ghost turns. The face is centred near x 16 rather than 0 because the
// front view looks to the right.
void ghostBody(Canvas& c, const GhostLook& look, bool back)
{
    const Rgba s = look.body.mix(pal::lavender, 0.45);
    // Only lays the path; the cel after the call paints it. The hem waves around y 0, the floor
    // point of the picture.
    auto sheet = [&]
    {
        c.moveTo(-52, -6)
            .curveTo(-58, -70, -36, -126, 2, -126)
            .curveTo(44, -126, 62, -72, 54, -8)
            .curveTo(46, 4, 38, -10, 28, 0)
            .curveTo(18, 10, 10, -8, 0, 2)
            .curveTo(-10, 10, -18, -8, -28, 0)
            .curveTo(-38, 8, -46, -10, -52, -6)
            .close();
    };
    // Little arms reaching forward.
    c.ellipse(-52, -56, 13, 9);
    c.cel(look.body, s, -2, -2, 3.5);
    // The left arm is already down, so the sheet covers its root. The right arm is painted after
    // the sheet and lies on top, which brings it nearer to the viewer.
    sheet();
    c.cel(look.body, s, -8, -6);
    c.ellipse(60, -60, 13, 9);
    c.cel(look.body, s, -2, -2, 3.5);
    if (!back)
    {
        eyes(c, 16, -78, 11, pal::nightDeep, look.accessory == 1, 1.2);
        c.ellipse(18, -48, 10, look.accessory == 1 ? 9 : 12).fill(pal::nightDeep);
        // The tongue has to come after the mouth and reach past it: it ends at y -35, while the
        // mouth, made shallower for this look, ends at -39 (y grows downwards here).
        if (look.accessory == 1)
        {
            c.ellipse(22, -42, 6, 7);
            c.ink(pal::candyPink, 2.5);
        }
        c.ellipse(-10, -58, 8, 5).fill(pal::blush);
        c.ellipse(44, -58, 8, 5).fill(pal::blush);
    }
    else
    {
        c.newPath().curve({{-16, -110}, {-22, -70}, {-20, -20}});
        c.stroke(s, 3.5);
        c.newPath().curve({{22, -108}, {26, -70}, {24, -24}});
        c.stroke(s, 3.5);
    }
    // Outside the front and back cases, so the hat shows in both views. The cone's foot covers the
    // middle of the brim, and its tip at y -190 stands 64 above the top of the sheet.
    if (look.accessory == 2)
    {
        const Rgba hat = hex(0x3a2458);
        c.ellipse(0, -120, 46, 10);
        c.cel(hat, sh(hat), -2, -2);
        c.moveTo(-24, -124)
            .curveTo(-18, -160, -40, -176, -30, -190)
            .curveTo(-6, -172, 20, -150, 26, -124)
            .close();
        c.cel(hat, sh(hat));
        c.rect(-22, -136, 46, 8);
        c.ink(pal::pumpkin, 3);
    }
}

struct GhoulLook
{
    Rgba robe, eyes;
    bool chains;
};

// Paint order does the layering: the sleeves go over the robe and the inner side of the hands, so
// the claws come out of the cuffs, and the hood then covers the shoulders. The dark opening, eyes
// and mouth go into the hood last, in the front view only.
void ghoulBody(Canvas& c, const GhoulLook& look, bool back)
{
    const Rgba s = sh(look.robe);
    // Claw hands, then the tattered robe, then the hood.
    for (double side : {-1.0, 1.0})
    {
        double x = side * 70;
        c.ellipse(x, -70, 16, 12);
        c.cel(pal::boneShade, pal::boneDark, -2, -2, 3.5);
        // Three claws a hand, mirrored by side. The tips step by 9 and the roots by 7, so the
        // claws fan out: the upper one, k -1, runs from y -77 to -75 and the lower one, k 1, from
        // -63 to -57.
        for (int k = -1; k <= 1; ++k)
        {
            c.moveTo(x + side * 10, -70 + k * 7)
                .lineTo(x + side * 26, -66 + k * 9)
                .lineTo(x + side * 12, -64 + k * 7)
                .close();
            c.ink(pal::bone, 2.5);
        }
    }
    c.moveTo(-62, -4)
        .lineTo(-50, -90)
        .curveTo(-44, -140, 44, -140, 52, -90)
        .lineTo(66, -4)
        .lineTo(46, -18)
        .lineTo(30, 4)
        .lineTo(14, -16)
        .lineTo(0, 6)
        .lineTo(-16, -16)
        .lineTo(-30, 4)
        .lineTo(-46, -18)
        .close();
    c.cel(look.robe, s, -8, -6);
    for (double side : {-1.0, 1.0})
    {
        c.moveTo(side * 40, -96)
            .curveTo(side * 62, -80, side * 66, -70, side * 66, -58)
            .lineTo(side * 52, -56)
            .curveTo(side * 48, -70, side * 40, -80, side * 30, -84)
            .close();
        c.cel(look.robe, s, -2, -2, 3.5);
    }
    c.moveTo(-46, -100).curveTo(-50, -160, 52, -166, 50, -100).curveTo(46, -78, -40, -78, -46, -100).close();
    c.cel(look.robe, s);
    if (!back)
    {
        c.ellipse(8, -104, 32, 22).fill(pal::nightDeep);
        glowEyes(c, 10, -106, 7, look.eyes);
        c.poly({{-4, -94}, {2, -88}, {8, -94}, {14, -88}, {20, -94}}).stroke(look.eyes, 2.5);
    }
    else
    {
        c.newPath().curve({{0, -150}, {-4, -110}, {0, -84}});
        c.stroke(s, 4);
    }
    // Both views get the chain. Its six links are 15 apart and 16 wide, so neighbours just
    // overlap. Height depends on the distance from the middle, 2.5: the outer links lie at y -46
    // and the two inner ones at -54.
    if (look.chains)
        for (int i = 0; i < 6; ++i)
        {
            // The same ellipse is stroked twice, ink 6 wide and then steel 3 wide, which leaves
            // 1.5 of ink showing on either side of the metal.
            c.ellipse(-40 + i * 15, -56 + std::abs(i - 2.5) * 4, 8, 5);
            c.stroke(Canvas::ink(), 6);
            c.ellipse(-40 + i * 15, -56 + std::abs(i - 2.5) * 4, 8, 5);
            c.stroke(pal::steel, 3);
        }
}

void tombstone(Canvas& c, bool mossy, bool back)
{
    const Rgba stone = mossy ? hex(0x7d8f7a) : hex(0x8e8aa0), s = sh(stone);
    // Spikes first, so the slab overlaps their roots.
    const std::vector<std::pair<Pt, double>> spikes = {{{-50, -110}, -40}, {{-20, -150}, -12},
                                                       {{20, -152}, 12},   {{52, -112}, 40},
                                                       {{-62, -60}, -80},  {{64, -62}, 80}};
    // Each entry is a pivot and a turn in degrees, positive leaning right. The spike points up
    // from its pivot, with its root 14 behind it and its tip 22 ahead. The one at x -62 turned by
    // -80 therefore reaches out to about x -84, while its root lies inside the slab, whose side is
    // at -58.
    for (const auto& [p, a] : spikes)
    {
        // Saving and restoring around each spike keeps its move and turn from adding to the next
        // one's.
        c.save();
        c.translate(p.x, p.y);
        c.rotate(a);
        c.poly({{-10, 14}, {0, -22}, {10, 14}});
        c.cel(pal::steel, pal::steelShade, -2, 0, 3.5);
        c.restore();
    }
    c.moveTo(-58, 0).lineTo(-58, -96).curveTo(-58, -152, 58, -152, 58, -96).lineTo(58, 0).close();
    c.cel(stone, s, -8, -6);
    // The foot is wider than the slab, 132 against 116, and runs from y -10 to 6, so it covers the
    // slab's bottom edge.
    c.roundRect(-66, -10, 132, 16, 5);
    c.cel(stone.darker(0.1), s, -2, -2, 3.5);
    if (mossy)
    {
        c.blob({{-58, -60}, {-40, -70}, {-30, -46}, {-50, -30}});
        c.ink(hex(0x4fb84a), 2.5);
        c.blob({{30, -130}, {50, -118}, {40, -104}, {22, -114}});
        c.ink(hex(0x4fb84a), 2.5);
    }
    if (!back)
    {
        // The mossy stone has a round carving with two dark holes and the plain one two lines of
        // lettering. The living face goes over either: its eyes at y -66 overlap the carving,
        // which reaches down to -58, so they have to be painted later.
        if (mossy)
        {
            c.circle(10, -80, 22);
            c.ink(stone.darker(0.2), 3);
            c.circle(2, -84, 5).fill(pal::nightDeep);
            c.circle(18, -84, 5).fill(pal::nightDeep);
        }
        else
        {
            c.line(-20, -116, 24, -116, s, 4);
            c.line(-14, -104, 18, -104, s, 4);
        }
        // It is alive: glowing eyes and a jagged crack of a mouth.
        glowEyes(c, 10, -66, 7, mossy ? pal::wisp : pal::candyRed);
        c.poly({{-18, -38}, {-8, -46}, {2, -38}, {12, -46}, {22, -38}, {32, -46}}, false);
        c.stroke(Canvas::ink(), 4);
    }
    else
    {
        c.line(-30, -60, -10, -40, s, 3);
        c.line(-10, -40, -18, -20, s, 3);
    }
}

// Takes no back flag, and ghostArmatures lists the single frame enemy_present for it. The lid is
// painted last, over the top of the opening and its teeth.
void present(Canvas& c)
{
    const Rgba box = pal::candyPink, ribbon = pal::candyYellow;
    c.roundRect(-60, -100, 120, 96, 8);
    c.cel(box, sh(box), -8, -6);
    c.rect(-12, -100, 24, 96);
    c.ink(ribbon, 3);
    // Open lid, grinning teeth inside.
    c.poly({{-52, -96}, {54, -96}, {40, -70}, {-40, -70}});
    c.fill(pal::nightDeep);
    // Teeth 13 wide at steps of 13.5 run from x -42 to 52, just inside the opening's top edge,
    // which ends at 54. Changing the count or the step means checking that right end again.
    for (int i = 0; i < 7; ++i)
    {
        double x = -42 + i * 13.5;
        c.poly({{x, -96}, {x + 6.5, -82}, {x + 13, -96}});
        c.ink(pal::bone, 2);
    }
    glowEyes(c, 8, -48, 7, pal::candyCyan, 1.8);
    // The lid and its bow are drawn in a turned space, so they tilt as one piece. At -14 degrees
    // the right end rises: the lid's lower edge goes from about y -88 on the left to -120 on the
    // right, which holds the mouth open on the side it faces.
    c.save();
    c.translate(-4, -104);
    c.rotate(-14);
    c.roundRect(-68, -22, 136, 22, 6);
    c.cel(box, sh(box), -4, -4);
    c.rect(-12, -22, 24, 22);
    c.ink(ribbon, 3);
    for (double side : {-1.0, 1.0})
    {
        c.ellipse(side * 18, -34, 18, 11);
        c.cel(ribbon, pal::gold, -2, -2, 3.5);
    }
    c.circle(0, -30, 7);
    c.ink(ribbon, 3);
    c.restore();
}

// ---------------------------------------------------------------- wisps

struct WispLook
{
    Rgba core, mid, dark;
};

void wispBody(Canvas& c, const WispLook& w, bool back)
{
    // Lays the outline with its coordinates scaled by s about the origin and leaves the paint to
    // the caller, so one shape serves for both the body and its bright core.
    auto flame = [&](double s)
    {
        c.moveTo(0, -10 * s)
            .curveTo(-44 * s, -10 * s, -50 * s, -60 * s, -30 * s, -88 * s)
            .curveTo(-26 * s, -70 * s, -18 * s, -66 * s, -12 * s, -70 * s)
            .curveTo(-20 * s, -96 * s, -4 * s, -118 * s, 8 * s, -132 * s)
            .curveTo(8 * s, -110 * s, 22 * s, -100 * s, 28 * s, -96 * s)
            .curveTo(30 * s, -104 * s, 36 * s, -108 * s, 40 * s, -112 * s)
            .curveTo(56 * s, -70 * s, 48 * s, -10 * s, 0, -10 * s)
            .close();
    };
    flame(1);
    c.cel(w.mid, w.dark, -6, -4);
    flame(0.66);
    c.save();
    c.translate(0, -14);
    c.fill(w.core);
    c.restore();
    c.shine(-16, -62, 6, 10, 0.45);
    if (!back)
    {
        // Mischief: slanted brows over the eyes and a fanged grin.
        for (double side : {-1.0, 1.0})
        {
            c.ellipse(10 + side * 13, -44, 6.5, 9).fill(pal::nightDeep);
            c.circle(12 + side * 13, -47, 2.4).fill(pal::white);
            // The left brow runs from y -60 at its outer end to -55 at its inner one and the right
            // brow mirrors it, so both dip towards the nose.
            c.line(10 + side * 13 - 7, -58 + (side < 0 ? -2 : 3), 10 + side * 13 + 7,
                   -58 + (side < 0 ? 3 : -2), pal::nightDeep, 3.5);
        }
        c.newPath().arc(12, -30, 8, 15, 165);
        c.stroke(pal::nightDeep, 3);
        // The grin's arc passes y -23 about where the fangs start, so their tops sit on its line
        // and the points hang down to -17.
        c.poly({{6, -23}, {8, -17}, {10, -23}}).fill(pal::white);
        c.poly({{14, -23}, {16, -17}, {18, -23}}).fill(pal::white);
    }
}

// Centred on its own origin, not on a bottom centre like the bodies; the glow bone in wispArmature
// lifts it into place. Both discs fade to alpha 0 exactly at their radius, so neither shows a rim.
void wispGlow(Canvas& c, const WispLook& w)
{
    c.circle(0, 0, 62);
    c.fillRadial(0, 0, 62, w.mid.alpha(0.6), w.mid.alpha(0));
    c.circle(0, 0, 34);
    c.fillRadial(0, 0, 34, w.core.alpha(0.35), w.core.alpha(0));
}

// ---------------------------------------------------------------- pumpkins

void pumpkinBody(Canvas& c, bool rotten, bool back)
{
    const Rgba skin = rotten ? hex(0x6f8a3a) : pal::pumpkin;
    const Rgba s = rotten ? hex(0x4a5e26) : pal::pumpkinDark;
    // One colour serves the glow behind the face and the cuts themselves, so the face looks lit by
    // a single source.
    const Rgba lightInside = rotten ? pal::wisp : pal::candyYellow;
    // Stem and a curly leaf.
    c.roundRect(-8, -112, 16, 22, 5);
    c.cel(rotten ? hex(0x4a3a2a) : hex(0x5a8a3a), hex(0x2a3a1a), -2, -2, 3.5);
    c.blob({{8, -104}, {30, -118}, {44, -106}, {24, -98}});
    c.cel(hex(0x5cc45a), hex(0x3a8a3a), -2, -2, 3.5);
    // Ribbed body: three lobes, middle last.
    for (double x : {-30.0, 30.0})
    {
        c.ellipse(x, -50, 36, 46);
        c.cel(skin, s, -5, -5);
    }
    c.ellipse(0, -52, 34, 50);
    c.cel(skin, s, -5, -5);
    // The bruise and the crack belong to the skin, so they are drawn in both views, and before the
    // face so that the carving stays on top.
    if (rotten)
    {
        c.blob({{-40, -30}, {-30, -40}, {-22, -28}, {-32, -20}});
        c.fill(hex(0x8a6aa0, 0.8));
        c.line(20, -88, 34, -70, hex(0x2a2a1a), 2.5);
        c.line(34, -70, 28, -60, hex(0x2a2a1a), 2.5);
    }
    if (!back)
    {
        // Carved face, lit from inside.
        auto carve = [&](const std::vector<Pt>& p)
        {
            c.poly(p);
            c.ink(lightInside, 3);
        };
        // The glow comes before the cuts; painted after them it would wash out their ink edges.
        c.glow(10, -50, 50, lightInside.alpha(0.3));
        carve({{-14, -74}, {-2, -60}, {-22, -58}});
        carve({{22, -74}, {34, -58}, {14, -58}});
        // The rotten mouth is a plain slot from y -34 to -22, and the five bars across it are 2
        // longer at each end, so they read as stitches or teeth. The fresh one gets a jagged grin.
        if (rotten)
        {
            carve({{-22, -34}, {44, -34}, {38, -22}, {-16, -22}});
            for (double x : {-12.0, 0.0, 12.0, 24.0, 36.0})
                c.line(x, -36, x, -20, Canvas::ink(), 2);
        }
        else
            carve({{-24, -40},
                   {-14, -34},
                   {-6, -40},
                   {4, -30},
                   {14, -40},
                   {24, -30},
                   {34, -40},
                   {44, -36},
                   {30, -18},
                   {-12, -18}});
    }
    // Root-like little feet.
    for (double x : {-22.0, 22.0})
    {
        c.ellipse(x, -3, 12, 6);
        c.cel(hex(0x5a8a3a), hex(0x3a5a2a), -2, -2, 3);
    }
}

// ---------------------------------------------------------------- skull-copter

void skull(Canvas& c, bool back)
{
    c.blob({{-48, -40}, {-40, -84}, {4, -100}, {48, -86}, {52, -40}, {34, -10}, {-32, -10}});
    c.cel(pal::bone, pal::boneShade, -6, -5);
    // The jaw, with its tooth lines, is added in the front view only; from behind, the plain skull
    // gets a crack instead.
    if (!back)
    {
        c.roundRect(-14, -22, 56, 24, 8);
        c.cel(pal::bone, pal::boneShade, -2, -2, 3.5);
        for (double x : {-2.0, 10.0, 22.0, 34.0})
            c.line(x, -20, x, -2, Canvas::ink(), 2.5);
        for (double ex : {0.0, 32.0})
        {
            // Each socket is filled dark before its ember goes in. The ember sits 2 right of and
            // below the socket's centre, which turns the stare the way the front view looks.
            c.ellipse(ex, -52, 12, 14).fill(pal::nightDeep);
            c.glow(ex + 2, -50, 12, pal::pumpkin.alpha(0.8));
            c.circle(ex + 2, -50, 3.5).fill(pal::candyYellow);
        }
        c.poly({{16, -38}, {11, -28}, {21, -28}}).fill(pal::nightDeep);
        c.line(-30, -74, -20, -64, pal::boneDark, 2.5);
    }
    else
    {
        c.line(4, -98, 0, -60, pal::boneShade, 3);
        c.line(0, -60, 8, -40, pal::boneShade, 3);
    }
    // The rotor mount.
    c.roundRect(-8, -112, 16, 16, 3);
    c.cel(pal::steel, pal::steelShade, -2, -2, 3.5);
}

// Each blade is an ellipse from the hub out to half of spread, so spread is the full width: 140
// reaches 70 either side and 60 only 30. The hub is at the origin, which lets the two pictures
// swap without the centre jumping.
void fan(Canvas& c, double spread)
{
    // Two blades seen from the side: long when across, short when turned.
    for (double side : {-1.0, 1.0})
    {
        c.ellipse(side * spread * 0.25, 0, spread * 0.25, 7);
        c.cel(pal::steel.alpha(0.92), pal::steelShade, 0, -2, 3);
    }
    c.circle(0, 0, 7);
    c.ink(pal::candyRed, 3);
}

// ---------------------------------------------------------------- armatures

ArmBone shadowBone(Book& book, double scale)
{
    ArmBone b = bone("shadow", "", 0, 0, 0);
    ArmDisplay d = book.display("shadow");
    d.scaleX = d.scaleY = scale;
    b.displays.push_back(d);
    return b;
}

// Hangs the body under root at z 2, above the shadow at 0. Here y points up, unlike in the
// pictures, so a positive lift raises the body off the floor. Displays are numbered in the order
// of frames, and the bone starts on the first.
ArmBone bodyBone(Book& book, const std::string& name, double lift, const std::vector<std::string>& frames)
{
    ArmBone b = bone(name, "root", 0, lift, 2);
    for (const auto& f : frames)
        b.displays.push_back(book.display(f));
    return b;
}

// Builds the frame names in pairs: {"", "type2_"} with "spike_tomb" gives spike_tomb,
// spike_tomb_back, type2_spike_tomb and type2_spike_tomb_back. They have to match the names
// makeMonsters gives the pictures.
std::vector<std::string> frontBack(const std::vector<std::string>& prefixes, const std::string& stem)
{
    std::vector<std::string> out;
    for (const auto& p : prefixes)
    {
        out.push_back(p + stem);
        out.push_back(p + stem + "_back");
    }
    return out;
}

// The body name must be that of the bone to move. First and last keys are equal, so the loop
// closes without a jump, and the shadow is smallest at period / 2, when the body is highest.
ArmAnimation floatAnim(const std::string& body, double period, double height)
{
    ArmAnimation a = anim("float", period, true);
    track(a, body,
          {key(0).y(0).rot(-4).sy(1), key(period / 2).y(height).rot(4).sy(1.04),
           key(period).y(0).rot(-4).sy(1)});
    track(a, "shadow", {key(0).s(1), key(period / 2).s(0.84), key(period).s(1)});
    return a;
}

void ghostArmatures(Book& book)
{
    {
        ArmArmature a;
        a.name = "ghost_enemy";
        // Root shows no picture (display -1). It is the body's parent and the bone named to
        // mirroredAnimation.
        a.bones.push_back(bone("root", "", 0, 0, 0, -1));
        a.bones.push_back(shadowBone(book, 0.9));
        a.bones.push_back(bodyBone(book, "ghost", 16, frontBack({"", "type_2_", "type_3_"}, "ghost")));
        ArmAnimation f = floatAnim("ghost", 1.2, 12);
        a.animations.push_back(f);
        a.animations.push_back(mirroredAnimation(f, "float_mirrored", "root"));
        book.armatureFile("shared/armatures/ghost.xml").push_back(a);
        // A variant pairs a name with the frame each bone should show, here one front and one back
        // per ghost type. Spelling out std::string matters: with plain literals p + "ghost" would
        // not compile.
        for (const std::string p : {"", "type_2_", "type_3_"})
        {
            book.addVariant(a.name, {p + "ghost", {{"ghost", p + "ghost"}}});
            book.addVariant(a.name, {p + "ghost_back", {{"ghost", p + "ghost_back"}}});
        }
    }
    {
        ArmArmature a;
        a.name = "lvl2_ghost_enemy";
        a.bones.push_back(bone("root", "", 0, 0, 0, -1));
        a.bones.push_back(shadowBone(book, 1.3));
        // Ghouls, tombstones and the present share this armature: six frames, then four, then one.
        // The bone is called ghost whichever of them it shows, and the tracks and variants below
        // depend on that name.
        std::vector<std::string> frames = frontBack({"lvl2_", "type_2_lvl2_", "type_3_lvl2_"}, "ghost");
        for (const auto& f : frontBack({"", "type2_"}, "spike_tomb"))
            frames.push_back(f);
        frames.push_back("enemy_present");
        a.bones.push_back(bodyBone(book, "ghost", 8, frames));
        // A heavy hover that also reads as a hop for the stones and the present.
        ArmAnimation f = anim("float", 1.4, true);
        // Width and height change in opposite directions, 1.04 by 0.96 at the bottom and 0.97 by
        // 1.04 on the way up, which keeps the bulk about the same. The way down is not the way up
        // reversed: y is 12 at 0.35 but 6 at 1.05.
        track(f, "ghost",
              {key(0).y(0).sx(1.04).sy(0.96), key(0.35).y(12).sx(0.97).sy(1.04), key(0.7).y(16).sx(1).sy(1),
               key(1.05).y(6).sx(1.02).sy(0.98), key(1.4).y(0).sx(1.04).sy(0.96)});
        track(f, "shadow", {key(0).s(1), key(0.7).s(0.86), key(1.4).s(1)});
        a.animations.push_back(f);
        a.animations.push_back(mirroredAnimation(f, "float_mirrored", "root"));
        book.armatureFile("shared/armatures/lvl2_ghost.xml").push_back(a);
        // Each frame name doubles as its variant name, so a frame added to the list gets its
        // variant without further work.
        for (const auto& fr : frames)
            book.addVariant(a.name, {fr, {{"ghost", fr}}});
    }
}

void wispArmature(Book& book)
{
    ArmArmature a;
    a.name = "wisp";
    a.bones.push_back(bone("root", "", 0, 0, 0, -1));
    a.bones.push_back(shadowBone(book, 0.6));
    // At z 1 the glow lies behind the body but over the shadow. The picture is centred on its
    // origin, so 62 is the height of its middle, while the body's 30 is the height of its foot.
    ArmBone glow = bone("glow", "root", 0, 62, 1);
    for (const std::string p : {"", "lvl2_", "lvl3_"})
        glow.displays.push_back(book.display(p + "wisp_glow"));
    a.bones.push_back(glow);
    a.bones.push_back(bodyBone(book, "body", 30, frontBack({"", "lvl2_", "lvl3_"}, "wisp_body")));
    ArmAnimation f = anim("float", 1.0, true);
    track(f, "body",
          {key(0).y(0).rot(-5).sx(1).sy(1), key(0.25).y(7).rot(0).sx(0.95).sy(1.06),
           key(0.5).y(12).rot(5).sx(1).sy(1), key(0.75).y(6).rot(0).sx(1.05).sy(0.95),
           key(1.0).y(0).rot(-5).sx(1).sy(1)});
    // The glow hangs from root, not from the body, so it needs its own y keys, 0 to 12 in step
    // with the body's. It dims from 230 to 150 as it grows to 1.16, as if the light spread out.
    track(f, "glow", {key(0).y(0).s(1).op(230), key(0.5).y(12).s(1.16).op(150), key(1.0).y(0).s(1).op(230)});
    track(f, "shadow", {key(0).s(1), key(0.5).s(0.8), key(1).s(1)});
    a.animations.push_back(f);
    a.animations.push_back(mirroredAnimation(f, "float_alternate", "root"));
    book.armatureFile("shared/armatures/wisp.xml").push_back(a);
    for (const std::string p : {"", "lvl2_", "lvl3_"})
    {
        // Both bones have to be named, or a wisp could show one level's body with another's glow.
        // Front and back use the same glow picture. The back variant's name has a space before
        // back, although its frame has an underscore.
        book.addVariant(a.name, {p + "wisp", {{"body", p + "wisp_body"}, {"glow", p + "wisp_glow"}}});
        book.addVariant(a.name,
                        {p + "wisp back", {{"body", p + "wisp_body_back"}, {"glow", p + "wisp_glow"}}});
    }
}

void pumpkinArmature(Book& book)
{
    ArmArmature a;
    a.name = "pumpkin_enemy";
    a.bones.push_back(bone("root", "", 0, 0, 0, -1));
    a.bones.push_back(shadowBone(book, 0.95));
    a.bones.push_back(bodyBone(book, "pumpkin", 0, frontBack({"", "type2_"}, "pumpkin")));
    // Squash, spring up, land, squash.
    ArmAnimation h = anim("hop", 0.72, true);
    // The squash is deepest just after landing, 1.14 by 0.85 at 0.6, and settles to 1.12 by 0.86
    // at 0.72, which equals the first key, so hops follow on without a jump.
    track(h, "pumpkin",
          {key(0).y(0).sx(1.12).sy(0.86), key(0.12).y(4).sx(0.9).sy(1.12).ease(Easing::Out),
           key(0.32).y(34).sx(0.98).sy(1.03).ease(Easing::In), key(0.52).y(0).sx(0.94).sy(1.08),
           key(0.6).y(0).sx(1.14).sy(0.85), key(0.72).y(0).sx(1.12).sy(0.86)});
    // Timed to the body: smallest at 0.32, when the pumpkin is at its highest, 34, and back to
    // full size at 0.52, when it lands.
    track(h, "shadow", {key(0).s(1.05), key(0.32).s(0.78), key(0.52).s(1), key(0.72).s(1.05)});
    a.animations.push_back(h);
    a.animations.push_back(mirroredAnimation(h, "hop_mirrored", "root"));
    book.armatureFile("shared/armatures/pumpkin.xml").push_back(a);
    for (const std::string p : {"", "type2_"})
    {
        book.addVariant(a.name, {p + "pumpkin", {{"pumpkin", p + "pumpkin"}}});
        book.addVariant(a.name, {p + "pumpkin_back", {{"pumpkin", p + "pumpkin_back"}}});
    }
}

void skullArmature(Book& book)
{
    ArmArmature a;
    a.name = "skull_enemy";
    a.bones.push_back(bone("root", "", 0, 0, 0, -1));
    a.bones.push_back(shadowBone(book, 0.7));
    a.bones.push_back(bodyBone(book, "skull", 52, {"skull", "skull_back"}));
    // The parent is the skull, not root, so the rotor bobs and tilts with the head; z 3 puts it in
    // front. The order of the two displays matters, since the blade track picks them by index.
    ArmBone f = bone("fan", "skull", 0, 106, 3);
    f.displays.push_back(book.display("skull_fan_1"));
    f.displays.push_back(book.display("skull_fan_2"));
    a.bones.push_back(f);
    ArmAnimation fly = anim("fly", 0.8, true);
    track(fly, "skull", {key(0).y(0).rot(-4), key(0.4).y(10).rot(4), key(0.8).y(0).rot(-4)});
    track(fly, "shadow", {key(0).s(1), key(0.4).s(0.88), key(0.8).s(1)});
    auto& blades = fly.track("fan");
    // Swaps the wide and narrow fans every 0.05 over the 0.8 loop. The count has to stay even: key
    // 16 then shows display 0 again, the same as key 0.
    for (int i = 0; i <= 16; ++i)
        blades.keys.push_back(key(i * 0.05).show(i % 2));
    a.animations.push_back(fly);
    book.armatureFile("shared/armatures/skullcopter.xml").push_back(a);
    book.addVariant(a.name, {"skull", {{"skull", "skull"}}});
    book.addVariant(a.name, {"skull_back", {{"skull", "skull_back"}}});
}

} // namespace

// Adds the pictures first and then the armatures, which ask the book for displays by the same
// names. A prefix changed here also has to change in the lists and variants of the armature
// functions.
void makeMonsters(Book& book)
{
    const GhostLook ghosts[3] = {{hex(0xf1edff), 0}, {hex(0xb9f5c0), 1}, {hex(0xd9b8ff), 2}};
    const char* ghostPrefix[3] = {"", "type_2_", "type_3_"};
    // The drawing lambdas hold i and the looks by reference, so they are only good within the pass
    // that makes them and must not be kept for later. The same goes for the loops below.
    for (int i = 0; i < 3; ++i)
    {
        book.add(kEnemies1, drawPicture(std::string(ghostPrefix[i]) + "ghost", 220,
                                        [&](Canvas& c) { ghostBody(c, ghosts[i], false); }));
        book.add(kEnemies1, drawPicture(std::string(ghostPrefix[i]) + "ghost_back", 220,
                                        [&](Canvas& c) { ghostBody(c, ghosts[i], true); }));
    }
    const GhoulLook ghouls[3] = {{hex(0x4a2f6e), pal::wisp, false},
                                 {hex(0x8a2a3a), pal::candyYellow, false},
                                 {hex(0x233a5a), pal::candyCyan, true}};
    // The ghoul pictures are named ghost too; only the lvl2_ part sets them apart from the
    // ordinary ghosts.
    const char* ghoulPrefix[3] = {"lvl2_", "type_2_lvl2_", "type_3_lvl2_"};
    for (int i = 0; i < 3; ++i)
    {
        book.add(kEnemies1, drawPicture(std::string(ghoulPrefix[i]) + "ghost", 220,
                                        [&](Canvas& c) { ghoulBody(c, ghouls[i], false); }));
        book.add(kEnemies1, drawPicture(std::string(ghoulPrefix[i]) + "ghost_back", 220,
                                        [&](Canvas& c) { ghoulBody(c, ghouls[i], true); }));
    }
    // The count doubles as the flag: 0 is the plain stone, 1 the mossy one. The prefix here and
    // for the pumpkins is type2_, while ghosts and ghouls use type_2_, so the two cannot be
    // shared.
    for (int mossy = 0; mossy < 2; ++mossy)
    {
        std::string p = mossy ? "type2_" : "";
        book.add(kEnemies1,
                 drawPicture(p + "spike_tomb", 220, [&](Canvas& c) { tombstone(c, mossy, false); }));
        book.add(kEnemies1,
                 drawPicture(p + "spike_tomb_back", 220, [&](Canvas& c) { tombstone(c, mossy, true); }));
    }
    book.add(kEnemies1, drawPicture("enemy_present", 220, present));

    const WispLook wisps[3] = {{hex(0xeaffd8), pal::wisp, pal::wispDark},
                               {hex(0xe0fbff), pal::candyCyan, hex(0x2f7fb8)},
                               {hex(0xffe0fb), hex(0xff5ee8), hex(0x9a2a9a)}};
    const char* wispPrefix[3] = {"", "lvl2_", "lvl3_"};
    for (int i = 0; i < 3; ++i)
    {
        std::string p = wispPrefix[i];
        book.add(kEnemies2,
                 drawPicture(p + "wisp_body", 200, [&](Canvas& c) { wispBody(c, wisps[i], false); }));
        book.add(kEnemies2,
                 drawPicture(p + "wisp_body_back", 200, [&](Canvas& c) { wispBody(c, wisps[i], true); }));
        book.add(kEnemies2, drawPicture(p + "wisp_glow", 100, [&](Canvas& c) { wispGlow(c, wisps[i]); }));
    }
    for (int rotten = 0; rotten < 2; ++rotten)
    {
        std::string p = rotten ? "type2_" : "";
        book.add(kEnemies2,
                 drawPicture(p + "pumpkin", 200, [&](Canvas& c) { pumpkinBody(c, rotten, false); }));
        book.add(kEnemies2,
                 drawPicture(p + "pumpkin_back", 200, [&](Canvas& c) { pumpkinBody(c, rotten, true); }));
    }
    book.add(kEnemies2, drawPicture("skull", 200, [](Canvas& c) { skull(c, false); }));
    book.add(kEnemies2, drawPicture("skull_back", 200, [](Canvas& c) { skull(c, true); }));
    // The wide picture has to be skull_fan_1 only by agreement with skullArmature, which lists it
    // as display 0, the one the loop starts and ends on.
    book.add(kEnemies2, drawPicture("skull_fan_1", 120, [](Canvas& c) { fan(c, 140); }));
    book.add(kEnemies2, drawPicture("skull_fan_2", 120, [](Canvas& c) { fan(c, 60); }));

    ghostArmatures(book);
    wispArmature(book);
    pumpkinArmature(book);
    skullArmature(book);
}
