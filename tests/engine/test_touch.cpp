/*
 * Drives a TouchDispatcher with made-up touches and checks which listeners hear which phase, and
 * in what order. The fixture's helpers register listeners whose handlers append short entries such
 * as "menu:b7" to one shared log, so a whole delivery sequence can be compared at once. One-by-one
 * listeners decide in their began handler whether to claim a touch, and a swallowing claim keeps
 * it from the listeners after them. The tests clear the log between stages, since it otherwise
 * keeps growing across touches.
 */
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{

// Owns the dispatcher and the log that the handlers write to. Handlers capture the fixture by
// pointer, so listeners must not be called after it is gone.
class TouchTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        dispatcher.removeAllListeners();
        AutoreleasePool::get().clear();
    }

    // A one-by-one listener that logs "<name>:<phase><id>" and claims when `claim` says so.
    TouchListenerOneByOne* oneByOne(const std::string& name, int priority, bool claim = true,
                                    bool swallow = false, Node* owner = nullptr)
    {
        auto* l = TouchListenerOneByOne::create();
        l->swallow = swallow;
        // The name and the claim answer are captured by value because the handler runs long after
        // this function has returned.
        l->onTouchBegan = [this, name, claim](Touch* t)
        {
            log.push_back(name + ":b" + std::to_string(t->getId()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t) { log.push_back(name + ":m" + std::to_string(t->getId())); };
        l->onTouchEnded = [this, name](Touch* t) { log.push_back(name + ":e" + std::to_string(t->getId())); };
        l->onTouchCancelled = [this, name](Touch* t)
        { log.push_back(name + ":c" + std::to_string(t->getId())); };
        // With a null owner the listener is not tied to any node, so visibility and running state
        // do not affect it.
        dispatcher.addListener(l, priority, owner);
        return l;
    }
    // Logs one entry per call, not per touch: the ids of the delivered touches are appended in
    // turn, so touches 1 and 2 moving together would read "layer:m12".
    TouchListenerAllAtOnce* allAtOnce(const std::string& name, int priority, Node* owner = nullptr)
    {
        auto* l = TouchListenerAllAtOnce::create();
        // A factory that makes one handler per phase. The phase pointer may be copied freely
        // because it refers to a string literal, which lives as long as the program.
        auto record = [this, name](const char* phase)
        {
            return [this, name, phase](const std::vector<Touch*>& touches)
            {
                std::string entry = name + ":" + phase;
                for (Touch* t : touches)
                    entry += std::to_string(t->getId());
                log.push_back(entry);
            };
        };
        l->onTouchesBegan = record("b");
        l->onTouchesMoved = record("m");
        l->onTouchesEnded = record("e");
        l->onTouchesCancelled = record("c");
        dispatcher.addListener(l, priority, owner);
        return l;
    }
    // A complete touch: begin, a move by one point each way, and an end at that same place.
    // Expected logs therefore contain an "m" entry between "b" and "e".
    void tap(int id, const Vec2& at = {10, 10})
    {
        dispatcher.handleTouch(TouchPhase::Began, id, at);
        dispatcher.handleTouch(TouchPhase::Moved, id, at + Vec2{1, 1});
        dispatcher.handleTouch(TouchPhase::Ended, id, at + Vec2{1, 1});
    }
    using Log = std::vector<std::string>;

    TouchDispatcher dispatcher;
    Log log;
};

TEST_F(TouchTest, OneByOneListenersFirstThenAllAtOnceEachByAscendingPriority)
{
    allAtOnce("layer", -1000); // still after every one-by-one listener
    oneByOne("hud", 0);
    oneByOne("menu", -128);
    oneByOne("dialog", -130);
    oneByOne("dialogLayer", -129);
    oneByOne("hud2", 0); // equal priority: registration order
    // The lower number is served first, so -130 comes before -129, -128 and 0. The layer at -1000
    // still comes last because the listener kind outranks the priority.
    dispatcher.handleTouch(TouchPhase::Began, 7, {1, 2});
    EXPECT_EQ(log, (Log{"dialog:b7", "dialogLayer:b7", "menu:b7", "hud:b7", "hud2:b7", "layer:b7"}));

    // A new priority re-sorts.
    dispatcher.handleTouch(TouchPhase::Ended, 7, {1, 2});
    // Ending touch 7 produced entries of its own, which would shift the positions checked below.
    log.clear();
    auto* late = oneByOne("late", 5);
    // Registered at 5 it would come last among the one-by-one listeners; at -200 it has to move
    // ahead of the dialog at -130.
    dispatcher.setPriority(late, -200);
    dispatcher.handleTouch(TouchPhase::Began, 8, {1, 2});
    EXPECT_EQ(log.at(0), "late:b8");
    EXPECT_EQ(log.at(1), "dialog:b8");
}

TEST_F(TouchTest, ClaimsAndSwallowing)
{
    oneByOne("refuser", -130, /*claim*/ false, /*swallow*/ true); // swallows only what it claims
    oneByOne("dialog", -129, true, true);
    oneByOne("menu", -128, true, false);
    allAtOnce("layer", 0);
    tap(1);
    // The refuser hears the began but nothing more, and its swallow flag has no effect without a
    // claim. The dialog claims and swallows, so neither menu nor layer hears any phase of this
    // touch.
    EXPECT_EQ(log, (Log{"refuser:b1", "dialog:b1", "dialog:m1", "dialog:e1"}));

    // Without the swallower, a claim is shared and the all-at-once layer sees it too.
    log.clear();
    dispatcher.removeAllListeners();
    // Claiming without swallowing lets the began travel on to the refuser and the layer. Later
    // phases go to the watcher, which claimed, and to the layer, but not to the refuser.
    oneByOne("watcher", -128, true, false);
    oneByOne("refuser", -100, false, false);
    allAtOnce("layer", 0);
    tap(2);
    EXPECT_EQ(log, (Log{"watcher:b2", "refuser:b2", "layer:b2", "watcher:m2", "layer:m2", "watcher:e2",
                        "layer:e2"}));
}

TEST_F(TouchTest, MultiTouchKeepsTouchesApartAndTracksTheirPath)
{
    Touch* seen = nullptr;
    auto* grab = TouchListenerOneByOne::create();
    grab->swallow = true;
    // The comma expression stores the touch and then yields true, so touch 1 is claimed and
    // remembered while others are refused.
    grab->onTouchBegan = [&](Touch* t) { return t->getId() == 1 ? (seen = t, true) : false; };
    dispatcher.addListener(grab, -128);
    allAtOnce("layer", 0);

    dispatcher.handleTouch(TouchPhase::Began, 1, {10, 10});
    dispatcher.handleTouch(TouchPhase::Began, 2, {50, 50});
    EXPECT_EQ(dispatcher.activeTouchCount(), 2u);
    dispatcher.handleTouch(TouchPhase::Moved, 1, {15, 20});
    dispatcher.handleTouch(TouchPhase::Moved, 2, {55, 55});
    EXPECT_EQ(log, (Log{"layer:b2", "layer:m2"})) << "touch 1 is swallowed, touch 2 is not";
    ASSERT_NE(seen, nullptr);
    // After the one move from (10, 10) to (15, 20), the previous location equals the start, and
    // the delta is their difference (5, 10). Touch 1 has not ended yet, so the saved pointer is
    // still in use by the dispatcher.
    EXPECT_EQ(seen->getStartLocation(), Vec2(10, 10));
    EXPECT_EQ(seen->getPreviousLocation(), Vec2(10, 10));
    EXPECT_EQ(seen->getLocation(), Vec2(15, 20));
    EXPECT_EQ(seen->getDelta(), Vec2(5, 10));

    dispatcher.handleTouch(TouchPhase::Moved, 99, {0, 0}); // unknown ids are ignored
    dispatcher.handleTouch(TouchPhase::Ended, 99, {0, 0});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TouchTest, RepeatedBeganAndCancelAllFinishTouchesInProgress)
{
    // The swallowing menu keeps the layer silent throughout, so a "layer" entry in these logs
    // would mean that swallowing failed.
    oneByOne("menu", -128, true, true);
    allAtOnce("layer", 0);
    dispatcher.handleTouch(TouchPhase::Began, 3, {1, 1});
    // The host never sent the end of touch 3; the next began for 3 cancels it first.
    dispatcher.handleTouch(TouchPhase::Began, 3, {2, 2});
    EXPECT_EQ(log, (Log{"menu:b3", "menu:c3", "menu:b3"}));
    // The repeated began replaces the old touch 3 instead of adding a second one.
    EXPECT_EQ(dispatcher.activeTouchCount(), 1u);

    log.clear();
    dispatcher.handleTouch(TouchPhase::Began, 4, {5, 5}); // swallowed by the menu too
    dispatcher.cancelAll();
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
    // Touches are cancelled in the order they began, 3 before 4.
    EXPECT_EQ(log, (Log{"menu:b4", "menu:c3", "menu:c4"}));
    // Touch 3 is already finished, so a late end from the host must add nothing to the three
    // entries.
    dispatcher.handleTouch(TouchPhase::Ended, 3, {1, 1});
    EXPECT_EQ(log.size(), 3u);

    // With dispatch off nothing begins, and a touch already held ends as cancelled.
    log.clear();
    dispatcher.handleTouch(TouchPhase::Began, 5, {1, 1});
    dispatcher.setDispatchEnabled(false);
    dispatcher.handleTouch(TouchPhase::Began, 6, {1, 1});
    dispatcher.handleTouch(TouchPhase::Moved, 5, {2, 2});
    dispatcher.handleTouch(TouchPhase::Ended, 5, {2, 2});
    dispatcher.setDispatchEnabled(true);
    // Touch 5 is cancelled exactly once although both a move and an end arrive for it while
    // dispatch is off. Touch 6 leaves no trace, even after dispatch is turned on again.
    EXPECT_EQ(log, (Log{"menu:b5", "menu:c5"}));
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
}

// A listener with an owner hears touches just while that node is running and visible along with
// its ancestors.
TEST_F(TouchTest, OwnersOffStageOrHiddenAreSkipped)
{
    // The root and the off-stage node have no parent to hold them, so the test keeps them in
    // RefPtr; panel and button are children in the root's tree.
    RefPtr<Node> root = Node::create();
    Node* panel = Node::create();
    Node* button = Node::create();
    root->addChild(panel);
    panel->addChild(button);
    RefPtr<Node> offStage = Node::create();

    oneByOne("button", -128, true, false, button);
    oneByOne("offStage", -127, true, false, offStage);
    allAtOnce("panel", 0, panel);

    tap(1);
    EXPECT_EQ(log, Log{}) << "nothing is running yet";

    // Entering the root also sets its descendants running, so button and panel now hear touches.
    // The off-stage node is outside this tree and its listener stays silent.
    root->onEnter();
    log.clear();
    tap(2);
    EXPECT_EQ(log, (Log{"button:b2", "panel:b2", "button:m2", "panel:m2", "button:e2", "panel:e2"}));

    log.clear();
    root->setVisible(false); // an invisible ancestor hides both
    tap(3);
    EXPECT_EQ(log, Log{});

    // Hidden while holding a touch: the holder hears a cancel, then nothing.
    root->setVisible(true);
    log.clear();
    dispatcher.handleTouch(TouchPhase::Began, 4, {0, 0});
    panel->setVisible(false);
    dispatcher.handleTouch(TouchPhase::Moved, 4, {1, 0});
    dispatcher.handleTouch(TouchPhase::Ended, 4, {1, 0});
    // The cancel goes to the button's listener, which had claimed the touch; the panel's
    // all-at-once listener gets no entry once it is hidden.
    EXPECT_EQ(log, (Log{"button:b4", "panel:b4", "button:c4"}));

    // Removes the button's listener by its owner. The panel is shown again afterwards, so the
    // absence of button entries comes from the removal and not from visibility.
    dispatcher.removeListenersForOwner(button);
    panel->setVisible(true);
    log.clear();
    tap(5);
    EXPECT_EQ(log, (Log{"panel:b5", "panel:m5", "panel:e5"}));
    // Pairs with onEnter, so the nodes are no longer running when their references are dropped.
    root->onExit();
}

TEST_F(TouchTest, ListenersChangingDuringDispatch)
{
    // Both pointers are captured by reference, since the handler is created before the listeners
    // they will point to exist.
    TouchListenerOneByOne* second = nullptr;
    TouchListenerOneByOne* added = nullptr;
    // The first listener removes itself and the next one, and adds a new one at the
    // front: the removed ones are skipped at once, the new one joins from the next
    // touch event.
    auto* first = TouchListenerOneByOne::create();
    std::string capturedName = "first"; // state captured by the handler being removed
    first->onTouchBegan = [&, capturedName](Touch*)
    {
        log.push_back(capturedName);
        // The handler continues after its own listener is unregistered, and the dispatcher is the
        // only owner by then. The dispatcher must keep the listener alive until the call returns,
        // or the captures used below would be gone.
        dispatcher.removeListener(first);
        dispatcher.removeListener(second);
        added = oneByOne("added", -500);
        return false;
    };
    dispatcher.addListener(first, -10);
    second = oneByOne("second", -5);
    oneByOne("third", 0);
    AutoreleasePool::get().clear(); // the dispatcher is the only owner of the listeners now
    dispatcher.handleTouch(TouchPhase::Began, 1, {0, 0});
    // The second listener was registered when the touch began but is removed before its turn,
    // while the third is still reached.
    EXPECT_EQ(log, (Log{"first", "third:b1"}));
    EXPECT_FALSE(dispatcher.hasListener(first));
    EXPECT_TRUE(dispatcher.hasListener(added));

    log.clear();
    dispatcher.handleTouch(TouchPhase::Moved, 1, {0, 0});
    dispatcher.handleTouch(TouchPhase::Ended, 1, {0, 0});
    EXPECT_EQ(log, (Log{"third:m1", "third:e1"})) << "the new listener did not see this touch begin";

    log.clear();
    tap(2);
    // A touch that begins after the change reaches the added listener, and its priority of -500
    // puts it ahead of the third.
    EXPECT_EQ(log, (Log{"added:b2", "third:b2", "added:m2", "third:m2", "added:e2", "third:e2"}));

    // A handler that clears every listener and cancels every touch while its touch
    // is being delivered.
    log.clear();
    auto* nuke = TouchListenerOneByOne::create();
    nuke->onTouchBegan = [&](Touch*)
    {
        // Removing the listeners first means cancelAll has nobody left to notify, which is why the
        // log stays empty. The handler then claims a touch that is already cancelled, and that
        // must not bring it back into the active count.
        dispatcher.removeAllListeners();
        dispatcher.cancelAll();
        return true;
    };
    // At -1000 it runs before the listeners left from the earlier stage, so they are removed
    // before they could log the began.
    dispatcher.addListener(nuke, -1000);
    dispatcher.handleTouch(TouchPhase::Began, 3, {0, 0});
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
    EXPECT_FALSE(dispatcher.hasListener(nuke));
}

} // namespace
