// Effects, projectiles, sweets, damage digits, the hero's indicators, screen overlays,
// the game-over title and the three tutorial pictures.
#include "Art.h"
#include "Palette.h"
#include "UiKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace assetgen;

namespace
{

constexpr double kPi = 3.14159265358979323846;

Rgba sh(const Rgba& c)
{
    return pal::shade(c);
}

// Both edges bow upward and meet at the ends, so the streak is thickest in the middle. The outer
// curve peaks at y -12 and the inner one at -3.75, three quarters of the way to their control
// points.
void slash(Canvas& c)
{
    // A thin crescent streak; the game widens it and flattens it as it fades.
    c.glow(0, 0, 64, pal::candyCyan.alpha(0.35));
    c.moveTo(-64, 0).curveTo(-30, -16, 30, -16, 64, 0).curveTo(30, -5, -30, -5, -64, 0).close();
    c.fill(pal::candyCyan);
    // The white core is the same shape drawn slightly smaller, from -8.25 to -2.25 in the middle.
    // That leaves a cyan rim of about 3.75 above and 1.5 below, so the upper edge looks brighter
    // and heavier.
    c.moveTo(-60, 0).curveTo(-28, -11, 28, -11, 60, 0).curveTo(28, -3, -28, -3, -60, 0).close();
    c.fill(pal::white);
}

// All sizes scale with r, so a caller changes one number to resize the whole flame. The tongues
// reach about 1.3 r and the glow 1.6 r: for r = 24 that is roughly 32 and 38.4 from the centre,
// which the scratch size given to drawPicture has to hold.
void fireball(Canvas& c, const Rgba& core, const Rgba& mid, const Rgba& edge, double r)
{
    // A round flame with three curling tongues, so it reads as spinning.
    c.glow(0, 0, r * 1.6, mid.alpha(0.55));
    for (int i = 0; i < 3; ++i)
    {
        // The save and restore keep each turn separate. Without them the rotations would add up,
        // and the third tongue would land at 360 degrees, on top of the first.
        c.save();
        c.rotate(i * 120);
        c.moveTo(0, -r)
            .curveTo(r * 0.9, -r * 1.1, r * 1.4, -r * 0.4, r * 1.3, r * 0.2)
            .curveTo(r * 0.9, -r * 0.2, r * 0.5, -r * 0.5, 0, -r * 0.4)
            .close();
        c.ink(edge, 3);
        c.restore();
    }
    // The disc goes over the tongues because their inner ends lie at 0.4 r, and it hides those
    // roots. The core comes last and is shifted up and left, which suggests light from that side.
    c.circle(0, 0, r);
    c.cel(mid, edge, -r * 0.2, -r * 0.2, 3.5);
    c.circle(-r * 0.15, -r * 0.15, r * 0.55).fill(core);
}

// The sockets and the nose are painted on top of a finished fireball of radius 24, so their
// positions need adjusting by hand if that radius changes.
void skullFireball(Canvas& c)
{
    fireball(c, pal::candyYellow, pal::pumpkin, hex(0xd8361c), 24);
    c.circle(-8, -4, 5).fill(pal::nightDeep);
    c.circle(8, -4, 5).fill(pal::nightDeep);
    c.poly({{0, 2}, {-3, 8}, {3, 8}}).fill(pal::nightDeep);
}

void bossFireball(Canvas& c)
{
    c.glow(0, 0, 42, pal::candyRed.alpha(0.5));
    for (int i = 0; i < 6; ++i)
    {
        c.save();
        c.rotate(i * 60);
        // The base corners of a spike lie about 22.8 from the centre, inside the disc of radius 25
        // drawn afterwards, so only the part out to the tip at 38 stays visible.
        c.poly({{-6, -22}, {0, -38}, {6, -22}});
        c.ink(pal::bone, 3);
        c.restore();
    }
    c.circle(0, 0, 25);
    c.cel(hex(0x6b3fa0), hex(0x3a1a5a), -5, -5, 4);
    c.circle(0, 0, 13).fill(pal::candyRed);
    c.circle(-3, -3, 6).fill(pal::candyYellow);
}

// ---------------------------------------------------------------- sweets

void lollipop(Canvas& c)
{
    // The stick starts at y 6, well inside the head, which reaches down to y 16. Drawing the head
    // second hides the join.
    c.roundRect(-3, 6, 6, 30, 3);
    c.ink(pal::white, 3);
    c.circle(0, -6, 22);
    c.ink(pal::candyCyan, 3.5);
    std::vector<Pt> spiral;
    for (int k = 0; k <= 40; ++k)
    {
        // t runs from 0 to 1 while the angle runs through 4 pi, so the line makes two turns and
        // its radius grows evenly from 0 to 19. With half of the 5 wide stroke it reaches 21.5,
        // just inside the head's radius of 22.
        double t = k / 40.0, a = t * 4 * kPi;
        spiral.push_back({std::cos(a) * t * 19, -6 + std::sin(a) * t * 19});
    }
    c.newPath().curve(spiral);
    c.stroke(pal::white, 5);
    c.shine(-8, -14, 5, 3, 0.6);
}

void candyCorn(Canvas& c)
{
    // The outline is needed three times, for the fill, the clip and the final stroke, so it is
    // kept in one lambda to make sure all three match.
    auto corn = [&]
    {
        c.moveTo(0, -30)
            .curveTo(10, -20, 24, 12, 22, 20)
            .curveTo(10, 26, -10, 26, -22, 20)
            .curveTo(-24, 12, -10, -20, 0, -30)
            .close();
    };
    corn();
    c.fill(pal::white);
    // The colour bands are plain rectangles cut to the sweet's shape by the clip. Orange starts at
    // y -2 and yellow covers it from y 12 down, leaving the tip white. The restore must come
    // before the outline, or the clip would cut away the outer half of the stroke.
    c.save();
    corn();
    c.clipToPath();
    c.rect(-30, -2, 60, 32).fill(pal::pumpkin);
    c.rect(-30, 12, 60, 20).fill(pal::candyYellow);
    c.restore();
    corn();
    c.stroke(Canvas::ink(), 3.5);
    c.shine(-6, -10, 3, 6, 0.6);
}

void gumdrop(Canvas& c)
{
    c.moveTo(-24, 18)
        .curveTo(-26, -10, -14, -26, 0, -26)
        .curveTo(14, -26, 26, -10, 24, 18)
        .curveTo(10, 24, -10, 24, -24, 18)
        .close();
    c.cel(pal::candyLime, sh(pal::candyLime), -5, -5, 3.5);
    for (const Pt& p : std::vector<Pt>{{-10, -8}, {6, -14}, {12, 2}, {-4, 6}, {-14, 10}, {8, 12}})
        c.circle(p.x, p.y, 2).fill(pal::white.alpha(0.85));
}

void peppermint(Canvas& c)
{
    // White is the base, the six red swirls go over it, and the outline is stroked last. The swirl
    // ends reach about 24.2 from the centre, a little past the disc, and the 3.5 wide outline
    // covers them.
    c.circle(0, 0, 24);
    c.fill(pal::white);
    for (int i = 0; i < 6; ++i)
    {
        c.save();
        c.rotate(i * 60);
        c.moveTo(0, 0)
            .curveTo(10, -6, 18, -14, 22, -10)
            .curveTo(16, -22, 6, -24, 0, -24)
            .curveTo(2, -14, 2, -6, 0, 0)
            .close();
        c.fill(pal::candyRed);
        c.restore();
    }
    c.circle(0, 0, 24).stroke(Canvas::ink(), 3.5);
    c.shine(-8, -10, 6, 3.5, 0.6);
}

void gummyBear(Canvas& c)
{
    const Rgba g = pal::candyViolet.alpha(0.95);
    // Ears, feet and arms are drawn as mirrored pairs before the head and belly, which then
    // overlap their inner ends and make the bear look like one piece.
    for (double side : {-1.0, 1.0})
    {
        c.circle(side * 12, -26, 7);
        c.ink(g, 3);
        c.ellipse(side * 15, 20, 8, 7);
        c.ink(g, 3);
        c.ellipse(side * 19, 0, 6, 8);
        c.ink(g, 3);
    }
    c.circle(0, -16, 15);
    c.ink(g, 3.5);
    c.ellipse(0, 6, 16, 18);
    c.cel(g, sh(g), -4, -4, 3.5);
    c.circle(-5, -18, 2.2).fill(pal::nightDeep);
    c.circle(5, -18, 2.2).fill(pal::nightDeep);
    c.shine(-6, 0, 4, 7, 0.5);
}

// ---------------------------------------------------------------- digits and indicators

void digit(Canvas& c, const Font& font, int d)
{
    std::string text(1, static_cast<char>('0' + d));
    c.textPath(font, 64, text, 25, 58, 0.5);
    // Stroking uses up cairo's current path, so a copy is kept and appended again for the fill.
    // The fill hides the inner half of the 9 wide stroke, which leaves a 4.5 outline around the
    // digit. The copy belongs to this function and has to be destroyed here.
    cairo_path_t* path = cairo_copy_path(c.cr());
    c.stroke(Canvas::ink(), 9);
    cairo_append_path(c.cr(), path);
    c.fillLinear(0, 12, 0, 58, pal::white, pal::candyYellow);
    cairo_path_destroy(path);
}

void ring(Canvas& c)
{
    // The slash ring around the hero: dashed, so its turning shows.
    for (int i = 0; i < 16; ++i)
    {
        // Sixteen steps of 22.5 degrees make the full circle: each dash covers 14 degrees and the
        // gap 8.5. The cyan stroke is half as wide as the dark one below it, leaving a dark border
        // of 2.25 on both sides.
        double a0 = i * 22.5, a1 = a0 + 14;
        c.newPath().arc(0, 0, 94, a0, a1);
        c.stroke(Canvas::ink().alpha(0.6), 9, false);
        c.newPath().arc(0, 0, 94, a0, a1);
        c.stroke(pal::candyCyan.alpha(0.85), 4.5, false);
    }
    c.circle(0, 0, 84).stroke(pal::candyCyan.alpha(0.25), 2);
}

void ringTip(Canvas& c)
{
    c.glow(0, 0, 18, pal::candyCyan.alpha(0.7));
    c.circle(0, 0, 8);
    c.ink(pal::white, 3);
}

void touchMarker(Canvas& c)
{
    c.save();
    // Halving y turns the circles into ellipses, so the marker seems to lie on the floor. The
    // restore comes before the arrow so that it stays upright and unsquashed, with its tip at y -6
    // just above the centre.
    c.scale(1, 0.5);
    c.circle(0, 0, 40).stroke(Canvas::ink(), 10);
    c.circle(0, 0, 40).stroke(pal::pumpkin, 5);
    c.circle(0, 0, 20).stroke(Canvas::ink(), 9);
    c.circle(0, 0, 20).stroke(pal::pumpkinLight, 4.5);
    c.restore();
    c.poly({{0, -6}, {-10, -26}, {10, -26}});
    c.ink(pal::pumpkinLight, 3);
}

// An ellipse-shaped vignette: transparent in the middle, `edge` at the border. Written
// pixel by pixel with the alpha in steps of 3/255, so the page compresses well. For a
// picture multiplied onto the scene (destination colour, one minus source alpha) the
// colour fades with the alpha too, or the faint rim would brighten what lies below.
void vignette(Canvas& c, int w, int h, const Rgba& edge, double inner, bool multiplied = false)
{
    // The pixels are written straight into memory, so cairo must first finish its pending drawing
    // (flush) and be told about the change afterwards (mark_dirty). The target has to be a 32-bit
    // image surface of at least w by h pixels. Transforms and clips on the canvas have no effect
    // here, and whatever was drawn before is replaced.
    cairo_surface_t* target = cairo_get_target(c.cr());
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Pixel centres are mapped to -1..1 on both axes, which gives the ellipse its shape:
            // distance 1 touches the middle of each side and the corners lie near 1.41.
            double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            // Up to `inner` the picture is clear, then a smooth step rises towards 1.45, just past
            // the corners. With inner 0.45 and edge alpha 0.85, a distance of 0.95 gives t = 0.5,
            // a step of 0.5 and a = 0.425. Times 85 that is 36.1, rounded to 36, so a8 is 108.
            double t = std::clamp((std::sqrt(dx * dx + dy * dy) - inner) / (1.45 - inner), 0.0, 1.0);
            double a = edge.a * t * t * (3 - 2 * t);
            int a8 = static_cast<int>(std::lround(a * 85)) * 3;
            double fade = multiplied ? a8 / 255.0 : 1.0;
            // Cairo stores colour already multiplied by alpha, so no channel may exceed a8. For a
            // channel of 0.5 and a8 = 51, the plain case stores 26, while the multiplied case
            // scales by 0.2 once more and stores 5.
            auto premul = [a8, fade](double v) { return static_cast<uint32_t>(std::lround(v * fade * a8)); };
            // Rows are found through the stride, in bytes, because cairo may pad them. Each pixel
            // is one native 32-bit word with alpha in the top byte, then red, green and blue.
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = (static_cast<uint32_t>(a8) << 24) |
                                                                (premul(edge.r) << 16) |
                                                                (premul(edge.g) << 8) | premul(edge.b);
        }
    cairo_surface_mark_dirty(target);
}

