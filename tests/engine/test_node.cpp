/*
 * Drives nodes by hand through child ordering, cascading colour, coordinate conversion, lifecycle
 * callbacks and scheduling. Recording nodes write entries such as "a.enter" or "a.draw" into one
 * log owned by the fixture, so a test typically clears the log, triggers something and compares
 * the resulting sequence. Time passes when the scheduler is stepped and drawing happens when a
 * root is visited, so the test decides exactly when callbacks run. The Director is a shared
 * instance and is reset around each test to keep timers and scenes from carrying over.
 */
#include "engine/actions/Action.h"
#include "engine/input/Touch.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include "engine/RecordingNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace
{

using RecNode = Recording<Node>;

// Counts its steps; never ends by itself within the tests.
class CountingAction : public ActionInterval
{
public:
    // The counter is borrowed, not owned: it has to outlive the action, because update writes
    // through the pointer without a null check. The returned action belongs to the autorelease
    // pool until something retains it.
    static CountingAction* create(int* steps)
    {
        auto* action = new CountingAction();
        // Far longer than the few 0.1 steps the tests take, so a running-action count of zero can
        // come from cleanup but not from the action finishing.
        action->initWithDuration(1000);
        action->mSteps = steps;
        action->autorelease();
        return action;
    }
    // The progress argument is ignored, since the tests ask whether the action was stepped and not
    // how far it got.
    void update(float) override { ++*mSteps; }

private:
    int* mSteps = nullptr;
};

// Recording nodes hold a pointer to the log. As a fixture member it outlives TearDown, so
// callbacks fired by the final Director reset still have somewhere to write.
class NodeTest : public ::testing::Test
{
protected:
    void SetUp() override { Director::get().reset(); }
    void TearDown() override { Director::get().reset(); }

    RecNode* rec(const std::string& name) { return RecNode::create(name, &log); }
    // Labels of the children in their sorted order.
    static std::vector<std::string> order(const Node* parent)
    {
        std::vector<std::string> names;
        for (const Node* child : parent->getChildren())
            names.push_back(child->getName());
        return names;
    }
    // Clearing first means the result holds this walk's entries and nothing older. Lifecycle
    // callbacks triggered during the walk land in the same log, which the test with a self-erasing
    // tree relies on.
    std::vector<std::string> drawOrder(Node* root)
    {
        log.clear();
        root->visit(Director::get().getRenderer(), AffineTransform::IDENTITY);
        return log;
    }
    // Advances timers and actions without drawing a frame.
    static void step(float dt) { Director::get().getScheduler().update(dt); }

    std::vector<std::string> log;
};

TEST_F(NodeTest, ZOrderIsStableForEqualZAndResortsWhenZChanges)
{
    // The RefPtr keeps the root alive for the whole test; the children can stay raw pointers
    // because the root holds them.
    RefPtr<RecNode> root = rec("root");
    const std::pair<const char*, int> children[] = {{"a", 0}, {"b", -1}, {"c", 0},
                                                    {"d", 2}, {"e", -1}, {"f", 0}};
    for (auto [name, z] : children)
    {
        RecNode* child = rec(name);
        // The name passed to rec labels log entries, while order() and getChildByName read the
        // node's own name, so it is set here as well.
        child->setName(name);
        root->addChild(child, z);
    }
    // Grouped by z: b and e at -1, then a, c and f at 0, then d at 2. Inside a group the order of
    // adding survives.
    EXPECT_EQ(order(root), (std::vector<std::string>{"b", "e", "a", "c", "f", "d"}));

    Node* a = root->getChildByName("a");
    a->setLocalZOrder(0); // unchanged z: keeps its place
    EXPECT_EQ(order(root), (std::vector<std::string>{"b", "e", "a", "c", "f", "d"}));
    a->setLocalZOrder(2); // moves behind d, which was there first
    EXPECT_EQ(order(root), (std::vector<std::string>{"b", "e", "c", "f", "d", "a"}));
    // Going through the parent has the same effect as setting z on the child: -5 is below
    // everything else, so d comes first.
    root->reorderChild(root->getChildByName("d"), -5);
    EXPECT_EQ(order(root), (std::vector<std::string>{"d", "b", "e", "c", "f", "a"}));
    a->setLocalZOrder(-1); // joins b and e, after them
    EXPECT_EQ(order(root), (std::vector<std::string>{"d", "b", "e", "a", "c", "f"}));

    // Negative z below the parent, the rest above; hidden subtrees draw nothing.
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"d.draw", "b.draw", "e.draw", "a.draw", "root.draw",
                                                         "c.draw", "f.draw"}));
    Node* e = root->getChildByName("e");
    // The grandchild is there to show that hiding e silences its subtree too: neither e.draw nor
    // e-child.draw may appear. Hiding does not take e out of the child list, as the last check of
    // this test confirms.
    e->addChild(rec("e-child"));
    e->setVisible(false);
    EXPECT_EQ(drawOrder(root),
              (std::vector<std::string>{"d.draw", "b.draw", "a.draw", "root.draw", "c.draw", "f.draw"}));
    // A tag nobody carries yields null rather than some default child.
    EXPECT_EQ(root->getChildByTag(42), nullptr);
    root->getChildByName("c")->setTag(42);
    EXPECT_EQ(root->getChildByTag(42)->getName(), "c");
    root->removeChildByTag(42);
    root->removeChildByName("f");
    // Removing c and f leaves the others where they were: d at -5, then b, e and a at -1 in order
    // of arrival.
    EXPECT_EQ(order(root), (std::vector<std::string>{"d", "b", "e", "a"}));
}

