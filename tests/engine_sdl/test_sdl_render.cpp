// Renders a reference scene through the offscreen software renderer, writes it as
// PNG and reads colours back at points whose colour we know.
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr int kW = 1920, kH = 1080;
const Color4B kBackground{20, 16, 40, 255};

// Atlas regions (pixels, origin top-left).
const Rect kQuadFrame{0, 0, 64, 64};    // four coloured quadrants
const Rect kWhiteFrame{64, 0, 64, 64};  // plain white, for tints
const Rect kPanelFrame{0, 64, 48, 48};  // 16-pixel dark border round a light middle
const Rect kShadeFrame{64, 64, 32, 32}; // mid grey, the darkening overlay

const Color3B kRed{220, 40, 40}, kGreen{40, 200, 60}, kBlue{40, 60, 220}, kYellow{230, 210, 40};
const Color3B kPanelEdge{90, 50, 20}, kPanelMiddle{240, 200, 120};

Color3B atlasColor(int x, int y)
{
    if (x < 64 && y < 64) return y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kYellow);
    if (x >= 64 && y < 64) return Color3B::WHITE;
    if (x < 48 && y >= 64 && y < 112)
    {
        int px = x, py = y - 64;
        bool middle = px >= 16 && px < 32 && py >= 16 && py < 32;
        return middle ? kPanelMiddle : kPanelEdge;
    }
    return {128, 128, 128};
}

// Each test that writes the atlas names its own file: CTest runs them side by side.
std::string writeAtlasPng(const std::string& name = "reference_atlas.png")
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            Color3B c = atlasColor(x, y);
            uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            const bool inFrame = y < 64 || (x < 48 && y < 112) || (x >= 64 && x < 96 && y < 96);
            p[3] = inFrame ? 255 : 0;
        }
    const std::string path = std::string(TARVOLIN_BINARY_DIR) + "/" + name;
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// The PNG as written, read back.
class Picture
{
public:
    explicit Picture(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) mSurface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(mSurface); }
    bool ok() const { return mSurface != nullptr; }
    int width() const { return mSurface ? mSurface->w : 0; }
    int height() const { return mSurface ? mSurface->h : 0; }
    // At a design point (y up); the picture is 1:1 with the design.
    Color3B at(float x, float y) const
    {
        int px = static_cast<int>(x), py = static_cast<int>(height() - 1 - y);
        const uint8_t* p = static_cast<const uint8_t*>(mSurface->pixels) + py * mSurface->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels in a design rectangle whose colour is within `tol` of `c`.
    int count(const Rect& r, const Color3B& c, int tol) const
    {
        int n = 0;
        for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y)
            for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x)
                if (near(at(static_cast<float>(x), static_cast<float>(y)), c, tol)) ++n;
        return n;
    }
    static bool near(const Color3B& a, const Color3B& b, int tol)
    {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }

private:
    SDL_Surface* mSurface = nullptr;
};

