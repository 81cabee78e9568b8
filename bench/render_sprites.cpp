// 2,000 sprites from one atlas, drawn by the node tree through our SDL renderer and,
// in the same run, by a bare SDL loop drawing the same quads with one
// SDL_RenderGeometry call into the same SDL renderer. The ratio is the engine's
// overhead. Offscreen (the headless screenshots) we aim at 1.3 or less, and at 1.03 on a
// 1 x 1 surface, where only the CPU's own work counts (bench/figures takes the median
// of several runs: a single one varies by more than that on a busy machine); into a window,
// for both the software and the OpenGL backend, at 1.05 or less. The window cases
// need a display with OpenGL, e.g.
//   SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1920x1080x24" bench_render_sprites
// and are skipped (with the reason) where there is none.
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Ref.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr int kSprites = 2000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kAtlas = 256, kCell = 32, kCellsPerRow = kAtlas / kCell;

struct Placement
{
    float x, y, rotation, scale;
    int cell;
    bool flip;
};

// Discs of varied colour with soft edges, so blending does real work.
std::vector<uint8_t> makeAtlasPixels()
{
    std::vector<uint8_t> px(kAtlas * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x)
        {
            int cell = (y / kCell) * kCellsPerRow + x / kCell;
            float dx = (x % kCell) + 0.5f - kCell / 2.0f, dy = (y % kCell) + 0.5f - kCell / 2.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(kCell / 2.0f - d, 0.0f, 1.0f);
            uint8_t* p = &px[(y * kAtlas + x) * 4];
            p[0] = static_cast<uint8_t>(80 + (cell * 37) % 176);
            p[1] = static_cast<uint8_t>(80 + (cell * 71) % 176);
            p[2] = static_cast<uint8_t>(80 + (cell * 13) % 176);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return px;
}

std::vector<Placement> makePlacements()
{
    std::vector<Placement> out;
    uint32_t seed = 12345;
    auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < kSprites; ++i)
        out.push_back({next() * kWidth, next() * kHeight, next() * 360.0f, 0.75f + next() * 0.75f,
                       static_cast<int>(next() * kCellsPerRow * kCellsPerRow) % (kCellsPerRow * kCellsPerRow),
                       next() < 0.5f});
    return out;
}

struct Fixture
{
    std::unique_ptr<SdlRenderer> renderer;
    RefPtr<Texture> atlas;
    RefPtr<Node> root;
    std::vector<Placement> placements;
    std::vector<SDL_Vertex> bareVertices;
    std::vector<int> bareIndices;

    // The quads are laid out for 1920 x 1080 pixels whatever the surface; a tiny
    // surface leaves SDL almost nothing to rasterise, so what remains is the cost
    // of walking, batching and handing over the geometry.
    Fixture(int surfaceWidth, int surfaceHeight)
        : Fixture(SdlRenderer::createOffscreen(surfaceWidth, surfaceHeight))
    {
    }

    explicit Fixture(std::unique_ptr<SdlRenderer> made) : renderer(std::move(made))
    {
        if (!renderer) return;
        renderer->setViewport({kWidth, kHeight}, {kWidth, kHeight});
        auto pixels = makeAtlasPixels();
        atlas = renderer->createTextureFromRGBA(pixels.data(), kAtlas, kAtlas, "bench-atlas");
        placements = makePlacements();
        root = Node::create();
        for (const Placement& p : placements)
        {
            Rect rect((p.cell % kCellsPerRow) * kCell, (p.cell / kCellsPerRow) * kCell, kCell, kCell);
            Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, rect));
            s->setPosition(p.x, p.y);
            s->setRotation(p.rotation);
            s->setScale(p.scale);
            s->setFlippedX(p.flip);
            root->addChild(s);
        }
        bareVertices.resize(kSprites * 4);
        for (int q = 0; q < kSprites; ++q)
            for (int i : {0, 1, 2, 2, 1, 3})
                bareIndices.push_back(q * 4 + i);
        AutoreleasePool::get().clear();
    }

    void drawTree()
    {
        renderer->beginFrame({30, 20, 50, 255});
        root->visit(*renderer, AffineTransform::IDENTITY);
        renderer->endFrame();
    }

    // What a hand-written SDL game would do: transform each quad, one geometry call.
    void drawBare()
    {
        SDL_Renderer* r = renderer->getSdlRenderer();
        SDL_SetRenderDrawColor(r, 30, 20, 50, 255);
        SDL_RenderClear(r);
        SDL_Texture* tex = static_cast<SDL_Texture*>(atlas->getHandle());
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        const float inv = 1.0f / kAtlas;
        for (int q = 0; q < kSprites; ++q)
        {
            const Placement& p = placements[q];
            float rad = p.rotation * 0.01745329252f;
            float c = std::cos(rad) * p.scale, s = std::sin(rad) * p.scale;
            float u0 = (p.cell % kCellsPerRow) * kCell * inv, v0 = (p.cell / kCellsPerRow) * kCell * inv;
            float u1 = u0 + kCell * inv, v1 = v0 + kCell * inv;
            if (p.flip) std::swap(u0, u1);
            const float h = kCell / 2.0f;
            const float lx[4] = {-h, h, -h, h}, ly[4] = {-h, -h, h, h};
            const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
            for (int i = 0; i < 4; ++i)
            {
                // Clockwise rotation in y-up space, then flip y for pixels.
                float wx = p.x + c * lx[i] + s * ly[i];
                float wy = p.y - s * lx[i] + c * ly[i];
                bareVertices[q * 4 + i] = {{wx, kHeight - wy}, {255, 255, 255, 255}, {us[i], vs[i]}};
            }
        }
        SDL_RenderGeometry(r, tex, bareVertices.data(), static_cast<int>(bareVertices.size()),
                           bareIndices.data(), static_cast<int>(bareIndices.size()));
        SDL_RenderPresent(r);
    }
};

