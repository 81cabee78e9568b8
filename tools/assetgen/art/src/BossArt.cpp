// The ghost lord ("Boss1": a great ghost in two layers of armour that fall away with
// its stages) and the skeleton lord ("Boss2": a giant skull on a heap of bones whose
// jaw winds up and spits fire).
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

// Colours of the ghost and its armour. The two spirit tones are used as a pair, light and shaded.
const Rgba kSpirit = hex(0xb9a6ff);
const Rgba kSpiritDeep = hex(0x7a5fd6);
const Rgba kIron = hex(0x5d6275);
const Rgba kChain = hex(0x9aa0b4);

// S3: the ghost itself, drawn around the bottom of its tail.
void ghostLord(Canvas& c, bool back)
{
    // Ghostly arms.
    for (double side : {-1.0, 1.0})
    {
        // Multiplying x by side mirrors one outline into both arms. They are drawn before the
        // body, which then covers their inner ends.
        c.moveTo(side * 90, -220)
            .curveTo(side * 150, -210, side * 170, -160, side * 160, -120)
            .curveTo(side * 150, -110, side * 130, -120, side * 126, -140)
            .curveTo(side * 120, -170, side * 100, -180, side * 84, -184)
            .close();
        c.cel(kSpirit, kSpiritDeep, -6, -6);
        for (int k = -1; k <= 1; ++k)
        {
            // Three fingers that fan out: their roots lie 8 apart and their tips 12 apart, at y
            // -124, -112 and -100.
            c.moveTo(side * 150, -126 + k * 8)
                .lineTo(side * 176, -112 + k * 12)
                .lineTo(side * 156, -116 + k * 8)
                .close();
            c.ink(pal::lilac, 2.5);
        }
    }
    c.moveTo(-120, -30)
        .curveTo(-140, -160, -110, -320, 0, -330)
        .curveTo(110, -320, 144, -160, 124, -30)
        .curveTo(100, -4, 84, -34, 60, -10)
        .curveTo(40, 10, 24, -26, 0, -4)
        .curveTo(-24, 12, -40, -26, -64, -8)
        .curveTo(-88, 8, -104, -22, -120, -30)
        .close();
    c.cel(kSpirit, kSpiritDeep, -14, -10, 5);
    // Horns of its crown.
    for (double side : {-1.0, 1.0})
    {
        c.moveTo(side * 50, -300)
            .curveTo(side * 64, -350, side * 96, -370, side * 120, -372)
            .curveTo(side * 96, -352, side * 84, -320, side * 80, -290)
            .close();
        c.cel(pal::bone, pal::boneShade, -3, -3);
    }
    if (!back)
    {
        // The face is centred on x = 24 rather than 0, with eyes at -4 and 52, so the front view
        // looks towards the right. plateLayer puts the helm's eyes at the same x values.
        c.ellipse(24, -236, 70, 44).fill(hex(0x2a1a4a));
        for (double ex : {-4.0, 52.0})
        {
            c.glow(ex, -238, 34, pal::wisp.alpha(0.7));
            c.ellipse(ex, -238, 13, 10).fill(pal::wisp);
            c.circle(ex, -238, 4).fill(pal::white);
        }
        c.moveTo(-10, -180)
            .curveTo(10, -150, 50, -150, 70, -180)
            .curveTo(50, -164, 10, -164, -10, -180)
            .close();
        c.fill(hex(0x2a1a4a));
    }
    else
    {
        // Seen from behind, two folds down the back take the place of the face. The outline is the
        // same as in front, so swapping the pictures does not change the silhouette.
        c.newPath().curve({{-40, -300}, {-56, -180}, {-50, -40}});
        c.stroke(kSpiritDeep, 5);
        c.newPath().curve({{40, -300}, {56, -180}, {50, -40}});
        c.stroke(kSpiritDeep, 5);
    }
}

