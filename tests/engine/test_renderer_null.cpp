/*
 * Feeds quads, triangles, sprites and text to a renderer that records its work, then inspects the
 * record. A frame runs from beginFrame through draws and clip changes to endFrame, after which
 * getSubmissions gives one entry per batch with its vertices, indices, texture and clip. The tests
 * use this to pin down when draws merge, how design points become pixels, and what batch
 * reordering may change. Most use the fixture's own renderer; the node tree test goes through the
 * Director and reads the renderer found there.
 */
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;

namespace
{

class NullRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two textures with the same single white pixel: they differ in identity alone, which is
        // what separates batches.
        const uint8_t pixel[4] = {255, 255, 255, 255};
        textures[0] = renderer.createTextureFromRGBA(pixel, 1, 1, "one");
        textures[1] = renderer.createTextureFromRGBA(pixel, 1, 1, "two");
        // Captures log lines so a test can count them. The view is copied into a string, as it
        // need not outlive the call. The sink refers to this fixture, so TearDown has to put the
        // previous one back before the fixture goes away.
        previousSink = setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override
    {
        setLogSink(previousSink);
        setLogToStderr(true);
        Director::get().reset();
    }

    // A 10 x 10 quad at (x, y) in design points, corners in the renderer's order.
    static std::array<Vertex, 4> quad(float x, float y, Color4B color = Color4B::WHITE)
    {
        // Lower left, lower right, upper left, upper right. Two triangles, 0 1 2 and 2 1 3, cover
        // such a quad and share its diagonal.
        return {Vertex{{x, y}, color, {0, 0}}, Vertex{{x + 10, y}, color, {1, 0}},
                Vertex{{x, y + 10}, color, {0, 1}}, Vertex{{x + 10, y + 10}, color, {1, 1}}};
    }

    // Declared before the textures and therefore destroyed after them.
    NullRenderer renderer;
    RefPtr<Texture> textures[2];
    std::vector<std::string> logLines;
    LogSink previousSink;
};

