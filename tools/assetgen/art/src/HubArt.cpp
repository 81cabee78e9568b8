// The home hub's backdrop (the night over Tarvolin, behind the title and the room) and
// the title: the logo as an armature whose only animation bobs it and flickers its candles.
#include "Art.h"
#include "Keys.h"
#include "Palette.h"
#include "UiKit.h"

#include "core/ArmatureSampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace assetgen;

namespace
{

constexpr double kPi = 3.14159265358979323846;

// A small fixed-seed generator: the same stars on every run.
struct Rng
{
    uint32_t s;
    double next()
    {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

// Sky bands instead of a smooth ramp: flat rows compress to almost nothing.
void bandedSky(Canvas& c, double w, double h, const Rgba& top, const Rgba& bottom, int bands)
{
    for (int i = 0; i < bands; ++i)
    {
        double t = i / double(bands - 1);
        c.rect(0, h * i / bands, w, h / bands + 1).fill(top.mix(bottom, t * t));
    }
}

void hills(Canvas& c, double w, double baseY, double amp, double period, double phase, const Rgba& color,
           double h)
{
    std::vector<Pt> pts;
    for (double x = -40; x <= w + 40; x += 40)
        pts.push_back({x, baseY - amp * (0.6 * std::sin(x / period + phase) +
                                         0.4 * std::sin(x / (period * 0.43) + phase * 2))});
    c.newPath().curve(pts);
    c.lineTo(w + 40, h + 10).lineTo(-40, h + 10).close();
    c.fill(color);
}

void bareTree(Canvas& c, double x, double y, double s, const Rgba& color)
{
    c.save();
    c.translate(x, y);
    c.scale(s, s);
    c.moveTo(-8, 0)
        .lineTo(-4, -90)
        .lineTo(-30, -130)
        .lineTo(-26, -134)
        .lineTo(0, -104)
        .lineTo(4, -150)
        .lineTo(10, -150)
        .lineTo(8, -100)
        .lineTo(34, -126)
        .lineTo(38, -122)
        .lineTo(8, -84)
        .lineTo(10, 0)
        .close();
    c.fill(color);
    c.restore();
}

void house(Canvas& c, double x, double y, double w, double h, const Rgba& wall, const Rgba& lit, Rng& rng)
{
    c.rect(x, y - h, w, h).fill(wall);
    c.poly({{x - 10, y - h}, {x + w / 2, y - h - w * 0.55}, {x + w + 10, y - h}}).fill(wall);
    int cols = std::max(1, int(w / 40));
    for (int i = 0; i < cols; ++i)
        if (rng.next() < 0.7)
        {
            double wx = x + (i + 0.5) * w / cols - 7;
            c.rect(wx, y - h * 0.7, 14, 18).fill(lit);
        }
}

void backdrop(Canvas& c, double w, double h)
{
    // Night sky, deep at the top, dusky rose at the horizon.
    bandedSky(c, w, h, hex(0x0e0818), hex(0x4a2a5e), 40);
    Rng rng{20261031};
    for (int i = 0; i < 260; ++i)
    {
        double x = rng.next() * w, y = rng.next() * h * 0.62, r = 0.8 + rng.next() * 2.2;
        c.circle(x, y, r).fill(pal::white.alpha(0.45 + rng.next() * 0.5));
    }
    for (int i = 0; i < 10; ++i)
    {
        double x = rng.next() * w, y = rng.next() * h * 0.5;
        c.star(x, y, 7, 2.2, 4, 0).fill(pal::white.alpha(0.85));
    }
    // The moon, upper right of the title, with a halo and two thin clouds across it.
    const double mx = 1420, my = 190;
    for (int i = 6; i >= 1; --i)
        c.circle(mx, my, 130 + i * 34).fill(pal::lilac.alpha(0.035));
    c.circle(mx, my, 130).fill(hex(0xf6edd6));
    c.circle(mx - 34, my - 22, 26).fill(hex(0xe4d8bc));
    c.circle(mx + 40, my + 36, 18).fill(hex(0xe4d8bc));
    c.circle(mx + 18, my - 60, 12).fill(hex(0xe4d8bc));
    for (const auto& [cx, cy, cw] : std::vector<std::tuple<double, double, double>>{
             {1330, 240, 340}, {1540, 154, 260}, {520, 180, 300}, {1850, 330, 280}})
    {
        c.roundRect(cx - cw / 2, cy - 14, cw, 28, 14).fill(hex(0x6a4a8a, 0.55));
        c.roundRect(cx - cw * 0.3, cy - 30, cw * 0.55, 26, 13).fill(hex(0x6a4a8a, 0.45));
    }
    // Bats crossing the moon.
    for (const Pt& b : std::vector<Pt>{{1340, 130}, {1400, 90}, {1485, 145}, {1070, 200}})
    {
        c.save();
        c.translate(b.x, b.y);
        c.moveTo(-22, 0)
            .curveTo(-14, -8, -8, -4, 0, 2)
            .curveTo(8, -4, 14, -8, 22, 0)
            .curveTo(14, -2, 8, 4, 0, 6)
            .curveTo(-8, 4, -14, -2, -22, 0)
            .close();
        c.fill(hex(0x1a0e22));
        c.restore();
    }
    // Far hills, then the crypt on its hill, the village, the near ridge.
    hills(c, w, h - 430, 40, 180, 0.4, hex(0x35204e), h);
    // The crypt: a dark chapel with a round door glowing green, on the hill left of the moon.
    const double kx = 1710, ky = h - 470;
    c.poly(
         {{kx - 120, ky + 60}, {kx - 120, ky - 80}, {kx, ky - 170}, {kx + 120, ky - 80}, {kx + 120, ky + 60}})
        .fill(hex(0x22142f));
    c.rect(kx - 18, ky - 250, 36, 90).fill(hex(0x22142f));
    c.rect(kx - 4, ky - 300, 8, 60).fill(hex(0x22142f));
    c.rect(kx - 22, ky - 284, 44, 8).fill(hex(0x22142f));
    // The open door: dark inside, the wisps' green light welling up from the stairs below.
    c.glow(kx, ky + 30, 130, pal::wisp.alpha(0.22));
    c.moveTo(kx - 40, ky + 60)
        .lineTo(kx - 40, ky - 10)
        .curveTo(kx - 40, ky - 60, kx + 40, ky - 60, kx + 40, ky - 10)
        .lineTo(kx + 40, ky + 60)
        .close();
    c.fill(hex(0x0a0510));
    c.save();
    c.moveTo(kx - 40, ky + 60)
        .lineTo(kx - 40, ky - 10)
        .curveTo(kx - 40, ky - 60, kx + 40, ky - 60, kx + 40, ky - 10)
        .lineTo(kx + 40, ky + 60)
        .close();
    c.clipToPath();
    c.glow(kx, ky + 70, 70, pal::wisp.alpha(0.75));
    c.restore();
    hills(c, w, h - 330, 34, 140, 1.7, hex(0x2a1840), h);
    Rng town{7};
    double x = 300;
    while (x < 1420)
    {
        double hw = 60 + town.next() * 70, hh = 60 + town.next() * 80;
        house(c, x, h - 300 + town.next() * 20, hw, hh, hex(0x1e1230), pal::pumpkinLight.alpha(0.9), town);
        x += hw + 10 + town.next() * 30;
    }
    // The village's church spire.
    c.poly({{760, h - 420}, {800, h - 560}, {840, h - 420}}).fill(hex(0x1e1230));
    c.rect(765, h - 420, 70, 140).fill(hex(0x1e1230));
    c.circle(800, h - 380, 14).fill(pal::candyYellow.alpha(0.9));
    hills(c, w, h - 220, 30, 120, 2.9, hex(0x1c102a), h);
    for (double tx : {120.0, 300.0, 640.0, 1950.0})
        bareTree(c, tx, h - 220 + 10, 1.3, hex(0x1c102a));
    // Pumpkins glowing on the near ridge.
    for (const Pt& p : std::vector<Pt>{{220, h - 232}, {690, h - 214}, {1280, h - 230}, {1720, h - 212}})
    {
        c.glow(p.x, p.y, 40, pal::pumpkin.alpha(0.45));
        c.ellipse(p.x, p.y, 20, 15).fill(pal::pumpkinDark);
        c.poly({{p.x - 9, p.y - 4}, {p.x - 4, p.y - 4}, {p.x - 6.5, p.y - 9}}).fill(pal::candyYellow);
        c.poly({{p.x + 4, p.y - 4}, {p.x + 9, p.y - 4}, {p.x + 6.5, p.y - 9}}).fill(pal::candyYellow);
        c.rect(p.x - 7, p.y + 3, 14, 3).fill(pal::candyYellow);
    }
    hills(c, w, h - 110, 18, 200, 4.1, hex(0x150b20), h);
    // In the room view the picture ends 400 points above the screen's bottom, beside the room,
    // against black: its bottom fades into that black so no edge shows.
    for (int i = 0; i < 15; ++i)
        c.rect(0, h - 150 + i * 10, w, 10).fill(hex(0x000000, (i + 1) / 15.0));
}

// ---------------------------------------------------------------- the title

void logoWord(Canvas& c, const Font& font)
{
    // "Tarvolin" in the display face: a deep shadow, ink, a pumpkin rim, a candle-lit face.
    const double size = 250;
    c.newPath();
    c.textPath(font, size, "Tarvolin", 0, 80, 0.5);
    cairo_path_t* path = cairo_copy_path(c.cr());
    c.save();
    c.translate(10, 14);
    c.newPath();
    cairo_append_path(c.cr(), path);
    c.stroke(pal::nightDeep, 44);
    c.restore();
    c.newPath();
    cairo_append_path(c.cr(), path);
    c.stroke(Canvas::ink(), 36);
    c.newPath();
    cairo_append_path(c.cr(), path);
    c.stroke(pal::pumpkinDark, 16);
    c.newPath();
    cairo_append_path(c.cr(), path);
    c.fillLinear(0, -110, 0, 80, pal::candyYellow, pal::pumpkin);
    // A line of light across the top of the letters.
    c.save();
    c.newPath();
    cairo_append_path(c.cr(), path);
    c.clipToPath();
    c.rect(-600, -110, 1200, 60).fill(pal::white.alpha(0.28));
    c.restore();
    cairo_path_destroy(path);
}

void titlePumpkin(Canvas& c)
{
    // A carved pumpkin under the name, lit from inside.
    for (double dx : {-44.0, 44.0, 0.0})
    {
        c.ellipse(dx, 0, dx == 0 ? 58 : 52, 66);
        c.cel(pal::pumpkin, pal::pumpkinDark, -8, -8, 5);
    }
    c.roundRect(-9, -84, 18, 26, 5);
    c.cel(pal::wood, pal::woodShade, -2, -2, 4);
    c.poly({{-46, -14}, {-18, -14}, {-32, -40}});
    c.ink(pal::candyYellow, 3.5);
    c.poly({{18, -14}, {46, -14}, {32, -40}});
    c.ink(pal::candyYellow, 3.5);
    c.moveTo(-54, 10)
        .lineTo(-34, 20)
        .lineTo(-22, 10)
        .lineTo(-8, 22)
        .lineTo(8, 10)
        .lineTo(22, 22)
        .lineTo(34, 10)
        .lineTo(54, 10)
        .curveTo(40, 46, -40, 46, -54, 10)
        .close();
    c.ink(pal::candyYellow, 3.5);
}

void candle(Canvas& c)
{
    // Pivot at the wick's foot (the top of the wax).
    c.moveTo(-20, 0).curveTo(-16, -6, 16, -6, 20, 0).lineTo(22, 120).lineTo(-22, 120).close();
    c.cel(pal::bone, pal::boneShade, -5, -3, 4.5);
    // A drip of wax down the front.
    c.moveTo(-6, -2).lineTo(-6, 30).curveTo(-6, 40, 6, 40, 6, 30).lineTo(6, -2).close();
    c.fill(pal::white);
    c.roundRect(-34, 116, 68, 14, 6);
    c.cel(pal::gold, pal::goldShade, -2, -2, 4);
    c.line(0, 0, 0, -12, Canvas::ink(), 4);
}

void flame(Canvas& c)
{
    // Pivot at the flame's foot, so scaling it flickers upwards.
    c.moveTo(0, 0).curveTo(-18, -8, -16, -34, 0, -62).curveTo(16, -34, 18, -8, 0, 0).close();
    c.ink(pal::pumpkin, 3.5);
    c.moveTo(0, -4).curveTo(-9, -10, -8, -26, 0, -42).curveTo(8, -26, 9, -10, 0, -4).close();
    c.fill(pal::candyYellow);
}

void candleGlow(Canvas& c)
{
    c.glow(0, 0, 150, pal::pumpkinLight.alpha(0.5));
}

// The candles' tops and the pumpkin, in title space (y up, origin at the middle of the word).
constexpr double kCandleX = 520, kCandleY = -20;

} // namespace

void makeHub(Book& book)
{
    book.add(kUiBg, drawFixed("MainMenuBG.png", 2048, 1080, [](Canvas& c) { backdrop(c, 2048, 1080); }));

    Font& title = book.titleFont();
    book.add(kTitle, drawPicture("title_logo", 700, [&title](Canvas& c) { logoWord(c, title); }));
    book.add(kTitle, drawPicture("title_pumpkin", 110, titlePumpkin));
    book.add(kTitle, drawPicture("title_candle", 140, candle));
    book.add(kTitle, drawPicture("title_flame", 70, flame));
    book.add(kTitle, drawPicture("title_glow", 160, candleGlow));

    ArmArmature a;
    a.name = "title";
    auto add = [&](ArmBone b, const std::string& frame, double dx = 0, double dy = 0)
    {
        if (!frame.empty())
            b.displays.push_back(book.display(frame, dx, dy));
        else
            b.display = -1;
        a.bones.push_back(b);
    };
    // The hub stands the title's middle as high above the screen's bottom as the title is
    // tall, with the loading and copyright lines 350 and 450 below it: a clear box 540 tall
    // around the logo keeps them on screen.
    {
        Picture clear;
        clear.name = "title_bounds";
        clear.image = Image(16, 16);
        book.add(kTitle, std::move(clear));
        ArmBone b = bone("bounds", "", 0, 0, -100);
        ArmDisplay d;
        d.frame = "title_bounds";
        d.x = -670;
        d.y = -320;
        d.anchorX = 0;
        d.anchorY = 0;
        d.scaleX = 1340 / 16.0;
        d.scaleY = 540 / 16.0;
        b.displays.push_back(d);
        a.bones.push_back(b);
    }
    add(bone("logo", "", 0, 0, 0), "");
    for (int side = 0; side < 2; ++side)
    {
        const double sx = side == 0 ? -kCandleX : kCandleX;
        const std::string n = side == 0 ? "left" : "right";
        add(bone("glow " + n, "logo", sx, kCandleY + 40, 1), "title_glow");
        add(bone("candle " + n, "logo", sx, kCandleY, 3), "title_candle");
        add(bone("flame " + n, "candle " + n, 0, 12, 4), "title_flame");
    }
    add(bone("pumpkin", "logo", 0, -200, 2), "title_pumpkin");
    add(bone("word", "logo", 0, 0, 5), "title_logo");

    // Animation 0: a slow bob, the candles' flames flickering out of step.
    ArmAnimation live = anim("alive", 4.0, true);
    track(live, "logo",
          {key(0).y(0).rot(0), key(1).y(10).rot(0.8), key(2).y(0).rot(0), key(3).y(10).rot(-0.8),
           key(4).y(0).rot(0)});
    track(live, "pumpkin",
          {key(0).s(1), key(1).sx(1.04).sy(0.97), key(2).s(1), key(3).sx(1.04).sy(0.97), key(4).s(1)});
    for (int side = 0; side < 2; ++side)
    {
        const std::string n = side == 0 ? "left" : "right";
        auto& flameTrack = live.track("flame " + n);
        auto& glowTrack = live.track("glow " + n);
        Rng rng{side == 0 ? 11u : 29u};
        const int steps = 24;
        double firstF = 0, firstRot = 0;
        for (int k = 0; k <= steps; ++k)
        {
            double t = 4.0 * k / steps;
            double f = 0.82 + rng.next() * 0.3, r = (rng.next() - 0.5) * 8;
            if (k == 0) firstF = f, firstRot = r;
            if (k == steps) f = firstF, r = firstRot; // the loop closes without a jump
            key fk(t);
            fk.sx(1.0 - (f - 1) * 0.5).sy(f).rot(r).ease(Easing::Linear);
            flameTrack.keys.push_back(fk);
            key gk(t);
            gk.op(150 + (f - 0.82) / 0.3 * 105).s(0.9 + (f - 0.82) * 0.6).ease(Easing::Linear);
            glowTrack.keys.push_back(gk);
        }
    }
    a.animations.push_back(live);
    book.armatureFile("UI/title.xml").push_back(a);

    // The hub measures the title by this picture (never shown): the logo's rest look.
    FrameLookup lookup = [&book](const std::string& f) { return book.find(f); };
    ArmatureSampler sampler(book.armatureFile("UI/title.xml").back(), lookup);
    const auto rest = sampler.pose(-1, 0);
    double x0, y0, x1, y1;
    sampler.bounds(rest, x0, y0, x1, y1);
    const int w = static_cast<int>(std::ceil(x1 - x0)), h = static_cast<int>(std::ceil(y1 - y0));
    book.add(kTitle,
             drawFixed("UI_title.png", w, h, [&](Canvas& c) { sampler.draw(c.cr(), rest, -x0, y1); }));
    (void)kPi;
}
