// The dungeon tileset in four palettes: 256 x 128 floor cells, walls and pillars that
// rise from the cell's bottom diamond, spikes, slow floors and decorations.
#include "Art.h"
#include "Palette.h"

#include "core/DungeonTileset.h"

#include <cmath>
#include <cstdint>

using namespace assetgen;
using namespace assetgen::dungeon;

namespace
{

constexpr double kPi = 3.14159265358979323846;

// paletteFor fills this by position, so the order of the fields must match the order of the
// colours in each of its lists.
struct TilePalette
{
    Rgba floorA, floorB, grout, wallTop, wallLeft, wallRight, accent, moss;
};

TilePalette paletteFor(const std::string& name)
{
    if (name == "moss")
        return {hex(0x3f5a4a), hex(0x36503f), hex(0x1e2e26), hex(0x6a8a62),
                hex(0x4a6446), hex(0x34483a), pal::wisp,     hex(0x5cc45a)};
    if (name == "bone")
        return {hex(0xb8a88a), hex(0xa89878), hex(0x6a5c48),    hex(0xe0d4b8),
                hex(0xbcae90), hex(0x968a70), pal::candyYellow, hex(0x8a9a5a)};
    if (name == "ember")
        return {hex(0x5a3030), hex(0x4a2828), hex(0x2a1414), hex(0x8a4a3a),
                hex(0x6a3428), hex(0x4a241c), pal::pumpkin,  hex(0xd8561c)};
    // Any name not matched above ends up here, including "crypt", the palette the test room asks
    // for. A misspelt name therefore gives purple tiles and no error.
    return {hex(0x4a3566), hex(0x3f2d59), hex(0x241633), hex(0x6e538f),
            hex(0x4c3868), hex(0x36264c), pal::pumpkin,  hex(0x6a8a5a)};
}

// Small deterministic noise so each tile has the same "random" details every run.
struct Rng
{
    uint32_t s;
    // Multiplying spreads neighbouring seeds far apart, and adding a constant keeps seed 0 from
    // starting at 0. Unsigned overflow wraps, so the result is the same on each platform.
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    double next()
    {
        s = s * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator, and divides the
        // remaining 24 bits by 2^24. The result is at least 0 and always below 1.
        return (s >> 8) / 16777216.0;
    }
};

// Builds a path in the cell's diamond space: (0, 0) the top corner, u along the upper
// right edge, v along the upper left edge, both 0..1. y0 is the diamond's top in pixels.
template <typename F> void iso(Canvas& c, double y0, F build)
{
    // Only the building of the path runs under the skewed matrix. The points are already placed
    // when the state is restored, so the fill or stroke that the caller adds afterwards has an
    // even line width in pixels.
    c.save();
    cairo_matrix_t m;
    // Maps u, v to x = 128 + 128u - 128v and y = y0 + 64u + 64v. So (1, 0) is the right corner at
    // 256, y0 + 64, and (1, 1) the bottom corner at 128, y0 + 128.
    cairo_matrix_init(&m, 128, 64, -128, 64, 128, y0);
    cairo_transform(c.cr(), &m);
    build();
    c.restore();
}

void diamond(Canvas& c, double y0, double inset = 0)
{
    // The inset is a share of the cell, taken off at each edge: 0.08 leaves a square of 0.84. Only
    // the path is made; the caller fills or strokes it.
    iso(c, y0, [&] { c.rect(inset, inset, 1 - 2 * inset, 1 - 2 * inset); });
}

void flagstones(Canvas& c, const TilePalette& p, double y0, uint32_t seed, int cracks, int mossy)
{
    // The grout covers the whole cell first, and the stones on top leave it showing in the gaps.
    diamond(c, y0);
    c.fill(p.grout);
    Rng r(seed);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
        {
            // Stones of 0.45 sit on a pitch of 0.5. That leaves 0.05 of grout between them and
            // 0.025 at the cell edge, so two neighbouring cells together show a joint of the same
            // width.
            iso(c, y0, [&] { c.roundRect(i * 0.5 + 0.025, j * 0.5 + 0.025, 0.45, 0.45, 0.06); });
            Rgba stone = p.floorA.mix(p.floorB, r.next());
            c.fill(stone);
            // Light on the upper edges of each stone.
            iso(c, y0,
                [&]
                {
                    c.moveTo(i * 0.5 + 0.05, j * 0.5 + 0.44)
                        .lineTo(i * 0.5 + 0.05, j * 0.5 + 0.05)
                        .lineTo(i * 0.5 + 0.44, j * 0.5 + 0.05);
                });
            c.stroke(stone.lighter(0.12), 2.5);
        }
    // The stones, cracks and moss all draw from one generator in turn. A further next() call
    // anywhere above changes the look of everything after it.
    for (int k = 0; k < cracks; ++k)
    {
        double u = 0.15 + r.next() * 0.7, v = 0.15 + r.next() * 0.7;
        iso(c, y0,
            [&]
            {
                c.moveTo(u, v);
                for (int s = 0; s < 3; ++s)
                {
                    u += (r.next() - 0.5) * 0.18;
                    // Subtracting 0.3 instead of 0.5 makes v grow on average, with steps from
                    // -0.042 to 0.098, so cracks tend to run towards the lower left.
                    v += (r.next() - 0.3) * 0.14;
                    c.lineTo(u, v);
                }
            });
        c.stroke(p.grout, 2.5);
    }
    for (int k = 0; k < mossy; ++k)
    {
        double u = 0.1 + r.next() * 0.8, v = 0.1 + r.next() * 0.8, rad = 0.05 + r.next() * 0.06;
        iso(c, y0, [&] { c.circle(u, v, rad); });
        c.fill(p.moss.alpha(0.75));
        iso(c, y0, [&] { c.circle(u + rad * 0.9, v - rad * 0.3, rad * 0.6); });
        c.fill(p.moss.alpha(0.75));
    }
}

void rug(Canvas& c, const TilePalette& p, double y0)
{
    // The seed is fixed, so the stones around the rug differ between palettes only in colour.
    flagstones(c, p, y0, 7, 0, 0);
    iso(c, y0, [&] { c.rect(0.1, 0.1, 0.8, 0.8); });
    c.fill(hex(0x6b1f3a));
    iso(c, y0, [&] { c.rect(0.16, 0.16, 0.68, 0.68); });
    c.stroke(p.accent, 3);
    // A square turned by 45 degrees in cell space comes out upright on screen: its corners fall at
    // about x 95 and 161, y 47 and 81 below y0.
    iso(c, y0, [&] { c.poly({{0.5, 0.24}, {0.76, 0.5}, {0.5, 0.76}, {0.24, 0.5}}); });
    c.fill(p.accent.alpha(0.8));
    iso(c, y0, [&] { c.poly({{0.5, 0.36}, {0.64, 0.5}, {0.5, 0.64}, {0.36, 0.5}}); });
    c.fill(hex(0x6b1f3a));
}

// A block whose bottom diamond is the cell and whose top face is h pixels higher.
void block(Canvas& c, const TilePalette& p, int imageH, double h, int detail)
{
    // The callers pass h = imageH - 128, which makes this 0, so the block fills its image from top
    // to bottom.
    double y0 = imageH - 128 - h; // top face's top corner
    Rgba top = p.wallTop, left = p.wallLeft, right = p.wallRight;
    c.poly({{0, y0 + 64}, {128, y0 + 128}, {128, y0 + 128 + h}, {0, y0 + 64 + h}});
    c.fill(left);
    c.poly({{128, y0 + 128}, {256, y0 + 64}, {256, y0 + 64 + h}, {128, y0 + 128 + h}});
    c.fill(right);
    // Brick courses on both faces.
    Rng r(static_cast<uint32_t>(detail * 31 + 5));
    // Courses are 32 px high, and each pass draws a bed line and the upright joints above it. With
    // h = 128 the lines fall at 32, 64 and 96.
    for (double dy = 32; dy < h; dy += 32)
    {
        c.line(0, y0 + 64 + dy, 128, y0 + 128 + dy, left.darker(0.3), 2.5);
        c.line(128, y0 + 128 + dy, 256, y0 + 64 + dy, right.darker(0.3), 2.5);
        int course = static_cast<int>(dy / 32);
        // Odd courses get one joint at 0.5, even ones get joints at 0.25 and 0.75, so the joints
        // never line up from one course to the next.
        for (double t = (course % 2) * 0.25 + 0.25; t < 1; t += 0.5)
        {
            // Moves a joint by up to 3.2 px either way. One value serves both faces, so they stay
            // mirror images of each other.
            double jitter = (r.next() - 0.5) * 0.05;
            double tx = t + jitter;
            c.line(tx * 128, y0 + 64 + dy - 32 + tx * 64, tx * 128, y0 + 64 + dy + tx * 64, left.darker(0.3),
                   2.5);
            c.line(128 + tx * 128, y0 + 128 + dy - 32 - tx * 64, 128 + tx * 128, y0 + 128 + dy - tx * 64,
                   right.darker(0.3), 2.5);
        }
    }
    // The top face goes on after the bricks, and the ink outlines come last so that no fill covers
    // them.
    diamond(c, y0);
    c.fill(top);
    diamond(c, y0, 0.08);
    c.stroke(top.lighter(0.15), 3);
    // Outline of the block's silhouette and its front edge.
    c.poly(
        {{128, y0}, {256, y0 + 64}, {256, y0 + 64 + h}, {128, y0 + 128 + h}, {0, y0 + 64 + h}, {0, y0 + 64}});
    c.stroke(Canvas::ink(), 4);
    c.line(128, y0 + 128, 128, y0 + 128 + h, Canvas::ink(), 3);
    c.poly({{0, y0 + 64}, {128, y0 + 128}, {256, y0 + 64}}, false);
    c.stroke(Canvas::ink(), 3);
    if (detail == 1)
    {
        // An arched niche with a skull in the left face.
        double bx = 64, by = y0 + 96 + h * 0.5;
        c.save();
        cairo_matrix_t m;
        // Shears the niche so that y drops by half a pixel for each pixel to the right, the same
        // slope as the left face's edges (64 over 128). The origin is the middle of that face.
        cairo_matrix_init(&m, 1, 0.5, 0, 1, bx, by);
        cairo_transform(c.cr(), &m);
        c.moveTo(-26, 30).lineTo(-26, -10).arc(0, -10, 26, 180, 360).lineTo(26, 30).close();
        c.restore();
        c.ink(pal::nightDeep, 3);
        c.circle(bx, by + 10, 13);
        c.cel(pal::bone, pal::boneShade, -2, -2, 3);
        c.circle(bx - 5, by + 9, 3.5).fill(pal::nightDeep);
        c.circle(bx + 5, by + 13, 3.5).fill(pal::nightDeep);
    }
    if (detail == 2)
    {
        // A torch on the right face.
        double tx = 192, ty = y0 + 96 + h * 0.42;
        // The glow is painted first, so that the handle, the bowl and the flame stay crisp on top
        // of it. At x = 192 the torch is halfway across the right face.
        c.glow(tx, ty - 20, 60, p.accent.alpha(0.45));
        c.roundRect(tx - 6, ty - 4, 12, 30, 3);
        c.ink(pal::woodShade, 3);
        c.roundRect(tx - 12, ty - 10, 24, 10, 3);
        c.ink(pal::steelShade, 3);
        c.moveTo(tx - 12, ty - 12)
            .curveTo(tx - 16, ty - 34, tx - 2, ty - 40, tx, ty - 56)
            .curveTo(tx + 8, ty - 40, tx + 16, ty - 30, tx + 12, ty - 12)
            .close();
        c.ink(p.accent, 3);
        c.moveTo(tx - 6, ty - 12)
            .curveTo(tx - 8, ty - 26, tx, ty - 30, tx, ty - 40)
            .curveTo(tx + 6, ty - 28, tx + 8, ty - 22, tx + 6, ty - 12)
            .close();
        c.fill(pal::candyYellow);
    }
}

void pillar(Canvas& c, const TilePalette& p, int imageH)
{
    double baseY = imageH - 64; // the cell's centre
    // Base slab, shaft, capital.
    auto slab = [&](double cy, double rx, double ry, double t)
    {
        c.rect(128 - rx, cy - t, rx * 2, t);
        c.fill(p.wallLeft);
        c.ellipse(128, cy, rx, ry);
        c.fill(p.wallRight);
        c.ellipse(128, cy - t, rx, ry);
        c.fill(p.wallTop);
        c.moveTo(128 - rx, cy - t).lineTo(128 - rx, cy).arc(128, cy, rx, 180, 0);
        c.newPath();
        c.ellipse(128, cy - t, rx, ry).stroke(Canvas::ink(), 3.5);
        c.line(128 - rx, cy - t, 128 - rx, cy, Canvas::ink(), 3.5);
        c.line(128 + rx, cy - t, 128 + rx, cy, Canvas::ink(), 3.5);
        c.newPath().arc(128, cy, rx, 0, 180);
        c.stroke(Canvas::ink(), 3.5);
    };
    // The order here stacks the parts: base, then the shaft standing on its top face, then the
    // capital over the shaft's upper end.
    slab(baseY + 10, 84, 42, 24);
    // The top is fixed and the bottom follows the image height, so a taller image makes a longer
    // shaft under the same capital.
    double top = 64, bottom = baseY - 10;
    c.rect(128 - 46, top, 92, bottom - top);
    c.fillLinear(128 - 46, 0, 128 + 46, 0, p.wallTop, p.wallRight);
    for (double x : {-22.0, 0.0, 22.0})
        c.line(128 + x, top + 16, 128 + x, bottom - 8, p.wallRight.darker(0.2), 3);
    c.line(128 - 46, top, 128 - 46, bottom, Canvas::ink(), 4);
    c.line(128 + 46, top, 128 + 46, bottom, Canvas::ink(), 4);
    slab(top + 14, 66, 33, 24);
    // Vines in the mossy look, or a hanging chain otherwise.
    c.newPath().curve(
        {{128 - 30, top + 20}, {128 - 10, top + 120}, {128 - 34, top + 200}, {128 - 14, bottom - 20}});
    // The strand has the same shape in each palette; only the moss colour changes.
    c.stroke(p.moss.alpha(0.9), 5);
}

void spikes(Canvas& c, const TilePalette& p, int imageH)
{
    double y0 = imageH - 128;
    diamond(c, y0);
    c.fill(p.grout);
    diamond(c, y0, 0.06);
    c.fill(hex(0x3a3a4a));
    // Gives four grid lines in each direction, at 0.2, 0.4, 0.6 and 0.8. The limit of 0.9 keeps
    // rounding in the repeated addition from adding a fifth at the plate's edge.
    for (double t = 0.2; t < 0.9; t += 0.2)
    {
        iso(c, y0, [&] { c.moveTo(t, 0.06).lineTo(t, 0.94); });
        c.stroke(hex(0x2a2a36), 2);
        iso(c, y0, [&] { c.moveTo(0.06, t).lineTo(0.94, t); });
        c.stroke(hex(0x2a2a36), 2);
    }
    // 3 x 3 spikes, back rows first.
    for (int s = 0; s <= 4; ++s)
        for (int i = 0; i < 3; ++i)
        {
            // s is i + j, which grows with the distance down the screen. Going diagonal by
            // diagonal lets nearer spikes cover those behind: s = 2 draws (0, 2), (1, 1) and (2,
            // 0).
            int j = s - i;
            if (j < 0 || j > 2) continue;
            double u = 0.2 + i * 0.3, v = 0.2 + j * 0.3;
            // The same mapping as iso, worked out by hand, because only the foot of a spike
            // follows the floor while its body stands upright in pixels. The middle one, with u =
            // v = 0.5, stands at 128, y0 + 64.
            double x = 128 + 128 * u - 128 * v, y = y0 + 64 * u + 64 * v;
            c.ellipse(x, y, 14, 7).fill(hex(0x1a1a24));
            c.poly({{x - 11, y}, {x, y - 40}, {x + 11, y}});
            c.cel(pal::steel, pal::steelShade, -3, 0, 3);
            c.line(x, y - 36, x - 3, y - 4, pal::white.alpha(0.6), 2);
        }
}

void slowFloor(Canvas& c, const TilePalette& p, bool alt)
{
    const Rgba goo = hex(0x3fb8d8), glow = pal::candyCyan;
    flagstones(c, p, 0, alt ? 41 : 43, 0, 0);
    iso(c, 0, [&] { c.blob({{0.1, 0.2}, {0.5, 0.06}, {0.92, 0.24}, {0.9, 0.7}, {0.6, 0.94}, {0.12, 0.8}}); });
    c.fill(goo.alpha(0.55));
    if (!alt)
    {
        // A clock face rune: the floor that slows time.
        iso(c, 0, [&] { c.circle(0.5, 0.5, 0.32); });
        c.stroke(glow, 4);
        // Twelve dots, 30 degrees apart, at 0.26 from the centre, just inside the ring of 0.32.
        // They are placed in cell space, so the dial lies flat on the floor.
        for (int i = 0; i < 12; ++i)
        {
            double a = i * kPi / 6;
            iso(c, 0, [&] { c.circle(0.5 + std::cos(a) * 0.26, 0.5 + std::sin(a) * 0.26, 0.025); });
            c.fill(glow);
        }
        iso(c, 0, [&] { c.moveTo(0.5, 0.5).lineTo(0.5, 0.3).moveTo(0.5, 0.5).lineTo(0.64, 0.56); });
        c.stroke(pal::white, 4);
    }
    else
    {
        // An hourglass rune.
        iso(c, 0, [&] { c.poly({{0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}}); });
        // The corners are listed top pair, then bottom pair, both in the same direction, so the
        // outline crosses itself in the middle and forms the two bulbs.
        c.stroke(glow, 4);
        iso(c, 0, [&] { c.moveTo(0.26, 0.3).lineTo(0.74, 0.3).moveTo(0.26, 0.7).lineTo(0.74, 0.7); });
        c.stroke(pal::white, 4);
    }
    diamond(c, 0, 0.02);
    c.stroke(glow.alpha(0.5), 3);
}

void bones(Canvas& c)
{
    auto bone = [&](double x0, double y0, double x1, double y1)
    {
        // A wide ink line under a narrower bone line leaves 3 px of outline on each side: (11 - 5)
        // / 2.
        c.line(x0, y0, x1, y1, Canvas::ink(), 11);
        c.line(x0, y0, x1, y1, pal::bone, 5);
        for (const Pt& e : {Pt{x0, y0}, Pt{x1, y1}})
        {
            c.circle(e.x - 3, e.y, 5);
            c.ink(pal::bone, 2.5);
            c.circle(e.x + 3, e.y + 2, 5);
            c.ink(pal::bone, 2.5);
        }
    };
    bone(70, 60, 130, 80);
    bone(150, 50, 180, 90);
    c.circle(112, 52, 16);
    c.cel(pal::bone, pal::boneShade, -2, -2, 3);
    c.circle(106, 50, 4).fill(pal::nightDeep);
    c.circle(118, 52, 4).fill(pal::nightDeep);
}

void cracks(Canvas& c, const TilePalette& p)
{
    c.newPath().curve({{60, 50}, {90, 62}, {110, 58}, {140, 74}, {170, 70}});
    c.stroke(p.grout, 4);
    // Both side cracks begin at a point of the main curve, (110, 58) here and (140, 74) below. If
    // the main curve is moved, they must move with it or they will come loose.
    c.newPath().curve({{110, 58}, {118, 40}, {130, 34}});
    c.stroke(p.grout, 3);
    c.newPath().curve({{140, 74}, {150, 90}, {146, 100}});
    c.stroke(p.grout, 3);
    c.ellipse(170, 90, 30, 12).fill(hex(0x1c1029, 0.35));
}

void cobweb(Canvas& c)
{
    // Spun across the top corner of the cell.
    const Rgba web = hex(0xf0ecff, 0.75);
    // Five threads run from (128, 4), with a from 0.15 to 0.95. The first ends at about (51, 67).
    for (double a = 0.15; a < 1; a += 0.2)
        c.line(128, 4, 128 - 110 * (1 - a) + 110 * a, 58 + 20 * std::sin(a * kPi), web, 1.8);
    // Four rings cross the threads at a quarter, a half, three quarters and the full length. Steps
    // of 0.25 are exact in binary, so the last ring at 1.0 is reached and meets the thread ends.
    for (double r = 0.25; r <= 1.0; r += 0.25)
    {
        std::vector<Pt> pts;
        for (double a = 0.15; a < 1; a += 0.2)
            pts.push_back({128 + (-110 * (1 - a) + 110 * a - 0) * r, 4 + (54 + 20 * std::sin(a * kPi)) * r});
        c.newPath().curve(pts, 0.6);
        c.stroke(web, 1.8);
    }
    c.circle(140, 40, 6).fill(pal::nightDeep);
    c.line(140, 40, 140, 4, web, 1.2);
}

void candles(Canvas& c, const TilePalette& p, int imageH)
{
    double by = imageH - 64;
    c.ellipse(128, by, 60, 26).fill(hex(0x0c0514, 0.35));
    // The three lists belong together by index. The candle with the largest y offset comes last,
    // so the nearest one is painted over the two behind it.
    const double xs[3] = {100, 150, 124}, hs[3] = {60, 84, 110}, ys[3] = {-6, -4, 10};
    for (int i = 0; i < 3; ++i)
    {
        double x = xs[i], y = by + ys[i], h = hs[i];
        c.glow(x, y - h - 14, 40, p.accent.alpha(0.4));
        c.roundRect(x - 12, y - h, 24, h, 8);
        c.cel(pal::bone, pal::boneShade, -3, -3, 3.5);
        c.blob({{x - 12, y - h + 6},
                {x - 4, y - h - 2},
                {x + 12, y - h + 4},
                {x + 8, y - h + 24},
                {x - 10, y - h + 14}});
        c.fill(pal::bone);
        c.moveTo(x - 6, y - h - 4)
            .curveTo(x - 8, y - h - 16, x, y - h - 22, x, y - h - 32)
            .curveTo(x + 6, y - h - 18, x + 8, y - h - 12, x + 6, y - h - 4)
            .close();
        c.ink(p.accent, 2.5);
        c.circle(x, y - h - 9, 3).fill(pal::candyYellow);
    }
}

void pumpkinPile(Canvas& c, int imageH)
{
    double by = imageH - 64;
    c.ellipse(128, by + 4, 72, 28).fill(hex(0x0c0514, 0.35));
    // Uncarved and a shade duller than the pumpkin monsters: in the rooms a carved,
    // lit face always means an enemy.
    const Rgba skin = pal::pumpkin.darker(0.15), rib = pal::shade(skin);
    // Here x, y is the foot of the pumpkin, not its middle: the body is centred r higher and is
    // 1.2 r wide to each side. That lets the calls below place it straight on the floor.
    auto jack = [&](double x, double y, double r)
    {
        c.ellipse(x, y - r, r * 1.2, r);
        c.cel(skin, rib, -4, -4, 4);
        c.line(x, y - r * 1.9, x, y - r * 0.2, rib, 2.5);
        c.moveTo(x - r * 0.5, y - r * 1.8)
            .curveTo(x - r * 0.8, y - r * 1.4, x - r * 0.8, y - r * 0.6, x - r * 0.5, y - r * 0.2);
        c.moveTo(x + r * 0.5, y - r * 1.8)
            .curveTo(x + r * 0.8, y - r * 1.4, x + r * 0.8, y - r * 0.6, x + r * 0.5, y - r * 0.2);
        c.stroke(rib, 2.5);
        c.roundRect(x - 4, y - r * 2.2, 8, 12, 3);
        c.ink(hex(0x5a8a3a), 3);
    };
    jack(100, by + 6, 30);
    jack(160, by + 10, 26);
    // Comes last and 40 px higher, so that it rests on the two lower ones and covers part of them.
    jack(128, by - 40, 28);
}

void grave(Canvas& c, int imageH)
{
    double by = imageH - 64;
    c.ellipse(128, by + 6, 60, 24).fill(hex(0x0c0514, 0.35));
    const Rgba stone = hex(0x8e8aa0);
    c.roundRect(78, by - 10, 100, 24, 6);
    c.cel(stone.darker(0.1), pal::shade(stone), -2, -2, 3.5);
    // The sides rise to by - 110 and one curve closes the arch. Its control points at by - 168 are
    // not reached; the peak is at a quarter of 110 plus three quarters of 168, that is by - 153.5.
    c.moveTo(92, by - 4)
        .lineTo(92, by - 110)
        .curveTo(92, by - 168, 164, by - 168, 164, by - 110)
        .lineTo(164, by - 4)
        .close();
    c.cel(stone, pal::shade(stone), -6, -6, 4);
    c.roundRect(123, by - 140, 10, 56, 2).fill(pal::shade(stone));
    c.roundRect(108, by - 124, 40, 10, 2).fill(pal::shade(stone));
    c.line(150, by - 150, 158, by - 124, pal::shade(stone), 3);
}

void collisionMarker(Canvas& c)
{
    diamond(c, 0, 0.04);
    c.fill(hex(0xff2040, 0.35));
    diamond(c, 0, 0.04);
    c.stroke(hex(0xff2040, 0.8), 3);
    // The two diagonals of the cell appear on screen as an upright and a level line, from (128,
    // 32) to (128, 96) and from (64, 64) to (192, 64).
    iso(c, 0, [&] { c.moveTo(0.25, 0.25).lineTo(0.75, 0.75).moveTo(0.75, 0.25).lineTo(0.25, 0.75); });
    c.stroke(hex(0xff2040, 0.8), 4);
}

} // namespace