TEST_F(NullRendererTest, ConsecutiveDrawsWithTheSameTextureAndBlendBecomeOneCall)
{
    struct Draw
    {
        int texture; // -1: untextured
        BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    };
    // The expected call count follows from neighbours alone: "back and forth" needs three calls
    // although its first and last draws match.
    struct Case
    {
        const char* name;
        std::vector<Draw> draws;
        size_t calls;
    } cases[] = {
        {"same texture", {{0}, {0}, {0}}, 1},   {"texture change", {{0}, {0}, {1}}, 2},
        {"back and forth", {{0}, {1}, {0}}, 3}, {"blend change", {{0}, {0, BlendFunc::ADDITIVE}}, 2},
        {"untextured", {{-1}, {-1}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer.beginFrame(Color4B::BLACK);
        float x = 0;
        for (const Draw& d : c.draws)
        {
            // Advancing by 20 leaves a gap of 10 between neighbouring quads, so overlap plays no
            // part in the counts.
            const auto v = quad(x += 20, 0);
            renderer.drawQuads(d.texture < 0 ? nullptr : textures[d.texture].get(), v.data(), 1, d.blend);
        }
        renderer.endFrame();
        // The counter and the recorded list are separate outputs and must agree.
        EXPECT_EQ(renderer.getLastFrameDrawCalls(), c.calls);
        ASSERT_EQ(renderer.getSubmissions().size(), c.calls);
        size_t vertices = 0;
        for (const auto& s : renderer.getSubmissions())
            vertices += s.command.vertexCount;
        // Merging must not lose geometry: three draws leave 12 vertices however many calls they
        // became.
        EXPECT_EQ(vertices, c.draws.size() * 4);
    }

    // Quads and triangles share a batch; the indices of later pieces are offset.
    renderer.beginFrame(Color4B::BLACK);
    const auto q1 = quad(0, 0), q2 = quad(50, 0);
    renderer.drawQuads(textures[0], q1.data(), 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer.drawQuads(textures[0], q2.data(), 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // With three vertices passed, index 9 is out of range and takes its whole triangle with it,
    // while the valid triangle before it survives.
    const int fan[] = {0, 1, 2, 0, 2, 9}; // the second triangle points past the vertices: dropped
    renderer.drawTriangles(textures[0], q1.data(), 3, fan, 6, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer.endFrame();
    ASSERT_EQ(renderer.getSubmissions().size(), 1u);
    const auto& s = renderer.getSubmissions()[0];
    EXPECT_EQ(s.command.texture, textures[0].get());
    // Two quads and three loose vertices: 4 + 4 + 3.
    EXPECT_EQ(s.command.vertexCount, 11u);
    // Indices shift by the vertices already in the batch: the second quad starts at 4, and the
    // triangle 0 1 2 becomes 8 9 10.
    EXPECT_EQ(s.indices, (std::vector<int>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10}));
}

// Sprites write their quads straight into the open batch; a batch past the buffers'
// first room (16,384 vertices) keeps every quad written before it grew, and each
// sprite's corners are those the same quad handed to drawQuads would get.
TEST_F(NullRendererTest, SpritesWrittenIntoALongBatchMatchTheirQuadsThroughDrawQuads)
{
    constexpr int kSprites = 5000; // 20,000 vertices: the buffers grow mid-batch
    // The contents do not matter, as the test compares vertices and indices, not pixels.
    const uint8_t pixels[16 * 16 * 4] = {};
    RefPtr<Texture> atlas = renderer.createTextureFromRGBA(pixels, 16, 16, "atlas");
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < kSprites; ++i)
    {
        // Alternates between the left and right half of the atlas, so neighbouring sprites differ
        // in texture coordinates but share a texture and stay in one batch.
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, Rect((i % 2) * 8, 0, 8, 16)));
        // The two periods share no factor, so a pair of offsets repeats after 97 * 89 = 8633
        // sprites, more than are made here. No two sprites sit at the same place, and a quad that
        // was lost or swapped shows up.
        s->setPosition(static_cast<float>(i % 97) * 13.5f, static_cast<float>(i % 89) * 7.25f);
        s->setRotation(static_cast<float>(i % 360));
        s->setScale(0.5f + static_cast<float>(i % 7) * 0.25f);
        s->setFlippedX(i % 3 == 0);
        s->setOpacity(static_cast<uint8_t>(i % 256));
        root->addChild(s);
    }
    std::vector<Vertex> direct, queued;
    // The same tree is drawn twice, first straight into the batch and then with reordering on, and
    // the two vertex lists are compared at the end.
    for (bool reorder : {false, true})
    {
        renderer.setBatchReordering(reorder);
        renderer.beginFrame(Color4B::BLACK);
        root->visit(renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
        std::vector<Vertex>& out = reorder ? queued : direct;
        std::vector<int> indices;
        for (const auto& s : renderer.getSubmissions())
        {
            // Indices count from the start of their submission, so they are shifted to fit the
            // joined list. This has to happen before the vertices are appended, while out.size()
            // is still that start.
            for (int index : s.indices)
                indices.push_back(index + static_cast<int>(out.size()));
            out.insert(out.end(), s.pixelVertices.begin(), s.pixelVertices.end());
        }
        if (!reorder)
        {
            // Growing the buffers must not split the batch.
            EXPECT_EQ(renderer.getSubmissions().size(), 1u);
            ASSERT_EQ(indices.size(), static_cast<size_t>(kSprites) * 6);
            constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};
            // Quad 2, for example, must read 8 9 10 10 9 11. A wrong base after the buffers grew
            // would show from that quad onwards.
            for (int q = 0; q < kSprites; ++q)
                for (int k = 0; k < 6; ++k)
                    ASSERT_EQ(indices[q * 6 + k], q * 4 + kCorners[k]) << "quad " << q;
        }
    }
    renderer.setBatchReordering(false);
    // Reordering hands the same quads over through drawQuads, sorted by their batch:
    // here one texture and one blend, so in the same order.
    ASSERT_EQ(direct.size(), queued.size());
    for (size_t i = 0; i < direct.size(); ++i)
    {
        // Exact equality, with no tolerance: both routes have to arrive at the same numbers.
        ASSERT_EQ(direct[i].position, queued[i].position) << "vertex " << i;
        ASSERT_EQ(direct[i].color, queued[i].color) << "vertex " << i;
        ASSERT_EQ(direct[i].texCoord, queued[i].texCoord) << "vertex " << i;
    }
}

TEST_F(NullRendererTest, DesignPointsMapToPixelsWithYFlippedAndClipsStack)
{
    // A design area of 1920 x 1080 shown on 960 x 540 pixels: lengths halve, and y is measured
    // from the other edge.
    renderer.setViewport({1920, 1080}, {960, 540});
    renderer.beginFrame(Color4B::BLACK);
    const auto v = quad(100, 200);
    renderer.drawQuads(nullptr, v.data(), 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer.pushClip(Rect(100, 100, 200, 100));
    renderer.drawQuads(nullptr, v.data(), 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Inner and outer clip overlap in x from 150 to 300 and in y from 100 to 180; that overlap
    // becomes the clip in force.
    renderer.pushClip(Rect(150, 0, 1000, 180)); // narrowed to the outer clip
    renderer.drawQuads(nullptr, v.data(), 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Popping brings the outer clip back, so the fourth submission must carry the same rectangle
    // as the second.
    renderer.popClip();
    renderer.drawQuads(nullptr, v.data(), 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer.pushClip(Rect(0, 0, 10, 10)); // left open: the frame's end clears it
    renderer.endFrame();

    const auto subs = renderer.getSubmissions();
    // Texture and blend are the same throughout, so the clips alone cause the splits. The quad
    // begins at y 200, where the outer clip ends, and is still recorded: a clip is stored beside a
    // draw and does not drop it here.
    ASSERT_EQ(subs.size(), 4u); // every clip change ends a batch
    // x is 100 / 2 = 50 and y is 540 - 200 / 2 = 440.
    EXPECT_EQ(subs[0].pixelVertices[0].position, Vec2(50, 440));
    EXPECT_EQ(subs[0].pixelVertices[3].position, Vec2(55, 435));
    EXPECT_EQ(subs[0].vertices[3].position, Vec2(110, 210)); // recorded back in design points
    EXPECT_FALSE(subs[0].clipped);
    ASSERT_TRUE(subs[1].clipped);
    // A rectangle is placed by its upper edge after the flip: 540 - 200 / 2 = 440, with its size
    // halved to 100 x 50.
    EXPECT_EQ(subs[1].clip, Rect(50, 440, 100, 50));
    ASSERT_TRUE(subs[2].clipped);
    // The overlap 150 to 300 by 100 to 180 becomes x 75, width 75, y 540 - 90 = 450 and height 40.
    EXPECT_EQ(subs[2].clip, Rect(75, 450, 75, 40));
    EXPECT_EQ(subs[3].clip, Rect(50, 440, 100, 50));

    // A fresh frame without a push shows that the clip left open earlier is gone.
    renderer.beginFrame(Color4B::BLACK);
    renderer.drawQuads(nullptr, v.data(), 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer.endFrame();
    EXPECT_FALSE(renderer.getSubmissions()[0].clipped);
}

TEST_F(NullRendererTest, TheNodeTreeDrawsInZOrderWithTransformsOpacityAndTint)
{
    Director& director = Director::get();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setOpacity(128);
    layer->setColor({255, 128, 0});
    layer->setPosition(5, 0);
    // Sits between the layer and plain to stop the tint and fade, while position and scale still
    // pass through.
    Node* holder = Node::create(); // does not cascade, so what it holds is untouched
    holder->setScale(2);
    LayerColor* above = LayerColor::create(Color4B(255, 255, 255, 255), 100, 50);
    above->setPosition(10, 20);
    LayerColor* below = LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    LayerColor* plain = LayerColor::create(Color4B(0, 255, 0, 200), 10, 10);
    layer->addChild(above, 1);
    layer->addChild(below, -1);
    holder->addChild(plain);
    layer->addChild(holder, 2);
    scene->addChild(layer);
    // The scene has to be running before drawScene has a tree to visit.
    director.runWithScene(scene);
    director.drawScene();

    // Casting to a reference throws if the Director uses another kind of renderer, so the test
    // cannot go on with the wrong one.
    const auto& null = dynamic_cast<NullRenderer&>(director.getRenderer());
    ASSERT_EQ(null.getSubmissions().size(), 1u); // three untextured quads, one batch
    const auto& v = null.getSubmissions()[0].vertices;
    // Four vertices per layer in drawing order: below from 0, above from 4, plain from 8. Within a
    // group, +0 is the lower left corner and +3 the upper right.
    ASSERT_EQ(v.size(), 12u);
    // below first (z -1), tinted and faded by the layer
    EXPECT_EQ(v[0].color, Color4B(0, 0, 0, 128));
    EXPECT_EQ(v[0].position, Vec2(5, 0));
    // above (z 1): moved by the layer and its own position
    EXPECT_EQ(v[4].color, Color4B(255, 128, 0, 128));
    // Layer offset 5 plus its own 10 gives 15. The opposite corner adds the size 100 x 50, hence
    // (115, 70).
    EXPECT_EQ(v[4].position, Vec2(15, 20));
    EXPECT_EQ(v[7].position, Vec2(115, 70));
    // plain, scaled by its holder, keeps its colour
    EXPECT_EQ(v[8].color, Color4B(0, 255, 0, 200));
    // The 10 x 10 layer doubles to 20 x 20 and moves by the layer's 5.
    EXPECT_EQ(v[11].position, Vec2(25, 20));
    EXPECT_EQ(null.getLastFrameDrawCalls(), 1u);
}

TEST_F(NullRendererTest, PngTexturesTakeTheirSizeFromTheHeader)
{
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tarvolin_null_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Returns the full path, so writing a file and loading it fit in one expression.
    auto write = [&](const char* name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = (dir / name).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    };
    // Signature, then the IHDR chunk: length 13, type, width 300, height 2.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                      'R',  0,   0,   1,   44,   0,    0,    0,    2, 8, 6, 0,  0,   0};
    RefPtr<Texture> texture = renderer.createTextureFromFile(write("ok.png", png));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 300);
    EXPECT_EQ(texture->getPixelsHigh(), 2);

    // Offset 13 is the second letter of the chunk type, after 8 signature bytes, 4 length bytes
    // and the first letter.
    png[13] = 'X'; // not an IHDR chunk
    EXPECT_EQ(renderer.createTextureFromFile(write("bad.png", png)), nullptr);
    // Ends inside the signature, well before the size fields, so the loader has to check the
    // length before reading them.
    EXPECT_EQ(renderer.createTextureFromFile(write("short.png", {0x89, 'P'})), nullptr);
    EXPECT_EQ(renderer.createTextureFromFile((dir / "missing.png").string()), nullptr);
    // A wrong chunk, a cut-off file and a missing file leave one line apiece; the good file adds
    // none.
    EXPECT_EQ(logLines.size(), 3u);
    std::filesystem::remove_all(dir);
}

TEST_F(NullRendererTest, TextGetsAnApproximateSize)
{
    // At font size 20 a character counts as 11 wide and a line as 24 high. "Hello" is 5 * 11 = 55.
    // With a line break the longest line sets the width: 4 * 11 = 44, over two lines. A box 33
    // wide fits three characters, so ten need four lines, and its zero height lets the text grow
    // to 96. A box with both sides set is taken as it is.
    struct Case
    {
        const char* text;
        Size box;
        Size expected;
    } cases[] = {
        {"Hello", {}, {55, 24}},
        {"ab\ncdef", {}, {44, 48}},
        {"\xe2\x88\x9e\xc3\xa9", {}, {22, 24}}, // two code points
        {"abcdefghij", {33, 0}, {33, 96}},      // three a line, four lines
        {"abc", {200, 100}, {200, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TextRequest request;
        request.fontSize = 20;
        request.text = c.text;
        request.dimensions = c.box;
        Size size;
        RefPtr<Texture> texture = renderer.renderText(request, size);
        ASSERT_TRUE(texture);
        EXPECT_NEAR(size.width, c.expected.width, 1e-3);
        EXPECT_NEAR(size.height, c.expected.height, 1e-3);
        // Texture sizes are whole pixels, so the width is rounded up.
        EXPECT_EQ(texture->getPixelsWide(), static_cast<int>(std::ceil(c.expected.width)));
    }
    // Empty text makes no texture, but the size still reports the requested box.
    TextRequest empty;
    empty.dimensions = {40, 30};
    Size size;
    EXPECT_EQ(renderer.renderText(empty, size), nullptr);
    EXPECT_EQ(size, Size(40, 30));
    // The five cases and the empty request: a request is recorded even when it yields no texture.
    EXPECT_EQ(renderer.getTextRequests().size(), 6u);
    EXPECT_FALSE(renderer.saveScreenshot("/tmp/never.png"));
}

} // namespace

TEST_F(NullRendererTest, ReorderingJoinsEarlierBatchesOnlyPastDrawsThatDoNotOverlap)
{
    // A draw may now join an earlier batch with the same texture, provided that nothing it would
    // jump over overlaps it.
    renderer.setBatchReordering(true);
    struct Draw
    {
        int texture;
        float x, y;
    };
    // In "apart", draw 2 skips back over draw 1 and two calls remain. At (105, 5) it would cover
    // part of draw 1, so it has to stay after it. A shared edge does not count as overlap. In
    // "blocked further back", the last quad overlaps draws 1 and 3, which lie between it and the
    // batch it could join, so it opens a third. Quads outside the view vanish, and the draws
    // around them merge.
    struct Case
    {
        const char* name;
        std::vector<Draw> draws;
        std::vector<std::vector<int>> batches; // draws, by position in `draws`, per call
    } cases[] = {
        {"apart", {{0, 0, 0}, {1, 100, 0}, {0, 200, 0}}, {{0, 2}, {1}}},
        {"the third overlaps the second", {{0, 0, 0}, {1, 100, 0}, {0, 105, 5}}, {{0}, {1}, {2}}},
        {"merely touching", {{0, 0, 0}, {1, 10, 0}, {0, 20, 0}, {1, 0, 10}}, {{0, 2}, {1, 3}}},
        {"blocked further back",
         {{0, 0, 0}, {1, 50, 0}, {0, 300, 0}, {1, 55, 5}, {0, 53, 3}},
         {{0, 2}, {1, 3}, {4}}},
        {"off screen dropped", {{0, 0, 0}, {1, -50, 0}, {0, 5000, 0}, {0, 200, 0}}, {{0, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer.beginFrame(Color4B::BLACK);
        for (const Draw& d : c.draws)
        {
            const auto v = quad(d.x, d.y);
            renderer.drawQuads(textures[d.texture], v.data(), 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        }
        renderer.endFrame();
        const auto subs = renderer.getSubmissions();
        ASSERT_EQ(subs.size(), c.batches.size());
        for (size_t b = 0; b < subs.size(); ++b)
        {
            ASSERT_EQ(subs[b].vertices.size(), c.batches[b].size() * 4);
            for (size_t k = 0; k < c.batches[b].size(); ++k)
            {
                // Translates a place in the batch back to the original draw, whose texture and
                // position identify the quad.
                const Draw& d = c.draws[static_cast<size_t>(c.batches[b][k])];
                EXPECT_EQ(subs[b].command.texture, textures[d.texture].get());
                // Vertex k * 4 is the first corner of the batch's quad k, so this also checks the
                // order inside a batch.
                EXPECT_EQ(subs[b].vertices[k * 4].position, Vec2(d.x, d.y)) << "batch " << b << " draw " << k;
            }
        }
    }
}

TEST_F(NullRendererTest, AQuadShowingAWholePictureIsDrawnAsItsCoverWhenReordering)
{
    // The cover is given in texture coordinates: a diamond touching the middle of each side of the
    // picture.
    const std::vector<Vec2> diamond{{0, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}};
    textures[0]->setCoverPolygon(diamond);
    // 40 x 20 points, upright, and mirrored (texture coordinates swapped left to right).
    const std::array<Vertex, 4> upright{
        Vertex{{100, 100}, Color4B::WHITE, {0, 1}}, Vertex{{140, 100}, Color4B::WHITE, {1, 1}},
        Vertex{{100, 120}, Color4B::WHITE, {0, 0}}, Vertex{{140, 120}, Color4B::WHITE, {1, 0}}};
    std::array<Vertex, 4> mirrored = upright;
    // Positions stay put and u turns into 1 - u, so the cover has to be mirrored along with the
    // picture.
    for (Vertex& v : mirrored)
        v.texCoord.x = 1 - v.texCoord.x;
    std::array<Vertex, 4> part = upright; // a part of the picture: kept as it is
    // u now runs from 0 to 0.5, while the cover describes the full picture and would not fit.
    for (Vertex& v : part)
        v.texCoord.x *= 0.5f;
    std::array<Vertex, 4> shaded = upright; // colours differ per corner: kept
    shaded[3].color = Color4B(0, 0, 0, 255);
    struct Case
    {
        const char* name;
        const std::array<Vertex, 4>* quad;
        BlendFunc blend;
        bool reorder;
        // The diamond has as many points as a quad, so the count is 4 either way; the indices tell
        // the two apart.
        size_t vertices;
    } cases[] = {
        {"upright", &upright, BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 4 + 0},
        {"mirrored", &mirrored, BlendFunc::ADDITIVE, true, 4 + 0},
        {"part of it", &part, BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 4},
        {"corner colours", &shaded, BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 4},
        {"multiplied", &upright, BlendFunc::DARKEN, true, 4},
        {"not reordering", &upright, BlendFunc::ALPHA_NON_PREMULTIPLIED, false, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer.setBatchReordering(c.reorder);
        renderer.beginFrame(Color4B::BLACK);
        renderer.drawQuads(textures[0], c.quad->data(), 1, c.blend);
        renderer.endFrame();
        ASSERT_EQ(renderer.getSubmissions().size(), 1u);
        const auto& s = renderer.getSubmissions()[0];
        ASSERT_EQ(s.vertices.size(), c.vertices);
        // Mirrors the table: the cover applies when reordering is on, the whole picture is shown
        // in one colour, and the blend is not DARKEN. Comparing data pointers works because the
        // cases point at these very arrays.
        const bool covered = c.quad->data() != part.data() && c.quad->data() != shaded.data() &&
                             c.blend != BlendFunc::DARKEN && c.reorder;
        if (!covered)
        {
            EXPECT_EQ(s.indices, (std::vector<int>{0, 1, 2, 2, 1, 3}));
            continue;
        }
        // Triangles spread from the first point of the polygon, unlike the quad pattern 0 1 2 2 1
        // 3.
        EXPECT_EQ(s.indices, (std::vector<int>{0, 1, 2, 0, 2, 3})); // a fan
        for (size_t k = 0; k < 4; ++k)
        {
            // Each point sits where the quad showed that texel: x follows u (or 1 - u
            // mirrored), y follows 1 - v.
            const Vec2& uv = s.vertices[k].texCoord;
            EXPECT_EQ(uv, diamond[k]);
            // For the first point, (0, 0.5), the upright quad gives x 100 and the mirrored one x
            // 140; y is 100 + 20 * 0.5 = 110 in both.
            const float u = c.quad->data() == mirrored.data() ? 1 - uv.x : uv.x;
            EXPECT_NEAR(s.vertices[k].position.x, 100 + 40 * u, 1e-3);
            EXPECT_NEAR(s.vertices[k].position.y, 100 + 20 * (1 - uv.y), 1e-3);
        }
    }
    textures[0]->setCoverPolygon({});
}
