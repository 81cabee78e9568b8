#include "engine/render/CoverPolygon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine
{

namespace
{
// Directions of the cutting edges: the diagonals and the slopes of isometric tiles
// (2:1), which is what the game's pictures mostly are besides rectangles.
constexpr std::array<std::array<int, 2>, 12> kDirections{{{1, 1},
                                                          {1, -1},
                                                          {-1, 1},
                                                          {-1, -1},
                                                          {1, 2},
                                                          {1, -2},
                                                          {-1, 2},
                                                          {-1, -2},
                                                          {2, 1},
                                                          {2, -1},
                                                          {-2, 1},
                                                          {-2, -1}}};
// Worth it only when it leaves out at least this share of the rectangle.
constexpr double kMinSaving = 0.15;

double area(const std::vector<Vec2>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vec2& u = p[i];
        const Vec2& w = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * w.y - static_cast<double>(w.x) * u.y;
    }
    return std::fabs(a) / 2;
}

// Keeps the part of a convex polygon where dx * x + dy * y <= limit.
void cut(std::vector<Vec2>& poly, std::vector<Vec2>& scratch, double dx, double dy, double limit)
{
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i)
    {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % poly.size()];
        const double dp = dx * p.x + dy * p.y - limit;
        const double dq = dx * q.x + dy * q.y - limit;
        if (dp <= 0) scratch.push_back(p);
        if ((dp <= 0) != (dq <= 0))
        {
            const double t = dp / (dp - dq);
            scratch.push_back(
                {static_cast<float>(p.x + (q.x - p.x) * t), static_cast<float>(p.y + (q.y - p.y) * t)});
        }
    }
    // A cut through a corner repeats it; a repeated point only adds an empty triangle.
    poly.clear();
    for (const Vec2& p : scratch)
        if (poly.empty() || std::fabs(p.x - poly.back().x) > 1e-4f || std::fabs(p.y - poly.back().y) > 1e-4f)
            poly.push_back(p);
    while (poly.size() > 1 && std::fabs(poly.front().x - poly.back().x) <= 1e-4f &&
           std::fabs(poly.front().y - poly.back().y) <= 1e-4f)
        poly.pop_back();
}
} // namespace

std::vector<Vec2> coverPolygon(const uint8_t* alpha, int width, int height, int texelBytes, int pitch)
{
    if (!alpha || width <= 0 || height <= 0) return {};
    // Per row, the first and last texel that shows; the widest reach in any direction is
    // at one of them.
    double support[kDirections.size()];
    std::fill(std::begin(support), std::end(support), -1e30);
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = alpha + static_cast<size_t>(y) * pitch;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (row[static_cast<size_t>(x) * texelBytes] != 0)
            {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        // A texel covers [x, x + 1]; filtering reaches half a texel further, and one
        // more texel of margin keeps rounding in the rasteriser on the safe side.
        const double x0 = first - 1.0, x1 = last + 2.0, y0 = y - 1.0, y1 = y + 2.0;
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
        for (size_t d = 0; d < kDirections.size(); ++d)
        {
            const double dx = kDirections[d][0], dy = kDirections[d][1];
            for (double px : {x0, x1})
                for (double py : {y0, y1})
                    support[d] = std::max(support[d], dx * px + dy * py);
        }
    }
    if (minX > maxX) return {}; // nothing shows: the whole quad is as cheap a description
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    std::vector<Vec2> poly{{0, 0}, {0, h}, {w, h}, {w, 0}}, scratch;
    cut(poly, scratch, -1, 0, -minX);
    cut(poly, scratch, 1, 0, maxX);
    cut(poly, scratch, 0, -1, -minY);
    cut(poly, scratch, 0, 1, maxY);
    for (size_t d = 0; d < kDirections.size(); ++d)
        cut(poly, scratch, kDirections[d][0], kDirections[d][1], support[d]);
    if (poly.size() < 3 || area(poly) > (1 - kMinSaving) * static_cast<double>(w) * h) return {};
    for (Vec2& p : poly)
        p = {p.x / w, p.y / h};
    return poly;
}

} // namespace engine
