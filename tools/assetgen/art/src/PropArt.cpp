// Props of the rooms: treasure chest, portals, health pickup, smoke puffs, the camp
// fire, the summoning circle and the game-over tombstone.
#include "Art.h"
#include "Keys.h"
#include "Palette.h"

#include <cmath>

using namespace assetgen;

namespace
{

// Standard C++ does not promise M_PI in <cmath>. Angles passed to std::cos and std::sin here are
// radians, while Canvas::rotate takes degrees.
constexpr double kPi = 3.14159265358979323846;

Rgba sh(const Rgba& c)
{
    return pal::shade(c);
}

// ---------------------------------------------------------------- chest

const Rgba kWood = hex(0xa0602e);
// Copying pal::gold at namespace scope works because that inline constant is defined earlier in
// the same translation unit and is therefore initialised first.
const Rgba kBand = pal::gold;

// Canvas y grows downwards, so the box runs from -96 at its top edge to 0 at the floor. Later
// shapes cover earlier ones: planks, then the vertical bands, then the rim and the lock.
void chestBase(Canvas& c)
{
    // Pivot at the bottom centre; the box is seen from the front and a little above.
    c.roundRect(-92, -96, 184, 96, 10);
    c.cel(kWood, sh(kWood), -10, -8, 5);
    for (double y : {-70.0, -44.0, -18.0})
        c.line(-88, y, 88, y, sh(kWood), 3);
    for (double x : {-70.0, 70.0})
    {
        // Centres an 18 wide band on x, so the right one covers 61 to 79.
        c.rect(x - 9, -96, 18, 96);
        c.cel(kBand, pal::goldShade, -2, -2, 4);
    }
    // The rim spans -100 to -86 and is painted after the bands, so it hides their top ends.
    c.roundRect(-92, -100, 184, 14, 6);
    c.cel(kBand, pal::goldShade, -2, -2, 4);
    // Lock plate.
    c.roundRect(-18, -92, 36, 40, 6);
    c.cel(kBand, pal::goldShade, -2, -2, 4);
    // A round hole and the tapering slot below it overlap between -76 and -73 and read as one
    // keyhole.
    c.circle(0, -78, 5).fill(pal::nightDeep);
    c.poly({{-3, -76}, {3, -76}, {2, -64}, {-2, -64}}).fill(pal::nightDeep);
}

void chestLid(Canvas& c)
{
    // Pivot at the hinge line, centre of the back edge (bottom of the lid picture).
    c.moveTo(-96, 0).lineTo(-96, -34).curveTo(-90, -76, 90, -76, 96, -34).lineTo(96, 0).close();
    c.cel(kWood, sh(kWood), -8, -8, 5);
    for (double x : {-70.0, 70.0})
    {
        // The band is a plain rectangle 80 high, but the curved lid peaks at about 65.5 (34 * 0.25
        // + 76 * 0.75), so the lid outline is traced again as a clip to cut the band to the curve.
        c.save();
        c.moveTo(-96, 0).lineTo(-96, -34).curveTo(-90, -76, 90, -76, 96, -34).lineTo(96, 0).close();
        c.clipToPath();
        c.rect(x - 9, -80, 18, 80);
        c.cel(kBand, pal::goldShade, -2, -2, 4);
        // The clip has to be gone before the hinge strip is drawn, because that strip reaches 98
        // to each side and 4 below the hinge, outside the lid outline.
        c.restore();
    }
    c.roundRect(-98, -8, 196, 12, 5);
    c.cel(kBand, pal::goldShade, -2, -2, 4);
    c.shine(-40, -48, 22, 6, 0.25);
}

// Shares its pivot and hinge strip with chestLid, so the lid bone can swap one picture for the
// other without the hinge jumping.
void chestLidOpen(Canvas& c)
{
    // The lid thrown back: we see its dark inside above the hinge.
    c.moveTo(-96, 0).lineTo(-100, -70).curveTo(-80, -96, 80, -96, 100, -70).lineTo(96, 0).close();
    c.cel(sh(kWood), sh(kWood).darker(0.3), -6, -6, 5);
    c.moveTo(-80, -8).lineTo(-84, -62).curveTo(-64, -80, 64, -80, 84, -62).lineTo(80, -8).close();
    c.fill(hex(0x5a2a3a));
    c.roundRect(-98, -8, 196, 12, 5);
    c.cel(kBand, pal::goldShade, -2, -2, 4);
    // Treasure glinting over the rim.
    for (int i = 0; i < 7; ++i)
    {
        // Seven coins sit at x -66 to 66. The step of 22 is twice the radius, so neighbours meet
        // side by side, and odd ones are raised by 6 to break up the row.
        double x = -66 + i * 22;
        c.circle(x, 6 - (i % 2) * 6, 11);
        c.cel(pal::gold, pal::goldShade, -2, -2, 3);
    }
    c.poly({{-20, -10}, {-8, -30}, {4, -10}});
    c.ink(pal::candyPink, 3);
    c.poly({{30, -6}, {40, -24}, {50, -6}});
    c.ink(pal::candyCyan, 3);
}

void chestLight(Canvas& c)
{
    c.glow(0, 0, 120, pal::candyYellow.alpha(0.75));
    for (int i = 0; i < 12; ++i)
    {
        // Twelve rays, 30 degrees apart. Each is a thin triangle with its base at radius 30,
        // spread 0.08 radians to either side, and its tip at radius 130.
        double a = i * kPi / 6;
        c.poly({{std::cos(a - 0.08) * 30, std::sin(a - 0.08) * 30},
                {std::cos(a) * 130, std::sin(a) * 130},
                {std::cos(a + 0.08) * 30, std::sin(a + 0.08) * 30}});
        c.fill(pal::candyYellow.alpha(0.55));
    }
    c.star(0, 0, 30, 12, 4);
    c.fill(pal::white.alpha(0.9));
}

// Builds the skeleton and its two animations. Bone y counts upwards, the opposite of the canvas:
// the lid hangs 94 above the chest's pivot, just below the top of the 96 high box. Because lid and
// light are children of the chest bone, they follow its squash and stretch.
ArmArmature chestArmature(Book& book)
{
    ArmArmature a;
    a.name = "treasure_chest";
    ArmBone shadow = bone("shadow", "", 0, 0, 0);
    ArmDisplay sd = book.display("shadow");
    sd.scaleX = 1.7, sd.scaleY = 1.5;
    shadow.displays.push_back(sd);
    ArmBone base = bone("chest", "", 0, 6, 1);
    base.displays.push_back(book.display("chest_base"));
    ArmBone lid = bone("lid", "chest", 0, 94, 2);
    // The order matters: the show() keys below pick a display by index, 0 for the closed lid and 1
    // for the open one.
    lid.displays = {book.display("chest_lid"), book.display("chest_lid_open")};
    ArmBone light = bone("light", "chest", 0, 100, 3, -1); // shown only while opening
    light.displays.push_back(book.display("chest_light"));
    // The game stands a chest 150 right of and 100 above its box corner.
    a.bones = {book.boundsBone(kMisc, "treasure_chest_bounds", -150, 150, -100, 0), shadow, base, lid, light};

    // Idle loop: the chest breathes by 1.5 percent and the lid rattles between 1.8 and 2.2
    // seconds. Each track ends in the values it began with, so the loop restarts without a jump.
    ArmAnimation closed = anim("closed", 2.4, true);
    track(closed, "chest", {key(0).sy(1), key(1.2).sy(1.015), key(2.4).sy(1)});
    track(closed, "lid",
          {key(0).y(0).rot(0).show(0), key(1.8).y(0).rot(0), key(1.9).y(5).rot(-3), key(2.0).y(0).rot(1),
           key(2.1).y(3).rot(2), key(2.2).y(0).rot(0)});
    // Plays once. The chest squashes at 0.12 and the closed lid lifts and tilts until 0.26. At 0.3
    // the lid returns to its hinge and swaps to the open picture, so the swap is masked by the
    // movement.
    ArmAnimation opening = anim("opening", 0.9, false, Easing::Out);
    track(opening, "chest",
          {key(0).sx(1).sy(1), key(0.12).sx(1.08).sy(0.9), key(0.3).sx(0.96).sy(1.06), key(0.5).sx(1).sy(1)});
    track(opening, "lid",
          {key(0).y(0).rot(0).show(0), key(0.12).y(-4).rot(0), key(0.26).y(14).rot(-12),
           key(0.3).y(0).rot(0).show(1), key(0.45).y(4).rot(0), key(0.9).y(0).rot(0)});
    // The light gets its picture at 0.28 while still fully transparent, then flares to full
    // opacity at 0.4, just after the lid swap, and fades out while it grows and turns.
    track(opening, "light",
          {key(0).op(0).s(0.3), key(0.28).op(0).s(0.3).show(0), key(0.4).op(255).s(1.2).rot(0),
           key(0.9).op(0).s(1.5).rot(30)});
    a.animations = {closed, opening};
    return a;
}

// ---------------------------------------------------------------- portal

void portalSwirl(Canvas& c, const Rgba& light, const Rgba& mid, const Rgba& deep)
{
    // An upright oval vortex; pivot at its bottom (the floor).
    const double cy = -130, rx = 92, ry = 124;
    // The oval's centre lies 130 above the floor and its half height is 124, so its lower edge
    // ends 6 above the pivot.
    c.glow(0, cy, 138, mid.alpha(0.45));
    c.ellipse(0, cy, rx, ry);
    c.fillRadial(0, cy, ry, light, deep);
    // The swirl strokes are 10 wide and run right up to the rim, so they are clipped to the oval.
    c.save();
    c.ellipse(0, cy, rx, ry);
    c.clipToPath();
    for (int arm = 0; arm < 4; ++arm)
    {
        std::vector<Pt> pts;
        for (int k = 0; k <= 24; ++k)
        {
            double t = k / 24.0;
            // Each arm starts a quarter turn after the last and winds 3.2 radians, a little over
            // half a turn, while its radius grows from 0 to the rim. For arm 1 at k = 12, t is 0.5
            // and the angle about 3.17, which gives a point near (-46, -132).
            double a = arm * kPi / 2 + t * 3.2;
            double r = t * 1.0;
            pts.push_back({std::cos(a) * r * rx, cy + std::sin(a) * r * ry});
        }
        c.newPath().curve(pts);
        c.stroke(light.alpha(0.85), 10);
    }
    // The clip is dropped first, since half the width of the dark rim stroke lies outside the oval
    // and would be cut away.
    c.restore();
    c.ellipse(0, cy, rx, ry);
    c.stroke(Canvas::ink(), 5);
    c.ellipse(0, cy, rx - 6, ry - 6);
    c.stroke(light, 5);
    c.circle(0, cy, 18).fill(pal::white.alpha(0.85));
}

void portalBase(Canvas& c)
{
    // Rune ring on the floor, seen at the isometric angle.
    c.ellipse(0, 0, 140, 62).fill(hex(0x1c1029, 0.55));
    // Stroking the same ellipse twice, dark at 8 and lavender at 4, leaves a dark edge of 2 on
    // both sides of the line.
    c.ellipse(0, 0, 140, 62).stroke(Canvas::ink(), 8);
    c.ellipse(0, 0, 140, 62).stroke(pal::lavender, 4);
    c.ellipse(0, 0, 112, 48).stroke(pal::lavender.alpha(0.7), 3);
    for (int i = 0; i < 10; ++i)
    {
        double a = i * kPi / 5;
        // The ten rune blocks sit on a 126 by 55 ellipse, exactly midway between the 140 by 62 and
        // 112 by 48 rings.
        double x = std::cos(a) * 126, y = std::sin(a) * 55;
        c.roundRect(x - 6, y - 5, 12, 10, 3);
        c.ink(pal::lilac, 2.5);
    }
}

// Reads the three portal pictures back from the book to place the halo, so they must be added
// before this is called. The body and glow bones list the colours in the same order, which keeps a
// display index pointing at the same colour in both.
ArmArmature portalArmature(Book& book)
{
    ArmArmature a;
    a.name = "portal";
    ArmBone base = bone("base", "", 0, 0, 0);
    base.displays.push_back(book.display("portal_base"));
    ArmBone glow = bone("portal_glow", "", 0, 10, 1);
    ArmBone body = bone("portal", "", 0, 10, 2);
    for (const char* colour : {"portal_blue", "portal_yellow", "portal_green"})
    {
        // The halo grows about the oval's centre (130 above the floor).
        ArmDisplay g = book.display(colour, 0, 130);
        const Picture& pic = book.get(colour);
        // pivotY counts down from the top of the picture, so pivotY - 130 is the row of the oval's
        // centre. Dividing by the height and subtracting from 1 turns it into a fraction from the
        // bottom: a picture 300 high with its pivot at row 280 would give 1 - 150 / 300 = 0.5. The
        // 130 offset passed to display() makes up for the moved anchor, so the halo still lines up
        // with the body.
        g.anchorY = 1.0 - (pic.pivotY - 130) / pic.height();
        // Scaled up by the animation only, so the rest box stays 290 wide (the game's
        // portal stands 145 right of its box corner).
        glow.displays.push_back(g);
        body.displays.push_back(book.display(colour));
    }
    a.bones = {base, glow, body};
    ArmAnimation pulse = anim("glow", 1.6, true);
    track(pulse, "portal", {key(0).sx(1).sy(1), key(0.8).sx(1.04).sy(0.98), key(1.6).sx(1).sy(1)});
    // The halo is the same picture as the body, lying behind it. It has to stay larger than the
    // body to be seen, so it pulses between 1.08 and 1.2 while the body reaches no more than 1.04.
    track(pulse, "portal_glow", {key(0).s(1.08).op(40), key(0.8).s(1.2).op(130), key(1.6).s(1.08).op(40)});
    track(pulse, "base", {key(0).op(170), key(0.8).op(255), key(1.6).op(170)});
    a.animations = {pulse};
    return a;
}

// ---------------------------------------------------------------- health pickup

void heart(Canvas& c)
{
    // Pivot at the heart's centre.
    c.moveTo(0, 34)
        .curveTo(-60, -6, -50, -56, -22, -54)
        .curveTo(-8, -53, 0, -40, 0, -30)
        .curveTo(0, -40, 8, -53, 22, -54)
        .curveTo(50, -56, 60, -6, 0, 34)
        .close();
    c.cel(pal::candyRed, hex(0xb81c36), -7, -6, 5);
    // The two bars of the cross share the centre (0, -12), above the pivot, where the lobes make
    // the heart wide.
    c.roundRect(-6, -30, 12, 36, 3).fill(pal::white);
    c.roundRect(-18, -18, 36, 12, 3).fill(pal::white);
    c.shine(-26, -36, 9, 6, 0.7);
}

ArmArmature healthArmature(Book& book)
{
    ArmArmature a;
    a.name = "Health_pickup";
    ArmBone shadow = bone("shadow", "", 0, 0, 0);
    ArmDisplay sd = book.display("shadow");
    sd.scaleX = sd.scaleY = 0.6;
    shadow.displays.push_back(sd);
    ArmBone glow = bone("glow", "", 0, 48, 1);
    glow.displays.push_back(book.display("health_glow"));
    ArmBone h = bone("heart", "", 0, 48, 2);
    h.displays.push_back(book.display("health_heart"));
    a.bones = {shadow, glow, h};
    // Hover with a double heartbeat.
    ArmAnimation f = anim("float", 1.2, true);
    // Height and beat share these keys: the heart climbs to 12 at 0.6 and sinks back, while the
    // scale peaks at 0.1 and 0.3 give the two beats.
    track(f, "heart",
          {key(0).y(0).s(1), key(0.1).y(2).s(1.12), key(0.2).y(4).s(1), key(0.3).y(6).s(1.1),
           key(0.45).y(9).s(1), key(0.6).y(12).s(1), key(1.2).y(0).s(1)});
    // The glow is a separate root bone, so it repeats the climb itself. A straight line from 2 at
    // 0.1 to 12 at 0.6 passes 4, 6 and 9 at the heart's key times, which keeps the two together.
    track(f, "glow",
          {key(0).y(0).s(1).op(220), key(0.1).y(2).s(1.2).op(255), key(0.6).y(12).s(1).op(140),
           key(1.2).y(0).s(1).op(220)});
    // The shadow is smallest at 0.6, when the heart is highest.
    track(f, "shadow", {key(0).s(1), key(0.6).s(0.85), key(1.2).s(1)});
    a.animations = {f};
    return a;
}

// ---------------------------------------------------------------- smoke

void puff(Canvas& c, double r, const Rgba& color, int lumps)
{
    std::vector<Pt> pts;
    for (int i = 0; i < lumps * 2; ++i)
    {
        // Points alternate between the full radius and 78 percent of it, giving one bulge per
        // lump, and y is flattened to 90 percent. With r = 30 and 5 lumps, point 1 lies at 36
        // degrees and radius 23.4, about (18.9, 12.4).
        double a = i * kPi / lumps;
        double rr = i % 2 ? r * 0.78 : r;
        pts.push_back({std::cos(a) * rr, std::sin(a) * rr * 0.9});
    }
    c.blob(pts);
    c.cel(color, color.darker(0.25), -r * 0.18, -r * 0.2, 3.5);
    c.shine(-r * 0.3, -r * 0.35, r * 0.22, r * 0.14, 0.35);
}

// Creates one bone per puff, numbered from 1, and two one-shot animations that address those bones
// by name. With spark set, a spark bone is added and the longer burst pair is built in place of
// the puff pair.
ArmArmature smokeArmature(Book& book, const std::string& name, int puffs, const std::string& frameA,
                          const std::string& frameB, bool spark)
{
    ArmArmature a;
    a.name = name;
    for (int i = 0; i < puffs; ++i)
    {
        ArmBone p = bone("puff " + std::to_string(i + 1), "", 0, 20, i + 1);
        // Odd puffs list the two frames the other way round, so neighbours with the same display
        // index show different pictures.
        p.displays = {book.display(i % 2 ? frameB : frameA), book.display(i % 2 ? frameA : frameB)};
        a.bones.push_back(p);
    }
    if (spark)
    {
        ArmBone s = bone("spark", "", 0, 40, puffs + 1);
        s.displays.push_back(book.display("death_spark"));
        a.bones.push_back(s);
    }
    // Each puff starts small at the centre, swells outward and up, and fades.
    auto burst = [&](const std::string& animName, double duration, double spreadDeg, double offsetDeg,
                     double reach, double rise, double grow)
    {
        ArmAnimation an = anim(animName, duration, false, Easing::Out);
        for (int i = 0; i < puffs; ++i)
        {
            // Spreads the puffs evenly over spreadDeg around offsetDeg, with 0 meaning straight
            // up. Three puffs over 120 degrees get -60, 0 and 60. The max() keeps a single puff
            // from dividing by zero.
            double ang = (offsetDeg + i * spreadDeg / std::max(1, puffs - 1) - spreadDeg / 2) * kPi / 180;
            // Vertical reach is halved and rise added, which keeps end points above the start even
            // for puffs aimed downwards. For -60 degrees, reach 50 and rise 26 the result is about
            // (-43.3, 38.5).
            double dx = std::sin(ang) * reach, dy = std::cos(ang) * reach * 0.5 + rise;
            // Staggers the puffs by 0, 6 or 12 percent of the duration. The middle key then falls
            // at 57 percent at the latest, so the keys stay in time order.
            double delay = (i % 3) * duration * 0.06;
            track(an, "puff " + std::to_string(i + 1),
                  {key(0).x(0).y(0).s(0.2).op(0), key(delay).x(0).y(0).s(0.25).op(235),
                   key(duration * 0.45 + delay)
                       .x(dx * 0.8)
                       .y(dy * 0.7)
                       .s(grow * 0.9)
                       .op(220)
                       .rot(i % 2 ? 20 : -20),
                   key(duration).x(dx).y(dy).s(grow).op(0).rot(i % 2 ? 35 : -35)});
        }
        // The spark is fully transparent at 70 percent of the duration, before the puffs have
        // finished fading.
        if (spark)
            track(an, "spark",
                  {key(0).s(0).op(255).rot(0), key(duration * 0.3).s(1.4).op(255).rot(45),
                   key(duration * 0.7).s(1.1).op(0).rot(90)});
        return an;
    };
    if (spark)
        a.animations = {burst("burst", 0.8, 300, 0, 90, 40, 1.5),
                        burst("burst_alt", 0.8, 240, 60, 70, 60, 1.3)};
    else
        a.animations = {burst("puff", 0.5, 120, 0, 50, 26, 1.2),
                        burst("puff_alt", 0.5, 160, 180, 44, 34, 1.1)};
    return a;
}

// ---------------------------------------------------------------- camp fire

void campFire(Canvas& c, int frame)
{
    // 160 x 200, floor at the bottom centre.
    c.translate(80, 186);
    for (int i = 0; i < 7; ++i)
    {
        // The angle runs from 180 to 360 degrees, where the sine is zero or negative. Multiplying
        // by -14 turns that into positive y, so the half ring of stones bows down towards the
        // viewer.
        double a = kPi + i * kPi / 6;
        double x = std::cos(a) * 60, y = std::sin(a) * -14 - 4;
        c.ellipse(x, y + 4, 14, 10);
        c.cel(hex(0x8e8aa0), hex(0x5e5a70), -2, -2, 3.5);
    }
    for (double ang : {-18.0, 18.0})
    {
        c.save();
        c.rotate(ang);
        c.roundRect(-52, -16, 104, 20, 9);
        c.cel(pal::wood, pal::woodShade, -2, -3, 4);
        c.restore();
    }
    const double sway[4] = {-8, 4, 10, -2};
    const double tall[4] = {1.0, 1.12, 0.95, 1.06};
    double s = sway[frame], h = tall[frame];
    auto flame = [&](double w, double height, double lean, const Rgba& color)
    {
        c.moveTo(-w, -8)
            .curveTo(-w * 1.2, -height * 0.4, lean - w * 0.4, -height * 0.7, lean, -height)
            .curveTo(lean + w * 0.5, -height * 0.66, w * 1.2, -height * 0.4, w, -8)
            .close();
        c.ink(color, 3.5);
    };
    c.glow(0, -60, 90, pal::pumpkin.alpha(0.35));
    // The flames go from largest to smallest so that each inner one stays visible, and the middle
    // one leans against the others. In frame 0 the tips lean -8, 8.8 and -4 at heights 140, 104
    // and 66.
    flame(42, 140 * h, s, pal::pumpkin);
    flame(30, 104 * h, -s * 0.6 + 4, pal::pumpkinLight);
    flame(16, 66 * h, s * 0.5, pal::candyYellow);
    for (int k = 0; k < 3; ++k)
    {
        // Ember k stands at step (frame + k) % 4, climbing 8 per step before it starts again, so
        // the motion wraps round with the four frames.
        double ex = (k - 1) * 30 + sway[(frame + k) % 4];
        double ey = -150 * h - 10 - ((frame + k) % 4) * 8;
        c.circle(ex, ey, 3.5).fill(pal::candyYellow);
    }
}

// ---------------------------------------------------------------- summoning circle

void summoningCircle(Canvas& c)
{
    const Rgba rune = hex(0xd08cff);
    c.save();
    // Everything up to the last restore is drawn as a true circle and squashed to half height,
    // which lays it flat on the floor.
    c.scale(1, 0.5);
    c.glow(0, 0, 160, pal::candyViolet.alpha(0.35));
    c.circle(0, 0, 150).fill(hex(0x1c1029, 0.5));
    for (double r : {146.0, 120.0})
    {
        c.circle(0, 0, r);
        c.stroke(Canvas::ink(), 9);
        c.circle(0, 0, r);
        c.stroke(rune, 4.5);
    }
    std::vector<Pt> tri1, tri2;
    for (int i = 0; i < 3; ++i)
    {
        // Corners are 120 degrees apart, starting at (0, -118). The second triangle adds half a
        // turn, so the two form a six-pointed star just inside the 120 ring.
        double a = -kPi / 2 + i * 2 * kPi / 3;
        tri1.push_back({std::cos(a) * 118, std::sin(a) * 118});
        tri2.push_back({std::cos(a + kPi) * 118, std::sin(a + kPi) * 118});
    }
    for (const auto* tri : {&tri1, &tri2})
    {
        c.poly(*tri);
        c.stroke(Canvas::ink(), 8);
        c.poly(*tri);
        c.stroke(pal::wisp, 3.5);
    }
    for (int i = 0; i < 12; ++i)
    {
        double a = i * kPi / 6;
        // Each rune moves and turns the canvas, so the state is saved and restored per rune, or
        // the transforms would add up.
        c.save();
        c.translate(std::cos(a) * 133, std::sin(a) * 133);
        // The extra 90 degrees turns the tip at (0, 7) towards the centre: at angle 0 it points
        // left, back to the middle. Radius 133 is midway between the two rings.
        c.rotate(a * 180 / kPi + 90);
        c.poly({{-5, -6}, {5, -6}, {0, 7}});
        c.fill(rune);
        c.restore();
    }
    c.circle(0, 0, 26).fill(pal::wisp.alpha(0.5));
    c.restore();
}

// ---------------------------------------------------------------- game-over tombstone

void gameOverTombstone(Canvas& c, const Font& font)
{
    // Anchor (0.5, 0): the pivot at the bottom centre.
    const Rgba stone = hex(0xa9a4ba);
    c.ellipse(0, -6, 100, 18).fill(hex(0x0c0514, 0.4));
    c.moveTo(-70, -6).lineTo(-70, -150).curveTo(-70, -226, 70, -226, 70, -150).lineTo(70, -6).close();
    c.cel(stone, sh(stone), -10, -8, 5);
    // Starts from an empty path, so the fill below paints only the letters.
    c.newPath();
    c.textPath(font, 50, "RIP", 0, -124, 0.5);
    c.fill(sh(stone).darker(0.2));
    c.line(-36, -96, 36, -96, sh(stone), 4);
    c.line(-28, -80, 28, -80, sh(stone), 4);
    c.line(40, -190, 52, -160, sh(stone), 3);
    for (int i = 0; i < 9; ++i)
    {
        double x = -86 + i * 21;
        // Nine grass tufts at x -86 to 82, with heights cycling through 22, 28 and 34. They come
        // after the stone and so cover its lower edge.
        c.poly({{x - 8, -2}, {x, -22.0 - (i % 3) * 6}, {x + 8, -2}});
        c.ink(hex(0x4fb84a), 2.5);
    }
    c.ellipse(-66, -22, 24, 20);
    c.cel(pal::pumpkin, pal::pumpkinDark, -3, -3, 4);
    c.poly({{-74, -28}, {-68, -20}, {-78, -20}}).fill(pal::candyYellow);
    c.poly({{-60, -28}, {-54, -20}, {-64, -20}}).fill(pal::candyYellow);
    c.roundRect(-70, -46, 8, 10, 3);
    c.ink(hex(0x5a8a3a), 2.5);
}

} // namespace