// A floor: a few walkers change z every frame (the nearly sorted case), and now and
// then everything moves at once (a far-off order the first pass gives up on).
TEST_F(NodeTest, ChildOrderStaysTheZThenArrivalOrderThroughManyMoves)
{
    RefPtr<Node> root = Node::create();
    // The fixed seed makes the sequence of moves repeat from run to run, so a failing round can be
    // reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i)
        root->addChild(Node::create(), static_cast<int>(random() % 50));
    // Sorts a copy of the children independently by z and then arrival, and demands the identical
    // sequence. A failed ASSERT returns from this lambda alone, so later rounds still run.
    auto expectSorted = [&](const char* when)
    {
        std::vector<Node*> expected(root->getChildren().begin(), root->getChildren().end());
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Node* a, const Node* b)
                         {
                             return a->getLocalZOrder() != b->getLocalZOrder()
                                        ? a->getLocalZOrder() < b->getLocalZOrder()
                                        : a->getOrderOfArrival() < b->getOrderOfArrival();
                         });
        ASSERT_EQ(root->getChildren(), expected) << when;
        ASSERT_EQ(root->getChildrenCount(), 300u) << when;
    };
    expectSorted("built");
    for (int round = 0; round < 40; ++round)
    {
        // A copy, so that the positions picked below refer to the order at the start of the round
        // even if a move rearranges the live list.
        const std::vector<Node*> children = root->getChildren();
        // Rounds 9, 19, 29 and 39 move all 300 children; the other rounds make three moves.
        const int movers = round % 10 == 9 ? 300 : 3;
        for (int k = 0; k < movers; ++k)
        {
            // A full round visits each child exactly once. A small round picks at random and may
            // hit the same child twice.
            Node* child =
                movers == 300 ? children[static_cast<size_t>(k)] : children[random() % children.size()];
            // Mirroring turns the order round: z values 10 and 20 become 990 and 980. The next
            // full round brings children still up there back into the range 0 to 49.
            child->setLocalZOrder(movers == 300 ? 1000 - child->getLocalZOrder()
                                                : static_cast<int>(random() % 50));
        }
        expectSorted(movers == 300 ? "all reversed" : "a few moved");
    }
}

