#pragma once

#include "core/Color.h"
#include "core/Font.h"
#include "core/Image.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen
{

// Drawing helpers for the flat cartoon look: shapes are built as a path, then inked
// (filled and outlined in the dark ink colour) or cel-shaded (a darker crescent on
// the side away from the light, which comes from the top left). Coordinates are
// Cairo's: y grows downwards.
class Canvas
{
public:
    static constexpr double kOutline = 4.0;
    static Rgba ink() { return hex(0x1a0e22); }

    explicit Canvas(Image& image);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    cairo_t* cr() const { return mCr; }

    // Path building; every shape adds to the current path.
    Canvas& moveTo(double x, double y);
    Canvas& lineTo(double x, double y);
    Canvas& curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    Canvas& close();
    Canvas& ellipse(double cx, double cy, double rx, double ry);
    Canvas& circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
    Canvas& rect(double x, double y, double w, double h);
    Canvas& roundRect(double x, double y, double w, double h, double r);
    Canvas& poly(const std::vector<Pt>& points, bool closed = true);
    // A smooth closed curve through the points (Catmull-Rom turned into Béziers).
    Canvas& blob(const std::vector<Pt>& points, double tension = 1.0);
    // A smooth open curve through the points.
    Canvas& curve(const std::vector<Pt>& points, double tension = 1.0);
    Canvas& arc(double cx, double cy, double r, double fromDeg, double toDeg);
    Canvas& star(double cx, double cy, double outer, double inner, int points, double rotationDeg = -90);
    Canvas& newPath();

    // Painting consumes the current path.
    void fill(const Rgba& color);
    void stroke(const Rgba& color, double width, bool round = true);
    void ink(const Rgba& color, double outline = kOutline);
    // Fill, a shade crescent opposite the offset (dx, dy) of the lit part, then the outline.
    void cel(const Rgba& color, const Rgba& shade, double dx = -6, double dy = -6, double outline = kOutline);
    void fillLinear(double x0, double y0, double x1, double y1, const Rgba& c0, const Rgba& c1);
    void fillRadial(double cx, double cy, double r, const Rgba& inner, const Rgba& outer);
    // Outline only in ink, then the fill over its inner half (for text and thin parts).
    void outlinedFill(const Rgba& color, double outline = kOutline);

    void line(double x0, double y0, double x1, double y1, const Rgba& color, double width);
    void inkLine(double x0, double y0, double x1, double y1, const Rgba& color, double width,
                 double outline = kOutline);
    // A soft white highlight ellipse.
    void shine(double cx, double cy, double rx, double ry, double alpha = 0.55);
    // A radial glow fading to transparent.
    void glow(double cx, double cy, double r, const Rgba& color);

    void save() { cairo_save(mCr); }
    void restore() { cairo_restore(mCr); }
    void translate(double x, double y) { cairo_translate(mCr, x, y); }
    void rotate(double degrees);
    void scale(double sx, double sy) { cairo_scale(mCr, sx, sy); }
    void clipToPath(); // clips to the current path and consumes it
    void setOperator(cairo_operator_t op) { cairo_set_operator(mCr, op); }

    // Text as outlines with the font; align 0 left, 0.5 centre, 1 right; y is the baseline.
    void textPath(const Font& font, double size, const std::string& text, double x, double y,
                  double align = 0.5);
    double textWidth(const Font& font, double size, const std::string& text);
    // Filled text in one colour (labels of the contact sheets).
    void label(const Font& font, const std::string& text, double x, double y, double size, const Rgba& color,
               double align = 0);

private:
    void source(const Rgba& c) { cairo_set_source_rgba(mCr, c.r, c.g, c.b, c.a); }
    cairo_t* mCr;
};

} // namespace assetgen
