/*
 * Checks the geometry that draw nodes and particle systems produce, by numbers and not by pixels.
 * A test builds a node, reads its own vertex buffer or passes it through drawTree, and compares
 * the null renderer's recorded submissions with figures worked out by hand. The tests share the
 * global Director, so the fixture resets it before taking the renderer pointer, and the particle
 * fixture inherits that set-up. Particle tests either step the system themselves or let the
 * Director's main loop do it.
 */
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace engine;

namespace
{

class DrawNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset has to precede the next line, because the renderer pointer is borrowed from
        // the Director and used for the whole test. If the Director holds another kind of
        // renderer, the cast gives null and the fatal assertion keeps the test body from running.
        Director::get().reset();
        renderer = dynamic_cast<NullRenderer*>(&Director::get().getRenderer());
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override
    {
        // The line width lives in the shared Director and one test sets it to 2, so it goes back
        // to 1 here or later tests would draw thicker outlines.
        Director::get().setLineWidth(1);
        AutoreleasePool::get().clear();
    }

    // Plays one frame by hand and returns what the renderer recorded. Visiting with the identity
    // transform makes the root's parent space the world, so submitted positions can be compared
    // directly with node positions. The span owns nothing: read it before drawing again.
    std::span<const NullRenderer::Submission> drawTree(Node* root)
    {
        renderer->beginFrame(Color4B::BLACK);
        root->visit(*renderer, AffineTransform::IDENTITY);
        renderer->flush();
        return renderer->getSubmissions();
    }

