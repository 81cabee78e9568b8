#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/render/AppendBuffer.h"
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

enum class TextHAlignment
{
    LEFT,
    CENTER,
    RIGHT
};
enum class TextVAlignment
{
    TOP,
    CENTER,
    BOTTOM
};

// What a label asks the backend to rasterise.
struct TextRequest
{
    std::string fontPath;     // resolved file; empty means the backend's default face
    std::string fallbackPath; // face for glyphs the first lacks
    float fontSize = 24;
    std::string text; // UTF-8
    Size dimensions;  // 0 width: one unwrapped line per '\n'; otherwise wrap to the width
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
    // The same for files wanted at once (a room's tile pictures as it is built): they
    // decode side by side, the caller's thread helping, and batches under way go on.
    virtual void decodeFiles(const std::vector<std::string>& fullPaths) { (void)fullPaths; }
    virtual Texture* createTextureFromRGBA(const uint8_t* pixels, int width, int height,
                                           const std::string& name) = 0;
    // An atlas page of the file's size, not yet loaded (see Texture::isPage); null when
    // the file does not read as a picture. Loading decodes the file (a prefetched one
    // only uploads); unloading frees the pixels. Both leave other textures alone.
    virtual Texture* createPageFromFile(const std::string& fullPath) = 0;
    virtual bool loadPage(Texture* page) = 0;
    // True when loading the page now would only upload it (its decode is done).
    virtual bool isPageDecoded(const Texture* page) const
    {
        (void)page;
        return true;
    }
    virtual void unloadPage(Texture* page) = 0;
    // Renders text to a texture; `outSize` gets the label's size in points and
    // `outTextSize`, when given, the laid-out lines' own (wider or taller than a box
    // they overflow). May return null for empty text (outSize then still holds the box).
    virtual Texture* renderText(const TextRequest& request, Size& outSize, Size* outTextSize = nullptr) = 0;
    // The sizes renderText would give, without rasterising; false where the backend has
    // no cheaper way than rasterising (or nothing would be drawn): then call renderText.
    virtual bool measureText(const TextRequest& request, Size& outSize, Size* outTextSize = nullptr)
    {
        (void)request, (void)outSize, (void)outTextSize;
        return false;
    }

    // --- frame ---
    virtual void beginFrame(const Color4B& clearColor);
    virtual void endFrame(); // flushes and presents
    // Writes the last finished frame (or the current one when called before endFrame) as PNG.
    virtual bool saveScreenshot(const std::string& path) = 0;

    // --- drawing ---
    // `vertices` holds quadCount * 4 vertices in the order bottom-left, bottom-right,
    // top-left, top-right.
    void drawQuads(const Texture* texture, const Vertex* vertices, size_t quadCount, const BlendFunc& blend);
    // Where draws are not reordered: room for quadCount quads at the end of the open
    // batch, their indices written, for the caller to fill in drawQuads' order with
    // positions in pixels (toPixels), so a quad is written once. Null when reordering
    // or when the texture cannot be drawn: the caller then uses drawQuads.
    Vertex* reserveQuads(const Texture* texture, const BlendFunc& blend, size_t quadCount)
    {
        if (mReorder || quadCount == 0) return nullptr;
        // An open batch's texture was found drawable when it opened.
        if ((!mBatchOpen || texture != mBatchTexture || blend != mBatchBlend) && !openBatch(texture, blend))
            return nullptr;
        const int base = static_cast<int>(mBatchVertices.size());
        Vertex* out = mBatchVertices.grow(quadCount * 4);
        int* index = mBatchIndices.grow(quadCount * 6);
        for (int q = 0; q < static_cast<int>(quadCount); ++q, index += 6)
        {
            const int first = base + q * 4; // corners in drawQuads' order, two triangles
            index[0] = first;
            index[1] = first + 1;
            index[2] = first + 2;
            index[3] = first + 2;
            index[4] = first + 1;
            index[5] = first + 3;
        }
        return out;
    }
    Vec2 toPixels(const Vec2& design) const
    {
        return {design.x * mScaleX, mPixelSize.height - design.y * mScaleY};
    }
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount, const int* indices,
                       size_t indexCount, const BlendFunc& blend);
    void pushClip(const Rect& designRect);
    void popClip();
    void flush();

    // Lets later draws join an earlier batch of the same texture and blend when nothing
    // drawn in between overlaps them, drops quads wholly outside the output, and draws a
    // quad showing a whole picture as the picture's cover polygon. The picture stays the
    // same only where each triangle is rasterised on its own, shapes that merely touch
    // share no pixel and a fully transparent texel leaves its pixel as it was (OpenGL's
    // rules); off by default.
    void setBatchReordering(bool enabled);
    bool getBatchReordering() const { return mReorder; }

    // Number of backend submissions in the last finished frame.
    size_t getLastFrameDrawCalls() const { return mLastFrameDrawCalls; }
    // Pixels the last finished frame's triangles covered, overlaps counted again (the
    // fill a rasteriser pays for; triangles partly outside the output count whole).
    // Counted while reordering only; 0 otherwise.
    double getLastFrameCoveredPixels() const { return mLastFrameCovered; }
    // The backend's own work between the last two frame ends (the scene-change bench's
    // breakdown): pictures made into textures (waiting for a decode, decoding here,
    // uploading, finding covers), texts rasterised, and presenting the frame.
    struct BackendTimes
    {
        double waitMs = 0, decodeMs = 0, uploadMs = 0, coverMs = 0, textMs = 0, presentMs = 0;
        size_t bytes = 0;
        unsigned files = 0, texts = 0;
    };
    const BackendTimes& getLastFrameBackendTimes() const { return mLastUploads; }
    // Line width for drawn lines (game-wide setting), in points.
    void setLineWidth(float width) { mLineWidth = width; }
    float getLineWidth() const { return mLineWidth; }