// S2: chain mail and a breastplate over the chest and shoulders.
void chainLayer(Canvas& c, bool back)
{
    c.moveTo(-104, -120)
        .curveTo(-112, -200, -90, -262, -30, -272)
        .lineTo(30, -272)
        .curveTo(96, -262, 120, -200, 110, -120)
        .curveTo(60, -100, -50, -100, -104, -120)
        .close();
    c.cel(kChain, sh(kChain), -8, -8, 5);
    c.save();
    // Same outline as the mail above, traced again as the clip for the rings. Change both
    // together, or the rings will stop short of the edge or be cut along a different one.
    c.moveTo(-104, -120)
        .curveTo(-112, -200, -90, -262, -30, -272)
        .lineTo(30, -272)
        .curveTo(96, -262, 120, -200, 110, -120)
        .curveTo(60, -100, -50, -100, -104, -120)
        .close();
    c.clipToPath();
    // Rows alternate between a shift of 0 and -6, half the spacing of 12, because y is negative
    // and the division truncates: -280 / 12 is -23, remainder -1, and -268 / 12 is -22, remainder
    // 0.
    for (int y = -280; y < -90; y += 12)
        for (int x = -120; x < 130; x += 12)
            c.circle(x + ((y / 12) % 2) * 6, y, 3).fill(sh(kChain));
    // Lifts the clip before the breastplate and shoulder pieces are drawn; the shoulder pieces
    // reach beyond the mail's outline.
    c.restore();
    if (!back)
    {
        c.moveTo(-60, -130)
            .lineTo(-70, -230)
            .curveTo(-20, -250, 50, -250, 80, -230)
            .lineTo(70, -130)
            .curveTo(30, -112, -20, -112, -60, -130)
            .close();
        c.cel(hex(0x6b3fa0), hex(0x4a2a78), -6, -6);
        c.blob({{6, -214}, {30, -186}, {6, -150}, {-18, -186}});
        c.cel(pal::lilac, pal::lavender, -2, -2, 3.5);
    }
    for (double side : {-1.0, 1.0})
    {
        c.ellipse(side * 96, -236, 34, 24);
        c.cel(kChain, sh(kChain), -4, -4);
    }
}

// S1: the outer plate: a great helm, spiked pauldrons and a belt of plates.
void plateLayer(Canvas& c, bool back)
{
    for (double side : {-1.0, 1.0})
    {
        // Each spike is drawn pointing up from its own origin and then turned to 10, 40 or 70
        // degrees, mirrored by side. Saving and restoring per spike keeps the turns from adding
        // up. The pauldron comes afterwards and overlaps the roots.
        for (double a : {-30.0, 0.0, 30.0})
        {
            c.save();
            c.translate(side * 110, -262);
            c.rotate(side * (40 + a));
            c.poly({{-12, 0}, {0, -50}, {12, 0}});
            c.cel(pal::steel, pal::steelShade, -2, 0, 4);
            c.restore();
        }
        c.ellipse(side * 104, -240, 52, 36);
        c.cel(kIron, sh(kIron), -6, -6, 5);
    }
    // Helm.
    c.moveTo(-80, -200)
        .lineTo(-84, -290)
        .curveTo(-70, -360, 84, -364, 96, -290)
        .lineTo(92, -200)
        .curveTo(40, -186, -30, -186, -80, -200)
        .close();
    c.cel(kIron, sh(kIron), -8, -8, 5);
    c.poly({{-10, -352}, {6, -396}, {22, -352}});
    c.cel(pal::steel, pal::steelShade, -2, 0, 4);
    c.moveTo(6, -356)
        .curveTo(-40, -390, -96, -380, -120, -350)
        .curveTo(-80, -360, -40, -352, 0, -340)
        .close();
    c.cel(pal::candyViolet, hex(0x7a4ad6), -3, -3, 4);
    if (!back)
    {
        // The helm covers the ghost's face on the layer below, so the armoured stage needs its own
        // visor and glowing eyes here.
        c.roundRect(-40, -268, 120, 24, 10).fill(pal::nightDeep);
        for (double ex : {-4.0, 52.0})
        {
            c.glow(ex, -256, 26, pal::wisp.alpha(0.8));
            c.circle(ex, -256, 5).fill(pal::white);
        }
        for (double x : {0.0, 20.0, 40.0})
            c.roundRect(x, -236, 8, 34, 3).fill(pal::nightDeep);
    }
    else
        c.line(6, -350, 6, -206, sh(kIron), 5);
    // Plated skirt.
    for (int i = 0; i < 5; ++i)
    {
        // Plates are 46 wide at a pitch of 50, which leaves gaps of 4. The belt is drawn after
        // them and hides their upper edge.
        double x = -100 + i * 50;
        c.roundRect(x, -128, 46, 52, 8);
        c.cel(kIron, sh(kIron), -4, -4, 4);
    }
    c.roundRect(-110, -140, 220, 22, 8);
    c.cel(pal::gold, pal::goldShade, -3, -3, 4);
}

