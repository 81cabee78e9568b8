/*
 * Gathers quads and triangles into batches that share a texture and blend mode, so that a frame
 * needs few draw calls. With reordering on, a draw becomes an item in a queue and may join an
 * earlier batch if nothing it overlaps was drawn in between; with it off, draws extend a single
 * open batch until the texture or blend changes. Both ways end in flush(), which hands the merged
 * arrays to submit(). Vertices are stored in pixels, so a change of viewport, clip or mode has to
 * flush what is pending first.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Enough for a busy frame; the buffers only grow past this once.
constexpr size_t kReservedVertices = 16384;
// Four vertices make a quad of six indices: 16384 vertices need 24576.
constexpr size_t kReservedIndices = kReservedVertices * 6 / 4;
// A quad's corners arrive bottom-left, bottom-right, top-left, top-right.
constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};

Rect intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// y down in pixels: the rectangle's top edge becomes its pixel origin.
Rect clipInPixels(const Rect& r, float scaleX, float scaleY, float pixelHeight)
{
    // With 600 pixels of height and a scale of 2, a rectangle from y 100 to 150 starts at 600 -
    // 300 = 300 and is 100 pixels high.
    return {r.getMinX() * scaleX, pixelHeight - r.getMaxY() * scaleY, r.size.width * scaleX,
            r.size.height * scaleY};
}
} // namespace

// How far back a draw may look for a batch to join: a few dozen batches, and a bound on
// the items compared on the way, so a busy frame stays cheap to sort.
constexpr size_t kReorderBatches = 48;
// One search shares this budget among all the batches it looks at.
constexpr int kReorderItemBudget = 512;

Renderer::Renderer()
{
    mQueuedVertices.reserve(kReservedVertices);
    mQueuedIndices.reserve(kReservedIndices);
    mItems.reserve(kReservedVertices / 4);
    mBatches.reserve(1024);
    mBatchVertices.reserve(kReservedVertices);
    mBatchIndices.reserve(kReservedIndices);
    mClips.reserve(8);
}

Renderer::~Renderer()
{
    // Batches still queued hold a reference to their texture; this gives it back without drawing.
    dropQueue();
}

void Renderer::setViewport(const Size& designSize, const Size& pixelSize)
{
    // Pending vertices were converted with the old scale, so they must go out before it changes.
    flush();
    mDesignSize = designSize;
    mPixelSize = pixelSize;
    mScaleX = designSize.width > 0 ? pixelSize.width / designSize.width : 1;
    mScaleY = designSize.height > 0 ? pixelSize.height / designSize.height : 1;
}

void Renderer::setBatchReordering(bool enabled)
{
    // The two modes keep their work in different places, and flush() draws the open batch before
    // the queue. Work left in both would come out in the wrong order.
    flush();
    mReorder = enabled;
}

void Renderer::beginFrame(const Color4B&)
{
    // Whatever the last frame left undrawn is discarded, not submitted.
    mBatchVertices.clear();
    mBatchIndices.clear();
    mBatchOpen = false;
    dropQueue();
    mFrameDrawCalls = 0;
    mFrameCovered = 0;
    if (!mClips.empty())
    {
        mClips.clear();
        applyClip(nullptr);
    }
}

void Renderer::endFrame()
{
    // Comes first: the last draws still need their clip, and they add to the counters published
    // below.
    flush();
    if (!mClips.empty())
    {
        // An unbalanced push must not clip the next frame.
        mClips.clear();
        applyClip(nullptr);
    }
    mLastFrameDrawCalls = mFrameDrawCalls;
    mFrameDrawCalls = 0;
    mLastFrameCovered = mFrameCovered;
    mFrameCovered = 0;
    mLastUploads = mUploads;
    mUploads = {};
}

// The box must already hold a real point. Growing a zeroed one would stretch it to the origin,
// which is why callers start from Bounds::at.
void Renderer::Bounds::add(const Bounds& o)
{
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

bool Renderer::outsideOutput(const Bounds& b) const
{
    // True only when the box lies wholly beyond one side; one that just touches the edge is kept.
    return b.x1 < 0 || b.y1 < 0 || b.x0 > mPixelSize.width || b.y0 > mPixelSize.height;
}

bool Renderer::blocks(const Batch& batch, const Bounds& bounds, int& budget) const
{
    // The box around the whole batch settles most cases without spending budget.
    if (!batch.bounds.overlaps(bounds)) return false;
    for (int32_t i = batch.firstItem; i >= 0; i = mItems[static_cast<size_t>(i)].next)
    {
        // Running out of budget counts as an overlap: the search then stops early, which costs a
        // draw call but keeps the picture right.
        if (--budget < 0 || mItems[static_cast<size_t>(i)].bounds.overlaps(bounds)) return true;
    }
    return false;
}

size_t Renderer::batchFor(const Texture* texture, const BlendFunc& blend, const Bounds& bounds)
{
    if (!mBatches.empty())
    {
        const size_t last = mBatches.size() - 1;
        if (mBatches[last].texture == texture && mBatches[last].blend == blend) return last;
        if (mReorder)
        {
            // Join the latest batch like this one unless something drawn after it overlaps.
            int budget = kReorderItemBudget;
            // With 60 batches stop is 12, so batches 59 down to 12 are looked at, 48 in all.
            const size_t stop = mBatches.size() > kReorderBatches ? mBatches.size() - kReorderBatches : 0;
            for (size_t j = last + 1; j-- > stop;)
            {
                const Batch& b = mBatches[j];
                // Tested before blocks(), since overlapping items of the same batch do no harm:
                // the new item is linked after them and drawn on top.
                if (b.texture == texture && b.blend == blend) return j;
                if (blocks(b, bounds, budget)) break;
            }
        }
    }
    // Kept alive until it is drawn: a node may drop its texture later in the frame.
    if (texture) const_cast<Texture*>(texture)->retain();
    // The -1 pair marks an empty item list, which addItem fills right after.
    mBatches.push_back({texture, blend, -1, -1, bounds});
    return mBatches.size() - 1;
}

void Renderer::addItem(const Texture* texture, const BlendFunc& blend, uint32_t firstVertex,
                       uint32_t firstIndex, const Bounds& bounds)
{
    // The caller has already put the item's vertices and indices at the end of the queue; the
    // counts below are what lies between the given starts and that end.
    Batch& batch = mBatches[batchFor(texture, blend, bounds)];
    const auto index = static_cast<int32_t>(mItems.size());
    mItems.push_back({firstVertex, static_cast<uint32_t>(mQueuedVertices.size()) - firstVertex, firstIndex,
                      static_cast<uint32_t>(mQueuedIndices.size()) - firstIndex, bounds, -1});
    // Items of one batch lie scattered among those of others in mItems, so they are chained by
    // index, in the order drawn.
    if (batch.lastItem >= 0)
        mItems[static_cast<size_t>(batch.lastItem)].next = index;
    else
        batch.firstItem = index;
    batch.lastItem = index;
    batch.bounds.add(bounds);
}

// A page marked as failed is refused by readyToDraw from then on, without another attempt to load
// it.
void Renderer::markPage(Texture* texture, bool loaded, bool failed)
{
    texture->mPage = true;
    texture->mLoaded = loaded;
    texture->mLoadFailed = failed;
}

// No texture counts as ready. A page not yet loaded is loaded on the spot, and the draw is skipped
// if that fails.
bool Renderer::readyToDraw(const Texture* texture)
{
    if (!texture || texture->isLoaded()) return true;
    if (texture->hasFailedToLoad()) return false;
    // A page no scene holds was left off a scene's list: it still shows, at the cost
    // of decoding it now.
    if (texture->getHolds() == 0)
        log("texture: %s drawn by a scene that does not list it; loaded now", texture->getPath().c_str());
    return loadPage(const_cast<Texture*>(texture));
}

void Renderer::drawQuads(const Texture* texture, const Vertex* vertices, size_t quadCount,
                         const BlendFunc& blend)
{
    if (!vertices || quadCount == 0) return;
    if (!mReorder)
    {
        if (Vertex* out = reserveQuads(texture, blend, quadCount))
            for (size_t i = 0; i < quadCount * 4; ++i)
                out[i] = {toPixels(vertices[i].position), vertices[i].color, vertices[i].texCoord};
        return;
    }
    if (!readyToDraw(texture)) return;
    // One item a quad, so each finds its own batch; quads nobody can see are dropped.
    for (size_t q = 0; q < quadCount; ++q)
    {
        Vertex corners[4];
        Bounds bounds{};
        for (int k = 0; k < 4; ++k)
        {
            const Vertex& v = vertices[q * 4 + static_cast<size_t>(k)];
            corners[k] = {toPixels(v.position), v.color, v.texCoord};
            if (k == 0)
                bounds = Bounds::at(corners[k].position);
            else
                bounds.add(corners[k].position);
        }
        if (outsideOutput(bounds)) continue;
        // Noted before anything is queued, because addItem works out the counts from these starts.
        const auto firstVertex = static_cast<uint32_t>(mQueuedVertices.size());
        const auto firstIndex = static_cast<uint32_t>(mQueuedIndices.size());
        if (!queueCovered(texture, corners, blend, bounds))
        {
            mQueuedVertices.insert(mQueuedVertices.end(), corners, corners + 4);
            mQueuedIndices.insert(mQueuedIndices.end(), kCorners, kCorners + 6);
        }
        // The bounds may have shrunk to the cover polygon by now, which lets more quads pass each
        // other in the search.
        addItem(texture, blend, firstVertex, firstIndex, bounds);
    }
}

bool Renderer::openBatch(const Texture* texture, const BlendFunc& blend)
{
    if (!readyToDraw(texture)) return false;
    appendBatch(texture, blend);
    return true;
}

// Queues the picture's cover polygon in place of the full quad. Every test comes before the first
// push, so on false the queue is untouched and the caller can add the plain quad.
bool Renderer::queueCovered(const Texture* texture, const Vertex* c, const BlendFunc& blend, Bounds& bounds)
{
    // Left out parts must draw nothing at all: true for blending that scales the
    // source by its alpha, not for multiplying modes.
    if (!texture || texture->getCoverPolygon().empty() ||
        (blend != BlendFunc::ALPHA_NON_PREMULTIPLIED && blend != BlendFunc::ADDITIVE))
        return false;
    // The polygon's points all take the first corner's colour, so a gradient cannot be shown this
    // way.
    for (int k = 1; k < 4; ++k)
        if (!(c[k].color == c[0].color)) return false;
    // The quad must show the whole picture, upright or flipped, as a parallelogram.
    const Vec2 e1 = c[1].texCoord - c[0].texCoord, e2 = c[2].texCoord - c[0].texCoord;
    // Upright means the bottom edge runs along u; turned means it runs along v, as for a picture
    // rotated by a quarter.
    const bool upright = e1.y == 0 && e2.x == 0, turned = e1.x == 0 && e2.y == 0;
    if (!upright && !turned) return false;
    const Vec2 far = c[1].texCoord + e2;
    if (far.x != c[3].texCoord.x || far.y != c[3].texCoord.y) return false;
    // Positions get a tolerance of a hundredth of a pixel, as transformed corners carry rounding.
    const Vec2 corner = c[1].position + (c[2].position - c[0].position) - c[3].position;
    if (std::fabs(corner.x) > 0.01f || std::fabs(corner.y) > 0.01f) return false;
    constexpr float kEdge = 1e-6f;
    const float u0 = std::min(c[0].texCoord.x, c[3].texCoord.x),
                u1 = std::max(c[0].texCoord.x, c[3].texCoord.x);
    const float v0 = std::min(c[0].texCoord.y, c[3].texCoord.y),
                v1 = std::max(c[0].texCoord.y, c[3].texCoord.y);
    if (u0 > kEdge || v0 > kEdge || u1 < 1 - kEdge || v1 < 1 - kEdge) return false;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (det == 0) return false;

    const std::vector<Vec2>& cover = texture->getCoverPolygon();
    const Vec2 a = c[1].position - c[0].position, b = c[2].position - c[0].position;
    for (size_t k = 0; k < cover.size(); ++k)
    {
        const Vec2 d = cover[k] - c[0].texCoord;
        // Solves d = e1 * s + e2 * t. With corners at (0,1), (1,1) and (0,0), det is -1; the cover
        // point (0.25, 0.5) gives d = (0.25, -0.5), so s = 0.25 and t = 0.5: a quarter along the
        // bottom edge and half way up.
        const float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
        const Vec2 p = c[0].position + a * s + b * t;
        mQueuedVertices.push_back({p, c[0].color, cover[k]});
        if (k == 0)
            bounds = Bounds::at(p);
        else
            bounds.add(p);
    }
    // A fan from the first point, which works because the polygon is convex: five points give 0 1
    // 2, 0 2 3 and 0 3 4. Indices count from the item's own first vertex.
    for (int k = 1; k + 1 < static_cast<int>(cover.size()); ++k)
        for (int index : {0, k, k + 1})
            mQueuedIndices.push_back(index);
    return true;
}

namespace
{
// The triangles whose indices all point into the call's vertices, offset by `base`; a
// stray index would read outside the batch, so that triangle alone is dropped.
template <class Indices>
void appendValidTriangles(const int* indices, size_t indexCount, size_t vertexCount, int base, Indices& out)
{
    const int count = static_cast<int>(vertexCount);
    // One or two indices left over at the end are ignored: seven make two triangles.
    for (size_t t = 0; t + 3 <= indexCount; t += 3)
    {
        int tri[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k)
        {
            tri[k] = indices ? indices[t + k] : static_cast<int>(t) + k;
            valid = valid && tri[k] >= 0 && tri[k] < count;
        }
        // All three are checked before one is written, so the output stays in whole triples.
        if (!valid) continue;
        for (int k = 0; k < 3; ++k)
            out.push_back(base + tri[k]);
    }
}
} // namespace

void Renderer::drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                             const int* indices, size_t indexCount, const BlendFunc& blend)
{
    if (!vertices || vertexCount == 0 || !readyToDraw(texture)) return;
    if (!indices) indexCount = vertexCount; // unindexed: consecutive triples
    if (indexCount < 3) return;
    if (!mReorder)
    {
        // Must precede reading the base: it may flush, which empties mBatchVertices and starts the
        // numbering again at 0.
        appendBatch(texture, blend);
        const int base = static_cast<int>(mBatchVertices.size());
        for (size_t i = 0; i < vertexCount; ++i)
            mBatchVertices.push_back(
                {toPixels(vertices[i].position), vertices[i].color, vertices[i].texCoord});
        appendValidTriangles(indices, indexCount, vertexCount, base, mBatchIndices);
        return;
    }
    const auto firstVertex = static_cast<uint32_t>(mQueuedVertices.size());
    const auto firstIndex = static_cast<uint32_t>(mQueuedIndices.size());
    Bounds bounds{};
    for (size_t i = 0; i < vertexCount; ++i)
    {
        mQueuedVertices.push_back({toPixels(vertices[i].position), vertices[i].color, vertices[i].texCoord});
        const Vec2& p = mQueuedVertices.back().position;
        if (i == 0)
            bounds = Bounds::at(p);
        else
            bounds.add(p);
    }
    // Only vertices have been queued so far, so cutting them back undoes the whole call.
    if (outsideOutput(bounds))
    {
        mQueuedVertices.resize(firstVertex);
        return;
    }
    // Base 0 keeps the indices relative to this item; flushQueue shifts them once its place in the
    // batch is known.
    appendValidTriangles(indices, indexCount, vertexCount, 0, mQueuedIndices);
    addItem(texture, blend, firstVertex, firstIndex, bounds);
}

void Renderer::appendBatch(const Texture* texture, const BlendFunc& blend)
{
    // Vertices of the same texture and blend simply pile up; a change sends the old ones out
    // first.
    if (mBatchOpen && (texture != mBatchTexture || blend != mBatchBlend)) flush();
    mBatchTexture = texture;
    mBatchBlend = blend;
    mBatchOpen = true;
}

void Renderer::flush()
{
    if (mBatchOpen)
    {
        // A batch that was opened but got no triangles is neither submitted nor counted.
        if (!mBatchIndices.empty())
        {
            submit(mBatchTexture, mBatchVertices.data(), mBatchVertices.size(), mBatchIndices.data(),
                   mBatchIndices.size(), mBatchBlend);
            countDrawCall();
        }
        mBatchVertices.clear();
        mBatchIndices.clear();
        mBatchOpen = false;
    }
    if (!mBatches.empty()) flushQueue();
}

void Renderer::flushQueue()
{
    // Borrows the open batch's buffers, which is fine as flush() has emptied and closed that batch
    // before coming here.
    for (const Batch& batch : mBatches)
    {
        mBatchVertices.clear();
        mBatchIndices.clear();
        for (int32_t i = batch.firstItem; i >= 0; i = mItems[static_cast<size_t>(i)].next)
        {
            const Item& item = mItems[static_cast<size_t>(i)];
            // The second quad of a batch has base 4, so its 0 1 2 2 1 3 becomes 4 5 6 6 5 7.
            const int base = static_cast<int>(mBatchVertices.size());
            mBatchVertices.append(mQueuedVertices.data() + item.firstVertex, item.vertexCount);
            for (uint32_t k = 0; k < item.indexCount; ++k)
                mBatchIndices.push_back(base + mQueuedIndices[item.firstIndex + k]);
        }
        for (size_t t = 0; t + 3 <= mBatchIndices.size(); t += 3)
        {
            const Vec2& p = mBatchVertices[static_cast<size_t>(mBatchIndices[t])].position;
            const Vec2 a = mBatchVertices[static_cast<size_t>(mBatchIndices[t + 1])].position - p;
            const Vec2 b = mBatchVertices[static_cast<size_t>(mBatchIndices[t + 2])].position - p;
            // Half the cross product of two sides is the triangle's area in pixels. Overlaps count
            // again, and parts outside the clip or the output are not taken off.
            mFrameCovered += std::fabs(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x) / 2;
        }
        if (!mBatchIndices.empty())
        {
            submit(batch.texture, mBatchVertices.data(), mBatchVertices.size(), mBatchIndices.data(),
                   mBatchIndices.size(), batch.blend);
            countDrawCall();
        }
    }
    // Only after the last submit, since the batches' references keep the textures alive until
    // then.
    dropQueue();
}

void Renderer::dropQueue()
{
    // Pairs with the retain in batchFor, one for each batch with a texture, and has to run before
    // the list is cleared.
    for (const Batch& batch : mBatches)
        if (batch.texture) const_cast<Texture*>(batch.texture)->release();
    // Batches point into the items and items into the queued arrays, so the four are emptied
    // together.
    mBatches.clear();
    mItems.clear();
    mQueuedVertices.clear();
    mQueuedIndices.clear();
}

void Renderer::pushClip(const Rect& designRect)
{
    // What is pending was drawn under the previous clip and must be submitted under it.
    flush();
    // Stored already cut to its parent, so a nested clip can only shrink and popClip can reuse the
    // entry below as it is.
    mClips.push_back(mClips.empty() ? designRect : intersect(mClips.back(), designRect));
    const Rect pixels = clipInPixels(mClips.back(), mScaleX, mScaleY, mPixelSize.height);
    applyClip(&pixels);
}

void Renderer::popClip()
{
    // A pop without a matching push is ignored.
    if (mClips.empty()) return;
    flush();
    mClips.pop_back();
    if (mClips.empty())
    {
        applyClip(nullptr);
        return;
    }
    const Rect pixels = clipInPixels(mClips.back(), mScaleX, mScaleY, mPixelSize.height);
    applyClip(&pixels);
}

} // namespace engine