void gameOverTitle(Canvas& c, const Font& font)
{
    // The lettering is built from wide strokes to narrow ones, each covering the middle of the
    // last: shadow 22, ink 18, pumpkin 8, then the fill. Outside the letters this leaves 4 of
    // pumpkin and 5 more of ink. Changing the order would bury the narrower layers.
    c.textPath(font, 150, "Game Over", 380, 150, 0.5);
    cairo_path_t* path = cairo_copy_path(c.cr());
    c.save();
    // The copied path holds user-space coordinates, so appending it under this translation places
    // the shadow 6 to the right and 8 down without building the text again.
    c.translate(6, 8);
    cairo_append_path(c.cr(), path);
    c.stroke(pal::nightDeep, 22);
    c.restore();
    cairo_append_path(c.cr(), path);
    c.stroke(Canvas::ink(), 18);
    cairo_append_path(c.cr(), path);
    c.stroke(pal::pumpkin, 8);
    cairo_append_path(c.cr(), path);
    c.fillLinear(0, 40, 0, 160, pal::bone, pal::lilac);
    cairo_path_destroy(path);
}

// ---------------------------------------------------------------- tutorials

void dashedPath(Canvas& c, const std::vector<Pt>& pts, const Rgba& color)
{
    // Dashes of 14 with gaps of 10 are used for the coloured stroke only. The dark stroke below is
    // solid and shows through the gaps, so the route stays readable.
    double dash[2] = {14, 10};
    c.newPath().curve(pts);
    c.stroke(Canvas::ink(), 11);
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.newPath().curve(pts);
    c.stroke(color, 6);
    // The dash pattern is part of cairo's state and would carry over to later strokes on the same
    // canvas, so it is switched off again.
    cairo_set_dash(c.cr(), nullptr, 0, 0);
}

