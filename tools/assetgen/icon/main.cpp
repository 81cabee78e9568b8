// assetgen-icon --out DIR: writes DIR/hicolor/<N>x<N>/apps/tarvolin.png for the usual menu sizes.
// The icon is the game in one picture: a lit jack-o'-lantern on the night tile, cut by the
// hero's white slash. Drawn as vectors at every size so small icons stay crisp.
#include "Palette.h"
#include "core/Canvas.h"
#include "core/Image.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
using assetgen::Canvas;
using assetgen::Image;

void drawIcon(Canvas& c, double size)
{
    c.scale(size / 256.0, size / 256.0);
    const bool tiny = size < 32;
    const double outline = tiny ? 10 : 6;

    // The night tile behind everything.
    c.roundRect(8, 8, 240, 240, 44);
    c.fillLinear(0, 8, 0, 248, pal::nightLight, pal::nightDeep);
    c.roundRect(8, 8, 240, 240, 44);
    c.stroke(pal::black, outline);
    if (!tiny) c.glow(128, 150, 118, pal::pumpkin.alpha(0.35));

    // The pumpkin: three lobes and a stem.
    c.ellipse(88, 152, 52, 68);
    c.cel(pal::pumpkinDark, pal::shade(pal::pumpkinDark), -8, -8, outline);
    c.ellipse(168, 152, 52, 68);
    c.cel(pal::pumpkinDark, pal::shade(pal::pumpkinDark), -8, -8, outline);
    c.ellipse(128, 150, 62, 76);
    c.cel(pal::pumpkin, pal::pumpkinDark, -10, -10, outline);
    c.roundRect(116, 58, 24, 34, 8);
    c.cel(pal::wispDark, pal::shade(pal::wispDark), -4, -4, outline);

    // The carved face glows from inside.
    const auto face = pal::candyYellow;
    c.poly({{84, 128}, {110, 112}, {112, 142}});
    c.ink(face, outline * 0.6);
    c.poly({{172, 128}, {146, 112}, {144, 142}});
    c.ink(face, outline * 0.6);
    c.poly({{70, 166},
            {92, 178},
            {106, 168},
            {128, 184},
            {150, 168},
            {164, 178},
            {186, 166},
            {170, 204},
            {128, 214},
            {86, 204}});
    c.ink(face, outline * 0.6);
    if (!tiny) c.shine(104, 106, 18, 10, 0.4);

    // The hero's slash across it.
    c.moveTo(36, 214).curveTo(90, 150, 170, 82, 226, 48);
    c.stroke(pal::black, tiny ? 26 : 22);
    c.moveTo(36, 214).curveTo(90, 150, 170, 82, 226, 48);
    c.stroke(pal::white, tiny ? 14 : 11);
    if (!tiny) c.star(226, 48, 18, 6, 4, 45);
    if (!tiny) c.fill(pal::white);
}
} // namespace

int main(int argc, char** argv)
{
    std::string out;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty())
    {
        std::fprintf(stderr, "usage: assetgen-icon --out DIR\n");
        return 2;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
    {
        Image image(size, size);
        {
            Canvas canvas(image);
            drawIcon(canvas, size);
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(out) / "hicolor" / name / "apps";
        std::filesystem::create_directories(dir);
        std::string error;
        if (!image.writePng((dir / "tarvolin.png").string(), error))
        {
            std::fprintf(stderr, "assetgen-icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
