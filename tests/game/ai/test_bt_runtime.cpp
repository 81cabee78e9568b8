/*
 * Ticks composites and decorators over scripted leaves and checks what each node answers and how
 * often its children run. Ticks go through BTNode::Tick, which calls OnInitialize on a node that
 * is still Invalid before it is updated, so setting a status back to Invalid is how a node gets
 * restarted. Time comes from two separate sources: IntervalDecorator counts down the context's
 * delta time, while the reset decorators read the engine clock, which the fixture replaces with
 * one moved by hand. Nodes are autoreleased, so the raw pointers in the tests hold until TearDown
 * clears the pool.
 */
#include "game/ai/BTDebug.h"
#include "game/ai/BTParallelNode.h"
#include "game/ai/BTSelectorNode.h"
#include "game/ai/BTSequenceNode.h"
#include "game/ai/IntervalDecorator.h"
#include "game/ai/ProbabilityDecorator.h"
#include "game/ai/ResetDecorator.h"
#include "game/ai/ResetDecorator2.h"
#include "game/ai/UpdateContext.h"
#include "game/support/LogCapture.h"

#include "engine/base/Clock.h"
#include "engine/scene/DrawNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

using S = BTNode::eStatus;

// A leaf that answers what the test tells it to and counts what happened to it.
class ScriptedLeaf : public BTNode
{
public:
    static ScriptedLeaf* create(S answer = Success)
    {
        return engine::createAutoreleased<ScriptedLeaf>(answer);
    }
    bool init(S a)
    {
        answer = a;
        return true;
    }
    // Leaving Invalid for Running is what keeps the next tick from initialising the leaf again, so
    // inits counts real restarts.
    void OnInitialize(UpdateContext*) override
    {
        ++inits;
        status = Running;
    }
    void OnTerminate(UpdateContext*) override {}
    S Update(UpdateContext*) override
    {
        ++ticks;
        status = answer;
        return status;
    }
    std::string ToString() override { return "ScriptedLeaf"; }

    S answer = Success;
    int inits = 0;
    int ticks = 0;
};

// Acts only while Running, then reports Success for good (like a buff or a shot).
class OneShotLeaf : public ScriptedLeaf
{
public:
    static OneShotLeaf* create() { return engine::createAutoreleased<OneShotLeaf>(Success); }
    // Acting moves the status off Running, so the leaf can act again only after another
    // OnInitialize. It ignores answer and does not raise ticks, so tests must look at acts
    // instead.
    S Update(UpdateContext*) override
    {
        if (status == Running)
        {
            ++acts;
            status = Success;
        }
        return status;
    }
    int acts = 0;
};

class BTRuntime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ctx = UpdateContext::create();
        ctx->SetDeltaTime(1.0f / 60);
        engine::setClock(&clock);
    }
    void TearDown() override
    {
        // The engine holds a pointer to the clock member, so it has to be taken back before the
        // fixture is destroyed.
        engine::setClock(nullptr);
        engine::AutoreleasePool::get().clear();
    }
    // Goes through the static Tick rather than calling Update, so that initialisation happens as
    // it does inside a tree.
    S tick(BTNode* root) { return BTNode::Tick(root, ctx.get()); }

    engine::RefPtr<UpdateContext> ctx;
    engine::ManualClock clock;
};

// A selector starts from its first child on each tick and does not resume at the one that was
// Running. Once first succeeds, second is not reached, so its tick count stays at 1.
TEST_F(BTRuntime, SelectorReportsFirstSuccessOrRunningAndAnEarlierChildPreempts)
{
    auto* selector = BTSelectorNode::create();
    auto* first = ScriptedLeaf::create(S::Failure);
    auto* second = ScriptedLeaf::create(S::Running);
    selector->AddNode(first);
    selector->AddNode(second);

    EXPECT_EQ(tick(selector), S::Running);
    EXPECT_EQ(second->ticks, 1);

    first->answer = S::Success; // the condition comes true: the running branch is dropped
    EXPECT_EQ(tick(selector), S::Success);
    EXPECT_EQ(first->ticks, 2);
    EXPECT_EQ(second->ticks, 1);

    first->answer = S::Failure;
    second->answer = S::Failure;
    EXPECT_EQ(tick(selector), S::Failure);
}