// ---------------------------------------------------------------- skeleton lord

void boneShape(Canvas& c, double x0, double y0, double x1, double y1, double w)
{
    c.line(x0, y0, x1, y1, Canvas::ink(), w + 8);
    double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    // Offset at right angles to the shaft, 0.45 of its width. A level bone of width 20 gets knobs
    // 9 above and 9 below each end, with radius 11. The two ends must differ, since the length is
    // a divisor.
    double nx = -dy / len * w * 0.45, ny = dx / len * w * 0.45;
    for (const Pt& end : {Pt{x0, y0}, Pt{x1, y1}})
    {
        c.circle(end.x + nx, end.y + ny, w * 0.55);
        c.ink(pal::bone, 4);
        c.circle(end.x - nx, end.y - ny, w * 0.55);
        c.ink(pal::bone, 4);
    }
    c.line(x0, y0, x1, y1, pal::bone, w);
}

void stand(Canvas& c)
{
    // A heap of bones and skulls around a violet crystal, pivot at its floor centre.
    c.ellipse(0, -60, 230, 74);
    c.cel(hex(0x4a3a5a), hex(0x2e2240), -10, -8, 5);
    boneShape(c, -200, -60, -60, -110, 22);
    boneShape(c, 40, -120, 190, -70, 22);
    boneShape(c, -120, -40, 30, -20, 20);
    boneShape(c, 60, -30, 200, -30, 20);
    // Skulls go on after the bones so that they lie on top of the heap. Each is built around its
    // point p, so moving one means changing a single pair of numbers.
    for (const Pt& p : std::vector<Pt>{{-150, -96}, {150, -110}, {-30, -60}, {100, -54}})
    {
        c.blob({{p.x - 24, p.y},
                {p.x - 18, p.y - 26},
                {p.x + 18, p.y - 26},
                {p.x + 24, p.y},
                {p.x + 10, p.y + 16},
                {p.x - 10, p.y + 16}});
        c.cel(pal::bone, pal::boneShade, -3, -3, 4);
        c.circle(p.x - 9, p.y - 6, 6).fill(pal::nightDeep);
        c.circle(p.x + 9, p.y - 6, 6).fill(pal::nightDeep);
    }
    c.glow(-190, -110, 50, pal::candyViolet.alpha(0.6));
    c.poly({{-206, -90}, {-196, -160}, {-176, -96}});
    c.cel(pal::candyViolet, hex(0x7a4ad6), -3, 0, 4);
}

void skullHead(Canvas& c)
{
    // Cranium with sockets, pivot at the neck (the back of the jaw hinge height).
    for (double side : {-1.0, 1.0})
    {
        // Horns come first, and the cranium drawn after them covers their roots.
        c.moveTo(side * 100, -220)
            .curveTo(side * 130, -290, side * 180, -310, side * 220, -300)
            .curveTo(side * 180, -280, side * 150, -250, side * 140, -200)
            .close();
        c.cel(pal::boneShade, pal::boneDark, -4, -4, 5);
    }
    c.blob({{-170, -90},
            {-160, -230},
            {-40, -300},
            {80, -296},
            {180, -220},
            {190, -90},
            {120, -20},
            {-120, -20}});
    c.cel(pal::bone, pal::boneShade, -14, -10, 5);
    // Sockets at -40 and 90 with the nose between them, near 28, turn the skull to the right, in
    // line with a jaw hinged at its left. The fiery pupils sit 6 further right than the sockets.
    for (double ex : {-40.0, 90.0})
    {
        c.ellipse(ex, -140, 46, 52).fill(pal::nightDeep);
        c.glow(ex + 6, -132, 40, pal::candyRed.alpha(0.8));
        c.circle(ex + 6, -132, 12).fill(pal::candyYellow);
    }
    c.poly({{28, -90}, {12, -54}, {44, -54}}).fill(pal::nightDeep);
    c.line(-120, -220, -80, -180, pal::boneDark, 4);
    c.line(-80, -180, -96, -150, pal::boneDark, 4);
    // A crown of black iron.
    c.poly({{-90, -270}, {-80, -330}, {-40, -290}, {10, -350}, {60, -292}, {104, -330}, {116, -262}});
    c.cel(hex(0x2a2438), pal::black, -3, -3, 5);
    // One gem 4 below each tip of the crown. The middle tip is 20 higher than the others, at -350
    // against -330, so its gem goes to -346 and the rest to -326. The values in the list must
    // match the crown's points.
    for (double x : {-80.0, 10.0, 104.0})
        c.circle(x, -326 - (x == 10.0 ? 20 : 0), 8).fill(pal::candyRed);
}

