// The two cut-scenes: short picture stories of four panels each, with slow camera moves,
// cross-fades and timed captions (the caption frames come from the language atlases).
// The intro tells why the hero goes down into the crypt; the closing scene is the feast
// that rewards him. The cast are the game's own pictures (hero pieces, monsters, sweets),
// so the story looks like the game; the backgrounds are drawn at half size and shown
// doubled, as soft far scenery needs no more.
#include "Art.h"
#include "Keys.h"
#include "Palette.h"
#include "TextTable.h"
#include "UiKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

using namespace assetgen;

namespace
{

constexpr double kPi = 3.14159265358979323846;
// Panels must overlap by this much for the change to be a cross-fade: in both stories a panel ends
// at 6.0 and the next begins at 5.4. A change here means moving the panel times in the stories
// too.
constexpr double kFade = 0.6;      // cross-fade between panels
constexpr double kCaptionY = -440; // caption line, from the screen centre
constexpr int kBgW = 960, kBgH = 540;

// A small repeatable number source: the same seed starts the same sequence, so pictures and paths
// need no stored random data. Each use makes its own Rng, which keeps one picture's draws from
// shifting another's.
struct Rng
{
    uint32_t s;
    double next()
    {
        // The unsigned product wraps at 32 bits, which the generator relies on. Dropping the low 8
        // bits, the least random ones in such a generator, leaves 24 bits, so the result is at
        // least 0 and stays below 1.
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

// ---------------------------------------------------------------- pictures

void skyBands(Canvas& c, const Rgba& top, const Rgba& bottom, double h, int bands = 24)
{
    // Each band is one unit taller than its share and the next one covers the excess, so no seam
    // shows between them. Dividing by bands - 1 lets the last band reach the bottom colour
    // exactly, which needs at least two bands.
    for (int i = 0; i < bands; ++i)
        c.rect(0, h * i / bands, kBgW, h / bands + 1).fill(top.mix(bottom, i / double(bands - 1)));
}

void stars(Canvas& c, uint32_t seed, double maxY, int n)
{
    Rng rng{seed};
    for (int i = 0; i < n; ++i)
        c.circle(rng.next() * kBgW, rng.next() * maxY, 0.6 + rng.next() * 1.3)
            .fill(pal::white.alpha(0.4 + rng.next() * 0.5));
}

void village(Canvas& c)
{
    skyBands(c, hex(0x140a22), hex(0x4a2a5e), 330);
    stars(c, 5, 240, 120);
    c.circle(760, 90, 78).fill(pal::lilac.alpha(0.08));
    c.circle(760, 90, 52).fill(hex(0xf6edd6));
    c.circle(744, 80, 10).fill(hex(0xe4d8bc));
    // Houses around the square, windows lit.
    Rng rng{3};
    double x = -20;
    int i = 0;
    // Houses are set side by side from just outside the left edge until x passes the right one, so
    // their number follows from the random widths. Each takes four numbers in turn: width, height
    // and one per window. An extra draw in here would change the houses after it.
    while (x < kBgW)
    {
        double w = 90 + rng.next() * 60, h = 110 + rng.next() * 70, base = 330;
        const Rgba wall = i % 2 ? hex(0x3b2352) : hex(0x33204a);
        c.rect(x, base - h, w, h).fill(wall);
        c.rect(x, base - h, w, h).stroke(Canvas::ink().alpha(0.8), 3);
        c.poly({{x - 8, base - h}, {x + w / 2, base - h - w * 0.5}, {x + w + 8, base - h}});
        c.ink(hex(0x5a2a3a), 3);
        for (int k = 0; k < 2; ++k)
        {
            double wx = x + w * (0.22 + k * 0.4), wy = base - h * 0.7;
            c.rect(wx, wy, 20, 24);
            c.ink(rng.next() < 0.8 ? pal::pumpkinLight : hex(0x22142f), 2.5);
            c.line(wx + 10, wy, wx + 10, wy + 24, Canvas::ink(), 2);
        }
        c.rect(x + w / 2 - 12, base - 40, 24, 40);
        c.ink(pal::wood, 2.5);
        x += w + 6;
        ++i;
    }
    // Cobbled square.
    c.rect(0, 330, kBgW, kBgH - 330).fill(hex(0x4a3560));
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 24; ++col)
        {
            // Odd rows move by 22, half the 44 pitch, so the stones interlock. The last column
            // lies beyond the right edge, which keeps the shifted and unshifted rows filled to the
            // border.
            double cx = col * 44 + (row % 2) * 22, cy = 345 + row * 30;
            c.ellipse(cx, cy, 18, 9).fill(hex(0x57406e));
        }
    c.rect(0, 330, kBgW, 6).fill(Canvas::ink().alpha(0.6));
}

void cryptInside(Canvas& c)
{
    c.rect(0, 0, kBgW, kBgH).fill(hex(0x1a0f26));
    // Stone wall blocks.
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 12; ++col)
        {
            // Blocks of 86 by 30 on a 90 by 34 grid leave joints of 4 where the dark ground shows.
            // Odd rows shift by half a block. The shade comes from the grid position: row 2,
            // column 1 gives 17 % 5 = 2, so a mix of 0.4.
            double bx = col * 90 + (row % 2) * 45 - 20, by = row * 34;
            c.roundRect(bx + 2, by + 2, 86, 30, 5)
                .fill(hex(0x2a1a3d).mix(hex(0x33214a), ((row * 7 + col * 3) % 5) / 5.0));
        }
    // Arches and pillars.
    for (double px : {120.0, 480.0, 840.0})
    {
        c.rect(px - 34, 40, 68, 340);
        c.cel(hex(0x4a3560), hex(0x33214a), -6, -4, 3);
    }
    for (double ax : {300.0, 660.0})
    {
        c.moveTo(ax - 150, 380)
            .lineTo(ax - 150, 150)
            .curveTo(ax - 150, 30, ax + 150, 30, ax + 150, 150)
            .lineTo(ax + 150, 380)
            .close();
        c.fill(hex(0x0e0818));
    }
    // Floor and the wisps' green light.
    c.rect(0, 380, kBgW, 160).fill(hex(0x2a1a3d));
    for (int k = 0; k < 10; ++k)
        c.line(k * 110 - 40, 540, k * 110 + 40, 380, hex(0x1a0f26), 3);
    c.line(0, 380, kBgW, 380, Canvas::ink(), 4);
    // The glows come after the arches and share their x values, 300 and 660, so the light falls
    // into the dark openings. If an arch is moved, its glow must be moved too.
    for (double gx : {300.0, 660.0})
        c.glow(gx, 200, 160, pal::wisp.alpha(0.18));
    c.glow(480, 470, 260, pal::candyViolet.alpha(0.2));
}

void cryptDoor(Canvas& c)
{
    skyBands(c, hex(0x0e0818), hex(0x3d2757), 400);
    stars(c, 11, 220, 110);
    c.circle(150, 110, 46).fill(hex(0xf6edd6));
    c.circle(138, 100, 8).fill(hex(0xe4d8bc));
    // The hill and the crypt with its door open on stairs going down.
    c.moveTo(-20, 540).lineTo(-20, 360).curveTo(200, 300, 700, 290, 980, 350).lineTo(980, 540).close();
    c.fill(hex(0x2a1840));
    const double cx = 520;
    c.poly({{cx - 200, 380}, {cx - 200, 170}, {cx, 70}, {cx + 200, 170}, {cx + 200, 380}});
    c.cel(hex(0x5a4a72), hex(0x443658), -8, -6, 4);
    c.poly({{cx - 230, 180}, {cx, 50}, {cx + 230, 180}, {cx + 210, 190}, {cx, 76}, {cx - 210, 190}});
    c.ink(hex(0x3a2a4e), 4);
    c.rect(cx - 14, 10, 28, 60);
    c.ink(hex(0x5a4a72), 3);
    c.rect(cx - 30, 26, 60, 14);
    c.ink(hex(0x5a4a72), 3);
    c.moveTo(cx - 80, 380)
        .lineTo(cx - 80, 250)
        .curveTo(cx - 80, 180, cx + 80, 180, cx + 80, 250)
        .lineTo(cx + 80, 380)
        .close();
    c.ink(hex(0x0a0510), 4);
    c.glow(cx, 350, 140, pal::wisp.alpha(0.3));
    // Each step sits 22 higher, is 12 narrower and is mixed further into the doorway's dark colour
    // than the one before. The first is 140 wide at full colour, the fifth 92 wide with a mix of
    // 0.8, so the stairs seem to recede into the door.
    for (int s = 0; s < 5; ++s)
        c.rect(cx - 70 + s * 6, 380 - 22 * s - 22, 140 - s * 12, 22)
            .fill(hex(0x4a3a60).mix(hex(0x0a0510), s / 5.0));
    // Path to the door, graves, a dead tree.
    c.moveTo(cx - 90, 380).lineTo(cx + 90, 380).lineTo(cx + 220, 540).lineTo(cx - 260, 540).close();
    c.fill(hex(0x4a3560));
    // Each point is the middle of a gravestone's foot; the outline and the cross are built upwards
    // from it, which on the canvas means smaller y.
    for (const Pt& g : std::vector<Pt>{{140, 420}, {230, 450}, {790, 430}, {880, 460}})
    {
        c.moveTo(g.x - 22, g.y)
            .lineTo(g.x - 22, g.y - 40)
            .curveTo(g.x - 22, g.y - 64, g.x + 22, g.y - 64, g.x + 22, g.y - 40)
            .lineTo(g.x + 22, g.y)
            .close();
        c.cel(hex(0x8a7fa0), hex(0x5e5474), -4, -3, 3);
        c.line(g.x, g.y - 46, g.x, g.y - 20, hex(0x5e5474), 3);
        c.line(g.x - 9, g.y - 38, g.x + 9, g.y - 38, hex(0x5e5474), 3);
    }
    c.moveTo(860, 380)
        .lineTo(870, 250)
        .lineTo(830, 200)
        .lineTo(840, 196)
        .lineTo(874, 230)
        .lineTo(880, 170)
        .lineTo(890, 170)
        .lineTo(888, 240)
        .lineTo(920, 210)
        .lineTo(924, 216)
        .lineTo(890, 260)
        .lineTo(884, 380)
        .close();
    c.fill(hex(0x1a0e22));
}

void cauldron(Canvas& c)
{
    // Pivot at the bottom middle.
    for (double side : {-1.0, 1.0})
    {
        c.roundRect(side * 70 - 8, -30, 16, 30, 4);
        c.ink(hex(0x3a2a4e), 3.5);
    }
    c.moveTo(-110, -150).curveTo(-120, -40, -60, -16, 0, -16).curveTo(60, -16, 120, -40, 110, -150).close();
    c.cel(hex(0x4a4060), hex(0x2e2640), -10, -8, 5);
    c.roundRect(-124, -166, 248, 28, 14);
    c.cel(hex(0x6a5e80), hex(0x4a4060), -3, -3, 5);
}

void sweetHeap(Canvas& c, Book& book)
{
    // Pivot at the bottom middle: a mound of every kind of sweet.
    c.ellipse(0, -30, 130, 44);
    c.cel(pal::candyPink.mix(pal::candyViolet, 0.4), pal::candyViolet, -6, -6, 4);
    Rng rng{17};
    // Reads the sweet pictures out of the book, so sweet_1 to sweet_6 must have been added before
    // this picture is drawn.
    for (int i = 0; i < 22; ++i)
    {
        double a = rng.next() * kPi, r = rng.next();
        // The angle covers only the upper half circle, and r pulls a sweet towards the middle of
        // the mound. With r = 0 it lands at (0, -54); with r = 1 it lies on the rim, at (0, -84)
        // for the top and (118, -24) for the right end.
        double x = std::cos(a) * 118 * r, y = -24 - std::sin(a) * 60 * r - (1 - r) * 30;
        ui::stamp(c, book.get("sweet_" + std::to_string(1 + i % 6) + ".png"), x, y, 0.9);
    }
}

void band(Canvas& c)
{
    // A soft dark strip for the captions, stretched to the screen's width.
    for (int y = 0; y < 64; ++y)
    {
        // The strip is strongest at its middle rows and falls to about 0.03 at the top and bottom
        // ones. Measuring from 31.5, the true centre of 64 rows, keeps both halves alike.
        double v = 1 - std::pow(std::abs(y - 31.5) / 32, 2.2);
        for (int x = 0; x < 128; ++x)
        {
            // The sides fade over 24 pixels: x = 0 gives 0, x = 12 gives 0.5, and from 24 on the
            // value is capped at 1. The strip is later stretched far more in width than in height,
            // so this ramp becomes much longer on screen.
            double u = std::min(1.0, std::min(x, 127 - x) / 24.0);
            c.rect(x, y, 1, 1).fill(hex(0x0e0818, 0.72 * v * u));
        }
    }
}

void bunting(Canvas& c)
{
    // A string of little flags, pivot at the middle of the string.
    c.newPath().curve({{-460, -10}, {-230, 24}, {0, 34}, {230, 24}, {460, -10}});
    c.stroke(Canvas::ink(), 4);
    const Rgba cols[4] = {pal::pumpkin, pal::candyViolet, pal::wisp, pal::candyYellow};
    for (int i = 0; i < 15; ++i)
    {
        // A parabola that follows the string's curve: y is 34 in the middle and would be -10 at x
        // = 460, the same values as the curve's middle and end points. If the string's points
        // change, this formula must change with them.
        double x = -420 + i * 60, t = x / 460, y = 34 - 44 * t * t;
        c.poly({{x - 20, y - 4}, {x + 20, y - 4}, {x, y + 36}});
        c.ink(cols[i % 4], 3);
    }
}

void firework(Canvas& c, const Rgba& color)
{
    for (int i = 0; i < 14; ++i)
    {
        // The rotation must be undone after each ray, as the angle is counted from zero each time.
        // Without save and restore the turns would add up and the rays would be spread unevenly.
        c.save();
        c.rotate(i * 360.0 / 14);
        c.roundRect(-4, -110, 8, 56, 4).fill(color);
        c.circle(0, -122, 7).fill(pal::white);
        c.restore();
    }
    c.glow(0, 0, 70, color.alpha(0.6));
}

void feastTable(Canvas& c, Book& book)
{
    // Pivot at the bottom middle: a long table with pies, a pumpkin and sweets.
    c.rect(-300, -90, 600, 20);
    c.cel(pal::wood, pal::woodShade, -4, -3, 4.5);
    for (double x : {-270.0, 270.0})
    {
        c.rect(x - 10, -72, 20, 72);
        c.ink(pal::woodShade, 4);
    }
    c.moveTo(-300, -90)
        .lineTo(300, -90)
        .lineTo(300, -60)
        .curveTo(200, -40, 100, -70, 0, -50)
        .curveTo(-100, -70, -200, -40, -300, -60)
        .close();
    c.ink(pal::lilac, 4);
    for (double x : {-200.0, 180.0})
    {
        c.ellipse(x, -100, 50, 18);
        c.cel(pal::pumpkinLight, pal::pumpkin, -3, -3, 4);
        c.ellipse(x, -104, 36, 9).fill(hex(0xb84a22));
    }
    c.ellipse(0, -130, 48, 40);
    c.cel(pal::pumpkin, pal::pumpkinDark, -6, -6, 4.5);
    c.roundRect(-6, -180, 12, 16, 4);
    c.ink(pal::wood, 3);
    // The extra 40 from the third sweet on opens a wider gap near the pumpkin: the sweets stand at
    // x = -110, -55, 40, 95 and 150.
    for (int i = 0; i < 5; ++i)
        ui::stamp(c, book.get("sweet_" + std::to_string(1 + i) + ".png"), -110 + i * 55 + (i > 1 ? 40 : 0),
                  -104, 0.7);
}

void trophyBig(Canvas& c)
{
    // The glow is drawn before the scaling, so its radius remains 150 while the trophy grows by
    // 1.6. Swapping the lines would enlarge the glow as well.
    c.glow(0, 0, 150, pal::candyYellow.alpha(0.45));
    c.scale(1.6, 1.6);
    ui::trophy(c);
}

// ---------------------------------------------------------------- the story builder

struct Pose
{
    double x = 0, y = 0, rot = 0, sx = 1, sy = 1;
};
using Motion = std::function<Pose(double u)>; // u: seconds since the panel began

// One bone's schedule, kept until finish() turns it into keys. t0 and t1 are seconds of the whole
// scene, while the motion is handed the time since t0. shows is false for bones without a picture,
// which get motion keys but no fades.
struct Piece
{
    std::string bone;
    double t0, t1;
    bool shows;
    double fadeIn = kFade, fadeOut = kFade;
    Motion motion;
};

// Collects one cut-scene as a single armature and writes it out at the end. setBand() must come
// before the first caption(). panel() sets the time window and depth that later piece() calls take
// over, so a panel's pieces are added before the next panel begins; window() then narrows the time
// of pieces already there. finish() comes last and bakes it all. Positions count from the screen's
// middle with y upwards, unlike the canvas pictures, where y grows downwards.
class Story
{
public:
    // The bounds bone gets its display here but no entry in mPieces, so finish() gives it no keys
    // and it stays put for the whole scene. anchorY must lie strictly between 0 and 1, as the
    // height is divided by its distance to the nearer end.
    Story(Book& book, const std::string& name, const std::string& boundsFrame, const std::string& plist,
          double anchorY)
        : mBook(book)
    {
        mArmature.name = name;
        // The rest box: the screen and, below it, the part the scene's anchor leaves over, so
        // the armature's anchor point falls on the screen's middle (armature origin).
        const double h = 1080 / (2 * std::min(anchorY, 1 - anchorY));
        // An anchor of 0.5 gives h = 1080 and y0 = -540, just the screen. An anchor of 0.597 gives
        // h of about 1340 and y0 of about -800, so the box reaches from -800 up to 540 and the
        // screen's top edge is still its top.
        const double y0 = -anchorY * h;
        Picture p;
        p.name = boundsFrame;
        p.image = Image(16, 16);
        book.add(plist, std::move(p));
        ArmBone b = bone("bounds", "", 0, 0, -1000);
        ArmDisplay d;
        d.frame = boundsFrame;
        d.x = -960;
        d.y = y0;
        d.anchorX = 0;
        d.anchorY = 0;
        d.scaleX = 1920 / 16.0;
        d.scaleY = h / 16.0;
        b.displays.push_back(d);
        mArmature.bones.push_back(b);
    }