TEST_F(NodeTest, OpacityAndColourCascadeThroughCascadingParentsOnly)
{
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    // Opacity and colour have separate switches, which is why the child can later pass on one
    // without the other.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor({255, 128, 0});
    child->setOpacity(128);
    child->setColor({128, 255, 255});

    // Multiplied as fractions of 255: 128 * 128 / 255 is about 64. The colour works per channel,
    // so (128, 255, 255) under (255, 128, 0) gives (128, 128, 0).
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(child->getOpacity(), 128);               // its own value is untouched
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // child does not cascade
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B::WHITE);

    // Flipping the switch must refresh descendants at once, with no setOpacity call to trigger it.
    // The grandchild's own 255 times the child's displayed 64 stays 64, and its colour stays white
    // because that switch is still off.
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B::WHITE);
    // The change has to travel two levels: the child goes back to displaying 128, and the
    // grandchild follows it.
    parent->setOpacity(255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    // Arrival and departure: a new child takes the cascade, a removed one drops it.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 128, 0));
    late->removeFromParent();
    EXPECT_EQ(late->getDisplayedColor(), Color3B::WHITE);

    // Layers cascade; a colour layer's fill does not tint or fade what it holds.
    RefPtr<Layer> layer = Layer::create();
    Node* inLayer = Node::create();
    layer->addChild(inLayer);
    // No cascade switch is set here, so the 100 seen on the child shows that a layer passes
    // opacity on by default.
    layer->setOpacity(100);
    EXPECT_EQ(inLayer->getDisplayedOpacity(), 100);
    // The alpha of the fill colour becomes the layer's own opacity, 200, yet the dialog on top
    // stays at 255 and white.
    RefPtr<LayerColor> backdrop = LayerColor::create(Color4B(0, 0, 0, 200));
    Node* dialog = Node::create();
    backdrop->addChild(dialog);
    EXPECT_EQ(backdrop->getDisplayedOpacity(), 200);
    EXPECT_EQ(dialog->getDisplayedOpacity(), 255);
    EXPECT_EQ(dialog->getDisplayedColor(), Color3B::WHITE);
}

// One point given in both spaces; the loop converts it in each direction. The content size is
// fixed at 40 x 20, so an anchor of (0.5, 0.5) lies at local (20, 10).
struct ConversionCase
{
    const char* name;
    Vec2 position, anchor;
    Vec2 scale;
    float rotation;
    bool ignoreAnchor;
    Vec2 local, world;
};