    // Grows a box around the vertices from index `from` onwards. With no vertices in that range
    // the start values survive and the box comes out inside out, with a width and height of about
    // -2e9, so callers check for emptiness first where it matters.
    static Rect bounds(const std::vector<Vertex>& vertices, size_t from = 0)
    {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = from; i < vertices.size(); ++i)
        {
            x0 = std::min(x0, vertices[i].position.x);
            x1 = std::max(x1, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            y1 = std::max(y1, vertices[i].position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Compares the four edges and not origin and size, so a failure shows which side is off. The
    // tolerance absorbs float rounding.
    static void expectRectNear(const Rect& actual, const Rect& expected, const char* what)
    {
        EXPECT_NEAR(actual.getMinX(), expected.getMinX(), 1e-3f) << what;
        EXPECT_NEAR(actual.getMinY(), expected.getMinY(), 1e-3f) << what;
        EXPECT_NEAR(actual.getMaxX(), expected.getMaxX(), 1e-3f) << what;
        EXPECT_NEAR(actual.getMaxY(), expected.getMaxY(), 1e-3f) << what;
    }

    NullRenderer* renderer = nullptr;
};

TEST_F(DrawNodeTest, ShapesCoverTheirGeometry)
{
    struct Case
    {
        const char* name;
        void (*draw)(DrawNode*);
        Rect expected;
    };
    const Case cases[] = {
        {"dot",
         [](DrawNode* d) {
             // Centre (10, 20) less radius 4 gives the corner (6, 16), and the diameter gives the
             // size of 8.
             d->drawDot({10, 20}, 4, Color4F(1, 0, 0, 1));
         },
         {6, 16, 8, 8}},
        // Half-width 3, round ends reaching 3 beyond each end.
        {"segment",
         [](DrawNode* d) {
             d->drawSegment({0, 0}, {100, 0}, 3, Color4F(0, 1, 0, 1));
         },
         {-3, -3, 106, 6}},
        {"solid rect",
         [](DrawNode* d) {
             d->drawSolidRect({10, 10}, {50, 30}, Color4F(0, 0, 1, 1));
         },
         {10, 10, 40, 20}},
        // Outline of width 2 (the director's line width) centred on the edges.
        {"rect",
         [](DrawNode* d) {
             // Half of the width falls outside the corners: 10 - 1 = 9 on the low sides, and 40 +
             // 2 by 20 + 2 for the size.
             d->drawRect({10, 10}, {50, 30}, Color4F(1, 1, 1, 1));
         },
         {9, 9, 42, 22}},
        {"line",
         [](DrawNode* d) {
             // Width 2 spreads y from 4 to 6, but x stays at 0 to 40: unlike a segment, a line
             // gets no caps beyond its ends.
             d->drawLine({0, 5}, {40, 5}, Color4F(1, 1, 1, 1));
         },
         {0, 4, 40, 2}},
        {"solid circle",
         [](DrawNode* d) {
             d->drawSolidCircle({0, 0}, 10, 4, Color4F(1, 1, 1, 1));
         },
         {-10, -10, 20, 20}},
    };
    // Must come before the shapes are built, as drawRect and drawLine are given no width of their
    // own.
    Director::get().setLineWidth(2);
    for (const Case& c : cases)
    {
        DrawNode* node = DrawNode::create();
        c.draw(node);
        ASSERT_FALSE(node->isEmpty()) << c.name;
        // Indices describe separate triangles, so a remainder would mean a broken shape.
        EXPECT_EQ(node->getIndexCount() % 3, 0u) << c.name;
        expectRectNear(bounds(node->getVertices()), c.expected, c.name);
    }
}

TEST_F(DrawNodeTest, PolygonFillAndBorderAreIndependent)
{
    const Vec2 square[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    const Color4F clear(0, 0, 0, 0), red(1, 0, 0, 1), blue(0, 0, 1, 1);

    DrawNode* filled = DrawNode::create();
    // Border width 0 leaves the blue unused. Four corners fan out into 4 - 2 = 2 triangles, hence
    // 6 indices.
    filled->drawPolygon(square, 4, red, 0, blue);
    EXPECT_EQ(filled->getIndexCount(), 6u) << "a fan of two triangles";
    expectRectNear(bounds(filled->getVertices()), {0, 0, 20, 20}, "fill");

    // The outline the AI debug rectangles use: transparent fill, thin border.
    DrawNode* outline = DrawNode::create();
    outline->drawPolygon(square, 4, clear, 1.0f, red);
    // A fully transparent fill must add no vertices at all; if it did, some would carry the clear
    // colour and fail here.
    for (const Vertex& v : outline->getVertices())
        EXPECT_EQ(v.color, Color4B(255, 0, 0, 255));
    expectRectNear(bounds(outline->getVertices()), {-0.5f, -0.5f, 21, 21}, "border");
    // Every border vertex lies within half the width of an edge (none across the middle).
    for (const Vertex& v : outline->getVertices())
    {
        // Distance to the nearest of the four edge lines. A vertex at the middle (10, 10) would
        // score 10, while a border corner at (-0.5, -0.5) scores 0.5.
        float fromEdge = std::min(std::min(std::abs(v.position.x), std::abs(v.position.x - 20)),
                                  std::min(std::abs(v.position.y), std::abs(v.position.y - 20)));
        EXPECT_LE(fromEdge, 0.5f + 1e-4f);
    }

    DrawNode* nothing = DrawNode::create();
    // Two ways to ask for nothing: an invisible fill with a zero-width border, then no points at
    // all despite visible colours.
    nothing->drawPolygon(square, 4, clear, 0, red);
    nothing->drawPolygon(nullptr, 0, red, 1, red);
    EXPECT_TRUE(nothing->isEmpty());
    EXPECT_TRUE(drawTree(nothing).empty());
}

TEST_F(DrawNodeTest, DrawsUntexturedInOneSubmissionAndReusesBuffersAfterClear)
{
    DrawNode* node = DrawNode::create();
    node->setPosition(100, 0);
    node->setOpacity(128);
    // Kept as a lambda so that exactly the same 51 shapes can be recorded again after clear().
    auto build = [&]
    {
        for (int i = 0; i < 50; ++i)
            node->drawDot({i * 2.f, 0}, 2, Color4F(1, 1, 1, 1));
        node->drawSegment({0, 0}, {10, 10}, 1, Color4F(1, 0, 0, 1));
    };
    build();
    auto subs = drawTree(node);
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].command.texture, nullptr);
    EXPECT_EQ(subs[0].indices.size(), node->getIndexCount());
    // World positions and faded colours; the node's own buffer stays in node space.
    EXPECT_NEAR(subs[0].vertices[0].position.x, node->getVertices()[0].position.x + 100, 1e-3f);
    EXPECT_NEAR(subs[0].vertices[0].color.a, 128, 1);
    EXPECT_EQ(node->getVertices()[0].color.a, 255);

    // Taken before clear(). The second build needs just as much room, so equal capacities
    // afterwards are what retained buffers give.
    const size_t vertexCapacity = node->getVertices().capacity();
    const size_t indexCapacity = node->getIndices().capacity();
    const size_t vertices = node->getVertexCount();
    node->clear();
    EXPECT_TRUE(node->isEmpty());
    EXPECT_TRUE(drawTree(node).empty());
    build();
    EXPECT_EQ(node->getVertexCount(), vertices);
    EXPECT_EQ(node->getVertices().capacity(), vertexCapacity);
    EXPECT_EQ(node->getIndices().capacity(), indexCapacity);
}

class ParticleTest : public DrawNodeTest
{
protected:
    // The tests take their limits from these figures: lives of 0.2 to 0.4 s, speeds of 50 to 150,
    // angles of 60 to 120 degrees. Rate times duration asks for 50 particles, more than the 20
    // allowed, so the cap comes into play.
    static ParticleConfig burst()
    {
        ParticleConfig config;
        config.maxParticles = 20;
        config.emissionRate = 100;
        config.duration = 0.5f;
        config.life = 0.3f;
        config.lifeVar = 0.1f;
        config.speed = 100;
        config.speedVar = 50;
        config.angle = 90;
        config.angleVar = 30;
        config.startSize = 8;
        config.endSize = 2;
        return config;
    }
};

TEST_F(ParticleTest, EmissionStaysWithinRateAndCapacity)
{
    // A fixed seed makes the random spread repeat from run to run.
    srand48(7);
    ParticleSystem* system = ParticleSystem::create(burst());
    EXPECT_TRUE(system->isActive());
    unsigned peak = 0;
    const float dt = 1.f / 60;
    for (int frame = 0; frame < 6; ++frame)
        system->update(dt);
    // 0.1 s at 100 per second: about 10, never more than the elapsed time allows.
    EXPECT_GE(system->getParticleCount(), 8u);
    EXPECT_LE(system->getParticleCount(), 10u);
    // These 30 frames bring the clock from 0.1 s to 0.6 s, past the 0.5 s duration. The peak is
    // sampled only here because the check above already limits the earlier count to 10.
    for (int frame = 0; frame < 30; ++frame)
    {
        system->update(dt);
        peak = std::max(peak, system->getParticleCount());
    }
    // Lives of 0.2 to 0.4 s at 100 per second would need about 30: the cap holds.
    EXPECT_EQ(peak, 20u) << "capacity";
    EXPECT_FALSE(system->isActive()) << "duration over";

    // After the last life ends nothing is left, and nothing new appears.
    for (int frame = 0; frame < 30; ++frame)
        system->update(dt);
    // The last particle can be born at 0.5 s and live 0.4 s, so all are gone by 0.9 s; the clock
    // now stands at 1.1 s.
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(drawTree(system).empty());

    system->resetSystem();
    // Two steps cover 1/30 s, enough for about 3 particles at 100 per second.
    system->update(dt);
    system->update(dt);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleTest, ParticlesMoveWithinTheirSpreadAndDrawAsQuads)
{
    srand48(11);
    ParticleConfig config = burst();
    config.duration = -1;
    config.additive = true;
    // Without gravity the paths are straight, so speed and angle alone bound each particle's
    // travel.
    config.gravity = {0, 0};
    ParticleSystem* system = ParticleSystem::create(config);
    system->setPosition(500, 500);
    // Ten frames last 1/6 s, less than the shortest life of 0.2 s, so no particle has died yet.
    for (int frame = 0; frame < 10; ++frame)
        system->update(1.f / 60);
    ASSERT_GT(system->getParticleCount(), 0u);

    auto subs = drawTree(system);
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].command.blend, BlendFunc::ADDITIVE);
    ASSERT_EQ(subs[0].vertices.size(), system->getParticleCount() * 4u);
    for (size_t q = 0; q < subs[0].vertices.size(); q += 4)
    {
        const Vertex* v = &subs[0].vertices[q];
        // Vertices 0 and 3 are opposite corners, so their midpoint is the particle's centre; 0 and
        // 1 differ in x by its full width.
        const Vec2 centre = (v[0].position + v[3].position) * 0.5f;
        const float size = v[1].position.x - v[0].position.x;
        EXPECT_LE(size, 8.f + 1e-3f);
        EXPECT_GE(size, 2.f - 1e-3f);
        // Heading up within 60 degrees of vertical, at most 150 per second for 1/6 s.
        const Vec2 travel = centre - Vec2(500, 500);
        EXPECT_GE(travel.y, -1e-3f);
        EXPECT_LE(travel.length(), 150.f / 6 + 1e-2f);
        // The spread is 30 degrees either side of vertical, so at a height of 10 a particle may be
        // at most about 5.8 to the side.
        EXPECT_LE(std::abs(travel.x), travel.y * std::tan(degreesToRadians(30)) + 1e-2f);
    }
}

// Through the real frame loop: the system steps on its own scheduled update and
// may remove itself from inside it.
TEST_F(ParticleTest, FinishedSystemRemovesItselfWhenAsked)
{
    Scene* scene = Scene::create();
    ParticleConfig config = burst();
    config.duration = 0.05f;
    ParticleSystem* system = ParticleSystem::create(config);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    Director::get().runWithScene(scene);
    Director::get().mainLoop(1.f / 60);
    Director::get().mainLoop(1.f / 60);
    Director::get().mainLoop(1.f / 60);
    // Three frames use up the 0.05 s of emission, but particles live at least 0.2 s, so the system
    // has to stay until they are gone.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // About 0.45 s is enough for the last particle to end. The limit of 60 frames turns a system
    // that never leaves into a failure and not a hang. `system` is not used after this, since
    // removal may have freed it.
    for (int frame = 0; frame < 60 && scene->getChildrenCount() > 0; ++frame)
        Director::get().mainLoop(1.f / 60);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    Director::get().reset();
}

} // namespace