    // A panel: a camera bone moving from one framing to another over [t0, t1].
    std::string panel(double t0, double t1, Pose from, Pose to)
    {
        const std::string name = "panel " + std::to_string(++mPanels);
        ArmBone b = bone(name, "", 0, 0, 0, -1);
        mArmature.bones.push_back(b);
        // The camera is a holder without a picture: moving and scaling it carries the pieces hung
        // under it, and each of those fades by itself. The lambda copies its times and poses
        // because it is run later, in finish().
        mPieces.push_back({name, t0, t1, false, kFade, kFade,
                           [=](double u)
                           {
                               double k = std::clamp(u / (t1 - t0), 0.0, 1.0);
                               // Smoothstep eases the camera in and out: a quarter of the time
                               // gives about 0.16 of the way, half the time gives 0.5.
                               k = k * k * (3 - 2 * k);
                               Pose p;
                               p.x = from.x + (to.x - from.x) * k;
                               p.y = from.y + (to.y - from.y) * k;
                               // Only sx of the two framings is read and it drives both axes, so
                               // the zoom keeps its proportions. The poses' sy and rot have no
                               // effect here.
                               p.sx = p.sy = from.sx + (to.sx - from.sx) * k;
                               return p;
                           }});
        mWindow = {t0, t1};
        // Each panel gets its own hundred of depth, so a new panel lies over the old one while
        // they cross-fade. Depths passed to piece() should stay below 100, or pieces would reach
        // into the next panel's range.
        mPanelZ = mPanels * 100;
        return name;
    }

