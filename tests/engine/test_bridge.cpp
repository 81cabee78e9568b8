/*
 * Exercises the bridge that carries named calls with parameter maps in both directions. Incoming
 * selectors are queued by postSelector and reach their handlers when deliverQueued runs, so the
 * tests post first, check that nothing has happened, then deliver. Outgoing messages go through
 * sendMessage to an observer and to the services object, if one is set; here a scripted one
 * records them and posts answers back into the same queue. The bridge is a singleton shared by all
 * tests, so the fixture resets it before and after each one.
 */
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace
{

class BridgeTest : public ::testing::Test
{
protected:
    void SetUp() override { Bridge::get().reset(); }
    void TearDown() override
    {
        Bridge::get().reset();
        // The timed-answer test installs a hook that captures its local services by reference.
        // Without this line a later frame could call into an object that is gone.
        Director::get().setBetweenFramesHook(nullptr);
    }

    // Registers `name` in `group`, appending "<name>:<param x>" to `log` on each call.
    void record(const std::string& group, const std::string& name)
    {
        // The name is captured by value because the handler outlives this call. Capturing this
        // ties the handler to the fixture's log, which is why TearDown resets the bridge.
        Bridge::get().addSelector(group, name,
                                  [this, name](const ValueMap& p)
                                  { log.push_back(name + ":" + valueAt(p, "x").asString()); });
    }

    std::vector<std::string> log;
};

TEST_F(BridgeTest, CallsWaitForDeliveryAndArriveInOrder)
{
    Bridge& bridge = Bridge::get();
    record("G", "a");
    record("G", "b");

    // Values are logged through asString, so the integer 1 and the string "two" become "a:1" and
    // "b:two".
    bridge.postSelector("a", {{"x", 1}});
    bridge.postSelector("b", {{"x", "two"}});
    bridge.postSelector("a", {{"x", 3}});
    EXPECT_TRUE(log.empty()) << "posting must never call the handler directly";
    EXPECT_EQ(bridge.queuedCount(), 3u);

    bridge.deliverQueued();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:two", "a:3"}));
    EXPECT_EQ(bridge.queuedCount(), 0u);

    bridge.deliverQueued();
    EXPECT_EQ(log.size(), 3u) << "a call is delivered once";
}

TEST_F(BridgeTest, CallPostedDuringDeliveryWaitsForTheNextFrame)
{
    Bridge& bridge = Bridge::get();
    int pings = 0;
    // A handler that posts again: delivery draining the live queue would run it 3 times at once.
    bridge.addSelector("G", "ping",
                       [&](const ValueMap&)
                       {
                           // Trace: the first delivery makes pings 1 and posts again, the second
                           // makes it 2 and posts again. The third call is still queued when the
                           // test ends.
                           if (++pings < 3) Bridge::get().postSelector("ping");
                       });
    bridge.postSelector("ping");

    bridge.deliverQueued();
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(bridge.queuedCount(), 1u);
    bridge.deliverQueued();
    EXPECT_EQ(pings, 2);
}

TEST_F(BridgeTest, PostsFromOtherThreadsAllArrive)
{
    Bridge& bridge = Bridge::get();
    // A plain int is enough: the worker threads only post, and the handler runs inside
    // deliverQueued, which this test calls from its own thread.
    int calls = 0;
    bridge.addSelector("G", "tick", [&](const ValueMap&) { ++calls; });

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 250; ++i)
                    Bridge::get().postSelector("tick", {{"i", i}});
            });
    // These deliveries overlap with the posting, so a call may land in the queue while it is being
    // emptied. How many arrive here varies from run to run.
    for (int frame = 0; frame < 20; ++frame)
        bridge.deliverQueued();
    for (std::thread& t : threads)
        t.join();
    // After the joins no more posts can come, so this last delivery picks up what the loop left: 4
    // threads times 250 posts makes 1000.
    bridge.deliverQueued();

    EXPECT_EQ(calls, 1000);
}

TEST_F(BridgeTest, GroupRemovedDuringDeliveryIsSafeAndTakesEffectAtOnce)
{
    Bridge& bridge = Bridge::get();
    // The owner's state lives in the handler's capture; removing the group from inside
    // the handler must not destroy it while the handler runs.
    auto owner = std::make_shared<std::string>("alive");
    std::string seen;
    bridge.addSelector("Owner", "close",
                       [&bridge, &seen, owner](const ValueMap&)
                       {
                           bridge.removeSelectorGroup("Owner");
                           bridge.removeSelectorGroup("Other");
                           // Reads the capture after the group is removed, which is what would
                           // fail if removal destroyed the running handler.
                           seen = *owner;
                       });
    record("Owner", "later");
    record("Other", "close"); // same name, later registration: removed before its turn
    record("Keep", "later");
    // Drops the test's own reference, leaving the string owned by the handler's capture alone.
    owner.reset();

    bridge.postSelector("close");
    bridge.postSelector("later", {{"x", 1}});
    bridge.deliverQueued();

    EXPECT_EQ(seen, "alive");
    // The "close" handler in "Other" would have logged a line too, so the single entry also shows
    // that it was skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"later:1"})) << "only the group that stayed answers";
    EXPECT_FALSE(bridge.hasSelector("close"));
    EXPECT_TRUE(bridge.hasSelector("later"));
}