// A child behind a Running or Failure answer is neither initialised nor ticked. c is therefore
// reached only on the third tick, when both a and b succeed.
TEST_F(BTRuntime, SequenceStopsAtARunningOrFailingChild)
{
    auto* sequence = BTSequenceNode::create();
    auto* a = ScriptedLeaf::create(S::Success);
    auto* b = ScriptedLeaf::create(S::Running);
    auto* c = ScriptedLeaf::create(S::Success);
    for (auto* leaf : {a, b, c})
        sequence->AddNode(leaf);

    EXPECT_EQ(tick(sequence), S::Running);
    EXPECT_EQ(c->ticks, 0);
    EXPECT_EQ(c->inits, 0);

    b->answer = S::Failure;
    EXPECT_EQ(tick(sequence), S::Failure);
    EXPECT_EQ(c->ticks, 0);

    b->answer = S::Success;
    EXPECT_EQ(tick(sequence), S::Success);
    EXPECT_EQ(c->ticks, 1);
}

// The parallel node answers Running whatever its children say: one success, one failure and one
// running child do not change its result or stop their siblings from being ticked.
TEST_F(BTRuntime, ParallelTicksEveryChildEveryFrameAndKeepsRunning)
{
    auto* parallel = BTParallelNode::create();
    std::vector<ScriptedLeaf*> leaves{ScriptedLeaf::create(S::Success), ScriptedLeaf::create(S::Failure),
                                      ScriptedLeaf::create(S::Running)};
    for (auto* leaf : leaves)
        parallel->AddNode(leaf);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(tick(parallel), S::Running);
    for (auto* leaf : leaves)
    {
        EXPECT_EQ(leaf->ticks, 3);
        EXPECT_EQ(leaf->inits, 1); // initialised once, while still Invalid
    }
}

// With no children, a selector has found no success and fails, a sequence has met no failure and
// succeeds, and a parallel node just keeps running.
TEST_F(BTRuntime, EmptyCompositesAndInvalidAnswers)
{
    EXPECT_EQ(tick(BTSelectorNode::create()), S::Failure);
    EXPECT_EQ(tick(BTSequenceNode::create()), S::Success);
    EXPECT_EQ(tick(BTParallelNode::create()), S::Running);

    // A child answering Invalid counts as a success in a sequence and a failure in a selector.
    auto* sequence = BTSequenceNode::create();
    auto* selector = BTSelectorNode::create();
    sequence->AddNode(ScriptedLeaf::create(S::Invalid));
    selector->AddNode(ScriptedLeaf::create(S::Invalid));
    EXPECT_EQ(tick(sequence), S::Success);
    EXPECT_EQ(tick(selector), S::Failure);
}

// The sequence ticks the leaf on all five frames but does not set it back to Invalid, so there is
// no second OnInitialize and no second act. Repeating a one-shot needs a decorator that restarts
// it.
TEST_F(BTRuntime, OneShotLeafUnderAPlainCompositeActsOnce)
{
    auto* sequence = BTSequenceNode::create();
    auto* shot = OneShotLeaf::create();
    sequence->AddNode(shot);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(tick(sequence), S::Success);
    EXPECT_EQ(shot->acts, 1);
    EXPECT_EQ(shot->inits, 1);
}

TEST_F(BTRuntime, IntervalDecoratorRunsItsChildOnFrameTimeAndDropsLeftovers)
{
    struct Case
    {
        float frame;
        int ticks;
        std::vector<int> runsOnTicks;
    };
    // With 0.5 s frames the 2 s countdown reaches exactly 0 on tick 4, and that already counts as
    // due. With 0.3 s frames 0.2 s is left after tick 6, so the child runs on tick 7, 0.1 s late.
    const Case cases[] = {{0.5f, 12, {4, 8, 12}}, {0.3f, 14, {7, 14}}};
    for (const Case& c : cases)
    {
        auto* leaf = ScriptedLeaf::create();
        auto* interval = IntervalDecorator::create(leaf, 2.0f);
        ctx->SetDeltaTime(c.frame);
        std::vector<int> runs;
        for (int n = 1; n <= c.ticks; ++n)
        {
            const int before = leaf->ticks;
            EXPECT_EQ(tick(interval), S::Running);
            if (leaf->ticks != before)
            {
                runs.push_back(n);
                // This check is what shows that the overshoot is dropped. Had the 0.1 s been
                // carried over, the next run would still fall on tick 14 (1.9 s also needs seven
                // 0.3 s frames), and the list of runs would look the same.
                EXPECT_FLOAT_EQ(interval->getTimeLeft(), 2.0f); // reset to the interval, e.g. not 1.9
            }
        }
        EXPECT_EQ(runs, c.runsOnTicks) << "frame " << c.frame;
        EXPECT_EQ(leaf->inits, 1);
    }
}