TEST_F(NodeTest, NodeAndWorldConversionWithAnchorScaleAndRotation)
{
    // Scale applies before rotation, both about the anchor. For "scale about the anchor", local
    // (0, 0) is (-20, -10) from the anchor, scaled to (-40, -30), hence world (60, 20). For
    // "rotation and scale", (1, 0) stretches to (2, 0) and -90 degrees turns it counterclockwise
    // to (0, 2). An ignored anchor puts the lower left corner at the position instead.
    const ConversionCase cases[] = {
        {"plain", {100, 50}, {0, 0}, {1, 1}, 0, false, {10, 5}, {110, 55}},
        {"anchor in the middle", {100, 50}, {0.5f, 0.5f}, {1, 1}, 0, false, {0, 0}, {80, 40}},
        {"anchor point sits at the position", {100, 50}, {0.5f, 0.5f}, {1, 1}, 0, false, {20, 10}, {100, 50}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {2, 3}, 0, false, {0, 0}, {60, 20}},
        {"90 degrees is clockwise", {100, 50}, {0.5f, 0.5f}, {1, 1}, 90, false, {40, 10}, {100, 30}},
        {"rotation and scale", {0, 0}, {0, 0}, {2, 1}, -90, false, {1, 0}, {0, 2}},
        {"ignored anchor", {100, 50}, {0.5f, 0.5f}, {1, 1}, 0, true, {0, 0}, {100, 50}},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        node->setContentSize({40, 20});
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scale.x, c.scale.y);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        const Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        // Starts from the expected world point, not the one just computed, so two matching errors
        // cannot cancel out.
        const Vec2 back = node->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }

    // Nested: the parent's transform applies on top; AR variants measure from the anchor.
    RefPtr<Node> parent = Node::create();
    parent->setPosition(10, 10);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(100, 50);
    child->setRotation(90);
    parent->addChild(child);
    // The anchor sits at (100, 50) in the parent, which doubles it and adds 10: (210, 110).
    const Vec2 anchorWorld = child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(anchorWorld.x, 210, 1e-3);
    EXPECT_NEAR(anchorWorld.y, 110, 1e-3);
    // Turned clockwise, the offset of 20 points down to (100, 30) in the parent, and so to (210,
    // 70) in the world.
    const Vec2 right = child->convertToWorldSpace({40, 10}); // 20 right of the anchor, turned down
    EXPECT_NEAR(right.x, 210, 1e-3);
    EXPECT_NEAR(right.y, 70, 1e-3);
    // Plain node space would give (40, 10); subtracting the anchor's (20, 10) leaves (20, 0).
    const Vec2 ar = child->convertToNodeSpaceAR({210, 70});
    EXPECT_NEAR(ar.x, 20, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);
    // The same world point wrapped in a touch, so the results must match those of the direct
    // conversions.
    RefPtr<Touch> touch = Touch::create(3, {210, 70});
    const Vec2 touched = child->convertTouchToNodeSpace(touch);
    EXPECT_NEAR(touched.x, 40, 1e-3);
    EXPECT_NEAR(touched.y, 10, 1e-3);
    const Vec2 touchedAR = child->convertTouchToNodeSpaceAR(touch);
    EXPECT_NEAR(touchedAR.x, 20, 1e-3);

    // The bounding box of a turned node is its turned extent in the parent.
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 90, 1e-3);
    EXPECT_NEAR(box.getMinY(), 30, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, LifecycleCallbacksReachTheWholeSubtreeInOrder)
{
    RefPtr<RecNode> root = rec("root");
    RecNode* a = rec("a");
    // Added in the opposite order to their z, so the expected log proves that callbacks follow the
    // sorted order.
    a->addChild(rec("a1"), 1);
    a->addChild(rec("a0"), -1);
    root->addChild(a);
    // Called directly, standing in for a Director running a scene. The first callback reaches the
    // whole tree before the second one starts.
    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_EQ(log,
              (std::vector<std::string>{"root.enter", "a.enter", "a0.enter", "a1.enter", "root.enterDone",
                                        "a.enterDone", "a0.enterDone", "a1.enterDone"}));
    EXPECT_TRUE(a->isRunning());

    // Joining a running, settled tree: both enter callbacks at once.
    log.clear();
    root->addChild(rec("late"));
    EXPECT_EQ(log, (std::vector<std::string>{"late.enter", "late.enterDone"}));

    // Leaving it: both exit callbacks, the subtree included.
    log.clear();
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a0.exitStart", "a1.exitStart", "a.exit",
                                             "a0.exit", "a1.exit"}));
    EXPECT_FALSE(a->isRunning());

    // Entered but not settled (a transition in progress): a new child only enters.
    log.clear();
    // Exiting and entering again without the "did finish" callback leaves the root running but not
    // settled. The second clear drops the entries this produced.
    root->onExitTransitionDidStart();
    root->onExit();
    root->onEnter();
    log.clear();
    root->addChild(rec("mid"));
    EXPECT_EQ(log, std::vector<std::string>{"mid.enter"});
    root->onExitTransitionDidStart();
    root->onExit();
}

TEST_F(NodeTest, TreeChangesDuringCallbacksAndTraversalAreSafe)
{
    RefPtr<RecNode> root = rec("root");
    RecNode* first = rec("first");
    RecNode* second = rec("second");
    RecNode* self = rec("self");
    root->addChild(first);
    root->addChild(second);
    root->addChild(self);
    // first's onEnter removes its sibling before it enters and adds a newcomer;
    // self removes itself from inside its own onEnter.
    first->onEnterHook = [&](RecNode* n)
    {
        n->getParent()->removeChild(second);
        n->getParent()->addChild(rec("newcomer"));
    };
    bool selfGone = false;
    // The flag turns true when the node is destroyed, so it has to outlive the node.
    self->destroyed = &selfGone;
    self->onEnterHook = [](RecNode* n) { n->removeFromParent(); };
    root->onEnter();
    EXPECT_EQ(log, (std::vector<std::string>{"root.enter", "first.enter", "newcomer.enter", "self.enter",
                                             "self.exitStart", "self.exit"}));
    EXPECT_FALSE(second->isRunning());
    EXPECT_FALSE(selfGone); // alive until the pool drains
    EXPECT_EQ(root->getChildrenCount(), 2u);
    // With its parent gone, the pool's hold on self was the last one; first and newcomer live on
    // because the root holds them.
    AutoreleasePool::get().clear();
    EXPECT_TRUE(selfGone);

    // A draw that empties its parent: the walk finishes what it started safely.
    RecNode* eraser = rec("eraser");
    // At z -1 it draws before its parent, so the child list is emptied halfway through the visit.
    root->addChild(eraser, -1);
    eraser->onDrawHook = [](RecNode* n) { n->getParent()->removeAllChildren(); };
    // The removed siblings above the parent are skipped; the parent still draws.
    EXPECT_EQ(drawOrder(root),
              (std::vector<std::string>{"eraser.draw", "eraser.exitStart", "eraser.exit", "first.exitStart",
                                        "first.exit", "newcomer.exitStart", "newcomer.exit", "root.draw"}));
    EXPECT_EQ(root->getChildrenCount(), 0u);
    AutoreleasePool::get().clear();

    // A node that removes itself from its own update lives through the call.
    bool updaterGone = false;
    RecNode* updater = rec("updater");
    updater->destroyed = &updaterGone;
    updater->onUpdateHook = [](RecNode* n)
    {
        n->removeFromParent();
        n->setPosition(1, 1); // still a live object
    };
    root->addChild(updater);
    updater->scheduleUpdate();
    // Releases the hold left over from creation, so the root's reference is what keeps the updater
    // now. Without this, the pool could hide an update that frees its own node.
    AutoreleasePool::get().clear();
    step(0.1f);
    EXPECT_FALSE(updaterGone);
    EXPECT_EQ(updater->getPosition(), Vec2(1, 1));
    step(0.1f); // unscheduled by the removal's cleanup
    AutoreleasePool::get().clear();
    EXPECT_TRUE(updaterGone);
    root->onExit();
}

