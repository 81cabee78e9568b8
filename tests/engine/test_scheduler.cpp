/*
 * Steps a Scheduler by hand with fixed frame lengths and checks who is called, in what order and
 * with what delta. Tests register node updates or keyed timers, call update, then compare a shared
 * log, a counter or a list of deltas with the expected result. The log keeps growing across
 * updates, so a test with several stages clears it before each new comparison. Timers that need no
 * node take the address of a fixture integer as their target. One test replays a long
 * pseudo-random sequence of operations against a simple model instead of fixed expectations.
 */
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

namespace
{

// A node that writes its name and delta into a shared log when updated.
class UpdateProbe : public Node
{
public:
    std::vector<std::string>* log = nullptr;
    std::vector<float>* deltas = nullptr;
    std::string label;
    // Runs after the probe has logged itself, so its own entry is present even when the callback
    // changes the schedule.
    std::function<void()> onUpdate;
    void update(float dt) override
    {
        if (log) log->push_back(label);
        if (deltas) deltas->push_back(dt);
        if (onUpdate) onUpdate();
    }
};

class SchedulerTest : public ::testing::Test
{
protected:
    void TearDown() override { AutoreleasePool::get().clear(); }

    // Probes are stored in creation order, so a test can reach the nth one as probes[n] without
    // keeping the pointer.
    UpdateProbe* probe(const std::string& label)
    {
        auto* node = createAutoreleased<UpdateProbe>();
        node->label = label;
        node->log = &log;
        probes.emplace_back(node);
        return node;
    }
    void run(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
            scheduler.update(dt);
    }

    Scheduler scheduler;
    std::vector<std::string> log;
    // These references keep the probes alive when the autorelease pool is cleared. As the vector
    // is declared after the log and the scheduler, it is destroyed before both.
    std::vector<RefPtr<UpdateProbe>> probes;
    int a = 0, b = 0; // addresses used as plain timer targets
};

TEST_F(SchedulerTest, UpdatesRunAfterTheSystemUpdateInPriorityThenRegistrationOrder)
{
    scheduler.setSystemUpdate([&](float) { log.push_back("system"); });
    scheduler.scheduleUpdate(probe("first0"), 0, false);
    scheduler.scheduleUpdate(probe("late5"), 5, false);
    scheduler.scheduleUpdate(probe("early-1"), -1, false);
    scheduler.scheduleUpdate(probe("second0"), 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"system", "early-1", "first0", "second0", "late5"}));

    // A new priority moves the node; the same priority again changes nothing.
    scheduler.scheduleUpdate(probes[0].get(), 10, false);
    scheduler.scheduleUpdate(probes[1].get(), 5, false);
    log.clear();
    scheduler.update(0.1f);
    // first0 went from priority 0 to 10 and now trails late5, which kept its place at 5.
    EXPECT_EQ(log, (std::vector<std::string>{"system", "early-1", "second0", "late5", "first0"}));
}

struct TimerCase
{
    const char* name;
    float interval;
    // Counts the firings after the first, so 2 gives three firings.
    unsigned repeat;
    // When not zero, this replaces the first interval rather than adding to it: a delay of 0.5 at
    // 0.25 a frame fires on frame 2, and an interval of 1 then gives frame 6.
    float delay;
    float dt;
    int frames;
    std::vector<int> firingFrames; // 1-based
};

