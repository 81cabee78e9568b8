/*
 * Steps actions by hand with fixed time steps and checks what they do to their nodes. A test hands
 * an action to the Director's action manager through run, advances it with frames, then reads the
 * node's position, opacity, rotation or count of running actions. The first step after run applies
 * the start state without using up time, so step counts are one higher than the elapsed time
 * suggests. Further tests cover composed actions, tags, pausing, changes made from inside a step,
 * and who keeps actions and targets alive. The manager is shared by the tests, so each one is
 * followed by a clean-up.
 */
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Follow.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// A node that reports its own destruction.
class LifeProbe : public Node
{
public:
    // Points at a flag owned by the test, which must outlive the node. Null means nobody is told.
    bool* destroyed = nullptr;
    ~LifeProbe() override
    {
        if (destroyed) *destroyed = true;
    }
};

// Each test gets its own node but the same manager, so an action left behind would run on into the
// next test.
class ActionsTest : public ::testing::Test
{
protected:
    void SetUp() override { node = Node::create(); }
    void TearDown() override
    {
        // The manager holds running actions and their targets, so it lets go first, then the
        // fixture, and last the autorelease pool.
        manager().removeAllActions();
        node = nullptr;
        AutoreleasePool::get().clear();
    }

    static ActionManager& manager() { return Director::get().getActionManager(); }
    // Starts the action unpaused on the given target, or on the fixture's node when target is
    // null. The returned pointer holds no reference, so it is good only while something else keeps
    // the action.
    Action* run(Action* action, Node* target = nullptr)
    {
        manager().addAction(action, target ? target : node.get(), false);
        return action;
    }
    // The first update of an action only applies its start state; every later one
    // advances it by dt.
    static void frames(int count, float dt)
    {
        // A one-second action therefore needs five steps of 0.25: one to start and four to finish.
        for (int i = 0; i < count; ++i)
            manager().update(dt);
    }

    // This reference keeps the node alive when a test clears the autorelease pool.
    RefPtr<Node> node;
};

// One row of the table below. The setup function runs before the action is added, so the action
// finds the wanted start state, and make builds the action only when its row is reached.
struct EndStateCase
{
    const char* name;
    std::function<void(Node*)> setup;
    std::function<Action*()> make;
    std::function<void(Node*)> half; // after half the duration
    std::function<void(Node*)> end;
};