    // A picture on the current panel (or under `parent`), fading with it.
    std::string piece(const std::string& parent, const std::string& frame, double x, double y, int z,
                      double scale = 1, Motion motion = nullptr, double rot = 0)
    {
        // The running number keeps bone names unique even when a frame is used twice. The parent's
        // name in front lets window() find a whole subtree by its prefix.
        const std::string name = parent + "/" + frame + "#" + std::to_string(++mCount);
        ArmBone b = bone(name, parent, x, y, mPanelZ + z, -1);
        b.scaleX = b.scaleY = scale;
        b.rotation = rot;
        // An empty frame makes a bare holder, as figure() and ghostLord() use for their roots: it
        // has no display and no fade, but can carry a motion for its children.
        if (!frame.empty()) b.displays.push_back(mBook.display(frame));
        mArmature.bones.push_back(b);
        mPieces.push_back({name, mWindow.first, mWindow.second, !frame.empty(), kFade, kFade, motion});
        return name;
    }

    // A piece shown only in part of the panel's time.
    void window(const std::string& boneName, double t0, double t1, double fadeIn = 0.4, double fadeOut = 0.4)
    {
        // Changes the named bone and its descendants. The slash in the prefix test keeps a name
        // ending in #1 from also matching one ending in #10. Only pieces added so far are reached,
        // so call this after the last child. The times are scene seconds, and as motions count
        // from t0, a new start shifts their zero as well.
        for (auto& p : mPieces)
            if (p.bone == boneName || p.bone.rfind(boneName + "/", 0) == 0)
                p.t0 = t0, p.t1 = t1, p.fadeIn = fadeIn, p.fadeOut = fadeOut;
    }