TEST_F(BridgeTest, UnknownSelectorIsDroppedButObserved)
{
    Bridge& bridge = Bridge::get();
    std::vector<std::string> observed;
    // The observer sees a name whether or not a handler exists for it, so "nobody" is observed
    // although no handler logs it.
    bridge.onSelector = [&](const std::string& name, const ValueMap&) { observed.push_back(name); };
    record("G", "known");

    bridge.postSelector("nobody", {{"x", 1}});
    bridge.postSelector("known", {{"x", 2}});
    bridge.deliverQueued();

    EXPECT_EQ(log, (std::vector<std::string>{"known:2"}));
    EXPECT_EQ(observed, (std::vector<std::string>{"nobody", "known"}));
    EXPECT_EQ(bridge.queuedCount(), 0u);
}

TEST_F(BridgeTest, RegisteringAgainReplacesAndAddingDuringDeliveryWaits)
{
    Bridge& bridge = Bridge::get();
    bridge.addSelector("G", "s", [&](const ValueMap&) { log.push_back("old"); });
    bridge.addSelector("G", "s",
                       [&](const ValueMap&)
                       {
                           log.push_back("new");
                           // Registered mid-call: not part of this delivery.
                           Bridge::get().addSelector("H", "s", [&](const ValueMap&) { log.push_back("h"); });
                       });

    bridge.postSelector("s");
    bridge.deliverQueued();
    EXPECT_EQ(log, (std::vector<std::string>{"new"}));

    // By now "s" has a handler in both "G" and "H". Removing "G" leaves the one added during the
    // first delivery, which answers the next post.
    log.clear();
    bridge.removeSelectorGroup("G");
    bridge.postSelector("s");
    bridge.deliverQueued();
    EXPECT_EQ(log, (std::vector<std::string>{"h"}));
}

TEST_F(BridgeTest, MessagesReachServicesAndTheObserver)
{
    Bridge& bridge = Bridge::get();
    ScriptedServices services;
    std::vector<std::string> observed;
    bridge.onSend = [&](const std::string& name, const ValueMap& p)
    { observed.push_back(name + " " + Value(p).toJson()); };

    // No services are set yet, so this message reaches the observer alone and the services later
    // count one message, not two.
    bridge.sendMessage("before services");
    bridge.setServices(&services);
    bridge.sendMessage("showRV", {{"adType", 1}});

    EXPECT_EQ(observed, (std::vector<std::string>{"before services {}", "showRV {\"adType\":1}"}));
    // An assert, because the lines below index the first entry.
    ASSERT_EQ(services.sent().size(), 1u);
    EXPECT_EQ(services.sent()[0].name, "showRV");
    EXPECT_EQ(valueAt(services.sent()[0].params, "adType").asInt(), 1);
    EXPECT_EQ(services.countSent("showRV"), 1u);
    EXPECT_EQ(services.lastSent("initAdManager"), nullptr);
}

TEST_F(BridgeTest, ScriptedAnswerOnMessageArrivesBetweenFramesEveryTime)
{
    Bridge& bridge = Bridge::get();
    ScriptedServices services;
    bridge.setServices(&services);
    services.answerOn("showRV", "onRVAdRewarded", {{"x", "1"}});
    record("AdManager", "onRVAdRewarded");

    bridge.sendMessage("showRV");
    EXPECT_TRUE(log.empty()) << "the answer must not run inside the send";
    bridge.deliverQueued();
    bridge.sendMessage("showRV");
    // No answer is scripted for this message, so the log stays at two entries, one for each
    // "showRV".
    bridge.sendMessage("initAdManager");
    bridge.deliverQueued();

    EXPECT_EQ(log, (std::vector<std::string>{"onRVAdRewarded:1", "onRVAdRewarded:1"}));
}

TEST_F(BridgeTest, ScriptedAnswerAtFrameArrivesOnThatFrameOnce)
{
    Bridge& bridge = Bridge::get();
    Director& director = Director::get();
    ScriptedServices services;
    bridge.setServices(&services);
    director.setBetweenFramesHook(
        [&]
        {
            // The update comes before the delivery so that an answer falling due is posted and
            // handled in the same pass; the other way round it would wait for the next frame.
            services.update(0);
            Bridge::get().deliverQueued();
        });

    // This fixture does not reset the Director, so frames are counted from wherever earlier tests
    // left the total.
    const unsigned start = director.getTotalFrames();
    services.answerAt(start + 5, "onInitLocalisationManager", {{"langCode", "pt_BR"}});
    services.answerAt(start + 5, "second");
    std::vector<std::pair<std::string, unsigned>> arrivals;
    for (const char* name : {"onInitLocalisationManager", "second"})
        bridge.addSelector("L", name,
                           [&arrivals, name, &director](const ValueMap&)
                           { arrivals.emplace_back(name, director.getTotalFrames()); });

    // Ten frames run well past the due one, so an answer that repeated would show up as extra
    // arrivals.
    for (int i = 0; i < 10; ++i)
    {
        director.mainLoop(1.0f / 60);
        if (director.getTotalFrames() < start + 5)
        {
            EXPECT_TRUE(arrivals.empty());
        }
    }

    ASSERT_EQ(arrivals.size(), 2u) << "each timed answer arrives once";
    EXPECT_EQ(arrivals[0].first, "onInitLocalisationManager");
    EXPECT_EQ(arrivals[1].first, "second");
    EXPECT_EQ(arrivals[0].second, start + 5);
    director.mainLoop(1.0f / 60);
    EXPECT_EQ(arrivals.size(), 2u);
}

} // namespace
