/*
 * Checks coverPolygon against small images built in memory. Each case paints an RGBA buffer from a
 * per-texel predicate, hands its alpha channel to coverPolygon and tests what comes back: points
 * within 0..1, an area below a share of the rectangle, and room for each visible texel plus a
 * margin. An empty polygon is a valid answer, which the opaque and the blank image both expect.
 */
#include "engine/render/CoverPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

namespace
{

// Inside or on the edge of a convex polygon (either winding), with a little slack.
bool contains(const std::vector<Vec2>& poly, Vec2 p)
{
    bool left = false, right = false;
    for (size_t i = 0; i < poly.size(); ++i)
    {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        // The sign says on which side of the edge a-b the point lies. A point outside a convex
        // polygon meets both signs; one on an edge gives about 0, which counts for neither side.
        const double cross =
            (static_cast<double>(b.x) - a.x) * (p.y - a.y) - (static_cast<double>(b.y) - a.y) * (p.x - a.x);
        left = left || cross > 1e-4;
        right = right || cross < -1e-4;
    }
    return !(left && right);
}

double area(const std::vector<Vec2>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += static_cast<double>(p[i].x) * p[(i + 1) % p.size()].y -
             static_cast<double>(p[(i + 1) % p.size()].x) * p[i].y;
    // The shoelace sum is negative for one winding, so its sign is dropped.
    return std::fabs(a) / 2;
}

TEST(CoverPolygon, HoldsEveryVisibleTexelWithRoomForFilteringAndLeavesTheRestOut)
{
    struct Case
    {
        const char* name;
        int w, h;
        std::function<bool(double x, double y)> shows; // texel centre, in texels
        bool expectPolygon;
        double maxShare; // of the rectangle, when there is a polygon
    } cases[] = {
        {"opaque", 64, 32, [](double, double) { return true; }, false, 0},
        {"empty", 64, 32, [](double, double) { return false; }, false, 0},
        {"isometric tile", 256, 128,
         [](double x, double y) { return std::fabs(x - 128) / 128 + std::fabs(y - 64) / 64 <= 1; }, true,
         0.56},
        {"disc", 100, 100, [](double x, double y) { return std::hypot(x - 50, y - 50) <= 45; }, true, 0.72},
        {"one texel", 40, 40, [](double x, double y) { return x == 20.5 && y == 10.5; }, true, 0.01},
        {"corner texel", 40, 40, [](double x, double y) { return x == 0.5 && y == 39.5; }, true, 0.01},
        {"band", 64, 64, [](double, double y) { return y > 20 && y < 30; }, true, 0.25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4, 0);
        // Alpha 1 out of 255 is the faintest visible texel and must already count.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (c.shows(x + 0.5, y + 0.5)) rgba[(static_cast<size_t>(y) * c.w + x) * 4 + 3] = 1;
        // Starts at the first alpha byte, then steps 4 bytes per texel and c.w * 4 per row.
        const std::vector<Vec2> poly = coverPolygon(rgba.data() + 3, c.w, c.h, 4, c.w * 4);
        ASSERT_EQ(!poly.empty(), c.expectPolygon);
        if (poly.empty()) continue;
        std::vector<Vec2> texels;
        for (const Vec2& p : poly)
        {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 1);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 1);
            texels.push_back({p.x * c.w, p.y * c.h});
        }
        EXPECT_LE(area(texels), c.maxShare * c.w * c.h);
        // Filtering at any point within a texel of a visible texel's square reads it.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
            {
                if (!rgba[(static_cast<size_t>(y) * c.w + x) * 4 + 3]) continue;
                // The texel's square runs from x to x + 1, so -1 and 2 are the corners of that
                // square grown by one texel. In a convex polygon the four corners vouch for all
                // between them.
                for (double dx : {-1.0, 2.0})
                    for (double dy : {-1.0, 2.0})
                    {
                        const Vec2 p(static_cast<float>(std::clamp(x + dx, 0.0, double(c.w))),
                                     static_cast<float>(std::clamp(y + dy, 0.0, double(c.h))));
                        ASSERT_TRUE(contains(texels, p)) << "texel " << x << "," << y;
                    }
            }
    }
}

} // namespace
