#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{

constexpr float kTexW = 256, kTexH = 128;

// A 256 x 128 page holding a plain 40 x 20 frame, the same picture stored rotated,
// and a 10 x 10 frame trimmed out of a 30 x 20 original.
class SpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Director::get().reset();
        renderer = dynamic_cast<NullRenderer*>(&Director::get().getRenderer());
        ASSERT_NE(renderer, nullptr);
        std::vector<uint8_t> pixels(static_cast<size_t>(kTexW * kTexH * 4), 255);
        page = renderer->createTextureFromRGBA(pixels.data(), 256, 128, "sprite_test_page");
        ASSERT_NE(page, nullptr);
        auto& cache = Director::get().getSpriteFrameCache();
        cache.addSpriteFrame(SpriteFrame::create(page, Rect(0, 0, 40, 20)), "plain.png");
        cache.addSpriteFrame(SpriteFrame::create(page, Rect(100, 0, 40, 20), true), "rotated.png");
        cache.addSpriteFrame(
            SpriteFrame::create(page, Rect(200, 50, 10, 10), false, Vec2(5, -3), Size(30, 20)),
            "trimmed.png");
        cache.addSpriteFrame(SpriteFrame::create(page, Rect(0, 64, 64, 64)), "panel.png");
        previousSink = setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override
    {
        setLogSink(previousSink);
        setLogToStderr(true);
        Director::get().getSpriteFrameCache().removeSpriteFrames();
        AutoreleasePool::get().clear();
    }

    // Draws a node tree alone and returns what reached the renderer.
    std::span<const NullRenderer::Submission> drawTree(Node* root)
    {
        renderer->beginFrame(Color4B::BLACK);
        root->visit(*renderer, AffineTransform::IDENTITY);
        renderer->flush();
        return renderer->getSubmissions();
    }

    static void expectNear(const Vec2& actual, const Vec2& expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    }

    NullRenderer* renderer = nullptr;
    Texture* page = nullptr;
    std::vector<std::string> logLines;
    LogSink previousSink;
};

// 40 x 20 sprite, anchored in the middle at (100, 50): corners in the order
// bottom-left, bottom-right, top-left, top-right.
TEST_F(SpriteTest, QuadFollowsPositionRotationAndScale)
{
    struct Case
    {
        const char* name;
        float rotation, scaleX, scaleY;
        Vec2 corners[4];
    };
    const Case cases[] = {
        {"plain", 0, 1, 1, {{80, 40}, {120, 40}, {80, 60}, {120, 60}}},
        // Clockwise: the bottom-left corner swings up to the top-left.
        {"rotated 90", 90, 1, 1, {{90, 70}, {90, 30}, {110, 70}, {110, 30}}},
        {"scaled", 0, 2, 0.5f, {{60, 45}, {140, 45}, {60, 55}, {140, 55}}},
        {"mirrored by scale", 0, -1, 1, {{120, 40}, {80, 40}, {120, 60}, {80, 60}}},
    };
    for (const Case& c : cases)
    {
        Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
        sprite->setPosition(100, 50);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scaleX, c.scaleY);
        auto subs = drawTree(sprite);
        ASSERT_EQ(subs.size(), 1u) << c.name;
        EXPECT_EQ(subs[0].command.texture, page) << c.name;
        EXPECT_EQ(subs[0].command.blend, BlendFunc::ALPHA_NON_PREMULTIPLIED) << c.name;
        ASSERT_EQ(subs[0].vertices.size(), 4u) << c.name;
        for (int i = 0; i < 4; ++i)
            expectNear(subs[0].vertices[i].position, c.corners[i], c.name);
    }
}

