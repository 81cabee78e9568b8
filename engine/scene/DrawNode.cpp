/*
 * Turns dots, lines, polygons, rectangles and circles into coloured triangles. Each shape appends
 * to one list of vertices and one of indices through a few shared builders: a fan for round
 * shapes, a quad for four corners and a band for outlines. Nothing reaches the renderer until
 * draw(), which transforms and tints a copy of the vertices and submits it in one call, with the
 * shapes in the order they were added. The stored shapes remain for later frames until clear().
 */
#include "engine/scene/DrawNode.h"

#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr float kPi = 3.14159265358979f;

// Enough sides that a dot looks round at its size.
unsigned dotSegments(float radius)
{
    // One side for each half unit of radius, held between 8 and 48: radius 10 gives 20 sides,
    // anything up to 4 gives 8 and anything from 24 gives 48.
    return static_cast<unsigned>(std::clamp(radius * 2.f, 8.f, 48.f));
}

Vec2 perpendicular(const Vec2& v)
{
    return {-v.y, v.x};
}

} // namespace

DrawNode* DrawNode::create()
{
    auto* node = new DrawNode();
    node->init();
    node->autorelease();
    return node;
}

bool DrawNode::init()
{
    Node::init();
    mVertices.reserve(64);
    mIndices.reserve(96);
    return true;
}

// Returns the new vertex's index for use in addTriangle. Vertices are only appended, so an index
// stays good until clear() empties both lists together.
int DrawNode::addVertex(const Vec2& position, const Color4B& color)
{
    mVertices.push_back(Vertex{position, color, Vec2::ZERO});
    return static_cast<int>(mVertices.size() - 1);
}

void DrawNode::addTriangle(int a, int b, int c)
{
    mIndices.push_back(a);
    mIndices.push_back(b);
    mIndices.push_back(c);
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color)
{
    // a-b-c-d around the quad.
    int i0 = addVertex(a, color), i1 = addVertex(b, color), i2 = addVertex(c, color),
        i3 = addVertex(d, color);
    addTriangle(i0, i1, i2);
    addTriangle(i0, i2, i3);
}

// Adds segments + 2 vertices and one triangle per segment. A full circle stores its starting rim
// point twice, at both ends of the sweep, rather than wrapping back to the first index.
void DrawNode::addFan(const Vec2& center, float radius, float startAngle, float sweep, unsigned segments,
                      const Color4B& color)
{
    if (segments == 0 || radius <= 0) return;
    int c = addVertex(center, color);
    int prev = addVertex(center + Vec2::forAngle(startAngle) * radius, color);
    for (unsigned i = 1; i <= segments; ++i)
    {
        float a = startAngle + sweep * static_cast<float>(i) / static_cast<float>(segments);
        int next = addVertex(center + Vec2::forAngle(a) * radius, color);
        addTriangle(c, prev, next);
        prev = next;
    }
}

void DrawNode::addBand(const Vec2* points, size_t count, bool closed, float width, const Color4B& color)
{
    if (count < 2 || width <= 0) return;
    const float half = width * 0.5f;
    const size_t edges = closed ? count : count - 1;
    // One quad per edge, with mitred joins so corners close without gaps.
    auto offsetAt = [&](size_t i)
    {
        const Vec2& p = points[i];
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < count;
        Vec2 nPrev, nNext;
        if (hasPrev) nPrev = perpendicular(p - points[(i + count - 1) % count]).getNormalized();
        if (hasNext) nNext = perpendicular(points[(i + 1) % count] - p).getNormalized();
        if (!hasPrev) return nNext * half;
        if (!hasNext) return nPrev * half;
        Vec2 mitre = (nPrev + nNext).getNormalized();
        // The mitre must be longer than half for the band to keep its width along both edges: at a
        // right angle cosHalf is about 0.707 and the offset about 1.41 * half. The floor of 0.25
        // limits it to 4 * half.
        float cosHalf = mitre.dot(nNext);
        if (cosHalf < 0.25f) cosHalf = 0.25f; // very sharp corners: cap the spike
        return mitre * (half / cosHalf);
    };
    for (size_t e = 0; e < edges; ++e)
    {
        size_t i = e, j = (e + 1) % count;
        // Neighbouring edges compute the same offset at the point they share, so their quads meet
        // exactly along the mitre line.
        Vec2 oi = offsetAt(i), oj = offsetAt(j);
        addQuad(points[i] - oi, points[j] - oj, points[j] + oj, points[i] + oi, color);
    }
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color)
{
    addFan(center, radius, 0, 2 * kPi, dotSegments(radius), color.toColor4B());
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    if (radius <= 0) return;
    const Color4B c = color.toColor4B();
    Vec2 dir = to - from;
    // A zero-length segment has no direction; with angle 0 the quad collapses and the two caps
    // form a full dot.
    float angle = dir.lengthSquared() > 0 ? dir.getAngle() : 0.f;
    Vec2 n = Vec2::forAngle(angle + kPi / 2) * radius;
    addQuad(from - n, to - n, to + n, from + n, c);
    const unsigned caps = std::max(4u, dotSegments(radius) / 2);
    // This cap sweeps from one side of the line round its tip to the other; the one at `from`
    // starts half a turn later, so it faces backwards.
    addFan(to, radius, angle - kPi / 2, kPi, caps, c);
    addFan(from, radius, angle + kPi / 2, kPi, caps, c);
}