TEST_F(ActionsTest, EveryTimedActionPassesItsMidpointAndEndsExactly)
{
    // These decimals have no exact binary form, so start plus difference may miss the end by a
    // rounding error. The exact comparison at the end passes only if the action lands on the
    // target value itself.
    const Vec2 moveStart{0.1f, 0.7f}, moveEnd{333.3f, -71.9f}, delta{0.3f, 0.7f};
    // Halfway values follow from the start and end: opacity 0 to 255 gives 127.5, rounded to 128,
    // and a tint from 255 to 100 gives 177.5, rounded to 178. RotateTo from 350 to 10 turns 20
    // degrees, so it stands at 360 halfway, yet must end on 10 and not 370. EaseIn with rate 2 has
    // covered 0.5 squared, a quarter of the way.
    const EndStateCase cases[] = {
        {"MoveTo", [&](Node* n) { n->setPosition(moveStart); }, [&] { return MoveTo::create(1, moveEnd); },
         [&](Node* n)
         {
             EXPECT_NEAR(n->getPositionX(), (moveStart.x + moveEnd.x) / 2, 1e-3);
             EXPECT_NEAR(n->getPositionY(), (moveStart.y + moveEnd.y) / 2, 1e-3);
         },
         [&](Node* n) { EXPECT_EQ(n->getPosition(), moveEnd); }},
        {"MoveBy", [](Node* n) { n->setPosition(10, 20); }, [&] { return MoveBy::create(1, delta); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 10.15f, 1e-4); },
         [&](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20) + delta); }},
        {"FadeIn starts from transparent", [](Node* n) { n->setOpacity(200); },
         [] { return FadeIn::create(1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut starts from opaque", [](Node* n) { n->setOpacity(100); }, [] { return FadeOut::create(1); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo starts from the current opacity", [](Node* n) { n->setOpacity(250); },
         [] { return FadeTo::create(1, 50); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 150); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 50); }},
        {"ScaleTo uniform", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(1, 2); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleY(), 1.5f); },
         [](Node* n)
         {
             // A single factor applies to both axes.
             EXPECT_EQ(n->getScaleX(), 2);
             EXPECT_EQ(n->getScaleY(), 2);
         }},
        {"ScaleTo x and y", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(1, 3, 0.5f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2); },
         [](Node* n)
         {
             EXPECT_EQ(n->getScaleX(), 3);
             EXPECT_EQ(n->getScaleY(), 0.5f);
         }},
        {"ScaleBy multiplies", [](Node* n) { n->setScale(1.5f, 0.5f); }, [] { return ScaleBy::create(1, 2); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2.25f); },
         [](Node* n)
         {
             // The factor multiplies the start scale: 1.5 becomes 3 and 0.5 becomes 1, with x at
             // 2.25 halfway.
             EXPECT_EQ(n->getScaleX(), 3);
             EXPECT_EQ(n->getScaleY(), 1);
         }},
        {"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1, 90); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 75); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 120); }},
        {"RotateTo turns the short way", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); },
         [](Node* n) { EXPECT_NEAR(std::fmod(n->getRotation(), 360.f), 0, 1e-3); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10); }},
        {"TintTo", [](Node* n) { n->setColor(Color3B::WHITE); },
         [] { return TintTo::create(1, 0, 100, 200); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(128, 178, 228)); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(0, 100, 200)); }},
        {"EaseIn keeps the end exact", [&](Node* n) { n->setPosition(moveStart); },
         [&] { return EaseIn::create(MoveTo::create(1, moveEnd), 2); },
         [&](Node* n)
         { EXPECT_NEAR(n->getPositionX(), moveStart.x + (moveEnd.x - moveStart.x) * 0.25f, 1e-3); },
         [&](Node* n) { EXPECT_EQ(n->getPosition(), moveEnd); }},
        {"EaseBackOut overshoots and lands", [](Node* n) { n->setPosition(0, 0); },
         [] {
             // At half time the back-out curve is at about 1.088, so x is near 108.8 before it
             // settles on 100.
             return EaseBackOut::create(MoveTo::create(1, {100, 0}));
         },
         [](Node* n) { EXPECT_GT(n->getPositionX(), 100); },
         [](Node* n) { EXPECT_EQ(n->getPositionX(), 100); }},
        {"DelayTime changes nothing", [](Node* n) { n->setPosition(4, 5); },
         [] { return DelayTime::create(1); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(4, 5)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(4, 5)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new node for each row keeps one row's changes out of the next.
        RefPtr<Node> target = Node::create();
        c.setup(target);
        run(c.make(), target);
        frames(3, 0.25f); // start, then half a second
        c.half(target);
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
        // These two steps reach exactly one second. The finished action must be dropped within
        // that same step, as no further one follows.
        frames(2, 0.25f);
        c.end(target);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, EasingCurvesAtKnownPoints)
{
    // The curves are asked directly and never run, so any action with a duration will do as the
    // inner one.
    auto inner = [] { return DelayTime::create(1); };
    struct Point
    {
        const char* name;
        ActionEase* ease;
        float t, expected;
    };
    // The values can be worked out by hand. Rate 2 in gives 0.5 squared, 0.25; rate 2 out gives
    // the square root of 0.25, 0.5. In-out at 0.25 gives half of 0.5 squared, 0.125, and at 0.75
    // its mirror, 0.875. Sine in at 0.5 is 1 minus the cosine of 45 degrees. Back and elastic out
    // pass 1 before they settle.
    const Point points[] = {
        {"in rate 2", EaseIn::create(inner(), 2), 0.5f, 0.25f},
        {"in rate 0.4 (the interface's gentle ease)", EaseIn::create(inner(), 0.4f), 0.5f, 0.757858f},
        {"out rate 2", EaseOut::create(inner(), 2), 0.25f, 0.5f},
        {"in-out rate 2, first half", EaseInOut::create(inner(), 2), 0.25f, 0.125f},
        {"in-out rate 2, second half", EaseInOut::create(inner(), 2), 0.75f, 0.875f},
        {"sine in", EaseSineIn::create(inner()), 0.5f, 0.292893f},
        {"sine out", EaseSineOut::create(inner()), 0.5f, 0.707107f},
        {"sine in-out", EaseSineInOut::create(inner()), 0.25f, 0.146447f},
        {"back out", EaseBackOut::create(inner()), 0.5f, 1.087698f},
        {"elastic out", EaseElasticOut::create(inner()), 0.5f, 1.015625f},
        {"bounce out, first landing", EaseBounceOut::create(inner()), 1 / 2.75f, 1.0f},
        {"bounce out, first bounce", EaseBounceOut::create(inner()), 0.5f, 0.765625f},
    };
    for (const auto& p : points)
    {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(p.ease->ease(p.t), p.expected, 1e-4);
    }
}

TEST_F(ActionsTest, SequenceRunsActionsInTurnAndFinishesSkippedOnesInOrder)
{
    std::vector<std::string> calls;
    // Records where the node stood when the call ran, which shows whether the move had already
    // been completed.
    Vec2 seenAtCall;
    // Builds a new sequence on each use, so the same parts can be tried with small steps and then
    // with one huge step.
    auto make = [&]
    {
        return Sequence::create({MoveBy::create(1, {100, 0}),
                                 CallFunc::create(
                                     [&]
                                     {
                                         calls.push_back("moved");
                                         seenAtCall = node->getPosition();
                                     }),
                                 DelayTime::create(0.5f),
                                 CallFunc::create([&] { calls.push_back("waited"); }),
                                 FadeOut::create(0.5f)});
    };
    Sequence* seq = make();
    // Calls take no time: 1 + 0.5 + 0.5 = 2.
    EXPECT_FLOAT_EQ(seq->getDuration(), 2);
    run(seq);
    frames(4, 0.25f); // 0.75 s in
    EXPECT_TRUE(calls.empty());
    frames(1, 0.25f); // 1.0 s: the move is over and the call follows at once
    EXPECT_EQ(calls, (std::vector<std::string>{"moved"}));
    EXPECT_EQ(seenAtCall, Vec2(100, 0));
    frames(2, 0.25f); // 1.5 s
    EXPECT_EQ(calls.size(), 2u);
    // The second call has run and the fade is due, but it has had no time yet, so the node is
    // still opaque.
    EXPECT_EQ(node->getOpacity(), 255);
    frames(2, 0.25f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A frame far longer than the sequence still runs every part, in order, exactly.
    calls.clear();
    // MoveBy is relative, so without this reset the second run would end at 200.
    node->setPosition(0, 0);
    node->setOpacity(255);
    run(make());
    frames(1, 0.25f);
    // The step before only started the sequence, so this single step of 10 s has to finish all
    // five parts.
    frames(1, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"moved", "waited"}));
    // The skipped move was put on its end before the call ran, not after it.
    EXPECT_EQ(seenAtCall, Vec2(100, 0));
    EXPECT_EQ(node->getOpacity(), 0);

    // Only instant actions: all of them on the first step.
    calls.clear();
    // The null entry is left out and does not end the list, as "b" and the later actions still
    // run.
    run(Sequence::create(std::vector<FiniteTimeAction*>{
        CallFunc::create([&] { calls.push_back("a"); }), nullptr,
        CallFunc::create([&] { calls.push_back("b"); }), Place::create({5, 5}), Hide::create()}));
    // With a total duration of zero, the starting step is also the last.
    frames(1, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnRunsTogetherForTheLongestDuration)
{
    int called = 0;
    // The longest part, the one-second move, sets the duration. The fade ends at half time and the
    // two instant actions take no time.
    Spawn* spawn = Spawn::create({MoveTo::create(1, {100, 0}), FadeTo::create(0.5f, 0),
                                  CallFunc::create([&] { ++called; }), Show::create()});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->setVisible(false);
    run(spawn);
    // Instant parts act on the starting step, before any time has passed.
    frames(1, 0.25f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(node->isVisible());
    // At 0.5 s the shorter fade is complete while the move is halfway.
    frames(2, 0.25f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    frames(2, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    // The call must not be repeated on the later steps of the longer move.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatAndRepeatForeverTiming)
{
    Repeat* repeat = Repeat::create(MoveBy::create(0.5f, {10, 0}), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    run(repeat);
    frames(4, 0.25f); // 0.75 s: half-way through the second run
    // One full run gives 10 and half of the next gives 5, as each run starts where the last one
    // ended.
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
    frames(3, 0.25f);
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    int ticks = 0;
    run(Repeat::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })}), 4));
    // One step to start and one of 0.25 s, which completes the first of the four runs.
    frames(2, 0.25f);
    EXPECT_EQ(ticks, 1);
    frames(3, 0.25f);
    EXPECT_EQ(ticks, 4);
    // Steps after the end must add no ticks.
    frames(3, 0.25f);
    EXPECT_EQ(ticks, 4);

    // Forever, carrying the time left over into the next run: 8 frames of 0.375 s
    // hold six half-second runs (restarting from zero each time would give four).
    int beats = 0;
    Action* forever = run(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++beats; })})));
    // This step only starts the action. The eight that follow make up the 3 s in which six beats
    // fit.
    frames(1, 0.375f);
    frames(8, 0.375f);
    EXPECT_EQ(beats, 6);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, TagsSelectWhatStops)
{
    // Hands the action back so that tagging fits inside the call to run.
    auto tagged = [](Action* a, int tag)
    {
        a->setTag(tag);
        return a;
    };
    // Two actions share tag 1, and this one is added first, so it is the one stopActionByTag
    // removes.
    Action* move = run(tagged(MoveBy::create(1, {1, 0}), 1));
    Action* fade = run(tagged(FadeTo::create(1, 0), 1));
    Action* spin = run(tagged(RotateBy::create(1, 90), 2));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(2), spin);
    EXPECT_EQ(node->getActionByTag(7), nullptr);

    node->stopActionByTag(1); // only the first with the tag
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(1), fade);

    // Puts a second action with tag 1 beside the fade, so that the next call has two to remove and
    // must leave the spin.
    run(tagged(MoveBy::create(1, {1, 0}), 1));
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(1), nullptr);

    node->stopAction(spin);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // These two carry no tag set by the test; stopAllActions has to remove them regardless.
    run(MoveBy::create(1, {1, 0}));
    run(FadeOut::create(1));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    (void)move;
}