TEST_F(SpriteTest, TextureCoordinatesForPlainRotatedAndFlippedFrames)
{
    struct Case
    {
        const char* frame;
        bool flipX, flipY;
        Vec2 uv[4]; // in texels, converted below
    };
    const Case cases[] = {
        {"plain.png", false, false, {{0, 20}, {40, 20}, {0, 0}, {40, 0}}},
        {"plain.png", true, false, {{40, 20}, {0, 20}, {40, 0}, {0, 0}}},
        {"plain.png", false, true, {{0, 0}, {40, 0}, {0, 20}, {40, 20}}},
        // Stored turned clockwise in a 20 x 40 region at (100, 0): the picture's
        // bottom-left corner is the region's top-left.
        {"rotated.png", false, false, {{100, 0}, {100, 40}, {120, 0}, {120, 40}}},
        {"rotated.png", true, false, {{100, 40}, {100, 0}, {120, 40}, {120, 0}}},
    };
    for (const Case& c : cases)
    {
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        EXPECT_EQ(sprite->getContentSize(), Size(40, 20)) << c.frame;
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        auto subs = drawTree(sprite);
        ASSERT_EQ(subs.size(), 1u);
        for (int i = 0; i < 4; ++i)
            expectNear(subs[0].vertices[i].texCoord, Vec2(c.uv[i].x / kTexW, c.uv[i].y / kTexH), c.frame);
    }
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsOriginalBoxAndOffset)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    sprite->setAnchorPoint(Vec2::ZERO);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    // Centre of the 10 x 10 picture sits 5 right and 3 below the box centre (15, 10).
    auto subs = drawTree(sprite);
    ASSERT_EQ(subs.size(), 1u);
    expectNear(subs[0].vertices[0].position, {15, 2}, "bottom-left");
    expectNear(subs[0].vertices[3].position, {25, 12}, "top-right");

    // Flipped, the transparent margin is mirrored with the picture.
    sprite->setFlippedX(true);
    subs = drawTree(sprite);
    expectNear(subs[0].vertices[0].position, {5, 2}, "flipped bottom-left");
}

TEST_F(SpriteTest, ColourIsTintTimesCascadedOpacity)
{
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    parent->addChild(sprite);
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    auto subs = drawTree(parent);
    ASSERT_EQ(subs.size(), 1u);
    for (const Vertex& v : subs[0].vertices)
    {
        EXPECT_EQ(v.color.r, 255);
        EXPECT_EQ(v.color.g, 128);
        EXPECT_EQ(v.color.b, 0);
        EXPECT_NEAR(v.color.a, 64, 1);
    }
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    subs = drawTree(parent);
    EXPECT_EQ(subs[0].command.blend, BlendFunc::ADDITIVE);
}

TEST_F(SpriteTest, ChangingTheFrameChangesSizeAndPicture)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    SpriteFrame* trimmed = Director::get().getSpriteFrameCache().getSpriteFrameByName("trimmed.png");
    sprite->setSpriteFrame("trimmed.png");
    EXPECT_EQ(sprite->getSpriteFrame(), trimmed);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    EXPECT_EQ(sprite->getTextureRect(), Rect(200, 50, 10, 10));

    // A sprite made from a texture rectangle reports a frame for it.
    Sprite* cut = Sprite::createWithTexture(page, Rect(8, 8, 16, 16));
    EXPECT_EQ(cut->getContentSize(), Size(16, 16));
    SpriteFrame* frame = cut->getSpriteFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(8, 8, 16, 16));
    EXPECT_TRUE(cut->isFrameDisplayed(frame));
    EXPECT_FALSE(cut->isFrameDisplayed(trimmed));
}

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteAndOneLogLine)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("missing_frame.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_TRUE(drawTree(sprite).empty());

    // Asking again (or switching an existing sprite to it) does not log again, and
    // switching empties the sprite rather than leaving the old picture.
    Sprite* other = Sprite::createWithSpriteFrameName("plain.png");
    other->setSpriteFrame("missing_frame.png");
    EXPECT_EQ(other->getContentSize(), Size::ZERO);
    EXPECT_TRUE(drawTree(other).empty());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("missing_frame.png"), std::string::npos);

    // A missing file behaves the same and is never null either.
    Sprite* fromFile = Sprite::create("no/such/picture.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size::ZERO);
    EXPECT_TRUE(drawTree(fromFile).empty());
}

TEST_F(SpriteTest, AnimateShowsFramesInTurnAndRestoresOnlyWhenAsked)
{
    auto& cache = Director::get().getSpriteFrameCache();
    std::vector<SpriteFrame*> frames = {cache.getSpriteFrameByName("plain.png"),
                                        cache.getSpriteFrameByName("rotated.png"),
                                        cache.getSpriteFrameByName("trimmed.png")};
    for (bool restore : {false, true})
    {
        Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, 2);
        animation->setRestoreOriginalFrame(restore);
        Animate* animate = Animate::create(animation);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);

        Sprite* sprite = Sprite::createWithSpriteFrameName("panel.png");
        animate->startWithTarget(sprite);
        animate->update(0.0f);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
        animate->update(0.2f); // unit 1 of 6
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
        animate->update(0.55f); // unit 3: second loop, first frame
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
        animate->update(1.0f);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[2]));
        animate->stop();
        SpriteFrame* expected = restore ? cache.getSpriteFrameByName("panel.png") : frames[2];
        EXPECT_EQ(sprite->getSpriteFrame(), expected) << "restore " << restore;
    }

    // Missing names are skipped, so the animation still plays what exists.
    Animation* sparse = Animation::create();
    sparse->addSpriteFrameWithName("plain.png");
    sparse->addSpriteFrameWithName("missing_anim_frame.png");
    EXPECT_EQ(sparse->getFrames().size(), 1u);
}