void arrowHead(Canvas& c, Pt tip, double angleDeg, const Rgba& color)
{
    c.save();
    // The origin is moved to the tip before rotating, so the tip stays at the given point for any
    // angle. Angle 0 points right and positive angles turn clockwise, as y runs down.
    c.translate(tip.x, tip.y);
    c.rotate(angleDeg);
    c.poly({{0, 0}, {-22, -12}, {-16, 0}, {-22, 12}});
    c.ink(color, 3);
    c.restore();
}

// Later pieces lie over earlier ones: ring, ghost, dashed route, slash, pointer. The route starts
// at (96, 150) inside the ring and ends at (300, 110), where the pointer is placed, so those
// points need to move together.
void tutorialSlashing(Canvas& c, Book& book)
{
    ui::card(c, 360, 280);
    // The ring above the hero, a path drawn from it straight through a ghost.
    ui::miniHero(c, book, 90, 220, 0.8);
    c.circle(90, 150, 62).stroke(pal::candyCyan.alpha(0.85), 5);
    ui::stamp(c, book.get("ghost"), 260, 200, 0.8);
    dashedPath(c, {{96, 150}, {170, 120}, {250, 140}, {300, 110}}, pal::candyCyan);
    // The slash through the ghost.
    c.save();
    c.translate(252, 150);
    c.rotate(-25);
    ui::stamp(c, book.get("slash.png"), 0, 0, 0.9);
    c.restore();
    ui::pointer(c, 300, 110, -10);
    c.circle(96, 150, 9).fill(pal::candyYellow);
}