// Update is called directly on a decorator that has been set to Failure. A frame of 1 s is well
// past the 0.1 s interval, yet the child does not run and the countdown does not move.
TEST_F(BTRuntime, IntervalDecoratorDoesNothingWhileNotRunning)
{
    auto* leaf = ScriptedLeaf::create();
    auto* interval = IntervalDecorator::create(leaf, 0.1f);
    interval->setStatus(S::Failure);
    ctx->SetDeltaTime(1.0f);
    EXPECT_EQ(interval->Update(ctx.get()), S::Failure);
    EXPECT_EQ(leaf->ticks, 0);
    EXPECT_FLOAT_EQ(interval->getTimeLeft(), 0.1f);
}

// Parent sequence, so re-initialisation after the hold goes through the tick protocol.
class ResetDecoratorTest : public BTRuntime
{
protected:
    void SetUp() override
    {
        // The base goes first, so the manual clock is in place before the decorator is created.
        BTRuntime::SetUp();
        root = BTSequenceNode::create();
        leaf = OneShotLeaf::create();
        reset = ResetDecorator::create(leaf, 3.0f);
        root->AddNode(reset);
    }
    engine::RefPtr<BTSequenceNode> root;
    OneShotLeaf* leaf = nullptr;
    ResetDecorator* reset = nullptr;
};

// The hold ends only when more than 3000 ms have passed: at 3000 it still holds, at 3001 it ends.
// The ending tick still answers Success but does not run the child; it only sets decorator and
// child to Invalid. The child acts again one tick later, after both have been initialised.
TEST_F(ResetDecoratorTest, HoldsSuccessForTheIntervalThenRestartsTheChild)
{
    EXPECT_EQ(tick(root), S::Success);
    EXPECT_EQ(leaf->acts, 1);
    EXPECT_TRUE(reset->getHolding());

    for (int i = 0; i < 6; ++i) // 3.0 s of 0.5 s steps: elapsed reaches exactly 3000 ms, still held
    {
        clock.advanceMilliseconds(500);
        EXPECT_EQ(tick(root), S::Success);
        EXPECT_TRUE(reset->getHolding()) << i;
    }
    EXPECT_EQ(leaf->acts, 1);
    EXPECT_EQ(leaf->inits, 1);

    clock.advanceMilliseconds(1);
    EXPECT_EQ(tick(root), S::Success); // the tick that ends the hold
    EXPECT_FALSE(reset->getHolding());
    EXPECT_EQ(reset->getStatus(), S::Invalid);
    EXPECT_EQ(leaf->getStatus(), S::Invalid);
    EXPECT_EQ(leaf->acts, 1);

    EXPECT_EQ(tick(root), S::Success); // re-initialised and ticked again
    EXPECT_EQ(leaf->inits, 2);
    EXPECT_EQ(leaf->acts, 2);
    EXPECT_TRUE(reset->getHolding());
}

// The hold is measured on the clock and not in ticks, so it has run out by the time ticking
// resumes. The first tick then only ends the hold, and the second one acts.
TEST_F(ResetDecoratorTest, WallClockKeepsRunningThroughAPause)
{
    EXPECT_EQ(tick(root), S::Success);
    clock.advanceSeconds(10); // the game is paused: no ticks at all
    EXPECT_EQ(tick(root), S::Success);
    EXPECT_FALSE(reset->getHolding());
    EXPECT_EQ(tick(root), S::Success);
    EXPECT_EQ(leaf->acts, 2);
}

TEST_F(ResetDecoratorTest, ClockWrapAroundStillMeasuresTheHold)
{
    clock.set(4294967, 200000); // 4294967200 ms: 95 ms before the 32-bit stamp wraps
    EXPECT_EQ(tick(root), S::Success);
    // The stamp wraps to 1904 here, and 1904 minus 4294967200 modulo 2^32 is 2000, still inside
    // the 3000 ms hold. After the next 1500 ms the difference is 3500, which ends it.
    clock.advanceMilliseconds(2000);
    EXPECT_EQ(tick(root), S::Success);
    EXPECT_TRUE(reset->getHolding());
    clock.advanceMilliseconds(1500);
    EXPECT_EQ(tick(root), S::Success);
    EXPECT_FALSE(reset->getHolding());
}

