#include "engine/render/sdl/SdlRenderer.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/CoverPolygon.h"
#include "engine/render/PngSize.h"
#include "engine/render/sdl/SdlTextRasterizer.h"
#include "engine/render/sdl/SdlTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine
{

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, texCoord) == offsetof(SDL_Vertex, tex_coord));

// Our factors are listed in SDL's order.
static_assert(static_cast<int>(BlendFactor::OneMinusDstAlpha) + 1 == SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA);

namespace
{
SDL_BlendFactor toSdl(BlendFactor f)
{
    return static_cast<SDL_BlendFactor>(static_cast<int>(f) + 1);
}

int slotOf(const BlendFunc& b)
{
    return static_cast<int>(b.src) * 10 + static_cast<int>(b.dst);
}

// A vertex in floats, for cutting triangles at the clip rectangle.
struct ClipVertex
{
    float x, y, r, g, b, a, u, v;
};

ClipVertex toClip(const Vertex& v)
{
    return {v.position.x,     v.position.y,     float(v.color.r), float(v.color.g),
            float(v.color.b), float(v.color.a), v.texCoord.x,     v.texCoord.y};
}

Vertex fromClip(const ClipVertex& c)
{
    auto q = [](float f) { return static_cast<uint8_t>(std::clamp(f + 0.5f, 0.0f, 255.0f)); };
    return {{c.x, c.y}, {q(c.r), q(c.g), q(c.b), q(c.a)}, {c.u, c.v}};
}

ClipVertex lerp(const ClipVertex& p, const ClipVertex& q, float t)
{
    auto l = [t](float a, float b) { return a + (b - a) * t; };
    return {l(p.x, q.x), l(p.y, q.y), l(p.r, q.r), l(p.g, q.g),
            l(p.b, q.b), l(p.a, q.a), l(p.u, q.u), l(p.v, q.v)};
}

// One Sutherland-Hodgman step: keeps the part of the polygon where
// (coordinate - bound) has the sign of `side`.
int clipEdge(const ClipVertex* in, int n, ClipVertex* out, bool alongX, float bound, float side)
{
    int m = 0;
    for (int i = 0; i < n; ++i)
    {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        const float dp = ((alongX ? p.x : p.y) - bound) * side;
        const float dq = ((alongX ? q.x : q.y) - bound) * side;
        if (dp >= 0) out[m++] = p;
        if ((dp >= 0) != (dq >= 0)) out[m++] = lerp(p, q, dp / (dp - dq));
    }
    return m;
}
// The cover polygon of a picture with an alpha channel; atlas pages are left whole
// (their sprites are cut from them, so one polygon for the page saves nothing).
std::vector<Vec2> coverOf(SDL_Surface* surface)
{
    constexpr int kMaxTexels = 512 * 512;
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel != 4 || f->Amask == 0 || f->Ashift % 8 != 0 || surface->w * surface->h > kMaxTexels)
        return {};
    if (SDL_LockSurface(surface) != 0) return {};
    const int byte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? f->Ashift / 8 : 3 - f->Ashift / 8;
    std::vector<Vec2> cover = coverPolygon(static_cast<const uint8_t*>(surface->pixels) + byte, surface->w,
                                           surface->h, 4, surface->pitch);
    SDL_UnlockSurface(surface);
    return cover;
}

// A PNG encoded into memory, so the file is written in one step by the file layer
// (which reports a full disk and leaves a device or a FIFO in place).
bool encodePng(SDL_Surface* surface, std::vector<uint8_t>& out)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->hidden.unknown.data1 = &out;
    rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t
    {
        auto* bytes = static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ops)
    {
        SDL_FreeRW(ops);
        return 0;
    };
    return IMG_SavePNG_RW(surface, rw, 1) == 0;
}
} // namespace

// The cores this process may run on: a pinned process has fewer than the machine.
static size_t usableCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<size_t>(CPU_COUNT(&set));
#endif
    return static_cast<size_t>(std::max(1, SDL_GetCPUCount()));
}