TEST_F(ActionsTest, AnActionAlreadyRunningIsNotRunAgain)
{
    std::vector<std::string> lines;
    setLogToStderr(false);
    // The sink refers to a local vector, so it has to be replaced before this function returns.
    LogSink previous = setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    RefPtr<Node> other = Node::create();
    Action* move = run(MoveBy::create(1, {100, 0}));
    // The action belongs to the first node by now. The second request is refused with one log line
    // and leaves the action on its first target.
    run(move, other);
    setLogSink(previous);
    setLogToStderr(true);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), node.get());
}

// A summoning circle keeps its fades and restarts them each time, on itself or on
// the next monster.
TEST_F(ActionsTest, AFinishedActionRunsAgainFromItsStartOnAnyTarget)
{
    // This reference keeps the action between runs, when the manager has let go of it.
    RefPtr<Action> fade = FadeIn::create(0.5f);
    RefPtr<Node> other = Node::create();
    // The same node comes twice and then another one, so both a restart and a change of target are
    // tried.
    for (Node* target : {node.get(), node.get(), other.get()})
    {
        // Starting opaque makes the check useful: 128 halfway is reached only if the fade began
        // again from zero.
        target->setOpacity(255);
        run(fade.get(), target);
        frames(2, 0.25f); // start, then half way
        EXPECT_EQ(target->getOpacity(), 128);
        frames(1, 0.25f);
        EXPECT_EQ(target->getOpacity(), 255);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    }
    // The pool still holds a reference from creation, which would spoil the count below.
    AutoreleasePool::get().clear();
    EXPECT_EQ(fade->getReferenceCount(), 1u); // nothing else holds it once done
}