void upperTeeth(Canvas& c)
{
    // Hanging from the front of the cranium, pivot at their root line centre.
    for (int i = 0; i < 8; ++i)
    {
        // Teeth 26 wide at a pitch of 30. Their length falls off from the middle: 38.5 for the two
        // central ones, 29.5 for the outermost.
        double x = -110 + i * 30;
        c.roundRect(x, -4, 26, 40 - std::abs(i - 3.5) * 3, 8);
        c.cel(pal::bone, pal::boneShade, -2, -2, 4);
    }
}

void lowerJaw(Canvas& c)
{
    // Pivot at the hinge, at the back (left) of the jaw.
    c.moveTo(-10, -20)
        .curveTo(40, 10, 200, 20, 300, -10)
        .curveTo(310, 20, 280, 70, 200, 80)
        .curveTo(100, 90, 20, 60, -20, 20)
        .close();
    c.cel(pal::bone, pal::boneShade, -8, -8, 5);
    for (int i = 0; i < 7; ++i)
    {
        // The middle tooth stands highest, its top at -24, and the row sinks by 2 per tooth to -18
        // at the ends, so the bite is slightly arched.
        double x = 60 + i * 32;
        c.roundRect(x, -24 + std::abs(i - 3) * 2.0, 24, 30, 7);
        c.cel(pal::bone, pal::boneShade, -2, -2, 4);
    }
}

