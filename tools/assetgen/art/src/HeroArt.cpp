// The hero: default look, the 27 costume sets, and the "playable_character" armature.
#include "Art.h"
#include "Costumes.h"
#include "HeroKit.h"
#include "Keys.h"
#include "Palette.h"

using namespace assetgen;
using namespace hero;

namespace
{

const Rgba kHair = hex(0x5a3325);
const Rgba kTunic = hex(0x2f9aa0);
const Rgba kBoot = hex(0x4a2c22);

void defaultHead(Canvas& c, bool back)
{
    // The scarf is drawn after the head, in both views. The head ends at y -1, so the scarf
    // overlaps the chin and hides the join with the clothes.
    kidHead(c, back, pal::skin, kHair);
    // The hero's orange scarf peeks out under the chin.
    c.moveTo(-30, -6).curveTo(-10, 4, 18, 4, 34, -6).curveTo(30, 4, 6, 12, -26, 4).close();
    c.cel(pal::pumpkin, pal::pumpkinDark, -2, -3, 3.5);
}

void defaultClothes(Canvas& c, bool back)
{
    // Works from the bottom layer up: torso, then the details of the view, then the belt, then the
    // scarf ends on the back. The belt band starts at y -14, where the back seam stops, so the
    // seam appears to run in behind it.
    torso(c, kTunic, pal::shade(kTunic));
    if (!back)
    {
        // Collar V and a stitched pocket.
        c.moveTo(-14, -54).lineTo(0, -38).lineTo(14, -54);
        c.stroke(pal::shade(kTunic), 3.5);
        c.roundRect(6, -32, 14, 12, 3);
        c.ink(pal::shade(kTunic), 2.5);
    }
    else
    {
        c.newPath().curve({{-2, -54}, {2, -34}, {-2, -14}});
        c.stroke(pal::shade(kTunic), 3);
    }
    belt(c, pal::wood, pal::gold);
    // Scarf ends over the shoulder.
    if (back)
    {
        c.moveTo(-8, -56)
            .curveTo(-12, -40, -20, -30, -14, -22)
            .lineTo(-4, -26)
            .curveTo(-6, -36, 0, -46, 4, -56)
            .close();
        c.cel(pal::pumpkin, pal::pumpkinDark, -2, -2, 3.5);
    }
}

void defaultWeapon(Canvas& c)
{
    // The order hides the joins. The blade ends at y -10, the guard covers -13 to -5 over that
    // edge, and the grip starts at -8 on top of the guard. The blade's tip is 78 above its base,
    // at y -88.
    blade(c, 78, 14, pal::bone, pal::boneShade);
    guard(c, 15, pal::pumpkin);
    grip(c, pal::woodShade, 18);
}

void feet(Canvas& c)
{
    // Short legs from the hip, then two round boots on the floor (28 below the hip).
    c.roundRect(-20, -2, 15, 20, 5);
    c.cel(hex(0x2b3b5c), hex(0x1f2a44), -2, -2, 3.5);
    c.roundRect(5, -2, 15, 20, 5);
    c.cel(hex(0x2b3b5c), hex(0x1f2a44), -2, -2, 3.5);
    // The boots come after the legs to cover their lower ends at y 18. They reach down to y 29,
    // which matches the hip height kWaist of 28 and so puts the soles on the floor line.
    c.ellipse(-13, 20, 14, 9);
    c.cel(kBoot, pal::shade(kBoot), -2, -3, 3.5);
    c.ellipse(15, 20, 15, 9);
    c.cel(kBoot, pal::shade(kBoot), -2, -3, 3.5);
}

void hand(Canvas& c)
{
    c.circle(0, 0, 11);
    c.cel(pal::skin, pal::skinShade, -2, -3, 3.5);
}

void weaponHand(Canvas& c)
{
    c.circle(0, 0, 11.5);
    c.cel(pal::skin, pal::skinShade, -2, -3, 3.5);
    // The arc from 200 to 320 degrees passes over the top of the circle, as y runs down, and reads
    // as the fold of the closed fingers.
    c.newPath().arc(0, 0, 6, 200, 320);
    c.stroke(pal::skinShade, 2.5);
}

const std::string& atlasForSet(size_t id)
{
    // Ids 0 to 8, 9 to 17 and 18 upwards each go to their own atlas. The id is the position in
    // costumes(), so inserting a set in the middle can move later sets to another atlas.
    return id < 9 ? kPlayer1 : id < 18 ? kPlayer2 : kPlayer3;
}

// Head 200 px, clothes and weapons 160 px of scratch around the pivot.
void addLook(Book& book, const std::string& plist, const std::string& prefix, const Costume& look)
{
    // These name endings are built again in playerArmature, in the item aliases and in the
    // variants of makeHero, so renaming one means changing all of them. The weapon has a single
    // picture for both views.
    book.add(plist, drawPicture(prefix + "head", 200, [&](Canvas& c) { look.head(c, false); }));
    book.add(plist, drawPicture(prefix + "head_back", 200, [&](Canvas& c) { look.head(c, true); }));
    book.add(plist, drawPicture(prefix + "clothes", 160, [&](Canvas& c) { look.clothes(c, false); }));
    book.add(plist, drawPicture(prefix + "clothes_back", 160, [&](Canvas& c) { look.clothes(c, true); }));
    book.add(plist, drawPicture(prefix + "weapon", 200, [&](Canvas& c) { look.weapon(c); }));
}

// Builds the skeleton, hangs the pictures on it and adds the animations. It fetches pictures by
// name through book.display, so makeHero calls it after all looks, body parts and the shadow have
// been added.
ArmArmature playerArmature(Book& book)
{
    ArmArmature a;
    a.name = "playable_character";
    a.bones.push_back(bone("root", "", 0, 0, 0, -1));
    ArmBone shadow = bone("shadow", "", 0, 0, 0); // stays flat when the body falls
    shadow.displays.push_back(book.display("shadow"));
    ArmBone feetBone = bone("body 1", "root", 0, kWaist, 1);
    feetBone.displays.push_back(book.display("body_1"));
    // Positions are relative to the parent bone, with y up. The neck therefore rests at 28 + 54 =
    // 82 above the floor, and moving the clothes bone carries the head and both hands along.
    ArmBone clothes = bone("clothes", "root", 0, kWaist, 2);
    ArmBone head = bone("head", "clothes", 0, kNeck, 4);
    ArmBone farHand = bone("body 2", "clothes", kFarHandX, kFarHandY, 3);
    farHand.displays.push_back(book.display("body_2"));
    ArmBone weaponHandBone = bone("body 3", "clothes", kWeaponHandX, kWeaponHandY, 6);
    weaponHandBone.displays.push_back(book.display("body_3"));
    // The weapon sits at the centre of the hand that holds it, so tracks on "body 3" move both,
    // and the weapon's own tracks only need to turn it.
    ArmBone weapon = bone("weapon", "body 3", 0, 0, 5);
    weapon.rotation = kWeaponRest;
    head.displays.push_back(book.display("head"));
    head.displays.push_back(book.display("head_back"));
    clothes.displays.push_back(book.display("clothes"));
    clothes.displays.push_back(book.display("clothes_back"));
    weapon.displays.push_back(book.display("weapon"));
    // The order of the displays is what a display index refers to. On head and clothes the default
    // look takes 0 and 1, and set i takes 2 + 2i for the front and 3 + 2i for the back. On the
    // weapon the default is 0 and set i is 1 + i. Set 4 is thus at 10, 11 and 5.
    for (const auto& set : costumes())
    {
        head.displays.push_back(book.display(set.prefix + "head"));
        head.displays.push_back(book.display(set.prefix + "head_back"));
        clothes.displays.push_back(book.display(set.prefix + "clothes"));
        clothes.displays.push_back(book.display(set.prefix + "clothes_back"));
        weapon.displays.push_back(book.display(set.prefix + "weapon"));
    }
    // The game puts the floor point at half the rest width + 20 from the left and the collision
    // diamond at 126.5: a 213-wide box from -126.5 makes both land on the feet.
    a.bones.push_back(book.boundsBone(kPlayer1, "playable_character_bounds", -126.5, 86.5, -20, 0));
    // Parents before children.
    a.bones.push_back(shadow);
    a.bones.push_back(feetBone);
    a.bones.push_back(clothes);
    a.bones.push_back(head);
    a.bones.push_back(farHand);
    a.bones.push_back(weaponHandBone);
    a.bones.push_back(weapon);

    // 0 walk: two steps per loop, the body bobbing on each.
    ArmAnimation walk = anim("walk", 0.5, true);
    // The first and last keys are equal and the last one falls on the loop length of 0.5, so the
    // walk repeats without a jump. The other walk tracks keep to the same rule.
    track(walk, "clothes",
          {key(0).y(0).rot(-3), key(0.125).y(5), key(0.25).y(0).rot(3), key(0.375).y(5),
           key(0.5).y(0).rot(-3)});
    // The head leans against the body, 2 degrees against -3, so it stays almost level. It dips a
    // little after the body's key, at 0.15 instead of 0.125, which makes it look loosely attached.
    track(walk, "head",
          {key(0).y(0).rot(2), key(0.15).y(2), key(0.25).y(0).rot(-2), key(0.4).y(2), key(0.5).y(0).rot(2)});
    track(walk, "body 1",
          {key(0).rot(-7).x(-2), key(0.125).y(2), key(0.25).rot(7).x(2), key(0.375).y(2),
           key(0.5).rot(-7).x(-2)});
    // The hands swing in opposite directions: when one is at x 6 the other is at -6, and they swap
    // at the middle of the loop.
    track(walk, "body 2", {key(0).x(6).y(-2), key(0.25).x(-6).y(3), key(0.5).x(6).y(-2)});
    track(walk, "body 3", {key(0).x(-6).y(3), key(0.25).x(6).y(-2), key(0.5).x(-6).y(3)});
    track(walk, "weapon", {key(0).rot(-6), key(0.25).rot(8), key(0.5).rot(-6)});
    // The shadow narrows to 0.92 at 0.125 and 0.375, the same moments at which the body is
    // highest.
    track(walk, "shadow",
          {key(0).sx(1), key(0.125).sx(0.92), key(0.25).sx(1), key(0.375).sx(0.92), key(0.5).sx(1)});

    // 1 idle: slow breathing.
    ArmAnimation idle = anim("idle", 1.6, true);
    // The body stretches by 4 percent while getting slightly narrower, which reads as taking a
    // breath. The other parts peak at or shortly after 0.8, so they do not all turn round at the
    // same instant.
    track(idle, "clothes", {key(0).sy(1).sx(1), key(0.8).sy(1.04).sx(0.985), key(1.6).sy(1).sx(1)});
    track(idle, "head", {key(0).y(0).rot(0), key(0.9).y(2.5).rot(-2), key(1.6).y(0).rot(0)});
    track(idle, "body 2", {key(0).y(0), key(0.8).y(3), key(1.6).y(0)});
    track(idle, "body 3", {key(0).y(0), key(0.85).y(3), key(1.6).y(0)});
    track(idle, "weapon", {key(0).rot(0), key(0.8).rot(4), key(1.6).rot(0)});

    // 2 slash end: wind back, sweep across to the right, settle.
    ArmAnimation slash = anim("slash_end", 0.42, false, Easing::Out);
    // The blow happens between 0.06 and 0.16, when the weapon turns 220 degrees, from -70 to 150.
    // The hand, body, head and far hand all reach their extremes at 0.16 too, so a change of that
    // time has to be made in every track.
    track(slash, "weapon",
          {key(0).rot(-40), key(0.06).rot(-70), key(0.16).rot(150), key(0.28).rot(125),
           key(0.42).rot(0).inout()});
    track(slash, "body 3",
          {key(0).x(-4).y(8), key(0.06).x(-8).y(14), key(0.16).x(56).y(-2), key(0.28).x(48).y(0),
           key(0.42).x(0).y(0).inout()});
    track(slash, "clothes",
          {key(0).rot(-4), key(0.06).rot(-8), key(0.16).rot(12).x(4), key(0.28).rot(9).x(3),
           key(0.42).rot(0).x(0).inout()});
    track(slash, "head", {key(0).rot(-4), key(0.16).rot(8), key(0.42).rot(0)});
    track(slash, "body 2", {key(0).x(0), key(0.16).x(-10).y(6), key(0.42).x(0).y(0)});

    // 3 hit: knocked back and squashed, arms flung up.
    ArmAnimation hit = anim("hit", 0.45, false, Easing::Out);
    // All parts are thrown back at 0.07, most swing slightly past rest at 0.25 or 0.3, and
    // everything is back at its starting pose by 0.45.
    track(hit, "clothes",
          {key(0).rot(0).x(0).sy(1), key(0.07).rot(-15).x(-9).sy(0.9), key(0.25).rot(6).x(-3).sy(1.03),
           key(0.45).rot(0).x(0).sy(1)});
    track(hit, "head",
          {key(0).rot(0), key(0.07).rot(-22).y(-3), key(0.25).rot(8).y(2), key(0.45).rot(0).y(0)});
    track(hit, "body 2", {key(0).y(0), key(0.07).y(16).x(6), key(0.3).y(4), key(0.45).y(0).x(0)});
    track(hit, "body 3", {key(0).y(0), key(0.07).y(16).x(-6), key(0.3).y(4), key(0.45).y(0).x(0)});
    track(hit, "weapon", {key(0).rot(0), key(0.07).rot(-30), key(0.3).rot(6), key(0.45).rot(0)});

    // 4 death: a hop, then a fall backwards; the shadow shrinks under him.
    ArmAnimation death = anim("death", 1.0, false, Easing::InOut);
    // The fall turns the root bone, so body, hands and weapon go over together, while the shadow
    // has no parent and stays on the floor. He lands at -82 degrees, rebounds to -74 and settles
    // at -80. Unlike the hit, this ends in the fallen pose.
    track(death, "root",
          {key(0).rot(0).y(0), key(0.14).rot(8).y(12).ease(Easing::Out),
           key(0.3).rot(0).y(4).ease(Easing::In), key(0.55).rot(-82).y(0).ease(Easing::Out),
           key(0.68).rot(-74).y(3), key(0.8).rot(-80).y(0)});
    track(death, "head", {key(0).rot(0), key(0.55).rot(10), key(0.8).rot(18)});
    track(death, "weapon", {key(0).rot(0), key(0.3).rot(-20), key(0.6).rot(70), key(0.8).rot(60)});
    track(death, "body 3", {key(0).x(0), key(0.3).y(14), key(0.6).x(-16).y(-4), key(1).x(-14).y(-6)});
    track(death, "body 2", {key(0).x(0), key(0.3).y(14), key(0.6).x(10).y(10), key(1).x(8).y(8)});
    // The shadow widens to 1.25 as the body comes to lie along the floor, and its opacity drops
    // from 255 to 150.
    track(death, "shadow", {key(0).op(255).sx(1), key(0.55).op(170).sx(1.25), key(1).op(150).sx(1.25)});

    for (const ArmAnimation& an : {walk, idle, slash, hit, death})
        a.animations.push_back(an);
    // The mirrored copies follow in the same order after the five originals, so each one sits five
    // places after its source: walk is 0 and walk_mirrored is 5. Adding an animation in between
    // would shift these numbers.
    for (const ArmAnimation& an : {walk, idle, slash, hit, death})
        a.animations.push_back(mirroredAnimation(an, an.name + "_mirrored", "root"));
    return a;
}

} // namespace