TEST_F(ActionsTest, ChangesFromInsideAStepAreSafe)
{
    // A call that stops every action of its target, the running sequence included.
    node->setRotation(0);
    run(RotateBy::create(1, 90));
    // The call comes first, so it stops the sequence that is running it before the move has begun.
    // The rotation was added earlier and has had just its starting step, which leaves it at 0.
    run(Sequence::create({CallFunc::create([&] { node->stopAllActions(); }), MoveBy::create(1, {100, 0})}));
    frames(5, 0.25f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getRotation(), 0);

    // A call that starts a new action on its target: it begins next frame.
    run(CallFunc::create([&] { run(MoveBy::create(0.5f, {10, 0})); }));
    // The call runs in this step and its new move is counted at once, without having moved the
    // node.
    frames(1, 0.25f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // One step to start the new move and two to cover its 0.5 s.
    frames(3, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));

    // RemoveSelf drops the parent's reference mid-sequence; the node stays alive for
    // the rest of the frame and goes when the manager lets it go.
    bool destroyed = false, aliveAfterRemoval = false;
    RefPtr<Node> parent = Node::create();
    auto* child = createAutoreleased<LifeProbe>();
    child->destroyed = &destroyed;
    parent->addChild(child);
    run(Sequence::create(
            {DelayTime::create(0.25f), RemoveSelf::create(),
             CallFunc::create([&] { aliveAfterRemoval = !destroyed && child->getParent() == nullptr; })}),
        child);
    AutoreleasePool::get().clear(); // now only the parent and the manager hold it
    // The second step ends the delay, and the removal and the call after it both run in that same
    // step.
    frames(2, 0.25f);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The child is read through a plain pointer, so this has to come before the pool is cleared.
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    AutoreleasePool::get().clear(); // the end of the frame
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionsTest, TargetIsKeptWhileItHasActions)
{
    bool destroyed = false;
    auto* probe = createAutoreleased<LifeProbe>();
    probe->destroyed = &destroyed;
    run(MoveBy::create(0.5f, {1, 0}), probe);
    // From here on the manager's reference alone keeps the probe alive.
    AutoreleasePool::get().clear();
    frames(2, 0.25f);
    EXPECT_FALSE(destroyed);
    // The move ends here and the probe goes with it at once, with no clearing of the pool in
    // between.
    frames(1, 0.25f);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionsTest, PausedTargetsHoldTheirActions)
{
    run(MoveBy::create(1, {100, 0}));
    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    manager().pauseTarget(node);
    // These steps add up to 2.5 s, more than the whole move, so any leak through the pause would
    // show.
    frames(10, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    manager().resumeTarget(node);
    // The move goes on from 0.25 s to 0.5 s; the time spent paused is not made up.
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);

    RefPtr<Node> other = Node::create();
    // The last argument adds the action already paused, so it does not move the node until it is
    // resumed.
    manager().addAction(MoveBy::create(1, {100, 0}), other, true);
    frames(3, 0.25f);
    EXPECT_EQ(other->getPositionX(), 0);
}

