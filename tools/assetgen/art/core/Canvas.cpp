/*
 * Wraps a Cairo context on an image as a small drawing interface. Shape methods add to the current
 * path and return the canvas so that calls can be chained; painting methods then colour that path
 * and use it up. Unpainted shapes therefore stay pending and join whatever is painted next, which
 * is why several convenience methods start by clearing the path. Line caps and joins are round by
 * default.
 */
#include "core/Canvas.h"

#include <cmath>

namespace assetgen
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
}

Canvas::Canvas(Image& image) : mCr(cairo_create(image.surface()))
{
    cairo_set_antialias(mCr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas()
{
    cairo_destroy(mCr);
}

Canvas& Canvas::moveTo(double x, double y)
{
    cairo_move_to(mCr, x, y);
    return *this;
}

Canvas& Canvas::lineTo(double x, double y)
{
    cairo_line_to(mCr, x, y);
    return *this;
}

Canvas& Canvas::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    cairo_curve_to(mCr, x1, y1, x2, y2, x3, y3);
    return *this;
}

Canvas& Canvas::close()
{
    cairo_close_path(mCr);
    return *this;
}

Canvas& Canvas::newPath()
{
    cairo_new_path(mCr);
    return *this;
}

Canvas& Canvas::ellipse(double cx, double cy, double rx, double ry)
{
    // A zero radius would give a scale that cannot be inverted and put the context in an error
    // state, so nothing is added.
    if (rx <= 0 || ry <= 0) return *this;
    // Starts a separate subpath; otherwise the arc would be joined by a line to the current point.
    cairo_new_sub_path(mCr);
    cairo_save(mCr);
    cairo_translate(mCr, cx, cy);
    cairo_scale(mCr, rx, ry);
    cairo_arc(mCr, 0, 0, 1, 0, 2 * kPi);
    // Restoring the scale before any painting keeps a later outline evenly wide on a stretched
    // ellipse.
    cairo_restore(mCr);
    cairo_close_path(mCr);
    return *this;
}

Canvas& Canvas::rect(double x, double y, double w, double h)
{
    cairo_rectangle(mCr, x, y, w, h);
    return *this;
}

Canvas& Canvas::roundRect(double x, double y, double w, double h, double r)
{
    // The radius is limited to half the shorter side: 40 x 10 with r = 8 uses 5.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(mCr);
    // The corners run top right, bottom right, bottom left, top left, and Cairo adds the straight
    // edges between consecutive arcs.
    cairo_arc(mCr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(mCr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(mCr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(mCr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(mCr);
    return *this;
}

Canvas& Canvas::poly(const std::vector<Pt>& points, bool closed)
{
    if (points.empty()) return *this;
    cairo_move_to(mCr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(mCr, points[i].x, points[i].y);
    if (closed) cairo_close_path(mCr);
    return *this;
}

// Draws a smooth closed outline through every point, with neighbours wrapping around the list.
// Fewer than three points go to poly().
Canvas& Canvas::blob(const std::vector<Pt>& p, double tension)
{
    const size_t n = p.size();
    if (n < 3) return poly(p);
    cairo_move_to(mCr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i)
    {
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        // A tension of 1 gives the usual Catmull-Rom to Bezier factor of 1/6, while 0 puts the
        // control points on the ends and makes straight edges.
        double k = tension / 6.0;
        cairo_curve_to(mCr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    cairo_close_path(mCr);
    return *this;
}

// The open counterpart of blob(): at either end the missing neighbour is replaced by the end point
// itself. With tension 1, the first segment of (0,0), (6,0), (12,6) has control points (1,0) and
// (4,-1).
Canvas& Canvas::curve(const std::vector<Pt>& p, double tension)
{
    const size_t n = p.size();
    if (n < 2) return *this;
    cairo_move_to(mCr, p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const Pt& p0 = p[i == 0 ? 0 : i - 1];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[i + 2 < n ? i + 2 : n - 1];
        double k = tension / 6.0;
        cairo_curve_to(mCr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    return *this;
}

// Angles grow clockwise on a y-down canvas. Cairo joins the arc to an existing current point with
// a line.
Canvas& Canvas::arc(double cx, double cy, double r, double fromDeg, double toDeg)
{
    cairo_arc(mCr, cx, cy, r, fromDeg * kPi / 180, toDeg * kPi / 180);
    return *this;
}

Canvas& Canvas::star(double cx, double cy, double outer, double inner, int points, double rotationDeg)
{
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i)
    {
        // Tips and notches alternate at equal angles: five points give ten vertices 36 degrees
        // apart. A rotation of -90 puts the first tip at the top.
        double a = (rotationDeg + i * 180.0 / points) * kPi / 180;
        double r = i % 2 == 0 ? outer : inner;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return poly(pts);
}

void Canvas::fill(const Rgba& color)
{
    source(color);
    cairo_fill(mCr);
}

void Canvas::stroke(const Rgba& color, double width, bool round)
{
    source(color);
    cairo_set_line_width(mCr, width);
    cairo_set_line_cap(mCr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(mCr);
    // Other methods rely on the constructor's round cap, so a butt cap must not outlast this call.
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
}

void Canvas::ink(const Rgba& color, double outline)
{
    source(color);
    // Keeps the path for the outline, which is centred on the edge and so covers half its width of
    // the fill.
    cairo_fill_preserve(mCr);
    if (outline > 0)
    {
        // A translucent fill gets an outline of the same alpha.
        source(Canvas::ink().alpha(color.a < 1 ? color.a : 1));
        cairo_set_line_width(mCr, outline);
        cairo_stroke(mCr);
    }
    else
        cairo_new_path(mCr);
}

// Two-tone fill: the shape is flooded with shade, then covered by a copy of itself moved by (dx,
// dy). Shade remains on the side away from the move, so (-3, -4) leaves it at the right and
// bottom.
void Canvas::cel(const Rgba& color, const Rgba& shade, double dx, double dy, double outline)
{
    // Clipping and filling both use up the path, so a copy is needed for the shifted fill and
    // again for the outline.
    cairo_path_t* path = cairo_copy_path(mCr);
    cairo_save(mCr);
    cairo_clip(mCr);
    source(shade);
    cairo_paint(mCr);
    cairo_translate(mCr, dx, dy);
    cairo_new_path(mCr);
    // The copied coordinates are replayed under the translation, which is what shifts the shape.
    cairo_append_path(mCr, path);
    source(color);
    cairo_fill(mCr);
    // Drops the clip and the shift, so the outline follows the original shape and is not cut at
    // its edge.
    cairo_restore(mCr);
    cairo_new_path(mCr);
    cairo_append_path(mCr, path);
    if (outline > 0)
    {
        source(Canvas::ink());
        cairo_set_line_width(mCr, outline);
        cairo_stroke(mCr);
    }
    else
        cairo_new_path(mCr);
    cairo_path_destroy(path);
}

// Beyond the two end points Cairo continues the end colours. The context holds its own reference
// to the pattern, so ours is released at once.
void Canvas::fillLinear(double x0, double y0, double x1, double y1, const Rgba& c0, const Rgba& c1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(mCr, p);
    cairo_fill(mCr);
    cairo_pattern_destroy(p);
}

void Canvas::fillRadial(double cx, double cy, double r, const Rgba& inner, const Rgba& outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(mCr, p);
    cairo_fill(mCr);
    cairo_pattern_destroy(p);
}

void Canvas::outlinedFill(const Rgba& color, double outline)
{
    source(Canvas::ink());
    // The stroke is doubled because the fill then hides its inner half: an outline of 3 strokes 6
    // and leaves 3 outside the shape.
    cairo_set_line_width(mCr, outline * 2);
    cairo_stroke_preserve(mCr);
    source(color);
    cairo_fill(mCr);
}

void Canvas::line(double x0, double y0, double x1, double y1, const Rgba& color, double width)
{
    cairo_new_path(mCr);
    cairo_move_to(mCr, x0, y0);
    cairo_line_to(mCr, x1, y1);
    stroke(color, width);
}

void Canvas::inkLine(double x0, double y0, double x1, double y1, const Rgba& color, double width,
                     double outline)
{
    cairo_new_path(mCr);
    cairo_move_to(mCr, x0, y0);
    cairo_line_to(mCr, x1, y1);
    // The first stroke uses up the path, so the copy supplies it again for the coloured line.
    // Width 4 with outline 1 strokes 6 in ink, then 4 in colour.
    cairo_path_t* path = cairo_copy_path(mCr);
    stroke(Canvas::ink(), width + outline * 2);
    cairo_append_path(mCr, path);
    stroke(color, width);
    cairo_path_destroy(path);
}

// The pending path is not cleared, so start with an empty one or those shapes are filled as well.
void Canvas::shine(double cx, double cy, double rx, double ry, double alpha)
{
    ellipse(cx, cy, rx, ry);
    fill({1, 1, 1, alpha});
}

void Canvas::glow(double cx, double cy, double r, const Rgba& color)
{
    cairo_new_path(mCr);
    circle(cx, cy, r);
    // The gradient ends at the circle's own radius, so the outer colour is reached exactly at the
    // rim.
    fillRadial(cx, cy, r, color, color.alpha(0));
}

void Canvas::rotate(double degrees)
{
    cairo_rotate(mCr, degrees * kPi / 180);
}

// Uses up the path. The clip can only shrink until an earlier saved state is restored.
void Canvas::clipToPath()
{
    cairo_clip(mCr);
}

// Adds glyph outlines to the path without painting. The y value is the baseline, and an unloaded
// font adds nothing.
void Canvas::textPath(const Font& font, double size, const std::string& text, double x, double y,
                      double align)
{
    if (!font.loaded()) return;
    cairo_set_font_face(mCr, font.face());
    cairo_set_font_size(mCr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, outlines and advances are not snapped to whole pixels.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(mCr, options);
    cairo_font_options_destroy(options);
    cairo_text_extents_t ext;
    cairo_text_extents(mCr, text.c_str(), &ext);
    // Align is the share of the advance placed left of x: a text 80 wide at x = 100 starts at 60
    // with align 0.5.
    cairo_move_to(mCr, x - (ext.x_advance * align), y);
    cairo_text_path(mCr, text.c_str());
}

// Measures the advance, including side spacing, not the inked width. It leaves the context's font
// and size changed.
double Canvas::textWidth(const Font& font, double size, const std::string& text)
{
    if (!font.loaded()) return 0;
    cairo_set_font_face(mCr, font.face());
    cairo_set_font_size(mCr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(mCr, text.c_str(), &ext);
    return ext.x_advance;
}

void Canvas::label(const Font& font, const std::string& text, double x, double y, double size,
                   const Rgba& color, double align)
{
    cairo_new_path(mCr);
    textPath(font, size, text, x, y, align);
    fill(color);
}

} // namespace assetgen
