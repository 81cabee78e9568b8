/*
 * Holds the colour and point values that the drawing code passes around, with blending on straight
 * components.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen
{

// A straight (not premultiplied) colour, components 0..1.
struct Rgba
{
    double r = 0, g = 0, b = 0, a = 1;

    // t is not clamped: 0 gives this colour, 1 gives o, and values outside that range overshoot.
    Rgba mix(const Rgba& o, double t) const
    {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgba darker(double k) const { return mix({0.05, 0.02, 0.09, a}, k); }
    Rgba lighter(double k) const { return mix({1, 1, 1, a}, k); }
    Rgba alpha(double na) const { return {r, g, b, na}; }
};

// 0xff8000 gives r 1, g 128/255 (about 0.5) and b 0.
inline Rgba hex(uint32_t rgb, double a = 1)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

struct Pt
{
    double x = 0, y = 0;
};

} // namespace assetgen