// Only a success starts a hold. The failing leaf is ticked on each of the four frames, and since
// Failure is not Invalid it is initialised just once.
TEST_F(BTRuntime, ResetDecoratorPassesFailureThroughAndNeverHolds)
{
    auto* leaf = ScriptedLeaf::create(S::Failure);
    auto* reset = ResetDecorator::create(leaf, 3.0f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(tick(reset), S::Failure);
        EXPECT_FALSE(reset->getHolding());
        clock.advanceSeconds(1);
    }
    EXPECT_EQ(leaf->ticks, 4);
    EXPECT_EQ(leaf->inits, 1);
}

// Unlike ResetDecorator, this one also holds a failure, and when the hold ends it sets only the
// child to Invalid and keeps its own status. The child is then updated without OnInitialize, so a
// leaf that acts only while Running would not act again under it.
TEST_F(BTRuntime, ResetDecorator2HoldsEitherResultAndClearsOnlyTheChild)
{
    auto* leaf = ScriptedLeaf::create(S::Failure);
    auto* reset = ResetDecorator2::create(leaf, 1.0f); // clock stamped here
    EXPECT_EQ(tick(reset), S::Failure);
    leaf->answer = S::Success;
    clock.advanceMilliseconds(1000);
    EXPECT_EQ(tick(reset), S::Failure); // still holding the failure
    EXPECT_EQ(leaf->ticks, 1);
    clock.advanceMilliseconds(1);
    EXPECT_EQ(tick(reset), S::Failure); // hold ends; the held result is reported once more
    EXPECT_EQ(leaf->getStatus(), S::Invalid);
    EXPECT_EQ(reset->getStatus(), S::Failure);
    EXPECT_EQ(tick(reset), S::Success); // child ticked directly, not re-initialised
    EXPECT_EQ(leaf->inits, 1);
    EXPECT_EQ(leaf->ticks, 2);
}

TEST_F(BTRuntime, ProbabilityDecoratorRunsItsChildOnlyOnASuccessfulRoll)
{
    // Chances of 0 and 1 must give the same outcome on each roll, so the result does not hang on
    // which numbers this seed yields.
    srand48(7);
    auto* never = ScriptedLeaf::create();
    auto* always = ScriptedLeaf::create();
    auto* zero = ProbabilityDecorator::create(never, 0.0f);
    auto* one = ProbabilityDecorator::create(always, 1.0f);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(tick(zero), S::Failure);
        EXPECT_EQ(tick(one), S::Success);
    }
    EXPECT_EQ(never->ticks, 0);
    EXPECT_EQ(always->ticks, 20);
}

// Composites print each child on its own line one dash deeper, while decorators put their child in
// brackets on the same line, however deeply they are nested.
TEST_F(BTRuntime, ToStringAndPrintTreeDescribeTheShape)
{
    auto* root = BTSelectorNode::create();
    auto* sequence = BTSequenceNode::create();
    sequence->AddNode(ResetDecorator::create(ScriptedLeaf::create(), 1));
    sequence->AddNode(BTParallelNode::create());
    root->AddNode(sequence);
    root->AddNode(IntervalDecorator::create(ProbabilityDecorator::create(ScriptedLeaf::create(), 1), 1));
    root->AddNode(ResetDecorator2::create(ScriptedLeaf::create(), 1));

    LogCapture log;
    root->PrintTree(0);
    const std::vector<std::string> expected{
        "BTSelectorNode",
        "-BTSequenceNode",
        "--ResetDecorator[ScriptedLeaf]",
        "--BTParallelNode",
        "-IntervalDecorator[ProbabilityDecorator[ScriptedLeaf]]",
        "-ResetDecorator2[ScriptedLeaf]",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST_F(BTRuntime, DebugShapes)
{
    engine::DrawNode* circle = BTDebug::createCircle(100.0f, BTDebug::ORANGE);
    engine::DrawNode* dot = engine::DrawNode::create();
    // One dot drawn the same way gives the vertex count per dot, so the check does not depend on
    // how many vertices the engine uses for a dot.
    dot->drawDot(engine::Vec2(0, 0), 2.0f, BTDebug::ORANGE);
    ASSERT_GT(dot->getVertexCount(), 0u);
    EXPECT_EQ(circle->getVertexCount(), 629 * dot->getVertexCount());
    float maxX = 0;
    for (const auto& v : circle->getVertices())
        maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(maxX, 102.0f, 0.01f); // first dot at (radius, 0), radius 2

    EXPECT_FALSE(BTDebug::createRect(40, 20)->isEmpty());
    EXPECT_TRUE(BTDebug().init());
}

} // namespace