void tutorialCostume(Canvas& c, Book& book)
{
    ui::card(c, 360, 280);
    // Found piece -> bag -> worn.
    ui::stamp(c, book.get("dino_head.png"), 64, 120, 0.55);
    c.glow(64, 98, 40, pal::candyYellow.alpha(0.4));
    // The head's notch is 16 behind its tip, at x 126, and the shaft runs on to 130, so no gap
    // shows between them. The second arrow works the same way, with its 20 degree head roughly
    // following the slope of its shaft.
    arrowHead(c, {142, 100}, 0, pal::candyYellow);
    c.line(100, 100, 130, 100, pal::candyYellow, 6);
    // The bag.
    c.moveTo(148, 150).curveTo(146, 104, 156, 88, 180, 86).curveTo(204, 88, 214, 104, 212, 150).close();
    c.cel(pal::wood, pal::woodShade, -4, -4, 4);
    c.ellipse(180, 86, 22, 8);
    c.ink(pal::woodShade, 3.5);
    c.star(180, 124, 12, 5, 5);
    c.ink(pal::gold, 2.5);
    ui::pointer(c, 188, 126, -15);
    arrowHead(c, {262, 130}, 20, pal::candyYellow);
    c.line(220, 114, 250, 126, pal::candyYellow, 6);
    ui::miniHero(c, book, 300, 250, 0.75, "dino_");
}