Image drawDungeonTile(uint32_t id, const std::string& paletteName)
{
    Tile t = static_cast<Tile>(id);
    const TileInfo& info = dungeon::info(t);
    const TilePalette p = paletteFor(paletteName);
    Image img(256, info.height);
    Canvas c(img);
    // Tile and palette together fix the details. Only the length of the palette name counts, so
    // "moss" and "bone" share the same cracks and speckles and differ in colour alone.
    uint32_t seed = static_cast<uint32_t>(t) * 7 + static_cast<uint32_t>(paletteName.size()) * 131;
    switch (t)
    {
    case FloorA:
        flagstones(c, p, 0, seed, 0, 0);
        break;
    case FloorB:
        flagstones(c, p, 0, seed, 3, 0);
        break;
    case FloorC:
        flagstones(c, p, 0, seed, 1, 4);
        break;
    case FloorRug:
        rug(c, p, 0);
        break;
    case Wall:
        block(c, p, info.height, info.height - 128, 0);
        break;
    case WallBrick:
        block(c, p, info.height, info.height - 128, 1);
        break;
    case WallTorch:
        block(c, p, info.height, info.height - 128, 2);
        break;
    case Pillar:
        pillar(c, p, info.height);
        break;
    case WallLow:
        // The call is the same as for Wall; only the height given by the tile's info sets the two
        // apart.
        block(c, p, info.height, info.height - 128, 0);
        break;
    case Spike:
        spikes(c, p, info.height);
        break;
    case SpikeBones:
        spikes(c, p, info.height);
        // The bones are drawn for a cell that starts at y = 0, so they are moved down to the
        // bottom diamond, where the spike plate lies.
        c.translate(0, info.height - 128);
        bones(c);
        break;
    case Slow:
        slowFloor(c, p, false);
        break;
    case SlowB:
        slowFloor(c, p, true);
        break;
    case DecorBones:
        bones(c);
        break;
    case DecorCracks:
        cracks(c, p);
        break;
    case DecorCobweb:
        cobweb(c);
        break;
    case Candles:
        candles(c, p, info.height);
        break;
    case Pumpkins:
        pumpkinPile(c, info.height);
        break;
    case Grave:
        grave(c, info.height);
        break;
    case Collision:
        collisionMarker(c);
        break;
    case TileCount:
        break;
    }
    return img;
}

// Writes the pictures of one palette and then its tileset file, palette by palette. The first
// failure ends the run and leaves earlier files in place.
bool writeTiles(const std::string& outRoot, std::string& error)
{
    for (const auto& palette : palettes())
    {
        for (uint32_t id = 0; id < TileCount; ++id)
        {
            Tile t = static_cast<Tile>(id);
            std::string path = outRoot + "/room/tiles/" + palette + "/" + info(t).name + ".png";
            // Needed before the write, since each palette has a folder of its own.
            makeDirectories(parentDirectory(path));
            if (!drawDungeonTile(t, palette).writePng(path, error)) return false;
        }
        // Follows the pictures, so a palette whose drawing fails does not get a new tileset file.
        if (!writeTextFile(outRoot + "/" + tsxPath(palette), writeTsx(tileset(palette)), error)) return false;
        std::printf("%s: %d tiles\n", tsxPath(palette).c_str(), static_cast<int>(TileCount));
    }
    return true;
}
