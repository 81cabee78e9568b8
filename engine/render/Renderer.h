#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// Same layout as SDL_Vertex so the SDL backend hands batches over as they are.
struct Vertex
{
    Vec2 position; // design points when submitted; the renderer maps them to pixels
    Color4B color;
    Vec2 texCoord; // normalised 0..1
};
static_assert(sizeof(Vertex) == 20, "Vertex must match SDL_Vertex");

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// What a label asks the backend to rasterise.
struct TextRequest
{
    std::string fontPath;     // resolved file; empty means the backend's default face
    std::string fallbackPath; // face for glyphs the first lacks
    float fontSize = 24;
    std::string text;         // UTF-8
    Size dimensions;          // 0 width: one unwrapped line per '\n'; otherwise wrap to the width
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

// One recorded submission (the null renderer keeps them; the SDL one counts them).
struct DrawCommand
{
    const Texture* texture = nullptr;
    BlendFunc blend;
    size_t vertexCount = 0;
    size_t indexCount = 0;
};

// The drawing interface the node tree uses. Quads and triangles are batched:
// consecutive submissions with the same texture and blend become one backend call.
// Clipping rectangles (scroll views) are in design points.
class Renderer
{
public:
    virtual ~Renderer();

    // Design-to-pixel mapping (the director sets it from the design resolution
    // and the frame size). y up in design space, y down in pixels.
    void setViewport(const Size& designSize, const Size& pixelSize);
    const Size& getPixelSize() const { return mPixelSize; }

    // --- resources (autoreleased, or null when the file cannot be decoded) ---
    virtual Texture* createTextureFromFile(const std::string& fullPath) = 0;
    // Decodes image files ahead, in parallel where the backend can, so the
    // createTextureFromFile calls that follow only upload. Nothing by default.
    virtual void prefetchFiles(const std::vector<std::string>& fullPaths) { (void)fullPaths; }
    virtual Texture* createTextureFromRGBA(const uint8_t* pixels, int width, int height,
                                           const std::string& name) = 0;
    // Renders text to a texture; `outSize` gets the label's size in points.
    // May return null for empty text (outSize then still holds the box).
    virtual Texture* renderText(const TextRequest& request, Size& outSize) = 0;

    // --- frame ---
    virtual void beginFrame(const Color4B& clearColor);
    virtual void endFrame(); // flushes and presents
    // Writes the last finished frame (or the current one when called before endFrame) as PNG.
    virtual bool saveScreenshot(const std::string& path) = 0;

    // --- drawing ---
    // `vertices` holds quadCount * 4 vertices in the order bottom-left, bottom-right,
    // top-left, top-right.
    void drawQuads(const Texture* texture, const Vertex* vertices, size_t quadCount, const BlendFunc& blend);
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount, const int* indices,
                       size_t indexCount, const BlendFunc& blend);
    void pushClip(const Rect& designRect);
    void popClip();
    void flush();

    // Number of backend submissions in the last finished frame.
    size_t getLastFrameDrawCalls() const { return mLastFrameDrawCalls; }
    // Line width for drawn lines (game-wide setting), in points.
    void setLineWidth(float width) { mLineWidth = width; }
    float getLineWidth() const { return mLineWidth; }

protected:
    Renderer();
    // One batch, positions already in pixels.
    virtual void submit(const Texture* texture, const Vertex* vertices, size_t vertexCount, const int* indices,
                        size_t indexCount, const BlendFunc& blend) = 0;
    virtual void applyClip(const Rect* pixelRect) = 0; // null: no clipping
    Vec2 toPixels(const Vec2& design) const;

    Size mDesignSize{1920, 1080};
    Size mPixelSize{1920, 1080};
    float mScaleX = 1, mScaleY = 1;
    float mLineWidth = 1;

private:
    void appendBatch(const Texture* texture, const BlendFunc& blend);
    std::vector<Vertex> mBatchVertices;
    std::vector<int> mBatchIndices;
    const Texture* mBatchTexture = nullptr;
    BlendFunc mBatchBlend;
    bool mBatchOpen = false;
    std::vector<Rect> mClips;
    size_t mFrameDrawCalls = 0;
    size_t mLastFrameDrawCalls = 0;

protected:
    void countDrawCall() { ++mFrameDrawCalls; }
};

} // namespace engine