// 64 x 64 picture with 16-point caps stretched to 200 x 100.
TEST_F(SpriteTest, NineSliceStretchesTheMiddleInOneSubmission)
{
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("panel.png", Rect(16, 16, 32, 32));
    EXPECT_EQ(panel->getContentSize(), Size(64, 64));
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setContentSize(Size(200, 100));
    auto subs = drawTree(panel);
    ASSERT_EQ(subs.size(), 1u);
    ASSERT_EQ(subs[0].vertices.size(), 36u);
    const auto& v = subs[0].vertices;
    // Quad k = row * 3 + column, bottom row first. Corners keep 16 x 16.
    expectNear(v[0].position, {0, 0}, "bottom-left corner");
    expectNear(v[3].position, {16, 16}, "bottom-left corner top-right");
    expectNear(v[4 * 4 + 0].position, {16, 16}, "middle bottom-left");
    expectNear(v[4 * 4 + 3].position, {184, 84}, "middle top-right");
    expectNear(v[8 * 4 + 3].position, {200, 100}, "top-right corner");
    // The middle samples the middle 32 x 32 of the picture (page y 64..128, y down).
    expectNear(v[4 * 4 + 0].texCoord, {16 / kTexW, (64 + 48) / kTexH}, "middle uv bottom-left");
    expectNear(v[4 * 4 + 3].texCoord, {48 / kTexW, (64 + 16) / kTexH}, "middle uv top-right");

    // Narrower than both caps: the caps shrink in proportion and the middle vanishes.
    panel->setContentSize(Size(16, 64));
    subs = drawTree(panel);
    expectNear(subs[0].vertices[3].position, {8, 16}, "shrunk left cap");
    expectNear(subs[0].vertices[2 * 4 + 3].position, {16, 16}, "shrunk right cap");

    // Zero insets mean thirds; a missing frame draws nothing.
    Scale9Sprite* thirds = Scale9Sprite::createWithSpriteFrameName("panel.png");
    EXPECT_NEAR(thirds->getInsetLeft(), 64.f / 3, 1e-4f);
    EXPECT_NEAR(thirds->getInsetTop(), 64.f / 3, 1e-4f);
    Scale9Sprite* missing = Scale9Sprite::createWithSpriteFrameName("missing_panel.png");
    ASSERT_NE(missing, nullptr);
    missing->setContentSize(Size(50, 50));
    EXPECT_TRUE(drawTree(missing).empty());
}

TEST_F(SpriteTest, NineSliceOfARotatedFrameSamplesTheSameCorners)
{
    Scale9Sprite* bar = Scale9Sprite::createWithSpriteFrameName("rotated.png", Rect(10, 5, 20, 10));
    bar->setAnchorPoint(Vec2::ZERO);
    auto subs = drawTree(bar);
    ASSERT_EQ(subs.size(), 1u);
    // The picture's bottom-left corner lives at the region's top-left texel (100, 0);
    // its top-right at (120, 40).
    expectNear(subs[0].vertices[0].texCoord, {100 / kTexW, 0}, "bottom-left");
    expectNear(subs[0].vertices[8 * 4 + 3].texCoord, {120 / kTexW, 40 / kTexH}, "top-right");
}

// The software rasteriser reads a vertex's texel as int(u * size): on a page cut to a
// size that is no power of two, every texel edge must still come back as itself, and on
// a power of two the coordinate is the plain quotient.
TEST(TexelCoord, EveryTexelEdgeMapsBackOnAnyPageSize)
{
    for (int size : {1550, 1082, 1598, 1956, 962, 1922, 2048, 1024, 256})
    {
        const auto pageSize = static_cast<float>(size);
        int wrong = 0;
        for (int texel = 0; texel <= size; ++texel)
        {
            const float u = texelCoord(static_cast<float>(texel), pageSize);
            if (static_cast<int>(u * pageSize) != texel) ++wrong;
            EXPECT_LT(u * pageSize, texel + 0.01f) << size << " " << texel;
            if ((size & (size - 1)) == 0) EXPECT_EQ(u, static_cast<float>(texel) / pageSize);
        }
        EXPECT_EQ(wrong, 0) << "page size " << size;
    }
}

} // namespace