::testing::AssertionResult colourAt(const Picture& pic, float x, float y, const Color3B& want)
{
    Color3B got = pic.at(x, y);
    if (Picture::near(got, want, 8)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << x << ", " << y << ") got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
           << ") want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

Color3B scaled(const Color3B& c, float f)
{
    auto s = [f](uint8_t v) { return static_cast<uint8_t>(v * f + 0.5f); };
    return {s(c.r), s(c.g), s(c.b)};
}

Color3B mix(const Color3B& over, const Color3B& under, float alpha)
{
    auto m = [alpha](uint8_t a, uint8_t b)
    { return static_cast<uint8_t>(a * alpha + b * (1 - alpha) + 0.5f); };
    return {m(over.r, under.r), m(over.g, under.g), m(over.b, under.b)};
}

const Color3B kBg{kBackground.r, kBackground.g, kBackground.b};
} // namespace

class SdlRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        renderer = SdlRenderer::createOffscreen(kW, kH);
        ASSERT_NE(renderer, nullptr);
        renderer->setViewport({kW, kH}, {kW, kH});
    }
    void TearDown() override
    {
        AutoreleasePool::get().clear();
        renderer.reset();
    }
    Sprite* sprite(Texture* atlas, const Rect& frame, float x, float y)
    {
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, frame));
        s->setPosition(x, y);
        return s;
    }
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRenderTest, ReferenceScene)
{
    RefPtr<Texture> atlas = renderer->createTextureFromFile(writeAtlasPng());
    ASSERT_TRUE(atlas);
    RefPtr<Node> scene = Node::create();

    // Top row: transforms and tints of atlas sprites, and a nine-slice panel.
    scene->addChild(sprite(atlas, kQuadFrame, 200, 850));
    Sprite* flipped = sprite(atlas, kQuadFrame, 450, 850);
    flipped->setFlippedX(true);
    flipped->setScale(2);
    scene->addChild(flipped);
    Sprite* turned = sprite(atlas, kQuadFrame, 700, 850);
    turned->setRotation(90);
    scene->addChild(turned);
    Sprite* orange = sprite(atlas, kWhiteFrame, 950, 850);
    orange->setColor({255, 128, 0});
    scene->addChild(orange);
    Sprite* glass = sprite(atlas, kWhiteFrame, 1100, 850);
    glass->setColor({0, 200, 255});
    glass->setOpacity(128);
    scene->addChild(glass);
    Scale9Sprite* panel =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, kPanelFrame), Rect(16, 16, 16, 16));
    panel->setContentSize({400, 200});
    panel->setPosition(1500, 850);
    scene->addChild(panel);

    // Middle row: both faces, accents and the infinity sign (from the fallback face).
    Label* display = Label::create("Élan ∞ Größe", "ChelaOne-Regular.ttf", 72);
    display->setPosition(500, 600);
    scene->addChild(display);
    Label* plain = Label::create("Ação perché ¿niño? ∞", "Arial", 56);
    plain->setColor({255, 220, 0});
    plain->setPosition(1400, 600);
    scene->addChild(plain);

    // Bottom row: lines and a dot, a colour layer, and a sprite half darkened.
    DrawNode* lines = DrawNode::create();
    lines->drawSegment({100, 150}, {900, 150}, 5, Color4F(0, 1, 1, 1));
    lines->drawSegment({100, 60}, {900, 300}, 2, Color4F(1, 1, 1, 1));
    lines->drawDot({1000, 150}, 30, Color4F(1, 0, 1, 1));
    scene->addChild(lines);
    LayerColor* layer = LayerColor::create({40, 90, 60, 255}, 400, 250);
    layer->setPosition(1080, 60);
    scene->addChild(layer);
    Sprite* under = sprite(atlas, kQuadFrame, 1750, 250);
    under->setScale(3); // 192 x 192
    scene->addChild(under);
    Sprite* shade = sprite(atlas, kShadeFrame, 1798, 266);
    shade->setScale(3, 7); // 96 x 224: the right half of `under` and a strip above it
    shade->setBlendFunc(BlendFunc::DARKEN);
    scene->addChild(shade);

    renderer->beginFrame(kBackground);
    scene->visit(*renderer, AffineTransform::IDENTITY);
    renderer->endFrame();
    const std::string png = std::string(TARVOLIN_BINARY_DIR) + "/reference_scene.png";
    ASSERT_TRUE(renderer->saveScreenshot(png));
    // Same texture and blend in a row become one call.
    EXPECT_GT(renderer->getLastFrameDrawCalls(), 0u);
    EXPECT_LE(renderer->getLastFrameDrawCalls(), 8u);

    Picture pic(png);
    ASSERT_TRUE(pic.ok());
    ASSERT_EQ(pic.width(), kW);
    ASSERT_EQ(pic.height(), kH);

    EXPECT_TRUE(colourAt(pic, 10, 10, kBg));
    // Plain sprite: quadrants where the picture has them.
    EXPECT_TRUE(colourAt(pic, 184, 866, kRed));
    EXPECT_TRUE(colourAt(pic, 216, 866, kGreen));
    EXPECT_TRUE(colourAt(pic, 184, 834, kBlue));
    EXPECT_TRUE(colourAt(pic, 216, 834, kYellow));
    // Flipped left-right and doubled.
    EXPECT_TRUE(colourAt(pic, 418, 882, kGreen));
    EXPECT_TRUE(colourAt(pic, 482, 882, kRed));
    EXPECT_TRUE(colourAt(pic, 482, 818, kBlue));
    EXPECT_TRUE(colourAt(pic, 450, 920, kBg)); // beyond the doubled top edge (882 + 32 = 914)
    // Turned 90 degrees clockwise: top-left goes to top-right.
    EXPECT_TRUE(colourAt(pic, 716, 866, kRed));
    EXPECT_TRUE(colourAt(pic, 716, 834, kGreen));
    EXPECT_TRUE(colourAt(pic, 684, 834, kYellow));
    EXPECT_TRUE(colourAt(pic, 684, 866, kBlue));
    // Tint, and tint at half opacity.
    EXPECT_TRUE(colourAt(pic, 950, 850, {255, 128, 0}));
    EXPECT_TRUE(colourAt(pic, 1100, 850, mix({0, 200, 255}, kBg, 128 / 255.f)));
    // Nine-slice: 16-point caps keep their size at 400 x 200.
    EXPECT_TRUE(colourAt(pic, 1500, 850, kPanelMiddle));
    EXPECT_TRUE(colourAt(pic, 1308, 942, kPanelEdge));
    EXPECT_TRUE(colourAt(pic, 1308, 850, kPanelEdge));
    EXPECT_TRUE(colourAt(pic, 1500, 942, kPanelEdge));
    EXPECT_TRUE(colourAt(pic, 1692, 758, kPanelEdge));
    EXPECT_TRUE(colourAt(pic, 1324, 850, kPanelMiddle));
    EXPECT_TRUE(colourAt(pic, 1500, 770, kPanelMiddle));
    EXPECT_TRUE(colourAt(pic, 1500, 960, kBg));

    // Labels: white and yellow ink inside their boxes, none outside.
    const Size d = display->getContentSize(), p = plain->getContentSize();
    EXPECT_GT(d.width, 300);
    EXPECT_GT(p.width, 450);
    const Rect displayBox(500 - d.width / 2, 600 - d.height / 2, d.width, d.height);
    const Rect plainBox(1400 - p.width / 2, 600 - p.height / 2, p.width, p.height);
    EXPECT_GT(pic.count(displayBox, Color3B::WHITE, 8), 1500);
    EXPECT_GT(pic.count(plainBox, {255, 220, 0}, 8), 1500);
    EXPECT_EQ(pic.count({0, 450, 100, 300}, Color3B::WHITE, 60), 0);

    // Lines and dot.
    EXPECT_TRUE(colourAt(pic, 500, 150, {0, 255, 255}));
    EXPECT_TRUE(colourAt(pic, 500, 172, kBg));
    EXPECT_TRUE(colourAt(pic, 1000, 150, {255, 0, 255}));
    EXPECT_GT(pic.count({480, 170, 40, 30}, Color3B::WHITE, 8),
              40); // the slanted line crosses x = 500 at y 180
    // Colour layer (positioned by its bottom-left corner).
    EXPECT_TRUE(colourAt(pic, 1280, 185, {40, 90, 60}));
    EXPECT_TRUE(colourAt(pic, 1070, 185, kBg));
    // The darkening blend: destination times the overlay (mid grey) — half as bright.
    EXPECT_TRUE(colourAt(pic, 1702, 298, kRed));
    EXPECT_TRUE(colourAt(pic, 1702, 202, kBlue));
    EXPECT_TRUE(colourAt(pic, 1798, 298, scaled(kGreen, 128 / 255.f)));
    EXPECT_TRUE(colourAt(pic, 1798, 202, scaled(kYellow, 128 / 255.f)));
    EXPECT_TRUE(colourAt(pic, 1798, 370, scaled(kBg, 128 / 255.f)));
}