TEST_F(NodeTest, TimersAndActionsRunOnlyWhileTheNodeRunsAndStopOnCleanup)
{
    RefPtr<RecNode> root = rec("root");
    root->onEnter();
    // Not attached to the root yet, so everything scheduled next belongs to a node that is not
    // running.
    RecNode* node = rec("node");
    Node* child = Node::create();
    node->addChild(child);
    int ticks = 0, steps = 0, childSteps = 0;
    // An interval of 0 fires on each step. The lambda refers to locals, so the timer must be gone
    // before the test returns; the removal with cleanup sees to that.
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->scheduleUpdate();
    node->runAction(CountingAction::create(&steps));
    child->runAction(CountingAction::create(&childSteps));
    step(0.1f);
    EXPECT_EQ(ticks + steps + childSteps, 0); // off stage: paused
    EXPECT_TRUE(node->isScheduled("tick"));

    root->addChild(node);
    // Drops the enter entries, leaving the update as the sole thing the next comparison can see.
    log.clear();
    step(0.1f);
    EXPECT_EQ(ticks, 1);
    EXPECT_GT(steps, 0);
    EXPECT_GT(childSteps, 0);
    EXPECT_EQ(log, std::vector<std::string>{"node.update"});

    // Removed without cleanup: paused, and picked up again when it comes back.
    RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(false);
    const int before = ticks + steps + childSteps;
    log.clear();
    step(0.1f);
    EXPECT_EQ(ticks + steps + childSteps, before);
    EXPECT_TRUE(log.empty());
    root->addChild(node);
    step(0.1f);
    // One more than before: the step missed while detached is not made up for.
    EXPECT_EQ(ticks, 2);

    // An explicit pause holds this node but not its children.
    node->pause();
    const int pausedTicks = ticks, childBefore = childSteps;
    step(0.1f);
    EXPECT_EQ(ticks, pausedTicks);
    EXPECT_GT(childSteps, childBefore);
    node->resume();

    // Removal with cleanup stops everything, recursively.
    node->removeFromParent();
    // Both the timer and the actions are dropped, and the child's action shows that cleanup
    // descends.
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // Adding the node back resumes nothing, because nothing is left to resume. The empty log
    // covers the per-frame update as well.
    root->addChild(node);
    const int stopped = ticks;
    log.clear();
    step(0.1f);
    EXPECT_EQ(ticks, stopped);
    EXPECT_TRUE(log.empty());

    // One-shot timers fire once, after their delay.
    int once = 0;
    // The first step reaches 0.1, short of 0.15; the second passes it and fires. The third shows
    // that it does not repeat.
    node->scheduleOnce([&](float) { ++once; }, 0.15f, "once");
    step(0.1f);
    EXPECT_EQ(once, 0);
    step(0.1f);
    step(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    // No Director owns this root, so the test winds it down itself: exit first, then cleanup.
    root->onExit();
    root->cleanup();
}

} // namespace