// Adds each prop's pictures first and then builds its armature; the portal depends on this order
// because its armature reads picture sizes and pivots from the book.
void makeProps(Book& book)
{
    book.add(kMisc, drawPicture("chest_base", 160, chestBase));
    book.add(kMisc, drawPicture("chest_lid", 160, chestLid));
    book.add(kMisc, drawPicture("chest_lid_open", 160, chestLidOpen));
    book.add(kMisc, drawPicture("chest_light", 160, chestLight));
    book.armatureFile("shared/armatures/chest.xml").push_back(chestArmature(book));

    book.add(kMisc,
             drawPicture("portal_blue", 300,
                         [](Canvas& c) { portalSwirl(c, hex(0xc8f4ff), pal::candyCyan, hex(0x1f4aa8)); }));
    book.add(kMisc,
             drawPicture("portal_yellow", 300,
                         [](Canvas& c) { portalSwirl(c, hex(0xfff4c8), pal::candyYellow, hex(0xb86a10)); }));
    book.add(kMisc, drawPicture("portal_green", 300,
                                [](Canvas& c) { portalSwirl(c, hex(0xe0ffd8), pal::wisp, pal::wispDark); }));
    book.add(kMisc, drawPicture("portal_base", 160, portalBase));
    book.armatureFile("shared/armatures/portal.xml").push_back(portalArmature(book));
    // A variant maps bone names to replacement frames. Body and halo are switched together,
    // otherwise a yellow portal would keep a blue halo. Blue needs no entry, being the first
    // display of both bones.
    book.addVariant("portal", {"yellow", {{"portal", "portal_yellow"}, {"portal_glow", "portal_yellow"}}});
    book.addVariant("portal", {"green", {{"portal", "portal_green"}, {"portal_glow", "portal_green"}}});

    book.add(kMisc, drawPicture("health_heart", 100, heart));
    book.add(kMisc,
             drawPicture("health_glow", 90, [](Canvas& c) { c.glow(0, 0, 76, pal::candyRed.alpha(0.55)); }));
    book.armatureFile("shared/armatures/health_pickup.xml").push_back(healthArmature(book));

    book.add(kMisc, drawPicture("smoke_puff_1", 60, [](Canvas& c) { puff(c, 30, hex(0xd9cfee), 5); }));
    book.add(kMisc, drawPicture("smoke_puff_2", 60, [](Canvas& c) { puff(c, 24, hex(0xbfb2dc), 4); }));
    book.armatureFile("shared/armatures/smoke_v2.xml")
        .push_back(smokeArmature(book, "smoke_v2", 3, "smoke_puff_1", "smoke_puff_2", false));
    book.add(kMisc, drawPicture("death_smoke_1", 90, [](Canvas& c) { puff(c, 52, hex(0x9a86c8), 6); }));
    book.add(kMisc, drawPicture("death_smoke_2", 90, [](Canvas& c) { puff(c, 42, hex(0x6f5a9e), 5); }));
    book.add(kMisc, drawPicture("death_spark", 80,
                                [](Canvas& c)
                                {
                                    c.star(0, 0, 46, 10, 4, 0);
                                    c.ink(pal::white, 3);
                                    c.star(0, 0, 24, 6, 4, 45);
                                    c.ink(pal::candyYellow, 2.5);
                                }));
    book.armatureFile("shared/armatures/smoke_v3.xml")
        .push_back(smokeArmature(book, "smoke_v3", 5, "death_smoke_1", "death_smoke_2", true));

    // File names count from 1 while campFire counts frames from 0. The lambda captures i by value,
    // so each picture keeps its own frame number.
    for (int i = 0; i < 4; ++i)
        book.add(kMisc, drawFixed("environment_fire_" + std::to_string(i + 1) + ".png", 160, 200,
                                  [i](Canvas& c) { campFire(c, i); }));
    book.add(kMisc, drawPicture("portal_enemy.png", 170, summoningCircle));
    Font& font = book.titleFont();
    book.add(kMisc, drawPicture("tombstone.png", 260, [&font](Canvas& c) { gameOverTombstone(c, font); }));
}