TEST_F(SdlRenderTest, ClipsAndScalesToASmallerSurface)
{
    renderer = SdlRenderer::createOffscreen(960, 540);
    ASSERT_NE(renderer, nullptr);
    renderer->setViewport({1920, 1080}, {960, 540});
    const Color4B white{255, 255, 255, 255};
    const Vertex full[4] = {{{0, 0}, white, {0, 1}},
                            {{1920, 0}, white, {1, 1}},
                            {{0, 1080}, white, {0, 0}},
                            {{1920, 1080}, white, {1, 0}}};

    std::vector<uint8_t> redPixels(4 * 4 * 4, 255);
    for (size_t i = 0; i < redPixels.size(); i += 4)
        redPixels[i + 1] = redPixels[i + 2] = 0;
    RefPtr<Texture> redTexture = renderer->createTextureFromRGBA(redPixels.data(), 4, 4, "red");

    renderer->beginFrame(kBackground);
    renderer->pushClip(Rect(0, 0, 960, 540)); // the bottom-left quarter of the design
    renderer->drawQuads(nullptr, full, 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer->pushClip(Rect(1000, 600, 0, 100)); // empty: draws nothing
    renderer->drawQuads(nullptr, full, 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer->popClip();
    renderer->popClip();
    // A small texture stretched over the screen and clipped to a few of its texels still shows there
    // (SDL's software clipping loses such triangles; the renderer clips them itself).
    renderer->pushClip(Rect(1200, 600, 600, 400));
    renderer->drawQuads(redTexture, full, 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer->popClip();
    renderer->endFrame();

    // The texture outlives nothing here, but one made now may outlive the renderer.
    const uint8_t px[4] = {1, 2, 3, 255};
    RefPtr<Texture> survivor = renderer->createTextureFromRGBA(px, 1, 1, "survivor");
    AutoreleasePool::get().clear();

    const std::string png = std::string(TARVOLIN_BINARY_DIR) + "/clip_scaled.png";
    ASSERT_TRUE(renderer->saveScreenshot(png));
    renderer.reset(); // `survivor` must not free its handle twice
    survivor = nullptr;

    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 960);
    auto at = [s](int x, int y) { return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4]; };
    EXPECT_EQ(at(100, 500), 255); // inside the clip (pixels, y down)
    EXPECT_EQ(at(479, 271), 255);
    EXPECT_EQ(at(481, 500), kBackground.r); // right of it
    EXPECT_EQ(at(100, 268), kBackground.r); // above it
    EXPECT_EQ(at(700, 300), kBackground.r);
    auto rgb = [s](int x, int y)
    {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return Color3B{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(750, 140), Color3B(255, 0, 0)); // x 600..900, y 40..240 in pixels
    EXPECT_EQ(rgb(601, 41), Color3B(255, 0, 0));
    EXPECT_EQ(rgb(750, 245), Color3B(kBackground.r, kBackground.g, kBackground.b));
    EXPECT_EQ(rgb(590, 140), Color3B(kBackground.r, kBackground.g, kBackground.b));
    SDL_FreeSurface(s);
}

TEST_F(SdlRenderTest, BadInputGivesNullAndOneLine)
{
    EXPECT_EQ(renderer->createTextureFromFile(std::string(TARVOLIN_BINARY_DIR) + "/no-such.png"), nullptr);
    EXPECT_EQ(renderer->createTextureFromRGBA(nullptr, 4, 4, "nothing"), nullptr);
    EXPECT_EQ(SdlRenderer::createOffscreen(0, 10), nullptr);
    EXPECT_FALSE(renderer->saveScreenshot("/no-such-dir/shot.png"));

    // A texture of a renderer that is gone is skipped, not read.
    auto other = SdlRenderer::createOffscreen(8, 8);
    const uint8_t px[4] = {255, 0, 0, 255};
    RefPtr<Texture> orphan = other->createTextureFromRGBA(px, 1, 1, "orphan");
    other.reset();
    const Color4B white{255, 255, 255, 255};
    const Vertex quad[4] = {{{0, 0}, white, {0, 1}},
                            {{100, 0}, white, {1, 1}},
                            {{0, 100}, white, {0, 0}},
                            {{100, 100}, white, {1, 0}}};
    renderer->beginFrame(kBackground);
    renderer->drawQuads(orphan, quad, 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer->endFrame();
    const std::string png = std::string(TARVOLIN_BINARY_DIR) + "/orphan.png";
    ASSERT_TRUE(renderer->saveScreenshot(png));
    Picture pic(png);
    ASSERT_TRUE(pic.ok());
    EXPECT_TRUE(colourAt(pic, 50, 50, kBg));
}

// Fading text blends into what lies below at every opacity: a big block letter over
// a light floor is the floor at 0, the floor and white half and half at 128, white at 255.
TEST_F(SdlRenderTest, FadingTextBlendsIntoWhatLiesBelow)
{
    const Color4B floor{200, 170, 90, 255};
    const Color3B floorRgb{floor.r, floor.g, floor.b};
    const uint8_t opacities[] = {0, 64, 128, 255};
    RefPtr<Node> scene = Node::create();
    std::vector<Label*> labels;
    for (size_t i = 0; i < std::size(opacities); ++i)
    {
        Label* l = Label::create("I", "Arial", 400);
        l->setPosition(300 + 400 * static_cast<float>(i), 540);
        l->setOpacity(opacities[i]);
        scene->addChild(l);
        labels.push_back(l);
    }
    renderer->beginFrame(floor);
    scene->visit(*renderer, AffineTransform::IDENTITY);
    renderer->endFrame();
    const std::string png = std::string(TARVOLIN_BINARY_DIR) + "/text_fade.png";
    ASSERT_TRUE(renderer->saveScreenshot(png));
    Picture pic(png);
    ASSERT_TRUE(pic.ok());
    for (size_t i = 0; i < labels.size(); ++i)
    {
        // The stem of the "I" is thousands of pixels of one colour inside the label's box.
        const Color3B want = mix(Color3B::WHITE, floorRgb, static_cast<float>(opacities[i]) / 255.f);
        const Size size = labels[i]->getContentSize();
        const Rect box(300 + 400 * static_cast<float>(i) - size.width / 2, 540 - size.height / 2, size.width,
                       size.height);
        const int area = static_cast<int>(size.width * size.height);
        if (opacities[i] == 0)
            EXPECT_EQ(pic.count(box, floorRgb, 2), area) << "invisible at opacity 0";
        else
            EXPECT_GT(pic.count(box, want, 4), 3000) << "opacity " << int(opacities[i]);
    }
}

// A window's frames go straight to its back buffer; a screenshot asked for between
// frames is of the next frame, read just before it is shown.
TEST(SdlWindowRender, ScreenshotBetweenFramesCapturesTheNextFrame)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto renderer = SdlRenderer::createForWindow(window, false);
        ASSERT_NE(renderer, nullptr);
        int w = 0, h = 0;
        renderer->getOutputSize(w, h);
        ASSERT_EQ(w, 64);
        renderer->setViewport({64, 48}, {static_cast<float>(w), static_cast<float>(h)});
        const Color4B blue{0, 0, 255, 255};
        const Vertex quad[4] = {{{0, 0}, blue, {0, 1}},
                                {{32, 0}, blue, {1, 1}},
                                {{0, 48}, blue, {0, 0}},
                                {{32, 48}, blue, {1, 0}}};
        const std::string png = std::string(TARVOLIN_BINARY_DIR) + "/window_shot.png";
        std::remove(png.c_str());

        renderer->beginFrame({255, 0, 0, 255});
        renderer->endFrame();
        EXPECT_TRUE(renderer->saveScreenshot(png)); // the red frame is gone: waits for the next
        EXPECT_FALSE(std::ifstream(png).good());
        renderer->beginFrame({0, 255, 0, 255});
        renderer->drawQuads(nullptr, quad, 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        renderer->endFrame();

        Picture pic(png);
        ASSERT_TRUE(pic.ok());
        EXPECT_TRUE(colourAt(pic, 10, 24, Color3B{0, 0, 255}));
        EXPECT_TRUE(colourAt(pic, 50, 24, Color3B{0, 255, 0}));
        AutoreleasePool::get().clear();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Files decoded ahead on worker threads give the same textures, in any order asked and
// across batches; one that cannot be decoded still gives null and its log line when
// asked for.
TEST_F(SdlRenderTest, PrefetchedFilesMakeTheSameTextures)
{
    const std::string atlas = writeAtlasPng("prefetched_atlas.png");
    const std::string missing = std::string(TARVOLIN_BINARY_DIR) + "/no-such-page.png";
    const std::string plainCopy = writeAtlasPng("prefetched_atlas_copy.png");
    RefPtr<Texture> plain = renderer->createTextureFromFile(atlas);
    ASSERT_NE(plain, nullptr);

    std::vector<std::string> lines;
    setLogToStderr(false);
    LogSink previous = setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    renderer->prefetchFiles({missing, atlas, atlas});
    EXPECT_EQ(renderer->createTextureFromFile(missing), nullptr);
    RefPtr<Texture> early = renderer->createTextureFromFile(atlas);
    RefPtr<Texture> again = renderer->createTextureFromFile(atlas); // no longer prefetched: decoded here
    // A later batch wanting a file an earlier one is decoding takes that one's picture.
    renderer->prefetchFiles({atlas});
    renderer->prefetchFiles({missing, atlas});
    RefPtr<Texture> carried = renderer->createTextureFromFile(atlas);
    EXPECT_EQ(renderer->createTextureFromFile(missing), nullptr);
    // Files wanted at once decode with this thread's help and leave a batch under way be.
    renderer->prefetchFiles({missing});
    renderer->decodeFiles({atlas, plainCopy});
    RefPtr<Texture> together = renderer->createTextureFromFile(plainCopy);
    EXPECT_EQ(renderer->createTextureFromFile(missing), nullptr);
    renderer->prefetchFiles({atlas}); // left unused: dropped with the renderer
    setLogSink(previous);
    setLogToStderr(true);
    EXPECT_EQ(lines.size(), 3u);
    for (const Texture* t : {early.get(), again.get(), carried.get(), together.get()})
    {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), plain->getPixelsWide());
        EXPECT_EQ(t->getPixelsHigh(), plain->getPixelsHigh());
    }

    // Drawn, the prefetched page looks like the plain one.
    const Color4B white{255, 255, 255, 255};
    const Vertex quad[4] = {{{0, 0}, white, {0, 1}},
                            {{128, 0}, white, {1, 1}},
                            {{0, 128}, white, {0, 0}},
                            {{128, 128}, white, {1, 0}}};
    std::string shots[2];
    int k = 0;
    for (const Texture* t : {plain.get(), early.get()})
    {
        renderer->beginFrame(kBackground);
        renderer->drawQuads(t, quad, 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        renderer->endFrame();
        shots[k] = std::string(TARVOLIN_BINARY_DIR) + "/prefetch_" + std::to_string(k) + ".png";
        ASSERT_TRUE(renderer->saveScreenshot(shots[k++]));
    }
    Picture a(shots[0]), b(shots[1]);
    ASSERT_TRUE(a.ok() && b.ok());
    for (float y = 4; y < 128; y += 16)
        for (float x = 4; x < 128; x += 16)
            EXPECT_TRUE(colourAt(b, x, y, a.at(x, y)));
}

// Where the renderer can measure text, a label is laid out at once and rasterised when
// first drawn, or ahead for a hidden scene (a fade's incoming one); a label that dies
// before either is forgotten. Its size never moves when the pixels arrive.
TEST(SdlLabels, MeasuredAtOnceRasterisedWhenDrawnOrAhead)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Director& director = Director::get();
    director.reset();
    director.setRenderer(SdlRenderer::createOffscreen(640, 360));
    Renderer& renderer = director.getRenderer();
    ASSERT_NE(dynamic_cast<SdlRenderer*>(&renderer), nullptr);
    auto always = [] { return true; };
    {
        RefPtr<Scene> shown = Scene::create(), hidden = Scene::create();
        Label* drawn = Label::create("Drawn", "Arial", 40);
        Label* ahead = Label::create("Ahead of time", "Arial", 40, Size(120, 0), TextHAlignment::CENTER);
        shown->addChild(drawn);
        hidden->addChild(ahead);
        const Size drawnSize = drawn->getContentSize(), aheadSize = ahead->getContentSize();
        EXPECT_GT(drawnSize.width, 0);
        EXPECT_GT(aheadSize.height, drawnSize.height) << "wrapped in its box";
        EXPECT_EQ(drawn->getRenderCount(), 0u);
        Label::create("Never shown", "Arial", 40); // dies with the pool, unrasterised
        AutoreleasePool::get().clear();

        EXPECT_EQ(Label::rasterisePending(hidden.get(), always), 1u);
        EXPECT_EQ(ahead->getRenderCount(), 1u);
        EXPECT_EQ(drawn->getRenderCount(), 0u) << "only the scene asked for";
        EXPECT_EQ(ahead->getContentSize(), aheadSize);

        renderer.beginFrame(Color4B::BLACK);
        shown->visit(renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
        EXPECT_EQ(drawn->getRenderCount(), 1u);
        EXPECT_NE(drawn->getTexture(), nullptr);
        EXPECT_EQ(drawn->getContentSize(), drawnSize);

        drawn->setString("Drawn again, longer");
        EXPECT_GT(drawn->getContentSize().width, drawnSize.width) << "measured for layout code at once";
        EXPECT_EQ(Label::rasterisePending(shown.get(), [] { return false; }), 0u) << "no time left";
        drawn->updateContent();
        EXPECT_EQ(drawn->getRenderCount(), 1u) << "its size is current without its pixels";
        EXPECT_EQ(Label::rasterisePending(shown.get(), always), 1u);
        EXPECT_EQ(drawn->getRenderCount(), 2u);
    }
    director.reset();
    director.setRenderer(nullptr);
    AutoreleasePool::get().clear();
}