// Builds the ghost lord as a chain in which the ghost carries the mail and the mail carries the
// plate, so moving the ghost moves its armour as well. The pictures named here must already be in
// the book.
ArmArmature boss1(Book& book)
{
    ArmArmature a;
    a.name = "Boss1";
    a.bones.push_back(bone("root", "", 0, 0, 0, -1));
    // Has no parent, so it stays on the floor while the ghost rises and sways.
    ArmBone shadow = bone("shadow", "", 0, 0, 0);
    shadow.displays.push_back(book.display("BOSS1_Shadow"));
    a.bones.push_back(shadow);
    // Larger y is higher in the armature, the opposite of the canvas, so 36 lifts the ghost off
    // the floor. Display 0 is the front view and display 1 the back view.
    ArmBone s3 = bone("BOSS1_S3_Front", "root", 0, 36, 1);
    s3.displays = {book.display("BOSS1_S3_Front"), book.display("BOSS1_S3_Back")};
    // Offset 0, 0 works because the three layers are drawn in one shared set of canvas
    // coordinates. Shifting the drawing of one layer alone would pull the armour off the ghost.
    ArmBone s2 = bone("BOSS1_S2_Front", "BOSS1_S3_Front", 0, 0, 2);
    s2.displays = {book.display("BOSS1_S2_Front"), book.display("BOSS1_S2_Back")};
    ArmBone s1 = bone("BOSS1_S1_Front", "BOSS1_S2_Front", 0, 0, 3);
    s1.displays = {book.display("BOSS1_S1_Front"), book.display("BOSS1_S1_Back")};
    a.bones.push_back(s3);
    a.bones.push_back(s2);
    a.bones.push_back(s1);

    // Heavier in armour: slower and steadier; bare, it floats fast and twists.
    auto walk = [](const std::string& name, double period, double lift, double sway, int shed)
    {
        // Makes one looping walk; shed is the number of armour layers already lost. The first and
        // last keys of each moving track are equal, so the loop closes without a jump.
        ArmAnimation w = anim(name, period, true);
        track(w, "BOSS1_S3_Front",
              {key(0).y(0).rot(-sway).sy(1), key(period / 2).y(lift).rot(sway).sy(1.03),
               key(period).y(0).rot(-sway).sy(1)});
        // The shadow is smallest at half the period, the moment the ghost is highest.
        track(w, "shadow", {key(0).s(1), key(period / 2).s(0.88), key(period).s(1)});
        // Lagging armour, or none left to show.
        if (shed >= 2)
            track(w, "BOSS1_S2_Front", {key(0).op(0)});
        else
            track(w, "BOSS1_S2_Front",
                  {key(0).y(0).op(255), key(period * 0.6).y(-4).op(255), key(period).y(0).op(255)});
        // A shed of 1 hides the plate and 2 hides the mail too. Layers still worn dip by 4 later
        // than the ghost peaks: in stage 1 the ghost turns at 0.65 s, the mail at 0.78 s and the
        // plate at 0.845 s. Worn layers key opacity 255 explicitly, so each walk states the look
        // of both layers.
        if (shed >= 1)
            track(w, "BOSS1_S1_Front", {key(0).op(0)});
        else
            track(w, "BOSS1_S1_Front",
                  {key(0).y(0).op(255), key(period * 0.65).y(-4).op(255), key(period).y(0).op(255)});
        return w;
    };
    ArmAnimation w1 = walk("walk_stage1", 1.3, 10, 2, 0);
    ArmAnimation w2 = walk("walk_stage2", 1.0, 16, 4, 1);
    ArmAnimation w3 = walk("walk_stage3", 0.7, 24, 7, 2);
    // The mirrored walks are derived from the finished ones, so a change to walk() reaches both.
    // They are given "root", which sits above the ghost and its armour but not above the shadow.
    a.animations = {w1,
                    w2,
                    w3,
                    mirroredAnimation(w1, "walk_stage1_mirrored", "root"),
                    mirroredAnimation(w2, "walk_stage2_mirrored", "root"),
                    mirroredAnimation(w3, "walk_stage3_mirrored", "root")};
    // The back view needs all three bones switched together, or front and back layers would be
    // mixed.
    book.addVariant(a.name, {"back, stage 1",
                             {{"BOSS1_S3_Front", "BOSS1_S3_Back"},
                              {"BOSS1_S2_Front", "BOSS1_S2_Back"},
                              {"BOSS1_S1_Front", "BOSS1_S1_Back"}}});
    return a;
}