protected:
    Renderer();
    // One batch, positions already in pixels.
    virtual void submit(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                        const int* indices, size_t indexCount, const BlendFunc& blend) = 0;
    virtual void applyClip(const Rect* pixelRect) = 0; // null: no clipping
    // For backends: a page's state as it loads, fails or unloads.
    static void markPage(Texture* texture, bool loaded, bool failed);

    BackendTimes mUploads; // the frame being made; the backend adds to it
    // Presenting comes after endFrame's own work: counted with the frame it shows.
    void notePresentTime(double ms) { mLastUploads.presentMs = ms; }

    Size mDesignSize{1920, 1080};
    Size mPixelSize{1920, 1080};
    float mScaleX = 1, mScaleY = 1;
    float mLineWidth = 1;

private:
    BackendTimes mLastUploads;
    // False when the texture is a page that cannot be loaded (it is then not drawn).
    bool readyToDraw(const Texture* texture);
    // Pixel bounds of what an item or a batch covers.
    struct Bounds
    {
        float x0, y0, x1, y1;
        static Bounds at(const Vec2& p) { return {p.x, p.y, p.x, p.y}; }
        bool overlaps(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        void add(const Bounds& o);
        void add(const Vec2& p) { add(at(p)); }
    };
    // One draw call's share (one quad when reordering) waiting for the flush.
    struct Item
    {
        uint32_t firstVertex, vertexCount, firstIndex, indexCount; // indices count from firstVertex
        Bounds bounds;
        int32_t next; // the next item of the same batch, -1 at the end
    };
    struct Batch
    {
        const Texture* texture;
        BlendFunc blend;
        int32_t firstItem, lastItem;
        Bounds bounds;
    };
    // The batch the next item goes to (opened if need be).
    size_t batchFor(const Texture* texture, const BlendFunc& blend, const Bounds& bounds);
    void addItem(const Texture* texture, const BlendFunc& blend, uint32_t firstVertex, uint32_t firstIndex,
                 const Bounds& bounds);
    bool blocks(const Batch& batch, const Bounds& bounds, int& budget) const;
    void flushQueue();
    void dropQueue();
    bool outsideOutput(const Bounds& b) const;
    // Queues the quad as its texture's cover polygon; false when it cannot be.
    bool queueCovered(const Texture* texture, const Vertex* corners, const BlendFunc& blend, Bounds& bounds);

    std::vector<Vertex> mQueuedVertices; // pixels
    std::vector<int> mQueuedIndices;
    std::vector<Item> mItems;
    std::vector<Batch> mBatches;
    // Not reordering: the one open batch, as it goes to the backend. Reordering: one
    // batch gathered from the queue at a time.
    void appendBatch(const Texture* texture, const BlendFunc& blend);
    // appendBatch for a drawable texture; false (nothing opened) when it cannot be drawn.
    bool openBatch(const Texture* texture, const BlendFunc& blend);
    AppendBuffer<Vertex> mBatchVertices;
    AppendBuffer<int> mBatchIndices;
    const Texture* mBatchTexture = nullptr;
    BlendFunc mBatchBlend;
    bool mBatchOpen = false;
    bool mReorder = false;
    std::vector<Rect> mClips;
    size_t mFrameDrawCalls = 0;
    size_t mLastFrameDrawCalls = 0;
    double mFrameCovered = 0, mLastFrameCovered = 0;

protected:
    void countDrawCall() { ++mFrameDrawCalls; }
};

} // namespace engine