    // A character assembled from the hero's pieces, feet at (x, y), facing right unless mirrored.
    enum Look
    {
        Armed,
        Unarmed,
        Back
    };
    // Hangs the parts under one empty root that carries place, size and motion, so the figure
    // moves as a whole. The front view has the weapon in front of the head; from behind it lies
    // under the clothes and on the other side, and the hands or feet pieces swap sides likewise.
    // An empty set picks the frames without a prefix.
    std::string figure(const std::string& parent, const std::string& set, double x, double y, int z,
                       double scale, bool mirrored, Motion motion = nullptr, Look look = Armed)
    {
        const std::string root = piece(parent, "", x, y, z, scale, motion);
        // Relies on the root being the newest bone, so this must stay before the first part is
        // added. The negative x scale on the root flips all its parts together.
        if (mirrored) mArmature.bones.back().scaleX = -scale;
        const std::string back = look == Back ? "_back" : "";
        piece(root, "shadow", 0, 0, z);
        piece(root, "body_1", 0, 28, z + 1);
        if (look == Back) piece(root, "weapon", 32, 50, z + 2, 1, nullptr, 35);
        piece(root, set + "clothes" + back, 0, 28, z + 3);
        piece(root, "body_2", look == Back ? -31 : 31, 52, z + 4);
        piece(root, set + "head" + back, 0, 82, z + 5);
        if (look == Armed) piece(root, "weapon", -32, 50, z + 6, 1, nullptr, -35);
        piece(root, "body_3", look == Back ? 32 : -32, 50, z + 7);
        return root;
    }

