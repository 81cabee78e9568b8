/*
 * Takes the place of a drawing backend without producing pixels: textures carry only a size and a
 * path, and text is sized by a fixed-width estimate. While recording, submit copies each batch the
 * base class hands it, along with the clip applyClip last stored. beginFrame rewinds the
 * submission count, so a frame's records stay until the next one begins. Pages still move between
 * unloaded, loaded and failed, depending on whether their PNG size can be read.
 */
#include "engine/render/null/NullRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/PngSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine
{

namespace
{
// A texture with a size and no pixels.
class NullTexture : public Texture
{
public:
    static NullTexture* create(int width, int height, const std::string& path)
    {
        auto* texture = new NullTexture(width, height, path);
        texture->autorelease();
        return texture;
    }

private:
    NullTexture(int width, int height, const std::string& path) : Texture(width, height, path, nullptr) {}
};

// Counts UTF-8 characters in the byte range [begin, end) by skipping continuation bytes
// (10xxxxxx): the two bytes C3 A9 count once.
size_t codePoints(const std::string& text, size_t begin, size_t end)
{
    size_t n = 0;
    for (size_t i = begin; i < end; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

NullRenderer::NullRenderer()
{
    mSubmissions.reserve(64);
}

Texture* NullRenderer::createTextureFromFile(const std::string& fullPath)
{
    int w = 0, h = 0;
    if (!readPngSize(fullPath, w, h))
    {
        log("renderer: cannot decode %s: not a PNG file", fullPath.c_str());
        return nullptr;
    }
    return NullTexture::create(w, h, fullPath);
}

Texture* NullRenderer::createPageFromFile(const std::string& fullPath)
{
    Texture* page = createTextureFromFile(fullPath);
    // Textures start out loaded, so a new page has to be marked unloaded here.
    if (page) markPage(page, false, false);
    return page;
}

bool NullRenderer::loadPage(Texture* page)
{
    if (!dynamic_cast<NullTexture*>(page) || !page->isPage()) return false;
    // A failed page is not read again until unloadPage clears its failure mark.
    if (!page->isLoaded() && !page->hasFailedToLoad())
    {
        int w = 0, h = 0;
        const bool readable = readPngSize(page->getPath(), w, h);
        markPage(page, readable, !readable);
    }
    return page->isLoaded();
}

void NullRenderer::unloadPage(Texture* page)
{
    if (dynamic_cast<NullTexture*>(page) && page->isPage()) markPage(page, false, false);
}

Texture* NullRenderer::createTextureFromRGBA(const uint8_t* pixels, int width, int height,
                                             const std::string& name)
{
    // The pixels are only checked for null, never read.
    if (!pixels || width <= 0 || height <= 0) return nullptr;
    return NullTexture::create(width, height, name);
}

Texture* NullRenderer::renderText(const TextRequest& request, Size& outSize, Size* outTextSize)
{
    // Set before the early return, so empty text reports a zero text size.
    if (outTextSize) *outTextSize = Size::ZERO;
    if (mRecording) mTextRequests.push_back(request); // kept for tests; a long run keeps none
    outSize = request.dimensions;
    if (request.text.empty()) return nullptr;

    const float glyph = 0.55f * request.fontSize;
    const float lineHeight = 1.2f * request.fontSize;
    const bool wrap = request.dimensions.width > 0;
    // At font size 20 a glyph is 11 wide, so a width of 100 fits 9. The inner max avoids dividing
    // by zero at font size 0; the outer one keeps perLine usable as a divisor.
    const size_t perLine =
        wrap ? std::max<size_t>(1, static_cast<size_t>(request.dimensions.width / std::max(glyph, 1e-3f)))
             : 0;
    size_t lines = 0, widest = 0;
    // The <= gives a trailing newline its empty last line: "a\n" counts as two lines.
    for (size_t begin = 0; begin <= request.text.size();)
    {
        size_t end = request.text.find('\n', begin);
        if (end == std::string::npos) end = request.text.size();
        const size_t n = codePoints(request.text, begin, end);
        if (wrap)
        {
            // Rounds up, breaking anywhere rather than at words: 20 characters at 9 per line take
            // 3 lines, and an empty line still takes one.
            lines += std::max<size_t>(1, (n + perLine - 1) / perLine);
            widest = std::max(widest, std::min(n, perLine));
        }
        else
        {
            ++lines;
            widest = std::max(widest, n);
        }
        begin = end + 1;
    }
    const float textW = static_cast<float>(widest) * glyph;
    const float textH = static_cast<float>(lines) * lineHeight;
    if (outTextSize) *outTextSize = {textW, textH};
    // A given box size wins even when the text overflows it; only outTextSize shows the overflow.
    outSize = {wrap ? request.dimensions.width : textW,
               request.dimensions.height > 0 ? request.dimensions.height : textH};
    const int w = std::max(1, static_cast<int>(std::ceil(outSize.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(outSize.height)));
    return NullTexture::create(w, h, "<text>");
}

void NullRenderer::beginFrame(const Color4B& clearColor)
{
    mClearColor = clearColor;
    mSubmissionCount = 0;
    Renderer::beginFrame(clearColor);
}

void NullRenderer::endFrame()
{
    Renderer::endFrame();
    ++mFramesEnded;
}

std::vector<DrawCommand> NullRenderer::getCommands() const
{
    std::vector<DrawCommand> commands;
    for (const Submission& s : getSubmissions())
        commands.push_back(s.command);
    return commands;
}

// Inverse of toPixels, flipping y back: with height 1080 and scale 0.5, pixel y 1030 gives 100. A
// zero scale returns the pixel coordinate unchanged.
Vec2 NullRenderer::toDesign(const Vec2& pixel) const
{
    return {mScaleX != 0 ? pixel.x / mScaleX : pixel.x,
            mScaleY != 0 ? (mPixelSize.height - pixel.y) / mScaleY : pixel.y};
}

void NullRenderer::submit(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                          const int* indices, size_t indexCount, const BlendFunc& blend)
{
    if (!mRecording) return;
    // Slots from earlier frames are refilled, keeping their vectors' capacity; a new one is added
    // only when all are in use.
    if (mSubmissionCount == mSubmissions.size()) mSubmissions.emplace_back();
    Submission& s = mSubmissions[mSubmissionCount++];
    s.command = {texture, blend, vertexCount, indexCount};
    s.pixelVertices.assign(vertices, vertices + vertexCount);
    s.vertices.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i)
        s.vertices[i] = {toDesign(vertices[i].position), vertices[i].color, vertices[i].texCoord};
    s.indices.assign(indices, indices + indexCount);
    s.clipped = mClipped;
    s.clip = mClip;
}

void NullRenderer::applyClip(const Rect* pixelRect)
{
    mClipped = pixelRect != nullptr;
    mClip = pixelRect ? *pixelRect : Rect::ZERO;
}

} // namespace engine