// The line width is read now and built into the vertices, so a later change of the director's
// width leaves stored lines as they were.
void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    Vec2 points[2] = {from, to};
    addBand(points, 2, false, Director::get().getLineWidth(), color.toColor4B());
}

void DrawNode::drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    if (!vertices || count < 2) return;
    if (count >= 3 && fillColor.a > 0)
    {
        const Color4B fill = fillColor.toColor4B();
        int first = addVertex(vertices[0], fill);
        int prev = addVertex(vertices[1], fill);
        // A fan around the first corner, which is why the polygon has to be convex: 5 corners give
        // 3 triangles.
        for (size_t i = 2; i < count; ++i)
        {
            int next = addVertex(vertices[i], fill);
            addTriangle(first, prev, next);
            prev = next;
        }
    }
    // Added after the fill so that it covers the fill's edge. Two points give an open line instead
    // of a closed outline.
    if (borderWidth > 0 && borderColor.a > 0)
        addBand(vertices, count, count >= 3, borderWidth, borderColor.toColor4B());
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    addBand(corners, 4, true, Director::get().getLineWidth(), color.toColor4B());
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    addQuad(origin, {destination.x, origin.y}, destination, {origin.x, destination.y}, color.toColor4B());
}

void DrawNode::drawCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color)
{
    drawCircle(center, radius, 0, segments, false, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                          bool drawLineToCenter, const Color4F& color)
{
    if (segments < 3 || radius <= 0) return;
    mScratch.clear();
    for (unsigned i = 0; i < segments; ++i)
        mScratch.push_back(center +
                           Vec2::forAngle(angle + 2 * kPi * static_cast<float>(i) / segments) * radius);
    const Color4B c = color.toColor4B();
    const float width = Director::get().getLineWidth();
    addBand(mScratch.data(), mScratch.size(), true, width, c);
    if (drawLineToCenter)
    {
        // mScratch[0] is the rim point at `angle`, so the spoke shows the circle's rotation.
        Vec2 spoke[2] = {center, mScratch[0]};
        addBand(spoke, 2, false, width, c);
    }
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color)
{
    addFan(center, radius, 0, 2 * kPi, std::max(3u, segments), color.toColor4B());
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color)
{
    const Color4B col = color.toColor4B();
    addTriangle(addVertex(a, col), addVertex(b, col), addVertex(c, col));
}

void DrawNode::clear()
{
    mVertices.clear();
    mIndices.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (mIndices.empty()) return;
    mTransformed.resize(mVertices.size());
    // The tint goes into the copy only, so a fading node does not darken its stored colours
    // further each frame. Whole-number division rounds down: 200 tinted by 128 gives 25600 / 255 =
    // 100.
    const bool tinted = mDisplayedColor != Color3B::WHITE || mDisplayedOpacity != 255;
    for (size_t i = 0; i < mVertices.size(); ++i)
    {
        const Vertex& src = mVertices[i];
        Vertex& dst = mTransformed[i];
        dst.position = transform.apply(src.position);
        dst.texCoord = src.texCoord;
        dst.color = src.color;
        if (tinted)
        {
            dst.color.r = static_cast<uint8_t>(src.color.r * mDisplayedColor.r / 255);
            dst.color.g = static_cast<uint8_t>(src.color.g * mDisplayedColor.g / 255);
            dst.color.b = static_cast<uint8_t>(src.color.b * mDisplayedColor.b / 255);
            dst.color.a = static_cast<uint8_t>(src.color.a * mDisplayedOpacity / 255);
        }
    }
    renderer.drawTriangles(nullptr, mTransformed.data(), mTransformed.size(), mIndices.data(),
                           mIndices.size(), mBlendFunc);
}

} // namespace engine