TEST_F(ActionsTest, TimeScaleSlowsActions)
{
    Scheduler scheduler;
    // The scheduler passes on time it has already scaled, so the manager needs to know nothing
    // about the scale.
    scheduler.setSystemUpdate([](float dt) { manager().update(dt); });
    scheduler.setTimeScale(0.5f);
    run(MoveBy::create(1, {100, 0}));
    // Each update hands over 0.25 s. The first only starts the move, so two of them count and x is
    // 50.
    scheduler.update(0.5f);
    scheduler.update(0.5f);
    scheduler.update(0.5f); // one real second, half a scaled one
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionsTest, FollowCentresTheFollowedNodeWithinTheBoundary)
{
    // The expected positions below hold for this view size alone, whose centre is at 960, 540.
    ASSERT_EQ(Director::get().getVisibleSize(), Size(1920, 1080));
    struct Case
    {
        const char* name;
        Rect boundary;
        Vec2 hero, expectedLayer;
    };
    // The layer moves by the view's centre minus the hero: 960 - 1000 = -40 and 540 - 700 = -160.
    // With a boundary it stays between view size minus boundary size and 0, so at the top right
    // -1940 is held at 1920 - 3000 = -1080. A boundary of 1000 is narrower than the view and is
    // centred: (1920 - 1000) / 2 = 460.
    const Case cases[] = {
        {"no boundary", Rect::ZERO, {1000, 700}, {-40, -160}},
        {"inside the boundary", Rect(0, 0, 3000, 2000), {1000, 700}, {-40, -160}},
        {"clamped at the bottom-left", Rect(0, 0, 3000, 2000), {100, 100}, {0, 0}},
        {"clamped at the top-right", Rect(0, 0, 3000, 2000), {2900, 1950}, {-1080, -920}},
        {"narrower than the view: centred across", Rect(0, 0, 1000, 3000), {100, 1500}, {460, -960}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefPtr<Node> layer = Node::create();
        Node* hero = Node::create();
        layer->addChild(hero);
        hero->setPosition(c.hero);
        // Puts the layer and its child on stage; a follow ends once its node is not there.
        layer->onEnter();
        run(Follow::create(hero, c.boundary), layer);
        // A follow places the layer on its very first step, unlike the timed actions.
        frames(1, 0.25f);
        EXPECT_EQ(layer->getPosition(), c.expectedLayer);
        EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);

        // Once the followed node leaves the stage the follow ends.
        hero->removeFromParent();
        frames(1, 0.25f);
        EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
        // Balances onEnter before the layer is released.
        layer->onExit();
    }
}

} // namespace