TEST_F(SchedulerTest, TimersFireByIntervalRepeatAndDelay)
{
    // In the last case 0.375 a frame reaches 0.75 on frame 2 and carries 0.25 over, so frame 3 has
    // 0.625 and frame 4 exactly 0.5 again. Dropping the remainder would skip frame 3. The times
    // are binary fractions, so the sums are exact and no firing slips by a frame through rounding.
    const TimerCase cases[] = {
        {"every frame", 0, Scheduler::REPEAT_FOREVER, 0, 0.25f, 3, {1, 2, 3}},
        {"interval with two repeats", 1, 2, 0, 0.25f, 20, {4, 8, 12}},
        {"delay then interval", 1, 1, 0.5f, 0.25f, 20, {2, 6}},
        {"one shot after a delay", 0, 0, 0.5f, 0.25f, 20, {2}},
        {"one shot with no delay fires on the next update", 0, 0, 0, 0.25f, 5, {1}},
        {"a long frame fires once, not in a burst", 0.25f, Scheduler::REPEAT_FOREVER, 0, 1, 3, {1, 2, 3}},
        {"remainder is kept", 0.5f, Scheduler::REPEAT_FOREVER, 0, 0.375f, 4, {2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new scheduler for each case, because timers that repeat forever would otherwise run on
        // into the next one.
        Scheduler s;
        std::vector<int> fired;
        int frame = 0;
        s.schedule([&](float) { fired.push_back(frame); }, &a, c.interval, c.repeat, c.delay, false, "t");
        for (frame = 1; frame <= c.frames; ++frame)
            s.update(c.dt);
        EXPECT_EQ(fired, c.firingFrames);
        const bool finite = c.repeat != Scheduler::REPEAT_FOREVER;
        // A finite timer must be gone after its last firing, while an endless one stays
        // registered.
        EXPECT_EQ(s.isScheduled("t", &a), !finite);
    }
}

TEST_F(SchedulerTest, TimerDeltasAddUpToTheTimePassed)
{
    std::vector<float> everyFrame, periodic;
    scheduler.schedule([&](float dt) { everyFrame.push_back(dt); }, &a, 0, Scheduler::REPEAT_FOREVER, 0,
                       false, "f");
    scheduler.schedule([&](float dt) { periodic.push_back(dt); }, &a, 0.5f, Scheduler::REPEAT_FOREVER, 0,
                       false, "p");
    run(4, 0.25f);
    EXPECT_EQ(everyFrame, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    // A periodic timer receives the time since it last fired, not the length of the current frame:
    // two frames of 0.25 arrive as one 0.5.
    EXPECT_EQ(periodic, (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(SchedulerTest, PausedTargetsDoNotAdvance)
{
    int fired = 0;
    UpdateProbe* node = probe("node");
    scheduler.scheduleUpdate(node, 0, false);
    scheduler.schedule([&](float) { ++fired; }, node, 1, Scheduler::REPEAT_FOREVER, 0, false, "t");
    run(2, 0.25f); // half-way to the first firing
    scheduler.pauseTarget(node);
    EXPECT_TRUE(scheduler.isTargetPaused(node));
    log.clear();
    run(20, 0.25f);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(log.empty());

    // Something scheduled on a paused target starts paused too.
    int late = 0;
    scheduler.schedule([&](float) { ++late; }, node, 0, Scheduler::REPEAT_FOREVER, 0, false, "late");
    run(2, 0.25f);
    EXPECT_EQ(late, 0);

    scheduler.resumeTarget(node);
    run(1, 0.25f);
    EXPECT_EQ(fired, 0) << "the timer kept its progress but did not gain any";
    run(1, 0.25f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(late, 2);
    // Resuming the target restarts its node update along with its timers, giving one entry for
    // each of the two frames since.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SchedulerTest, TimeScaleReachesSystemUpdateNodeUpdatesAndTimers)
{
    std::vector<float> system, node;
    scheduler.setSystemUpdate([&](float dt) { system.push_back(dt); });
    UpdateProbe* p = probe("p");
    p->deltas = &node;
    scheduler.scheduleUpdate(p, 0, false);
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, &a, 1, Scheduler::REPEAT_FOREVER, 0, false, "t");

    scheduler.setTimeScale(0.5f);
    run(4, 0.5f); // one scaled second
    EXPECT_EQ(system, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(node, system);
    // Four frames of 0.5 at half speed make 1 second, enough for one firing; unscaled they would
    // make 2 seconds and two firings.
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, SchedulingChangesInsideCallbacksAreSafe)
{
    std::vector<std::string> fired;
    // `first` removes itself and `second` (still due this frame) and adds `third`,
    // which starts next frame.
    scheduler.schedule(
        [&](float)
        {
            fired.push_back("first");
            // The callback goes on using its captures after removing itself, so the scheduler has
            // to keep it alive until it returns.
            scheduler.unschedule("first", &a);
            scheduler.unschedule("second", &a);
            scheduler.schedule([&](float) { fired.push_back("third"); }, &a, 0, 0, 0, false, "third");
        },
        &a, 0, Scheduler::REPEAT_FOREVER, 0, false, "first");
    scheduler.schedule([&](float) { fired.push_back("second"); }, &a, 0, Scheduler::REPEAT_FOREVER, 0, false,
                       "second");
    scheduler.update(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    scheduler.update(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "third"}));
    EXPECT_FALSE(scheduler.isScheduled("first", &a));

    // An update that unschedules a later node and registers an earlier one: the
    // later one is skipped at once, the new one joins in order from the next frame.
    UpdateProbe* x = probe("x");
    UpdateProbe* y = probe("y");
    UpdateProbe* w = probe("w");
    x->onUpdate = [&]
    {
        scheduler.unscheduleUpdate(y);
        // Priority -5 comes before x, whose turn has already begun, so w has missed its place in
        // this frame.
        scheduler.scheduleUpdate(w, -5, false);
    };
    scheduler.scheduleUpdate(x, 0, false);
    scheduler.scheduleUpdate(y, 1, false);
    log.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
    log.clear();
    // Stops x from repeating its changes, so the next frame shows only their lasting effect.
    x->onUpdate = nullptr;
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"w", "x"}));

    // Rescheduling a key keeps one timer and takes the new interval.
    int count = 0;
    scheduler.schedule([&](float) { ++count; }, &b, 1, Scheduler::REPEAT_FOREVER, 0, false, "k");
    scheduler.schedule([&](float) { count += 100; }, &b, 0, Scheduler::REPEAT_FOREVER, 0, false, "k");
    scheduler.update(0.1f);
    // Exactly 1 means the first callback ran with the second call's interval. The old interval of
    // 1 would give 0 after 0.1 seconds, and the second callback would give 100.
    EXPECT_EQ(count, 1);

    scheduler.unscheduleAllForTarget(&b);
    scheduler.unscheduleAll();
    log.clear();
    scheduler.update(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(count, 1);
}

// Many registrations, removals, re-registrations and pauses, checked against a plain
// model of the rule: live, unpaused updates run in (priority, registration) order.
TEST_F(SchedulerTest, UpdateOrderSurvivesChurnOfRegistrationsRemovalsAndPauses)
{
    struct Model
    {
        int priority;
        // Rank among equal priorities, taken from a rising counter, so no two registrations share
        // a value.
        unsigned order;
        bool paused;
    };
    constexpr int kNodes = 300;
    for (int i = 0; i < kNodes; ++i)
        probe(std::to_string(i));
    std::map<int, Model> live; // node index -> its registration
    std::vector<bool> paused(kNodes, false);
    unsigned nextOrder = 0;
    // A fixed seed gives the same sequence on every run, so a failing round can be reproduced.
    uint32_t seed = 7;
    auto random = [&seed](uint32_t n)
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 60; ++round)
    {
        for (int op = 0; op < 40; ++op)
        {
            const int n = static_cast<int>(random(kNodes));
            UpdateProbe* node = probes[n].get();
            // Two of the six values register, two remove, one pauses and one resumes.
            switch (random(6))
            {
            case 0:
            case 1:
            {
                // Only five priorities, -2 to 2, for 300 nodes, so ties are common and
                // registration order really matters. The cast comes before the subtraction to keep
                // it signed.
                const int priority = static_cast<int>(random(5)) - 2;
                scheduler.scheduleUpdate(node, priority, false);
                auto it = live.find(n);
                // Repeating the same priority keeps the old rank; a new or changed registration
                // goes behind the others of its priority. It also takes on the target's current
                // pause, although the call itself passes false.
                if (it == live.end() || it->second.priority != priority)
                    live[n] = {priority, nextOrder++, paused[n]};
                break;
            }
            case 2:
                scheduler.unscheduleUpdate(node);
                // Only the registration goes. The entry in paused stays, since a pause belongs to
                // the target and applies again if the node is registered later.
                live.erase(n);
                break;
            case 3:
                scheduler.unscheduleAllForTarget(node);
                live.erase(n);
                break;
            case 4:
                scheduler.pauseTarget(node);
                paused[n] = true;
                if (live.count(n)) live[n].paused = true;
                break;
            default:
                scheduler.resumeTarget(node);
                paused[n] = false;
                if (live.count(n)) live[n].paused = false;
                break;
            }
        }
        std::vector<std::tuple<int, unsigned, int>> expected;
        for (const auto& [n, m] : live)
            if (!m.paused) expected.emplace_back(m.priority, m.order, n);
        // Tuples compare by priority, then rank; the node index is only carried along, as ranks
        // never tie.
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> want;
        for (const auto& e : expected)
            want.push_back(std::to_string(std::get<2>(e)));
        log.clear();
        scheduler.update(0.1f);
        ASSERT_EQ(log, want) << "round " << round;
        // Covers nodes with no registration too, whose pause state must also survive.
        for (int n = 0; n < kNodes; ++n)
            ASSERT_EQ(scheduler.isTargetPaused(probes[n].get()), paused[n]);
    }
}

TEST_F(SchedulerTest, RemovingOneTargetLeavesTheOthersAndReleasesItsCallbacksAtOnce)
{
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    int fired = 0;
    scheduler.schedule([held](float) {}, &a, 0, Scheduler::REPEAT_FOREVER, 0, false, "x");
    scheduler.schedule([held](float) {}, &a, 1, Scheduler::REPEAT_FOREVER, 0, false, "y");
    // Same key as the first timer but another target: keys are separate for each target, so
    // removing everything for one must leave this timer alone.
    scheduler.schedule([&](float) { ++fired; }, &b, 0, Scheduler::REPEAT_FOREVER, 0, false, "x");
    UpdateProbe* p = probe("p");
    UpdateProbe* q = probe("q");
    scheduler.scheduleUpdate(p, 0, false);
    scheduler.scheduleUpdate(q, 0, false);
    // From here only the two timer callbacks own the integer, so the weak pointer expires exactly
    // when both have been destroyed.
    held.reset();

    scheduler.unscheduleAllForTarget(&a);
    scheduler.unscheduleAllForTarget(p);
    EXPECT_TRUE(watch.expired()) << "what a removed timer holds goes with the call, not a frame later";
    EXPECT_FALSE(scheduler.isScheduled("x", &a));
    EXPECT_TRUE(scheduler.isScheduled("x", &b));
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"q"}));
    EXPECT_EQ(fired, 1);

    // Something scheduled paused (a node not yet in the tree) starts once resumed,
    // even though its target was never paused as such.
    scheduler.scheduleUpdate(p, 0, true);
    log.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"q"}));
    scheduler.resumeTarget(p);
    log.clear();
    scheduler.update(0.1f);
    // p was removed and registered anew, so it now follows q at the same priority.
    EXPECT_EQ(log, (std::vector<std::string>{"q", "p"}));
}

} // namespace