    // The ghost lord whole: his three layers of armour over the ghost, as his armature stacks them.
    std::string ghostLord(const std::string& parent, double x, double y, int z, double scale, Motion motion)
    {
        const std::string root = piece(parent, "", x, y, z, scale, motion);
        piece(root, "BOSS1_Shadow", 0, 0, z);
        // Layer 3 gets depth z + 1 and layer 1 gets z + 3, so the lowest number ends up in front.
        for (int layer = 3; layer >= 1; --layer)
            piece(root, "BOSS1_S" + std::to_string(layer) + "_Front", 0, 36, z + 4 - layer);
        return root;
    }

    // Adds two bones without a parent, so captions stay still while the camera moves. Depths 2000
    // and 2001 lie above the four panels' hundreds, with the text over its strip. The text bone is
    // named after its frame alone, so a frame can be used for one caption per story.
    void caption(const std::string& frame, double t0, double t1)
    {
        const std::string bandBone = "caption band#" + std::to_string(++mCount);
        ArmBone b = bone(bandBone, "", 0, kCaptionY, 2000, -1);
        // 128 pixels times 15 fill the 1920 of the screen's width; the height of 64 becomes about
        // 205.
        b.scaleX = 1920 / 128.0;
        b.scaleY = 3.2;
        b.displays.push_back(mBook.display(mBandFrame));
        mArmature.bones.push_back(b);
        mPieces.push_back({bandBone, t0, t1, true, 0.5, 0.5, nullptr});
        ArmBone t = bone("caption " + frame, "", 0, kCaptionY, 2001, -1);
        t.displays.push_back(mBook.display(frame));
        mArmature.bones.push_back(t);
        mPieces.push_back({t.name, t0, t1, true, 0.5, 0.5, nullptr});
    }

    void setBand(const std::string& frame) { mBandFrame = frame; }