void tutorialInfinity(Canvas& c, Book& book)
{
    ui::card(c, 360, 280);
    // Waves keep coming out of the circles; loop through them again and again.
    ui::stamp(c, book.get("portal_enemy.png"), 70, 210, 0.32);
    ui::stamp(c, book.get("portal_enemy.png"), 290, 210, 0.32);
    ui::stamp(c, book.get("ghost"), 70, 206, 0.5);
    ui::stamp(c, book.get("pumpkin"), 290, 208, 0.5);
    ui::stamp(c, book.get("wisp_body"), 180, 236, 0.45);
    std::vector<Pt> loop;
    for (int k = 0; k <= 60; ++k)
    {
        // The points follow a lemniscate, a figure eight lying on its side around (180, 100). t =
        // 0 gives the right end (300, 100), a quarter turn gives the centre and half a turn the
        // left end (60, 100). The last point meets the first, which closes the loop.
        double t = k / 60.0 * 2 * kPi;
        double d = 1 + std::sin(t) * std::sin(t);
        loop.push_back({180 + 120 * std::cos(t) / d, 100 + 120 * std::sin(t) * std::cos(t) / d});
    }
    // Each stroke runs over the whole loop before the next one starts, so the bands merge at the
    // crossing and neither strand lies on top.
    c.newPath().curve(loop);
    c.stroke(Canvas::ink(), 20);
    c.newPath().curve(loop);
    c.stroke(pal::pumpkin, 12);
    c.newPath().curve(loop);
    c.stroke(pal::pumpkinLight, 4);
    ui::pointer(c, 300, 100, -15);
}

} // namespace

