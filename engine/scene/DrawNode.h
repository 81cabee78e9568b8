#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <vector>

namespace engine
{

// Untextured shapes, kept in the node's own space until clear(). Everything is
// built from triangles and drawn in one submission; the buffers keep their
// capacity across clear(), so a node redrawn every frame stops allocating once it
// has seen its largest picture. Colours are multiplied by the node's displayed
// colour and opacity.
class DrawNode : public Node
{
public:
    static DrawNode* create();
    bool init() override;

    // A filled disc.
    void drawDot(const Vec2& center, float radius, const Color4F& color);
    // A line with round ends, `radius` being half its width.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A line as wide as the director's line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A convex polygon, filled (nothing for a transparent fill) and outlined by a
    // band `borderWidth` wide centred on its edges (none for width 0).
    void drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // Outline (line width) or filled axis-aligned rectangle between two corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Outline of a circle (line width) or a filled one, with `segments` sides.
    void drawCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);

    void clear();
    bool isEmpty() const { return mIndices.empty(); }
    size_t getVertexCount() const { return mVertices.size(); }
    size_t getIndexCount() const { return mIndices.size(); }
    // Shapes in node space (tests read them).
    const std::vector<Vertex>& getVertices() const { return mVertices; }
    const std::vector<int>& getIndices() const { return mIndices; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    DrawNode() = default;
    int addVertex(const Vec2& position, const Color4B& color);
    void addTriangle(int a, int b, int c);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color);
    void addFan(const Vec2& center, float radius, float startAngle, float sweep, unsigned segments,
                const Color4B& color);
    // A closed (or open) band of `width` along a path.
    void addBand(const Vec2* points, size_t count, bool closed, float width, const Color4B& color);

    std::vector<Vertex> mVertices; // node space
    std::vector<int> mIndices;
    std::vector<Vertex> mTransformed; // world space, rebuilt each draw
    std::vector<Vec2> mScratch;       // circle outlines
};

} // namespace engine