    // Bakes every piece into keys: shown and faded in its window, its motion sampled 10 times a second.
    void finish(const std::string& file, double duration)
    {
        ArmAnimation a = anim("story", duration, false, Easing::Linear);
        for (const Piece& p : mPieces)
        {
            if (!p.motion && !p.shows) continue; // a plain holder keeps its rest pose
            auto& keys = a.track(p.bone).keys;
            // Builds the key for one moment from the motion and the fade. Both sides of the fade
            // are computed and the smaller wins, so a window shorter than its two fades does not
            // reach full opacity. A strip shown from 0.5 with a fade of 0.5 has opacity 128 at
            // 0.75. The fade lengths are divisors and must be above zero.
            auto sample = [&](double t)
            {
                key k(t);
                if (p.motion)
                {
                    Pose q = p.motion(t - p.t0);
                    k.x(q.x).y(q.y).rot(q.rot).sx(q.sx).sy(q.sy);
                }
                if (p.shows)
                {
                    double in = std::clamp((t - p.t0) / p.fadeIn, 0.0, 1.0),
                           out = std::clamp((p.t1 - t) / p.fadeOut, 0.0, 1.0);
                    k.op(std::round(255 * std::min(in, out)));
                }
                return k;
            };
            key first = sample(p.t0);
            // Display 0 is the bone's only picture. It is switched on at the first key and off
            // with -1 at the last; opacity is zero at both, so neither switch is visible.
            if (p.shows) first.show(0);
            keys.push_back(first);
            const double step = 0.1;
            // The small margin stops rounding in the repeated additions from placing a sample
            // practically on t1, where the last key is added separately.
            for (double t = p.t0 + step; t < p.t1 - 1e-6; t += step)
            {
                // Only the keys that carry something: motion, or the fades' ends.
                if (!p.motion && p.shows && t > p.t0 + p.fadeIn + 1e-6 && t < p.t1 - p.fadeOut - 1e-6)
                    continue;
                keys.push_back(sample(t));
            }
            if (p.shows && !p.motion)
            {
                // The exact ends of the fades need not fall on the 0.1 grid, so they are added as
                // keys of their own; otherwise the still stretch between them would start or stop
                // at slightly less than full opacity. They are appended after the samples, hence
                // the sort by time before the last key follows.
                keys.push_back(sample(p.t0 + p.fadeIn));
                keys.push_back(sample(p.t1 - p.fadeOut));
                std::sort(keys.begin(), keys.end(),
                          [](const ArmKey& l, const ArmKey& r) { return l.t < r.t; });
            }
            key last = sample(p.t1);
            if (p.shows) last.show(-1);
            keys.push_back(last);
        }
        mArmature.animations.push_back(a);
        // Stores the finished armature under the file's name in the book; pieces added after this
        // point would not be in it.
        mBook.armatureFile(file).push_back(mArmature);
    }

private:
    Book& mBook;
    ArmArmature mArmature;
    std::vector<Piece> mPieces;
    std::pair<double, double> mWindow{0, 0};
    int mPanels = 0, mCount = 0, mPanelZ = 0;
    std::string mBandFrame;
};

// A steady sway around the rest place, going as far down as up. period is in seconds and phase is
// a fraction of a period, so 0.25 starts at the top.
Motion bob(double amp, double period, double phase = 0)
{
    return [=](double u)
    {
        Pose p;
        p.y = amp * std::sin((u / period + phase) * 2 * kPi);
        return p;
    };
}

// Unlike bob() this does not go below the ground: the half sine rises and lands once per period.
// The height scale stretches by up to 4 percent on the way up and squashes by as much on the way
// down. The phase should not be negative, as fmod would then give a negative fraction.
Motion hop(double height, double period, double phase = 0)
{
    return [=](double u)
    {
        Pose p;
        double f = std::fmod(u / period + phase, 1.0);
        p.y = height * std::sin(f * kPi);
        p.sy = 1 + 0.04 * std::sin(f * 2 * kPi);
        return p;
    };
}

// Moves in a straight line with an optional bump of height arc, full at halfway and zero at both
// ends. t0 and t1 are in the motion's own time and must differ. Before t0 the piece waits at the
// start pose and after t1 it holds the end pose, with spin as the total turn.
Motion path(Pt from, Pt to, double t0, double t1, double arc = 0, double spin = 0, double s0 = 1,
            double s1 = 1)
{
    return [=](double u)
    {
        double k = std::clamp((u - t0) / (t1 - t0), 0.0, 1.0);
        Pose p;
        p.x = from.x + (to.x - from.x) * k;
        p.y = from.y + (to.y - from.y) * k + arc * std::sin(k * kPi);
        p.rot = spin * k;
        p.sx = p.sy = s0 + (s1 - s0) * k;
        return p;
    };
}

// Grows evenly from s0 to s1, then jumps back and starts again. This suits things that burst or
// spread, such as fireworks and smoke, where the restart reads as a new one.
Motion pulse(double s0, double s1, double period, double phase = 0)
{
    return [=](double u)
    {
        Pose p;
        double f = std::fmod(u / period + phase, 1.0);
        p.sx = p.sy = s0 + (s1 - s0) * f;
        return p;
    };
}

// ---------------------------------------------------------------- the two stories

void intro(Book& book)
{
    Story s(book, "intro_cutscene", "cs_intro_bounds", kIntro, 0.597);
    s.setBand("cs_band");
    // 1. The village shares its sweets.
    std::string p = s.panel(0, 6.0, {0, 0, 0, 1.04, 1.04}, {60, 20, 0, 1.12, 1.12});
    // Scale 2 brings the 960 by 540 background to exactly 1920 by 1080. At camera scale 1 it would
    // just fill the screen, so a panning camera needs a scale above 1 to have picture to spare at
    // the edges.
    s.piece(p, "cs_village", 0, 0, 0, 2);
    s.piece(p, "cs_bunting", 0, 280, 1, 1.9, bob(6, 3));
    s.piece(p, "cs_cauldron", -40, -300, 10, 1.3);
    s.piece(p, "cs_sweet_heap", -40, -150, 9, 1.1, hop(6, 0.9));
    s.figure(p, "red_", -500, -330, 20, 1.2, false, hop(14, 0.7), Story::Unarmed);
    s.figure(p, "mechanic_", 380, -320, 20, 1.15, true, hop(10, 0.8, 0.3), Story::Unarmed);
    s.figure(p, "bucket_", 660, -350, 20, 1.2, true, hop(12, 0.75, 0.6), Story::Unarmed);
    s.figure(p, "", -250, -370, 30, 1.4, false, hop(10, 0.9, 0.5));
    s.caption("intro_caption_1.png", 0.5, 5.6);
    // 2. Ghosts carry every sweet away towards the crypt.
    p = s.panel(5.4, 11.4, {-40, 0, 0, 1.1, 1.1}, {40, -20, 0, 1.04, 1.04});
    // The same set and the same standing places as in the first panel, so the square is recognised
    // through the cross-fade. Only the hops are higher and quicker: the first figure goes from 14
    // every 0.7 seconds to 40 every 0.5.
    s.piece(p, "cs_village", 0, 0, 0, 2);
    s.piece(p, "cs_bunting", 0, 280, 1, 1.9, bob(6, 3));
    s.piece(p, "cs_cauldron", -40, -300, 10, 1.3);
    s.figure(p, "red_", -500, -330, 20, 1.2, false, hop(40, 0.5), Story::Unarmed);
    s.figure(p, "mechanic_", 380, -320, 20, 1.15, true, hop(30, 0.55, 0.2), Story::Unarmed);
    s.figure(p, "bucket_", 660, -350, 20, 1.2, true, hop(36, 0.5, 0.4), Story::Unarmed);
    s.figure(p, "", -250, -370, 30, 1.4, false, hop(24, 0.45, 0.1));
    for (int i = 0; i < 4; ++i)
    {
        // One after another out of the cauldron, off towards the crypt on the right.
        const double start = 0.3 + i * 0.9, t0 = 5.4 + start;
        std::string g = s.piece(
            p, i % 2 ? "type_2_ghost" : "ghost", 0, 0, 40 + i, 1.3,
            path({-40.0, -200.0}, {1100.0 - i * 60, 300.0 + i * 50}, start, start + 3.4, 160 - i * 30));
        s.piece(g, "sweet_" + std::to_string(1 + i) + ".png", 0, 20, 40 + i, 1.1, bob(6, 0.6, i * 0.25));
        // The sweet is already hung under the ghost at this point, so both get the new window and
        // fade together. The end is capped at 11.4, where the panel ends.
        s.window(g, t0 - 0.3, std::min(11.4, t0 + 3.4), 0.3, 0.3);
    }
    s.caption("intro_caption_2.png", 5.9, 11.0);
    // 3. Deep below, the lords of the crypt over their hoard.
    p = s.panel(10.8, 16.8, {0, -30, 0, 1.02, 1.02}, {0, 10, 0, 1.14, 1.14});
    s.piece(p, "cs_crypt_inside", 0, 0, 0, 2);
    s.piece(p, "cs_sweet_heap", 0, -380, 10, 1.8, pulse(1.0, 1.0, 1));
    s.ghostLord(p, -480, -420, 20, 0.9, bob(16, 2.2));
    s.piece(p, "boss2_stand", 470, -400, 18, 0.8);
    s.piece(p, "Boss2_Head", 470, -250, 21, 0.8, bob(8, 1.6, 0.4));
    for (int i = 0; i < 3; ++i)
    {
        // Glow and body share place and phase, so they belong together although one pulses and the
        // other sways. The phase step keeps the three wisps from moving in unison.
        s.piece(p, "wisp_glow", -260 + i * 260, 220 - (i % 2) * 60, 5, 1.2, pulse(0.9, 1.2, 1.3, i * 0.3));
        s.piece(p, "wisp_body", -260 + i * 260, 220 - (i % 2) * 60, 6, 0.9, bob(12, 1.4, i * 0.3));
    }
    s.caption("intro_caption_3.png", 11.3, 16.4);
    // 4. The hero walks to the crypt's door and goes down.
    p = s.panel(16.2, 23.2, {-60, 60, 0, 1.02, 1.02}, {0, -60, 0, 1.35, 1.35});
    s.piece(p, "cs_crypt_door", 0, 0, 0, 2);
    std::string hero = s.figure(
        p, "", 0, 0, 30, 1.0, false,
        [](double u)
        {
            // The root rests at (0, 0) because this path gives the full position. Shrinking from
            // 1.6 to 0.55 on the way makes him walk into the distance. The absolute sine added
            // below gives 3.2 small steps a second, each upwards only.
            Pose q = path({-420, -420}, {40, -90}, 0.3, 5.4, 0, 0, 1.6, 0.55)(u);
            q.y += 8 * std::abs(std::sin(u * 2 * kPi * 1.6));
            return q;
        },
        Story::Back);
    // He is gone at 22.2, a second before the panel ends, so the empty doorway remains for a
    // moment. His fade runs from 21.4, shortly before he reaches the door at 21.6.
    s.window(hero, 16.2, 22.2, kFade, 0.8);
    s.caption("intro_caption_4.png", 16.7, 22.8);
    s.finish("cutscene/intro.xml", 23.4);
}

void closing(Book& book)
{
    Story s(book, "cutscene_1", "cs_end_bounds", kCutscene1, 0.5);
    s.setBand("cs_band");
    // 1. The lords are beaten: smoke where they stood, the hero standing tall.
    std::string p = s.panel(0, 6.0, {0, 0, 0, 1.12, 1.12}, {0, -20, 0, 1.02, 1.02});
    s.piece(p, "cs_crypt_inside", 0, 0, 0, 2);
    s.piece(p, "cs_sweet_heap", 0, -380, 10, 1.8);
    // The two lords sink and fade into their smoke.
    std::string lord = s.ghostLord(p, -480, -420, 16, 0.9, path({0, 0}, {0, -60}, 0.2, 2.4, 0, -8, 1, 0.7));
    // The lord sinks from 0.2 to 2.4 and fades over the last 1.8 seconds of his window, from 0.8
    // to 2.6, so he vanishes while still moving.
    s.window(lord, 0, 2.6, 0.2, 1.8);
    lord = s.piece(p, "Boss2_Head", 470, -250, 18, 0.8, path({0, 0}, {0, -60}, 0.2, 2.4, 0, 10, 1, 0.7));
    s.window(lord, 0, 2.6, 0.2, 1.8);
    for (int i = 0; i < 6; ++i)
    {
        // Three puffs for each lord: the first three at the left one, the rest at the right.
        // Within a group they climb by 90 and spread by 70 to either side, so the left ones stand
        // at x = -550, -480 and -410.
        const double x = i < 3 ? -480 : 470, y = -250 + (i % 3) * 90;
        std::string puff = s.piece(p, i % 2 ? "death_smoke_1" : "death_smoke_2", x + (i % 3 - 1) * 70, y,
                                   20 + i, 1, pulse(1.2, 2.4, 3.0, i * 0.15));
        s.window(puff, 0, 4.5, 0.2, 1.5);
    }
    s.figure(p, "", 0, -330, 30, 1.6, false, hop(30, 0.8));
    s.caption("cutscene1_caption_1.png", 0.5, 5.6);
    // 2. The sweets come tumbling out of the crypt.
    p = s.panel(5.4, 11.4, {0, -40, 0, 1.15, 1.15}, {0, 0, 0, 1.03, 1.03});
    s.piece(p, "cs_crypt_door", 0, 0, 0, 2);
    Rng rng{41};
    for (int i = 0; i < 16; ++i)
    {
        // The sweets leave 0.3 seconds apart, the first at 0.2 and the last at 4.7. Until its turn
        // each waits small at the path's start. The landing places spread from -880 to 880 across
        // and from -480 to -360 in height.
        const double start = 0.2 + i * 0.3, tx = -880 + rng.next() * 1760, ty = -480 + rng.next() * 120;
        s.piece(p, "sweet_" + std::to_string(1 + i % 6) + ".png", 0, 0, 20 + i, 1.4,
                path({40, -200}, {tx, ty}, start, start + 1.4, 340 + rng.next() * 160,
                     (rng.next() - 0.5) * 720, 0.6, 1.4));
    }
    s.figure(p, "", -580, -360, 40, 1.4, false, hop(20, 0.7));
    s.caption("cutscene1_caption_2.png", 5.9, 11.0);
    // 3. The village's feast.
    p = s.panel(10.8, 16.8, {-50, 0, 0, 1.04, 1.04}, {50, 20, 0, 1.12, 1.12});
    s.piece(p, "cs_village", 0, 0, 0, 2);
    s.piece(p, "cs_bunting", 0, 280, 1, 1.9, bob(6, 3));
    for (int i = 0; i < 3; ++i)
    {
        // Each picture grows and restarts every 1.6 seconds; the phase step of about a third makes
        // the three go off in turn.
        std::string f = s.piece(p, "cs_firework", -520 + i * 520, 330 - (i % 2) * 90, 2, 1,
                                pulse(0.2, 1.3, 1.6, i * 0.33));
        (void)f;
    }
    s.piece(p, "cs_table", 0, -330, 10, 1.2);
    s.figure(p, "red_", -560, -330, 20, 1.2, false, hop(30, 0.6), Story::Unarmed);
    s.figure(p, "mechanic_", 560, -320, 20, 1.15, true, hop(26, 0.65, 0.3), Story::Unarmed);
    s.figure(p, "bucket_", 320, -360, 22, 1.2, true, hop(30, 0.6, 0.6), Story::Unarmed);
    s.figure(p, "", -280, -370, 24, 1.4, false, hop(26, 0.7, 0.1));
    s.caption("cutscene1_caption_3.png", 11.3, 16.4);
    // 4. The hero of Tarvolin with the village's trophy.
    p = s.panel(16.2, 23.2, {0, 0, 0, 1.02, 1.02}, {0, -80, 0, 1.25, 1.25});
    s.piece(p, "cs_village", 0, 0, 0, 2);
    s.piece(p, "cs_bunting", 0, 280, 1, 1.9, bob(6, 3));
    for (int i = 0; i < 4; ++i)
        s.piece(p, "cs_firework", -600 + i * 400, 300 - (i % 2) * 120, 2, 1, pulse(0.2, 1.4, 1.4, i * 0.25));
    s.figure(p, "red_", -440, -340, 20, 1.2, false, hop(24, 0.6), Story::Unarmed);
    s.figure(p, "bucket_", 460, -340, 20, 1.2, true, hop(24, 0.6, 0.5), Story::Unarmed);
    s.figure(p, "", 0, -350, 30, 1.6, false, hop(18, 0.9), Story::Unarmed);
    // Uses the same hop as the hero above, so the trophy rises and falls with him. Change both
    // together, or it will drift against his jumps.
    s.piece(p, "cs_trophy", 0, 0, 40, 1, hop(18, 0.9));
    s.caption("cutscene1_caption_4.png", 16.7, 22.8);
    s.finish("cutscene/cutscene1.xml", 23.4);
}

} // namespace