// Adds the pictures first, then the armature and the variants that refer to them by name, so that
// order has to stay.
void makeHero(Book& book)
{
    Costume plain{"", defaultHead, defaultClothes, defaultWeapon};
    addLook(book, kPlayer1, "", plain);
    book.add(kPlayer1, drawPicture("body_1", 100, feet));
    book.add(kPlayer1, drawPicture("body_2", 40, hand));
    book.add(kPlayer1, drawPicture("body_3", 40, weaponHand));
    book.add(kEnemies1, drawPicture("shadow", 100,
                                    [](Canvas& c)
                                    {
                                        // The smaller ellipse lies on top of the larger one and
                                        // darkens the middle: 1 - 0.58 * 0.82 gives an opacity of
                                        // about 0.52 there against 0.42 at the rim.
                                        c.ellipse(0, 0, 60, 19).fill(hex(0x0c0514, 0.42));
                                        c.ellipse(0, 0, 44, 13).fill(hex(0x0c0514, 0.18));
                                    }));

    const auto& sets = costumes();
    for (size_t i = 0; i < sets.size(); ++i)
    {
        // The set's index selects the atlas, and its prefix keeps its names apart from those of
        // other sets, so prefixes have to be unique.
        addLook(book, atlasForSet(i), sets[i].prefix, sets[i]);
        // The item picture of each piece is the piece itself.
        for (const char* part : {"head", "clothes", "weapon"})
            book.alias(sets[i].prefix + part + ".png", sets[i].prefix + part);
    }

    book.armatureFile("shared/armatures/player.xml").push_back(playerArmature(book));

    // A variant lists which picture each of the three dressed bones shows. The weapon entry is the
    // same for front and back because addLook makes one weapon picture per look.
    auto look = [](const std::string& label, const std::string& prefix, bool back)
    {
        Book::Variant v{label, {}};
        v.displays.push_back({"head", prefix + (back ? "head_back" : "head")});
        v.displays.push_back({"clothes", prefix + (back ? "clothes_back" : "clothes")});
        v.displays.push_back({"weapon", prefix + "weapon"});
        return v;
    };
    // Only the back view is listed for the default look, as its front pictures are already the
    // first display on each bone. Every set adds two more variants, so 27 sets give 55 in all.
    book.addVariant("playable_character", look("default back", "", true));
    for (const auto& set : sets)
    {
        book.addVariant("playable_character", look(set.prefix + " front", set.prefix, false));
        book.addVariant("playable_character", look(set.prefix + " back", set.prefix, true));
    }
}