// Files decoding on worker threads while the main thread goes on (parsing the atlases'
// plists and the armatures); each texture waits only for its own file.
struct SdlPrefetch
{
    std::vector<std::string> paths;
    std::vector<SDL_Surface*> surfaces;
    std::vector<char> ready, taken;
    std::unique_ptr<std::atomic<bool>[]> claimed; // by a worker, or by the main thread that needs it
    size_t left = 0;                              // not taken yet
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable done;
    // SDL's own threads: they free SDL's per-thread error text when they end.
    std::vector<SDL_Thread*> threads;

    // The index of an untaken file, or -1.
    long find(const std::string& path) const
    {
        const auto it = std::find(paths.begin(), paths.end(), path);
        if (it == paths.end() || taken[static_cast<size_t>(it - paths.begin())]) return -1;
        return static_cast<long>(it - paths.begin());
    }

    static int run(void* self)
    {
        static_cast<SdlPrefetch*>(self)->work();
        return 0;
    }
    void work()
    {
        for (size_t i = next++; i < paths.size(); i = next++)
            if (!claimed[i].exchange(true)) decode(i);
    }
    void decode(size_t i)
    {
        // Left in its own format: the upload picks the texture format from it, and
        // another one would blend differently.
        SDL_Surface* surface = IMG_Load(paths[i].c_str());
        std::lock_guard<std::mutex> lock(mutex);
        surfaces[i] = surface;
        ready[i] = 1;
        done.notify_all();
    }
    ~SdlPrefetch()
    {
        for (SDL_Thread* t : threads)
            SDL_WaitThread(t, nullptr);
        for (size_t i = 0; i < surfaces.size(); ++i)
            if (!taken[i] && surfaces[i]) SDL_FreeSurface(surfaces[i]);
    }
};

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync)
{
    if (!window)
    {
        log("renderer: no window to draw into");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    bool software = false;
    if (!r)
    {
        log("renderer: no hardware renderer (%s); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (!r)
    {
        log("renderer: cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) software = software || (info.flags & SDL_RENDERER_SOFTWARE);
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer(r, nullptr, software));
    if (!renderer->init()) return nullptr;
    // OpenGL rasterises every triangle on its own with the top-left rule, so draws that
    // do not overlap may be regrouped by texture: far fewer texture switches, same
    // picture. SDL's software renderer turns pairs of triangles into rectangle copies
    // with their own rounding, so its order is left as it is.
    renderer->setBatchReordering(!software);
    return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        log("renderer: bad offscreen size %dx%d", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
    {
        log("renderer: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r)
    {
        log("renderer: cannot create a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer(r, surface, true));
    if (!renderer->init()) return nullptr;
    return renderer;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool software)
    : mRenderer(renderer), mSurface(surface), mSoftware(software), mLife(std::make_shared<SdlRendererLife>())
{
    mLife->renderer = renderer;
    mCustomModes.fill(-1);
}

bool SdlRenderer::init()
{
    IMG_Init(IMG_INIT_PNG);
    mText = std::make_unique<SdlTextRasterizer>();
    const uint8_t white[4] = {255, 255, 255, 255};
    mWhite = createTextureFromRGBA(white, 1, 1, "<white>");
    if (!mWhite)
    {
        log("renderer: cannot create textures: %s", SDL_GetError());
        return false;
    }
    int w = 0, h = 0;
    getOutputSize(w, h);
    setViewport(mDesignSize, Size(static_cast<float>(w), static_cast<float>(h)));
    return true;
}

SdlRenderer::~SdlRenderer()
{
    mWhite = nullptr;
    mText.reset();
    mPrefetches.clear();
    // Textures still held elsewhere die with the renderer; tell them not to free theirs.
    mLife->renderer = nullptr;
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
}

void SdlRenderer::getOutputSize(int& width, int& height) const
{
    if (mSurface)
    {
        width = mSurface->w;
        height = mSurface->h;
    }
    else if (SDL_GetRendererOutputSize(mRenderer, &width, &height) != 0)
        width = height = 0;
}

Texture* SdlRenderer::wrapTexture(SDL_Texture* texture, int width, int height, const std::string& name)
{
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return SdlTexture::create(texture, width, height, name, mLife);
}

void SdlRenderer::prefetchFiles(const std::vector<std::string>& fullPaths)
{
    // A file an earlier batch is decoding (the start scene's, asked for before the
    // scene was built) is not decoded twice; a batch holding none of these files
    // finishes, and what it left unused is dropped.
    auto heldBy = [&](const SdlPrefetch& job)
    {
        return std::any_of(fullPaths.begin(), fullPaths.end(),
                           [&](const std::string& path) { return job.find(path) >= 0; });
    };
    mPrefetches.erase(std::remove_if(mPrefetches.begin(), mPrefetches.end(),
                                     [&](const std::unique_ptr<SdlPrefetch>& job) { return !heldBy(*job); }),
                      mPrefetches.end());
    startBatch(fullPaths, false);
}

void SdlRenderer::decodeFiles(const std::vector<std::string>& fullPaths)
{
    // Batches under way are left alone: their files are still wanted.
    startBatch(fullPaths, true);
}

void SdlRenderer::startBatch(const std::vector<std::string>& fullPaths, bool helpHere)
{
    auto job = std::make_unique<SdlPrefetch>();
    for (const std::string& path : fullPaths)
        if (std::find(job->paths.begin(), job->paths.end(), path) == job->paths.end() &&
            std::none_of(mPrefetches.begin(), mPrefetches.end(),
                         [&](const std::unique_ptr<SdlPrefetch>& earlier)
                         { return earlier->find(path) >= 0; }))
            job->paths.push_back(path);
    if (job->paths.empty()) return;
    // The biggest first, so no thread is left with a big one at the end.
    std::vector<std::pair<std::uintmax_t, std::string>> bySize;
    for (const std::string& path : job->paths)
    {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        bySize.emplace_back(ec ? 0 : size, path);
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < bySize.size(); ++i)
        job->paths[i] = bySize[i].second;
    const size_t n = job->paths.size();
    job->surfaces.assign(n, nullptr);
    job->ready.assign(n, 0);
    job->taken.assign(n, 0);
    job->claimed = std::make_unique<std::atomic<bool>[]>(n);
    job->left = n;
    const size_t cores = usableCores();
    // A thread that waits for the files anyway decodes its share of them; otherwise a
    // core is left to the main thread, which builds and draws what waits for them.
    const size_t workers =
        std::min<size_t>(std::min<size_t>(helpHere ? cores - 1 : std::max<size_t>(cores, 2) - 1, 8), n);
    job->threads.reserve(workers);
    for (size_t k = 0; k < workers; ++k)
        if (SDL_Thread* t = SDL_CreateThread(&SdlPrefetch::run, "decode", job.get()))
            job->threads.push_back(t);
    if (job->threads.empty() || helpHere) job->work(); // (no threads to be had: all of it here)
    mPrefetches.push_back(std::move(job));
}

SDL_Surface* SdlRenderer::takePrefetched(const std::string& fullPath)
{
    auto holder =
        std::find_if(mPrefetches.begin(), mPrefetches.end(),
                     [&](const std::unique_ptr<SdlPrefetch>& job) { return job->find(fullPath) >= 0; });
    if (holder == mPrefetches.end()) return nullptr;
    SdlPrefetch& job = **holder;
    const auto i = static_cast<size_t>(job.find(fullPath));
    SDL_Surface* surface = nullptr;
    // Not started yet: decoding it here is sooner than waiting for a worker to get to it.
    if (!job.claimed[i].exchange(true)) job.decode(i);
    {
        std::unique_lock<std::mutex> lock(job.mutex);
        job.done.wait(lock, [&] { return job.ready[i] != 0; });
        surface = job.surfaces[i];
    }
    job.taken[i] = 1;
    if (--job.left == 0) mPrefetches.erase(holder); // every file used: the threads are done
    return surface;                                 // null: it failed, and is decoded again to say why
}

// Decodes (or takes the prefetched surface) and uploads; null (logged) on failure.
SDL_Texture* SdlRenderer::uploadFile(const std::string& fullPath, int& width, int& height,
                                     std::vector<Vec2>& cover)
{
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point& mark)
    {
        const auto now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
        return ms;
    };
    auto mark = Clock::now();
    SDL_Surface* surface = takePrefetched(fullPath);
    mUploads.waitMs += since(mark);
    if (!surface) surface = IMG_Load(fullPath.c_str());
    mUploads.decodeMs += since(mark);
    if (!surface)
    {
        log("renderer: cannot decode %s: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(mRenderer, surface);
    width = surface->w;
    height = surface->h;
    mUploads.uploadMs += since(mark);
    mUploads.bytes += 4u * static_cast<size_t>(width) * static_cast<size_t>(height);
    ++mUploads.files;
    // Only a renderer that redraws quads as their cover needs it (OpenGL pays per pixel).
    cover = getBatchReordering() ? coverOf(surface) : std::vector<Vec2>{};
    mUploads.coverMs += since(mark);
    SDL_FreeSurface(surface);
    mDecodedFiles.push_back(fullPath);
    if (!texture)
    {
        log("renderer: cannot upload %s: %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    return texture;
}

Texture* SdlRenderer::createTextureFromFile(const std::string& fullPath)
{
    int w = 0, h = 0;
    std::vector<Vec2> cover;
    SDL_Texture* texture = uploadFile(fullPath, w, h, cover);
    if (!texture) return nullptr;
    Texture* result = wrapTexture(texture, w, h, fullPath);
    if (result) result->setCoverPolygon(std::move(cover));
    return result;
}

Texture* SdlRenderer::createPageFromFile(const std::string& fullPath)
{
    int w = 0, h = 0;
    if (!readPngSize(fullPath, w, h))
    {
        log("renderer: cannot decode %s: not a PNG file", fullPath.c_str());
        return nullptr;
    }
    Texture* page = SdlTexture::createPage(w, h, fullPath, mLife);
    markPage(page, false, false);
    return page;
}

bool SdlRenderer::loadPage(Texture* page)
{
    auto* own = dynamic_cast<SdlTexture*>(page);
    if (!own || !own->belongsTo(mLife.get()) || !page->isPage()) return false;
    if (page->isLoaded()) return true;
    if (page->hasFailedToLoad()) return false;
    int w = 0, h = 0;
    std::vector<Vec2> cover;
    SDL_Texture* texture = uploadFile(page->getPath(), w, h, cover);
    if (texture && (w != page->getPixelsWide() || h != page->getPixelsHigh()))
    {
        // The file changed under us; its frames were cut for the old size.
        log("renderer: %s is %dx%d now, not %dx%d; not drawn", page->getPath().c_str(), w, h,
            page->getPixelsWide(), page->getPixelsHigh());
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture)
    {
        markPage(page, false, true);
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    own->setPixels(texture);
    page->setCoverPolygon(std::move(cover));
    markPage(page, true, false);
    return true;
}

bool SdlRenderer::isPageDecoded(const Texture* page) const
{
    // A page no batch is decoding would be decoded on the spot.
    for (const std::unique_ptr<SdlPrefetch>& job : mPrefetches)
        if (const long i = job->find(page->getPath()); i >= 0)
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            return job->ready[static_cast<size_t>(i)] != 0;
        }
    return false;
}

void SdlRenderer::unloadPage(Texture* page)
{
    auto* own = dynamic_cast<SdlTexture*>(page);
    if (!own || !own->belongsTo(mLife.get()) || !page->isPage() || !page->isLoaded()) return;
    own->setPixels(nullptr);
    markPage(page, false, false);
}

Texture* SdlRenderer::createTextureFromRGBA(const uint8_t* pixels, int width, int height,
                                            const std::string& name)
{
    if (!pixels || width <= 0 || height <= 0) return nullptr;
    // Uploaded the way pictures from files are, so the renderer picks its own texture
    // format: with an RGBA32 texture the window's hardware renderer darkened fading text
    // instead of making it transparent.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(mRenderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!texture)
    {
        log("renderer: cannot create texture %s (%dx%d): %s", name.c_str(), width, height, SDL_GetError());
        return nullptr;
    }
    return wrapTexture(texture, width, height, name);
}

Texture* SdlRenderer::renderText(const TextRequest& request, Size& outSize, Size* outTextSize)
{
    const auto start = std::chrono::steady_clock::now();
    int w = 0, h = 0;
    Texture* text = mText->render(request, mTextPixels, w, h, outSize, outTextSize)
                        ? createTextureFromRGBA(mTextPixels.data(), w, h, "<text>")
                        : nullptr;
    mUploads.textMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++mUploads.texts;
    return text;
}

bool SdlRenderer::measureText(const TextRequest& request, Size& outSize, Size* outTextSize)
{
    const auto start = std::chrono::steady_clock::now();
    const bool measured = mText->measure(request, outSize, outTextSize);
    mUploads.textMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return measured;
}

void SdlRenderer::beginFrame(const Color4B& clearColor)
{
    mInFrame = true;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    mClipEmpty = mClipActive = false;
    SDL_SetRenderDrawColor(mRenderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(mRenderer);
    Renderer::beginFrame(clearColor);
}

void SdlRenderer::endFrame()
{
    Renderer::endFrame();
    SDL_RenderSetClipRect(mRenderer, nullptr);
    // A window's frame goes straight to the back buffer, which is only readable until
    // it is presented: a capture asked for between frames is taken here.
    if (!mPendingCaptures.empty())
    {
        for (const std::string& path : mPendingCaptures)
            if (writeScreenshot(path)) log("renderer: screenshot %s", path.c_str());
        mPendingCaptures.clear();
    }
    mInFrame = false;
    const auto start = std::chrono::steady_clock::now();
    SDL_RenderPresent(mRenderer);
    notePresentTime(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void SdlRenderer::captureNextFrame(const std::string& path)
{
    mPendingCaptures.push_back(path);
}

bool SdlRenderer::saveScreenshot(const std::string& path)
{
    // A presented window frame cannot be read back; the next one is captured instead.
    if (!mSurface && !mInFrame)
    {
        captureNextFrame(path);
        return true;
    }
    return writeScreenshot(path);
}

bool SdlRenderer::writeScreenshot(const std::string& path)
{
    if (mInFrame) flush();
    int w = 0, h = 0;
    if (mSurface)
    {
        w = mSurface->w;
        h = mSurface->h;
    }
    else
        SDL_GetRendererOutputSize(mRenderer, &w, &h);

    bool ok = false;
    SDL_Surface* shot =
        w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (shot &&
        SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0)
    {
        // A frame is opaque whatever the blending left in the alpha channel.
        auto* rows = static_cast<uint8_t*>(shot->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rows[static_cast<size_t>(y) * shot->pitch + x * 4 + 3] = 255;
        std::vector<uint8_t> png;
        if (!encodePng(shot, png))
            log("renderer: cannot encode screenshot %s: %s", path.c_str(), SDL_GetError());
        else
            ok = FileUtils::writeOutputFile(path, png.data(), png.size()); // logged
    }
    else
        log("renderer: cannot read back the screenshot %s: %s", path.c_str(), SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

int SdlRenderer::blendModeFor(const BlendFunc& blend)
{
    if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) return SDL_BLENDMODE_BLEND;
    if (blend == BlendFunc::ADDITIVE) return SDL_BLENDMODE_ADD;
    // src * dst + dst * (1 - srcA): SDL's multiply mode, which every renderer supports.
    if (blend == BlendFunc::DARKEN) return SDL_BLENDMODE_MUL;
    if (blend == BlendFunc::DISABLE) return SDL_BLENDMODE_NONE;
    if (blend == BlendFunc{BlendFactor::DstColor, BlendFactor::Zero}) return SDL_BLENDMODE_MOD;
    int& mode = mCustomModes[slotOf(blend)];
    if (mode == -1)
        mode = SDL_ComposeCustomBlendMode(toSdl(blend.src), toSdl(blend.dst), SDL_BLENDOPERATION_ADD,
                                          toSdl(blend.src), toSdl(blend.dst), SDL_BLENDOPERATION_ADD);
    return mode;
}

void SdlRenderer::submit(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                         const int* indices, size_t indexCount, const BlendFunc& blend)
{
    if (vertexCount == 0 || mClipEmpty) return;
    SDL_Texture* handle = static_cast<SDL_Texture*>(mWhite->getHandle());
    if (texture)
    {
        // A texture made by another renderer (one since replaced, or the null one) has no
        // picture here; its handle may even be freed.
        const auto* own = dynamic_cast<const SdlTexture*>(texture);
        if (!own || !own->belongsTo(mLife.get()))
        {
            if (!mForeignReported)
                log("renderer: skipping texture %s made by another renderer", texture->getPath().c_str());
            mForeignReported = true;
            return;
        }
        handle = own->getSdlTexture();
    }
    if (mClipActive && mSoftware)
    {
        clipToRect(vertices, vertexCount, indices, indexCount);
        if (mClippedIndices.empty()) return;
        vertices = mClippedVertices.data();
        vertexCount = mClippedVertices.size();
        indices = mClippedIndices.data();
        indexCount = mClippedIndices.size();
    }
    auto mode = static_cast<SDL_BlendMode>(blendModeFor(blend));
    if (SDL_SetTextureBlendMode(handle, mode) != 0)
    {
        // The software renderer has no custom modes; plain alpha is the closest look.
        int& slot = mCustomModes[slotOf(blend)];
        if (slot != SDL_BLENDMODE_BLEND)
        {
            log("renderer: blend %d/%d not supported here; using alpha blending", static_cast<int>(blend.src),
                static_cast<int>(blend.dst));
            slot = SDL_BLENDMODE_BLEND;
        }
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(mRenderer, handle, reinterpret_cast<const SDL_Vertex*>(vertices),
                       static_cast<int>(vertexCount), indices, static_cast<int>(indexCount));
}

void SdlRenderer::clipToRect(const Vertex* vertices, size_t vertexCount, const int* indices,
                             size_t indexCount)
{
    mClippedVertices.clear();
    mClippedIndices.clear();
    mRemap.assign(vertexCount, -1);
    for (size_t t = 0; t + 3 <= indexCount; t += 3)
    {
        const Vertex* tri[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
        float minX = tri[0]->position.x, maxX = minX, minY = tri[0]->position.y, maxY = minY;
        for (const Vertex* v : tri)
        {
            minX = std::min(minX, v->position.x);
            maxX = std::max(maxX, v->position.x);
            minY = std::min(minY, v->position.y);
            maxY = std::max(maxY, v->position.y);
        }
        if (maxX <= mClipX0 || minX >= mClipX1 || maxY <= mClipY0 || minY >= mClipY1) continue;
        if (minX >= mClipX0 && maxX <= mClipX1 && minY >= mClipY0 && maxY <= mClipY1)
        {
            // Wholly inside: keep the shared corners shared.
            for (size_t k = 0; k < 3; ++k)
            {
                int& to = mRemap[static_cast<size_t>(indices[t + k])];
                if (to < 0)
                {
                    to = static_cast<int>(mClippedVertices.size());
                    mClippedVertices.push_back(vertices[indices[t + k]]);
                }
                mClippedIndices.push_back(to);
            }
            continue;
        }
        ClipVertex a[9], b[9];
        for (int k = 0; k < 3; ++k)
            a[k] = toClip(*tri[k]);
        int n = clipEdge(a, 3, b, true, mClipX0, 1);
        n = clipEdge(b, n, a, true, mClipX1, -1);
        n = clipEdge(a, n, b, false, mClipY0, 1);
        n = clipEdge(b, n, a, false, mClipY1, -1);
        if (n < 3) continue;
        const int first = static_cast<int>(mClippedVertices.size());
        for (int k = 0; k < n; ++k)
            mClippedVertices.push_back(fromClip(a[k]));
        for (int k = 1; k + 1 < n; ++k)
            for (int index : {first, first + k, first + k + 1})
                mClippedIndices.push_back(index);
    }
}

void SdlRenderer::applyClip(const Rect* pixelRect)
{
    mClipEmpty = false;
    mClipActive = false;
    if (!pixelRect)
    {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(pixelRect->getMinX()));
    int y0 = static_cast<int>(std::floor(pixelRect->getMinY()));
    int x1 = static_cast<int>(std::ceil(pixelRect->getMaxX()));
    int y1 = static_cast<int>(std::ceil(pixelRect->getMaxY()));
    if (x1 <= x0 || y1 <= y0)
    {
        mClipEmpty = true;
        return;
    }
    mClipActive = true;
    mClipX0 = static_cast<float>(x0);
    mClipY0 = static_cast<float>(y0);
    mClipX1 = static_cast<float>(x1);
    mClipY1 = static_cast<float>(y1);
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (!mSoftware) SDL_RenderSetClipRect(mRenderer, &r);
}

} // namespace engine
