/*
 * Checks how an event stream hands published events to its subscribers: the order, nested
 * publishing, and handlers that subscribe, unsubscribe, destroy a subscriber or drop the stream in
 * the middle of a delivery. Listeners append to one log held by the fixture, so an expected vector
 * states both who was called and in what order. To act from inside a delivery, a test puts a
 * lambda into a listener's reaction. The last test leaves streams aside and looks at the event
 * objects and their factories.
 */
#include "game/core/CombatEvent.h"
#include "game/core/EventStream.h"
#include "game/core/GenericEvent.h"
#include "game/core/TransitionEvent.h"
#include "game/core/UIEvent.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// A subscriber that writes "<label>:<event>" for every event it receives and can be
// told to do something from inside its handler.
class Listener : public engine::Ref
{
public:
    Listener(Log& log, std::string label) : mLog(log), mLabel(std::move(label)) {}
    ~Listener() override
    {
        // An active subscription means its stream is still alive.
        if (mSubscription && mSubscription->isActive()) mStream->Unsubscribe(mSubscription);
    }

    void subscribeTo(EventStream* stream)
    {
        mStream = stream;
        // Only the newest subscription is remembered, so the destructor would not reach one made
        // by an earlier call.
        mSubscription = stream->Subscribe(this, &Listener::onEvent);
    }
    void onEvent(GameEvent* event)
    {
        // Logged before the reaction runs, so anything the reaction publishes appears after this
        // entry.
        mLog.push_back(mLabel + ":" + event->getEventName());
        if (reaction) reaction(event);
    }
    void onUIEvent(UIEvent* event) { mLog.push_back(mLabel + ":ui:" + event->getEventName()); }

    Subscription* subscription() const { return mSubscription.get(); }
    std::function<void(GameEvent*)> reaction;

private:
    Log& mLog;
    std::string mLabel;
    // Not retained, so it can outlive its target; the destructor uses it only after the
    // subscription has reported itself active.
    EventStream* mStream = nullptr;
    engine::RefPtr<Subscription> mSubscription;
};

class EventStreamTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The observer is static, and two tests install lambdas that capture their locals by
        // reference. Left in place, it would be called after those locals are gone.
        EventStream::setPublishObserver(nullptr);
        engine::AutoreleasePool::get().clear();
    }
    Listener* listener(const std::string& label)
    {
        // A new listener starts with a count of one and the RefPtr adds its own, so the release
        // below brings it back to one.
        owned.push_back(engine::RefPtr<Listener>(new Listener(log, label)));
        owned.back()->release(); // the RefPtr is now the only owner
        return owned.back().get();
    }

    Log log;
    engine::RefPtr<EventStream> stream = EventStream::create("combat");
    // Declared after the log and the stream because members die in reverse order: the listeners go
    // first, while both still exist.
    std::vector<engine::RefPtr<Listener>> owned;
};
} // namespace

TEST_F(EventStreamTest, DeliversInSubscriptionOrderIncludingRepeatedSubscriptions)
{
    Listener* a = listener("a");
    Listener* b = listener("b");
    a->subscribeTo(stream);
    b->subscribeTo(stream);
    stream->Subscribe(a, &Listener::onEvent); // same target and handler again: runs twice

    stream->Publish(CombatEvent::create("onSlashStart"));
    EXPECT_EQ(log, (Log{"a:onSlashStart", "b:onSlashStart", "a:onSlashStart"}));
}

TEST_F(EventStreamTest, NoSubscribersMeansNothingHappens)
{
    std::vector<std::string> seen;
    EventStream::setPublishObserver([&](const char* s, const std::string& n)
                                    { seen.push_back(std::string(s) + "/" + n); });
    stream->Publish(CombatEvent::create("onPlayerGetHit"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"combat/onPlayerGetHit"})); // still traced
}