double millisecondsOf(void (Fixture::*draw)(), Fixture& f)
{
    auto t0 = std::chrono::steady_clock::now();
    (f.*draw)();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void compare(benchmark::State& state, Fixture& f)
{
    if (!f.renderer)
    {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    double tree = 0, bare = 0;
    for (auto _ : state)
    {
        // Alternate so both see the same machine load.
        tree += millisecondsOf(&Fixture::drawTree, f);
        bare += millisecondsOf(&Fixture::drawBare, f);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tree_ms"] = tree / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = bare > 0 ? tree / bare : 0;
    state.counters["target_ratio"] = 1.3;
    state.counters["tree_draw_calls"] = static_cast<double>(f.renderer->getLastFrameDrawCalls());
}
// A 1920 x 1080 window drawn by one SDL render driver ("software" or "opengl").
struct WindowFixture
{
    SDL_Window* window = nullptr;
    std::unique_ptr<Fixture> fixture;
    std::string problem;

    explicit WindowFixture(const char* driver)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            problem = std::string("no video: ") + SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
        if (!window)
        {
            problem = std::string("no window: ") + SDL_GetError();
            return;
        }
        // As the game has it: SDL picks the driver itself there, which keeps its batching on.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        auto renderer = SdlRenderer::createForWindow(window, false);
        SDL_RendererInfo info{};
        if (!renderer || SDL_GetRendererInfo(renderer->getSdlRenderer(), &info) != 0 ||
            std::string(info.name) != driver)
        {
            problem = std::string("no ") + driver + " window renderer here (" +
                      (renderer ? info.name : SDL_GetError()) + ")";
            return;
        }
        int w = 0, h = 0;
        renderer->getOutputSize(w, h);
        if (w != kWidth || h != kHeight)
        {
            problem = "the window is " + std::to_string(w) + "x" + std::to_string(h) + ", not 1920x1080";
            return;
        }
        fixture = std::make_unique<Fixture>(std::move(renderer));
    }
    ~WindowFixture()
    {
        fixture.reset();
        if (window) SDL_DestroyWindow(window);
    }
};

void compareInWindow(benchmark::State& state, const char* driver)
{
    static WindowFixture software("software"), opengl("opengl");
    WindowFixture& f = std::string(driver) == "software" ? software : opengl;
    if (!f.fixture)
    {
        state.SkipWithError(f.problem.c_str());
        return;
    }
    compare(state, *f.fixture);
    state.counters["target_ratio"] = 1.05;
}
} // namespace

// Whole frames in software at 1920 x 1080: the figure the target is about.
static void BM_SpritesNodeTreeVsBareSdl(benchmark::State& state)
{
    static Fixture f(kWidth, kHeight);
    compare(state, f);
}
BENCHMARK(BM_SpritesNodeTreeVsBareSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same scene onto a 1 x 1 surface: the engine's own overhead, unhidden by rasterising.
static void BM_SpritesOverheadNodeTreeVsBareSdl(benchmark::State& state)
{
    static Fixture f(1, 1);
    compare(state, f);
    state.counters["target_ratio"] = 1.03;
}
BENCHMARK(BM_SpritesOverheadNodeTreeVsBareSdl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Into a window's back buffer through SDL's software renderer.
static void BM_SpritesWindowSoftwareNodeTreeVsBareSdl(benchmark::State& state)
{
    compareInWindow(state, "software");
}
BENCHMARK(BM_SpritesWindowSoftwareNodeTreeVsBareSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Into a window's back buffer through OpenGL (Mesa under Xvfb on the build machines).
static void BM_SpritesWindowOpenGLNodeTreeVsBareSdl(benchmark::State& state)
{
    compareInWindow(state, "opengl");
}
BENCHMARK(BM_SpritesWindowOpenGLNodeTreeVsBareSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