// Builds the skeleton lord. Jaw and teeth hang from the head and the head from the stand, so the
// head's keys carry both. The teeth have no track of their own and stay fixed to the cranium.
ArmArmature boss2(Book& book)
{
    ArmArmature a;
    a.name = "Boss2";
    ArmBone shadow = bone("shadow", "", 0, 0, 0);
    shadow.displays.push_back(book.display("boss2_shadow"));
    ArmBone standBone = bone("Stand", "", 0, 0, 1);
    standBone.displays.push_back(book.display("boss2_stand"));
    ArmBone head = bone("Head", "Stand", -10, 120, 3);
    head.displays.push_back(book.display("Boss2_Head"));
    // Placed at the back of the skull, where the jaw's picture has its pivot. Turning this bone
    // therefore swings the far end, and the jaw opens instead of sliding.
    ArmBone jaw = bone("Lower Jaw", "Head", -150, -20, 2);
    jaw.displays.push_back(book.display("boss2_lowerjaw"));
    ArmBone teeth = bone("Teeth", "Head", 30, 30, 4);
    teeth.displays.push_back(book.display("boss2_Teeth"));
    a.bones = {shadow, standBone, head, jaw, teeth};

    ArmAnimation standAnim = anim("stand", 1.8, true);
    track(standAnim, "Head", {key(0).y(0).rot(0), key(0.9).y(8).rot(-2), key(1.8).y(0).rot(0)});
    track(standAnim, "Lower Jaw", {key(0).rot(0), key(0.9).rot(6), key(1.8).rot(0)});
    // Wind-up: rear back with the jaw dropping open (the shot leaves 0.45 s in).
    ArmAnimation windup = anim("windup", 0.6, false, Easing::Out);
    // The final keys are the pose in which "fire" begins: head at 22, -6 and 1.03, jaw at 24,
    // stand at 0.97. Change them in both animations, or the shot will start with a jump.
    track(windup, "Head",
          {key(0).y(0).rot(0).s(1), key(0.45).y(26).rot(-8).s(1.04), key(0.6).y(22).rot(-6).s(1.03)});
    track(windup, "Lower Jaw", {key(0).rot(0), key(0.45).rot(28), key(0.6).rot(24)});
    track(windup, "Stand", {key(0).sy(1), key(0.45).sy(0.96), key(0.6).sy(0.97)});
    // Fire: snap forward, jaw wide, then recoil to rest.
    ArmAnimation fire = anim("fire", 0.5, false, Easing::Out);
    // Takes over from the last pose of "windup", snaps down and forward within 0.08 s, swings back
    // a little and ends at y 0, rotation 0 and scale 1, the rest pose from which "stand" starts.
    track(fire, "Head",
          {key(0).y(22).rot(-6).s(1.03), key(0.08).y(-10).rot(8).s(1.06), key(0.25).y(4).rot(-2).s(1),
           key(0.5).y(0).rot(0).s(1).inout()});
    // The jaw is widest, at 36, in the same instant as the head's snap and the stand's stretch to
    // 1.03; keep the three 0.08 keys in step.
    track(fire, "Lower Jaw", {key(0).rot(24), key(0.08).rot(36), key(0.25).rot(8), key(0.5).rot(0).inout()});
    track(fire, "Stand", {key(0).sy(0.97), key(0.08).sy(1.03), key(0.5).sy(1)});
    a.animations = {standAnim, windup, fire};
    return a;
}

} // namespace

// Adds the pictures first and the armatures last, because boss1() and boss2() look up their
// displays by frame name. The names must match on both sides, including their mixed upper and
// lower case. Call it once per book: the armatures are appended, so another call would add them
// again.
void makeBosses(Book& book)
{
    book.add(kEnemies3, drawPicture("BOSS1_S3_Front", 420, [](Canvas& c) { ghostLord(c, false); }));
    book.add(kEnemies3, drawPicture("BOSS1_S3_Back", 420, [](Canvas& c) { ghostLord(c, true); }));
    book.add(kEnemies3, drawPicture("BOSS1_S2_Front", 420, [](Canvas& c) { chainLayer(c, false); }));
    book.add(kEnemies3, drawPicture("BOSS1_S2_Back", 420, [](Canvas& c) { chainLayer(c, true); }));
    book.add(kEnemies3, drawPicture("BOSS1_S1_Front", 420, [](Canvas& c) { plateLayer(c, false); }));
    book.add(kEnemies3, drawPicture("BOSS1_S1_Back", 420, [](Canvas& c) { plateLayer(c, true); }));
    book.add(kEnemies3, drawPicture("BOSS1_Shadow", 220,
                                    [](Canvas& c)
                                    {
                                        // Two overlapping ellipses give a soft edge: 0.42 opaque
                                        // at the rim and, where the smaller one lies on top, 1 -
                                        // 0.58 * 0.8, about 0.54.
                                        c.ellipse(0, 0, 170, 50).fill(hex(0x0c0514, 0.42));
                                        c.ellipse(0, 0, 120, 34).fill(hex(0x0c0514, 0.2));
                                    }));
    book.add(kEnemies3, drawPicture("boss2_stand", 300, stand));
    book.add(kEnemies3, drawPicture("Boss2_Head", 400, skullHead));
    book.add(kEnemies3, drawPicture("boss2_lowerjaw", 340, lowerJaw));
    book.add(kEnemies3, drawPicture("boss2_Teeth", 160, upperTeeth));
    book.add(kEnemies3, drawPicture("boss2_shadow", 300,
                                    [](Canvas& c) { c.ellipse(0, 0, 270, 80).fill(hex(0x0c0514, 0.42)); }));
    book.armatureFile("shared/armatures/Boss1.xml").push_back(boss1(book));
    book.armatureFile("shared/armatures/Boss2.xml").push_back(boss2(book));
}