// The pictures go into the book first, then the stories refer to them by name. The heap and the
// table stamp sweets, so those pictures must be in the book before this is called. What both
// stories show, such as the village and the caption strip, is added once, to the intro's atlas.
void makeCutscenes(Book& book)
{
    book.add(kIntro, drawFixed("cs_village", kBgW, kBgH, village));
    book.add(kIntro, drawFixed("cs_crypt_inside", kBgW, kBgH, cryptInside));
    book.add(kIntro, drawFixed("cs_crypt_door", kBgW, kBgH, cryptDoor));
    book.add(kIntro, drawPicture("cs_cauldron", 140, cauldron));
    book.add(kIntro, drawPicture("cs_sweet_heap", 150, [&book](Canvas& c) { sweetHeap(c, book); }));
    book.add(kIntro, drawFixed("cs_band", 128, 64, band));
    book.add(kIntro, drawPicture("cs_bunting", 480, bunting));
    book.add(kCutscene1, drawPicture("cs_firework", 140, [](Canvas& c) { firework(c, pal::candyPink); }));
    book.add(kCutscene1, drawPicture("cs_table", 320, [&book](Canvas& c) { feastTable(c, book); }));
    book.add(kCutscene1, drawPicture("cs_trophy", 160, trophyBig));
    intro(book);
    closing(book);
}