TEST_F(EventStreamTest, NestedPublishIsDeliveredCompletelyFirst)
{
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* c = listener("c");
    a->subscribeTo(stream);
    b->subscribeTo(stream);
    c->subscribeTo(stream);
    b->reaction = [&](GameEvent* e)
    {
        // b receives inner as well, so without the name check it would publish again from every
        // nested delivery and never finish.
        if (e->getEventName() == "outer") stream->Publish(CombatEvent::create("inner"));
    };
    std::vector<std::string> traced;
    EventStream::setPublishObserver([&](const char*, const std::string& n) { traced.push_back(n); });

    stream->Publish(CombatEvent::create("outer"));
    EXPECT_EQ(log, (Log{"a:outer", "b:outer", "a:inner", "b:inner", "c:inner", "c:outer"}));
    // The observer hears of outer first although c receives inner first, so it is told before the
    // delivery gets as far as b.
    EXPECT_EQ(traced, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(EventStreamTest, SameNameOnTwoStreamsStaysOnItsStream)
{
    engine::RefPtr<EventStream> transition = EventStream::create("transition");
    Listener* t = listener("t");
    t->subscribeTo(transition);
    stream->Publish(CombatEvent::create("onPortalEntered"));
    EXPECT_TRUE(log.empty());
    transition->Publish(TransitionEvent::create("onPortalEntered"));
    EXPECT_EQ(log, (Log{"t:onPortalEntered"}));
}

TEST_F(EventStreamTest, HandlerUnsubscribingItselfOrALaterOne)
{
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* c = listener("c");
    a->subscribeTo(stream);
    b->subscribeTo(stream);
    c->subscribeTo(stream);
    // a leaves during its own call; b removes c before c is reached.
    a->reaction = [&](GameEvent*) { stream->Unsubscribe(a->subscription()); };
    // This runs again for the second event, when c's subscription has already been removed, so
    // unsubscribing twice has to be harmless.
    b->reaction = [&](GameEvent*) { stream->Unsubscribe(c->subscription()); };

    stream->Publish(CombatEvent::create("first"));
    EXPECT_EQ(log, (Log{"a:first", "b:first"}));
    EXPECT_EQ(stream->getSubscriptionCount(), 1u);

    log.clear();
    stream->Publish(CombatEvent::create("second"));
    EXPECT_EQ(log, (Log{"b:second"}));
}

TEST_F(EventStreamTest, HandlerDestroyingASubscriberIsSafe)
{
    Listener* a = listener("a");
    a->subscribeTo(stream);
    // b is owned only by the test's RefPtr below; a's handler drops it mid-delivery
    // and b's destructor unsubscribes.
    engine::RefPtr<Listener> b(new Listener(log, "b"));
    // Drops the creation reference; otherwise the reset in a's handler would not destroy b.
    b->release();
    b->subscribeTo(stream);
    a->reaction = [&](GameEvent*) { b.reset(); };

    stream->Publish(CombatEvent::create("boom"));
    EXPECT_EQ(log, (Log{"a:boom"}));
    EXPECT_EQ(stream->getSubscriptionCount(), 1u);
}

TEST_F(EventStreamTest, SubscriptionAddedDuringDeliveryWaitsForTheNextEvent)
{
    Listener* a = listener("a");
    Listener* late = listener("late");
    a->subscribeTo(stream);
    a->reaction = [&](GameEvent*)
    {
        // The reaction runs for both events; without this check the second would subscribe late
        // again and overwrite its first subscription.
        if (!late->subscription()) late->subscribeTo(stream);
    };
    stream->Publish(CombatEvent::create("one"));
    stream->Publish(CombatEvent::create("two"));
    EXPECT_EQ(log, (Log{"a:one", "a:two", "late:two"}));
}

TEST_F(EventStreamTest, StreamReleasedByAHandlerFinishesItsDelivery)
{
    Listener* a = listener("a");
    Listener* b = listener("b");
    a->subscribeTo(stream);
    b->subscribeTo(stream);
    // The handler empties the fixture's pointer while Publish is still running, so the call goes
    // through a plain pointer. That b still hears the event shows that the stream lasts until its
    // delivery is done.
    EventStream* raw = stream.get();
    a->reaction = [&](GameEvent*) { stream.reset(); }; // the last owner lets go
    raw->Publish(CombatEvent::create("last"));
    EXPECT_EQ(log, (Log{"a:last", "b:last"}));
    // The listeners' destructors must not touch the dead stream.
    owned.clear();
}

TEST_F(EventStreamTest, TypedHandlersOnlySeeTheirKindOfEvent)
{
    Listener* a = listener("a");
    stream->Subscribe(a, &Listener::onUIEvent);
    stream->Publish(CombatEvent::create("combat"));
    stream->Publish(UIEvent::create("hideGameUI"));
    stream->Publish(GenericEvent::create("generic"));
    EXPECT_EQ(log, (Log{"a:ui:hideGameUI"}));
}

TEST(GameEvents, FactoriesSetTheNameAndTransitionsCarryScenes)
{
    TransitionEvent* t = TransitionEvent::create("onEnterHome");
    EXPECT_EQ(t->getEventName(), "onEnterHome");
    EXPECT_EQ(t->getCurrentScene(), "");
    EXPECT_EQ(t->getNextScene(), "");
    t->setCurrentScene("GameScene");
    t->setNextScene("HomeScene");
    EXPECT_EQ(t->getCurrentScene(), "GameScene");
    EXPECT_EQ(t->getNextScene(), "HomeScene");
    // The factory leaves the event to the autorelease pool and nothing here retains it, so t must
    // not be used after the clear below. This test has no fixture to do that clearing.
    EXPECT_TRUE(engine::AutoreleasePool::get().contains(t));
    engine::AutoreleasePool::get().clear();
}
