#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine
{

namespace
{
// Enough for a busy frame; the buffers only grow past this once.
constexpr size_t kReservedVertices = 16384;
constexpr size_t kReservedIndices = kReservedVertices * 6 / 4;

Rect intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// y down in pixels: the rectangle's top edge becomes its pixel origin.
Rect clipInPixels(const Rect& r, float scaleX, float scaleY, float pixelHeight)
{
    return {r.getMinX() * scaleX, pixelHeight - r.getMaxY() * scaleY, r.size.width * scaleX, r.size.height * scaleY};
}
} // namespace

Renderer::Renderer()
{
    mBatchVertices.reserve(kReservedVertices);
    mBatchIndices.reserve(kReservedIndices);
    mClips.reserve(8);
}

Renderer::~Renderer() = default;

void Renderer::setViewport(const Size& designSize, const Size& pixelSize)
{
    flush();
    mDesignSize = designSize;
    mPixelSize = pixelSize;
    mScaleX = designSize.width > 0 ? pixelSize.width / designSize.width : 1;
    mScaleY = designSize.height > 0 ? pixelSize.height / designSize.height : 1;
}

Vec2 Renderer::toPixels(const Vec2& design) const
{
    return {design.x * mScaleX, mPixelSize.height - design.y * mScaleY};
}

void Renderer::beginFrame(const Color4B&)
{
    mBatchVertices.clear();
    mBatchIndices.clear();
    mBatchOpen = false;
    mFrameDrawCalls = 0;
    if (!mClips.empty())
    {
        mClips.clear();
        applyClip(nullptr);
    }
}

void Renderer::endFrame()
{
    flush();
    if (!mClips.empty())
    {
        // An unbalanced push must not clip the next frame.
        mClips.clear();
        applyClip(nullptr);
    }
    mLastFrameDrawCalls = mFrameDrawCalls;
    mFrameDrawCalls = 0;
}

void Renderer::appendBatch(const Texture* texture, const BlendFunc& blend)
{
    if (mBatchOpen && (texture != mBatchTexture || blend != mBatchBlend)) flush();
    mBatchTexture = texture;
    mBatchBlend = blend;
    mBatchOpen = true;
}

void Renderer::drawQuads(const Texture* texture, const Vertex* vertices, size_t quadCount, const BlendFunc& blend)
{
    if (!vertices || quadCount == 0) return;
    appendBatch(texture, blend);
    const int base = static_cast<int>(mBatchVertices.size());
    for (size_t i = 0; i < quadCount * 4; ++i)
        mBatchVertices.push_back({toPixels(vertices[i].position), vertices[i].color, vertices[i].texCoord});
    // Corners arrive bottom-left, bottom-right, top-left, top-right.
    for (size_t q = 0; q < quadCount; ++q)
    {
        const int i = base + static_cast<int>(q) * 4;
        for (int index : {i, i + 1, i + 2, i + 2, i + 1, i + 3}) mBatchIndices.push_back(index);
    }
}

void Renderer::drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount, const int* indices,
                             size_t indexCount, const BlendFunc& blend)
{
    if (!vertices || vertexCount == 0) return;
    if (!indices) indexCount = vertexCount; // unindexed: consecutive triples
    if (indexCount < 3) return;
    appendBatch(texture, blend);
    const int base = static_cast<int>(mBatchVertices.size());
    for (size_t i = 0; i < vertexCount; ++i)
        mBatchVertices.push_back({toPixels(vertices[i].position), vertices[i].color, vertices[i].texCoord});
    const int count = static_cast<int>(vertexCount);
    for (size_t t = 0; t + 3 <= indexCount; t += 3)
    {
        int tri[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k)
        {
            tri[k] = indices ? indices[t + k] : static_cast<int>(t) + k;
            valid = valid && tri[k] >= 0 && tri[k] < count;
        }
        // A stray index would read outside the batch; drop that triangle alone.
        if (!valid) continue;
        for (int k = 0; k < 3; ++k) mBatchIndices.push_back(base + tri[k]);
    }
}

void Renderer::flush()
{
    if (!mBatchOpen) return;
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

void Renderer::pushClip(const Rect& designRect)
{
    flush();
    mClips.push_back(mClips.empty() ? designRect : intersect(mClips.back(), designRect));
    const Rect pixels = clipInPixels(mClips.back(), mScaleX, mScaleY, mPixelSize.height);
    applyClip(&pixels);
}

void Renderer::popClip()
{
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