// Draws each picture and files it under its name in one of two atlas groups. Drawings passed to
// drawPicture are laid out around (0, 0), while those passed to drawFixed count from the top left
// corner of the given size. A function moved from one to the other needs its coordinates shifted.
void makeEffects(Book& book)
{
    book.add(kMisc, drawPicture("slash.png", 80, slash));
    // The three wisp fireballs share one drawing and differ in colours and in a radius that grows
    // from 20 to 22.
    book.add(kMisc, drawPicture("wisp_fireball.png", 60,
                                [](Canvas& c) { fireball(c, hex(0xeaffd8), pal::wisp, pal::wispDark, 20); }));
    book.add(kMisc,
             drawPicture("lvl2_wisp_fireball.png", 60,
                         [](Canvas& c) { fireball(c, hex(0xe0fbff), pal::candyCyan, hex(0x2f7fb8), 21); }));
    book.add(kMisc,
             drawPicture("lvl3_wisp_fireball.png", 60,
                         [](Canvas& c) { fireball(c, hex(0xffe0fb), hex(0xff5ee8), hex(0x9a2a9a), 22); }));
    book.add(kMisc, drawPicture("skullcopter_fireball.png", 60, skullFireball));
    book.add(kMisc, drawPicture("boss2_fireball.png", 60, bossFireball));

    book.add(kMisc, drawPicture("sweet_1.png", 50, ui::wrappedCandy));
    book.add(kMisc, drawPicture("sweet_2.png", 50, lollipop));
    book.add(kMisc, drawPicture("sweet_3.png", 50, candyCorn));
    book.add(kMisc, drawPicture("sweet_4.png", 50, gumdrop));
    book.add(kMisc, drawPicture("sweet_5.png", 50, peppermint));
    book.add(kMisc, drawPicture("sweet_6.png", 50, gummyBear));

    // All ten digits get the same 50 by 68 cell, so they keep an even spacing and baseline when
    // set side by side. The loop value is captured by copy because it changes with every pass.
    Font& bold = book.boldFont();
    for (int d = 0; d < 10; ++d)
        book.add(kMisc,
                 drawFixed(std::to_string(d) + ".png", 50, 68, [&bold, d](Canvas& c) { digit(c, bold, d); }));

    book.add(kMisc, drawPicture("ring.png", 110, ring));
    book.add(kMisc, drawPicture("ring_tip.png", 24, ringTip));
    book.add(kMisc, drawPicture("UI_touch.png", 60, touchMarker));

    // The clear middle reaches 45 percent of the way to each side, about 108 px across and 61 px
    // up and down from the centre. The size is given twice, to drawFixed and to vignette, and both
    // must agree because vignette writes raw pixels.
    book.add(kMisc, drawFixed("red_overlay.png", 480, 270,
                              [](Canvas& c) { vignette(c, 480, 270, hex(0xd8102a, 0.85), 0.45); }));
    book.add(kMisc, drawFixed("black_overlay.png", 16, 16,
                              [](Canvas& c) { c.rect(0, 0, 16, 16).fill(pal::black); }));
    // Multiplied onto the room (destination colour, one minus source alpha): a purple dusk at the edges.
    book.add(kMisc2, drawFixed("environment_overlay.png", 1920, 1080,
                               [](Canvas& c) { vignette(c, 1920, 1080, hex(0x2a0a50, 0.78), 0.5, true); }));
    book.add(kMisc, drawFixed("UI_gameover_bg.png", 16, 16,
                              [](Canvas& c) { c.rect(0, 0, 16, 16).fill(hex(0x14061e, 0.72)); }));
    Font& title = book.titleFont();
    book.add(kMisc, drawPicture("UI_gameover.png", 420,
                                [&title](Canvas& c)
                                {
                                    // The title is laid out around x 380 with its baseline at 150,
                                    // so this shift brings the middle of the lettering to the
                                    // picture's origin.
                                    c.translate(-380, -110);
                                    gameOverTitle(c, title);
                                }));

    // The tutorials are put together from pictures fetched by name, so those need to be in the
    // book first. slash.png is added at the top of this function, and dino_head.png has the form
    // of the item names that makeHero sets up.
    book.add(kMisc, drawFixed("UI_tutorial_slashing.png", 360, 280,
                              [&book](Canvas& c) { tutorialSlashing(c, book); }));
    book.add(kMisc, drawFixed("UI_tutorial_costume.png", 360, 280,
                              [&book](Canvas& c) { tutorialCostume(c, book); }));
    book.add(kMisc, drawFixed("UI_tutorial_infinity.png", 360, 280,
                              [&book](Canvas& c) { tutorialInfinity(c, book); }));
}
