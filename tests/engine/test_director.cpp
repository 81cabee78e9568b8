/*
 * Runs the Director frame by frame on a null renderer and checks scene changes, fades, the order
 * of work in a frame, and touch delivery. Recording scenes, nodes and touch layers append their
 * callbacks to one shared log, so comparing the log checks both what happened and in which order.
 * Tests often clear the log after the set-up to keep just the step under test. Scene replacements
 * take effect in the next frame, so the tests request a change, run frames, then look at the log,
 * the running scene and the submitted quads.
 */
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scheduler/Scheduler.h"

#include "engine/RecordingNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace engine;

namespace
{

using RecScene = Recording<Scene>;
using RecNode = Recording<Node>;

// A layer that logs its touch callbacks under its own name, giving entries such as "high began 1".
// It overrides both the single-touch callbacks and the batched one, so the wording of an entry
// tells which dispatch mode delivered the touch.
class TouchLayer : public Layer
{
public:
    // The returned layer is autoreleased: it has to be added to a parent before the pool is
    // drained, or it is lost. The log pointer is used without a check and must outlive the layer.
    static TouchLayer* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* layer = new TouchLayer();
        layer->mName = name;
        layer->mLog = log;
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch* touch) override
    {
        note("began " + std::to_string(touch->getId()));
        return claims;
    }
    void onTouchEnded(Touch* touch) override
    {
        note("ended " + std::to_string(touch->getId()));
        // Runs after the entry is logged, as the last step, because the callback may remove this
        // layer from its parent.
        if (onEnded) onEnded(this);
    }
    void onTouchCancelled(Touch*) override { note("cancelled"); }
    void onTouchesBegan(const std::vector<Touch*>& touches) override
    {
        note("touchesBegan " + std::to_string(touches.size()));
    }

    // The answer given to the dispatcher from onTouchBegan; true claims the touch.
    bool claims = true;
    std::function<void(TouchLayer*)> onEnded;

private:
    void note(const std::string& what) { mLog->push_back(getName() + " " + what); }
    std::vector<std::string>* mLog = nullptr;
};

// The Director is a singleton, so each test starts and ends with a reset. The reset in TearDown
// also makes a running scene exit while the log it writes to still exists.
class DirectorTest : public ::testing::Test
{
protected:
    void SetUp() override { Director::get().reset(); }
    void TearDown() override { Director::get().reset(); }

    static Director& director() { return Director::get(); }
    // The cast is to a reference, so a different renderer would throw here instead of yielding
    // null.
    NullRenderer& renderer() { return dynamic_cast<NullRenderer&>(director().getRenderer()); }
    RecScene* scene(const std::string& name) { return RecScene::create(name, &log); }
    // The default step of 0.125 is exact in binary, so eight of them add up to exactly one second
    // and the fade tests can compare exact alphas.
    void frames(int count, float dt = 0.125f)
    {
        for (int i = 0; i < count; ++i)
            director().mainLoop(dt);
    }
    // The log without draws and updates.
    std::vector<std::string> callbacks() const
    {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.find(".draw") == std::string::npos && line.find(".update") == std::string::npos)
                out.push_back(line);
        return out;
    }
    // Colours of every quad drawn last frame (untextured quads batch together).
    std::vector<Color4B> quadColours()
    {
        // Takes the first of every four vertices as the colour of its quad, so a submission of 8
        // vertices gives two colours. A quad with differing corner colours would not be told
        // apart.
        std::vector<Color4B> colours;
        for (const auto& s : renderer().getSubmissions())
            for (size_t i = 0; i < s.vertices.size(); i += 4)
                colours.push_back(s.vertices[i].color);
        return colours;
    }

    std::vector<std::string> log;
};

TEST_F(DirectorTest, VisibleSizeFollowsTheFrameAspectAtFixedWidth)
{
    struct Case
    {
        Size frame, visible;
    } cases[] = {
        {{1920, 1080}, {1920, 1080}},
        {{1024, 768}, {1920, 1440}},
        {{2560, 1080}, {1920, 810}},
        {{960, 540}, {1920, 1080}},
    };
    // The width stays 1920 and the height follows the frame: 1024x768 gives 1920 * 768 / 1024 =
    // 1440, and 2560x1080 gives 810.
    director().setDesignResolutionSize(1920, 1080, ResolutionPolicy::FIXED_WIDTH);
    for (const Case& c : cases)
    {
        director().setFrameSize(c.frame.width, c.frame.height);
        EXPECT_EQ(director().getVisibleSize(), c.visible);
        EXPECT_EQ(director().getWinSize(), c.visible);
        EXPECT_EQ(director().getVisibleOrigin(), Vec2::ZERO);
        EXPECT_EQ(director().getFrameSize(), c.frame);
        EXPECT_EQ(director().getRenderer().getPixelSize(), c.frame);
        // Window pixels (y down) to design points (y up).
        EXPECT_EQ(director().convertToGL({0, 0}), Vec2(0, c.visible.height));
        // The bottom right window corner lands at y 0, while the top left one above lands at the
        // full visible height.
        EXPECT_EQ(director().convertToGL({c.frame.width, c.frame.height}), Vec2(1920, 0));
        EXPECT_EQ(Scene::create()->getContentSize(), c.visible);
        EXPECT_EQ(Layer::create()->getContentSize(), c.visible);
    }
    // The scenes and layers made in the loop are autoreleased and no frame runs here to drain the
    // pool.
    AutoreleasePool::get().clear();
}

TEST_F(DirectorTest, PlainReplaceSwapsScenesAtTheNextFrameInCallbackOrder)
{
    std::vector<Scene*> observed;
    director().setSceneChangeObserver([&](Scene* s) { observed.push_back(s); });
    RecScene* a = scene("A");
    a->addChild(RecNode::create("a-child", &log));
    bool aGone = false;
    // The scene sets this flag when it is destroyed, so the flag has to live longer than the
    // scene.
    a->destroyed = &aGone;
    director().runWithScene(a);
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(callbacks(),
              (std::vector<std::string>{"A.enter", "a-child.enter", "A.enterDone", "a-child.enterDone"}));
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, 0, "tick");
    frames(1);
    EXPECT_EQ(ticks, 1);

    log.clear();
    RecScene* b = scene("B");
    director().replaceScene(b);
    EXPECT_EQ(director().getRunningScene(), a); // not before the next frame
    EXPECT_TRUE(callbacks().empty());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), b);
    // Parents are called before their children, and the old scene has fully exited before the new
    // one enters, unlike in a fade.
    EXPECT_EQ(callbacks(), (std::vector<std::string>{"A.exitStart", "a-child.exitStart", "A.exit",
                                                     "a-child.exit", "B.enter", "B.enterDone"}));
    EXPECT_EQ(observed, (std::vector<Scene*>{a, b}));
    EXPECT_TRUE(aGone); // dropped with its timers at the end of the frame
    frames(1);
    EXPECT_EQ(ticks, 2); // the swap frame stepped the old scene once more, then no more
}

TEST_F(DirectorTest, FadeTransitionCoversSwapsAndUncoversInTheStandardOrder)
{
    RecScene* a = scene("A");
    // Blue for the old scene and green for the new one, so the bottom quad's colour tells which
    // scene is being drawn.
    a->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    TouchLayer* touchy = TouchLayer::create("touchy", &log);
    touchy->setTouchEnabled(true);
    a->addChild(touchy);
    bool aGone = false;
    a->destroyed = &aGone;
    director().runWithScene(a);
    RecScene* b = scene("B");
    b->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    log.clear();

    director().replaceScene(TransitionFade::create(1.0f, b, Color3B::RED));
    frames(1); // the fade starts: the old scene shows, uncovered
    EXPECT_EQ(callbacks(), (std::vector<std::string>{"A.exitStart", "B.enter"}));
    EXPECT_NE(dynamic_cast<TransitionFade*>(director().getRunningScene()), nullptr);
    EXPECT_EQ(quadColours(), std::vector<Color4B>{Color4B(0, 0, 255, 255)});
    EXPECT_FALSE(director().getTouchDispatcher().isDispatchEnabled());
    // Touches the screen while dispatch is off; the count at the end of the test checks that
    // "touchy" heard nothing.
    director().getTouchDispatcher().handleTouch(TouchPhase::Began, 1, {10, 10});
    director().getTouchDispatcher().handleTouch(TouchPhase::Ended, 1, {10, 10});

    // Each eighth of a second: the curtain thickens over the old scene, then thins
    // over the new one.
    const uint8_t curtain[] = {64, 128, 191, 255, 191, 128, 64};
    // The curtain's alpha is 255 times twice the progress up to the middle: 1/8 gives 63.75, so
    // 64, then 3/8 gives 191, and 4/8 the full 255. The second half mirrors it.
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        frames(1);
        // Steps 0 to 2 show the old scene. At step 3 the curtain is opaque and the scene beneath
        // has already been swapped, so the change is not visible.
        const Color4B under = i < 3 ? Color4B(0, 0, 255, 255) : Color4B(0, 255, 0, 255);
        EXPECT_EQ(quadColours(), (std::vector<Color4B>{under, Color4B(255, 0, 0, curtain[i])}));
    }
    EXPECT_EQ(callbacks(), (std::vector<std::string>{"A.exitStart", "B.enter"}));
    // The eighth step completes the second. Only now does the old scene exit and the new one
    // finish entering.
    frames(1); // done: the new scene runs on its own
    EXPECT_EQ(callbacks(), (std::vector<std::string>{"A.exitStart", "B.enter", "A.exit", "B.enterDone"}));
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_TRUE(director().getTouchDispatcher().isDispatchEnabled());
    EXPECT_EQ(quadColours(), std::vector<Color4B>{Color4B(0, 255, 0, 255)});
    EXPECT_TRUE(aGone);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("touchy", 0) == 0; }),
        0); // no touch reached the old scene during the fade
}

TEST_F(DirectorTest, FadesCutShortExitEverySceneOnce)
{
    RecScene* a = scene("A");
    RecScene* b = scene("B");
    bool aGone = false, bGone = false;
    a->destroyed = &aGone;
    b->destroyed = &bGone;
    director().runWithScene(a);
    log.clear();
    director().replaceScene(TransitionFade::create(1.0f, b));
    // The first frame starts the fade and the next two advance it to 0.25 of a second, so it is
    // cut while the old scene is still showing.
    frames(3);
    RecScene* c = scene("C");
    director().replaceScene(c);
    frames(1);
    // B entered but never finished, so there is no "B.enterDone"; it still gets both exit calls. C
    // enters after both other scenes have left.
    EXPECT_EQ(callbacks(), (std::vector<std::string>{"A.exitStart", "B.enter", "A.exit", "B.exitStart",
                                                     "B.exit", "C.enter", "C.enterDone"}));
    EXPECT_EQ(director().getRunningScene(), c);
    EXPECT_TRUE(director().getTouchDispatcher().isDispatchEnabled());
    EXPECT_TRUE(aGone);
    EXPECT_TRUE(bGone);

    // A fade over a fade: the older one ends at once, its covered scene leaves, and
    // the newer one covers the older one's incoming scene (which never finished
    // entering) and exits it when it is done.
    RecScene* d = scene("D");
    bool cGone = false, dGone = false;
    c->destroyed = &cGone;
    d->destroyed = &dGone;
    log.clear();
    director().replaceScene(TransitionFade::create(1.0f, d));
    frames(3);
    RecScene* e = scene("E");
    director().replaceScene(TransitionFade::create(1.0f, e));
    // Twelve frames cover 1.5 seconds, enough for the starting frame and the whole one-second
    // fade.
    frames(12);
    // D gets "exitStart" when the second fade begins but "exit" only when it ends, since it is the
    // scene being covered meanwhile.
    EXPECT_EQ(callbacks(), (std::vector<std::string>{"C.exitStart", "D.enter", "C.exit", "D.exitStart",
                                                     "E.enter", "D.exit", "E.enterDone"}));
    EXPECT_EQ(director().getRunningScene(), e);
    EXPECT_TRUE(director().getTouchDispatcher().isDispatchEnabled());
    EXPECT_TRUE(cGone);
    EXPECT_TRUE(dGone);
}

TEST_F(DirectorTest, FadesStartedEveryFewFramesNeverNest)
{
    // A scene that asks for the next one before its fade is over (bad data can make a
    // floor end at once) must not stack fades: each new one replaces the last.
    director().runWithScene(scene("S0"));
    // One flag for each of S1 to S200. S0 has none. The scenes keep pointers into this array,
    // hence the explicit reset at the end of the test.
    std::array<bool, 200> gone{};
    for (size_t i = 0; i < gone.size(); ++i)
    {
        RecScene* next = scene("S" + std::to_string(i + 1));
        next->destroyed = &gone[i];
        director().replaceScene(TransitionFade::create(0.5f, next));
        // Two frames span at most 0.25 of a second, half of the fade, so it is still running when
        // the next replacement is requested.
        frames(2);
        auto* fade = dynamic_cast<TransitionFade*>(director().getRunningScene());
        ASSERT_NE(fade, nullptr);
        // The covered scene must be a real one. If it were a fade, every round would keep the
        // previous fade alive inside the new one.
        EXPECT_EQ(dynamic_cast<TransitionFade*>(fade->getOutScene()), nullptr) << i;
    }
    frames(60);
    EXPECT_EQ(dynamic_cast<TransitionFade*>(director().getRunningScene()), nullptr);
    // S200 is still running, so 199 of the 200 flags are set.
    EXPECT_EQ(std::count(gone.begin(), gone.end(), true), static_cast<long>(gone.size()) - 1);
    EXPECT_TRUE(director().getTouchDispatcher().isDispatchEnabled());
    director().reset(); // the last scene goes while its flag still exists
    EXPECT_TRUE(gone.back());
}

TEST_F(DirectorTest, MainLoopOrderPausingDrawingAndTheAutoreleasePool)
{
    RecScene* s = scene("S");
    director().runWithScene(s);
    director().setBetweenFramesHook([&] { log.push_back("hook"); });
    float seen = 0;
    s->onUpdateHook = [&](RecScene*)
    {
        seen = director().getDeltaTime();
        Node::create(); // autoreleased garbage, drained with the frame
    };
    s->scheduleUpdate();
    // Start-up work left for after the first frame runs once, once that frame is drawn.
    director().setAfterFirstFrame([&] { log.push_back("after the first frame"); });
    log.clear();
    frames(1, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "S.update", "S.draw", "after the first frame"}));
    // The node made in the update hook went into the pool, so an empty pool shows that it is
    // drained within the frame.
    EXPECT_EQ(AutoreleasePool::get().size(), 0u);
    EXPECT_EQ(director().getTotalFrames(), 1u);
    EXPECT_EQ(seen, 0.5f);

    // The global time scale reaches updates; dt stays the frame's.
    float scaled = 0;
    s->onUpdateHook = nullptr;
    // Half speed turns a frame of 0.5 into a step of 0.25 for scheduled callbacks.
    director().getScheduler().setTimeScale(0.5f);
    int calls = 0;
    // The update hook receives the scene but no time step, so a scheduled callback is used to see
    // the scaled value.
    s->schedule(
        [&](float dt)
        {
            scaled = dt;
            ++calls;
        },
        0, "dt");
    frames(1, 0.5f);
    EXPECT_EQ(scaled, 0.25f);
    EXPECT_EQ(calls, 1);

    // Paused: no stepping, still drawing. Stopped: no drawing.
    director().pause();
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "S.draw"}));
    director().resume();
    director().stopAnimation();
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "S.update"}));
    director().startAnimation();
    // Four calls to mainLoop so far: the paused frame and the undrawn one count as frames too.
    EXPECT_EQ(director().getTotalFrames(), 4u);
    // Drawing off (a headless run between screenshots): the frame's logic only.
    director().setDrawing(false);
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "S.update"}));
    director().setDrawing(true);
    EXPECT_EQ(director().getTotalFrames(), 5u);

    director().setAfterFirstFrame([&] { log.push_back("after the first frame"); }); // dropped by the reset
    director().end();
    EXPECT_TRUE(director().isQuitRequested());
    log.clear();
    director().reset();
    // The reset takes the running scene down through its normal exit calls, and the scene is not
    // drawn or updated again.
    EXPECT_EQ(log, (std::vector<std::string>{"S.exitStart", "S.exit"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(director().isQuitRequested());
    EXPECT_EQ(director().getTotalFrames(), 0u);
    EXPECT_EQ(director().getScheduler().getTimeScale(), 1.f);
    // A frame with no scene must still run. The unchanged log also shows that the reset dropped
    // the between-frames hook and the pending first-frame callback.
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"S.exitStart", "S.exit"}));
}

TEST_F(DirectorTest, LayerTouchListenersFollowTheStageModePriorityAndSwallowing)
{
    RecScene* s = scene("S");
    TouchLayer* low = TouchLayer::create("low", &log);   // priority 0
    TouchLayer* high = TouchLayer::create("high", &log); // a dialog above it
    TouchLayer* all = TouchLayer::create("all", &log);
    for (TouchLayer* l : {low, high})
        l->setTouchMode(Touch::DispatchMode::ONE_BY_ONE);
    // The lower number is served first, so -129 comes before the 0 of "low".
    high->setTouchPriority(-129);
    for (TouchLayer* l : {low, high, all})
    {
        // Enabling comes before the layer has a parent. The touch sent before the scene runs
        // checks that this alone does not make it a listener.
        l->setTouchEnabled(true);
        s->addChild(l);
    }
    TouchDispatcher& touches = director().getTouchDispatcher();
    touches.handleTouch(TouchPhase::Began, 1, {5, 5}); // nobody is running yet
    touches.handleTouch(TouchPhase::Ended, 1, {5, 5});
    EXPECT_TRUE(log.empty());

    director().runWithScene(s);
    log.clear();
    touches.handleTouch(TouchPhase::Began, 1, {5, 5});
    touches.handleTouch(TouchPhase::Ended, 1, {5, 5});
    // Neither "low" nor "all" hears the touch: swallowing holds it back from the batched listener
    // as well.
    EXPECT_EQ(log, (std::vector<std::string>{"high began 1", "high ended 1"})); // claimed and swallowed

    high->setSwallowsTouches(false);
    low->setSwallowsTouches(false);
    log.clear();
    touches.handleTouch(TouchPhase::Began, 2, {5, 5});
    // With swallowing off all three hear the touch: the one-by-one layers in priority order, then
    // the batched one with its count of touches.
    EXPECT_EQ(log, (std::vector<std::string>{"high began 2", "low began 2", "all touchesBegan 1"}));
    // Ends the touch so that it is not still in progress when the next step changes the listeners.
    touches.handleTouch(TouchPhase::Ended, 2, {5, 5});

    // A handler that removes its own layer; then the layer is off the dispatcher.
    high->onEnded = [](TouchLayer* l) { l->removeFromParent(); };
    log.clear();
    touches.handleTouch(TouchPhase::Began, 3, {5, 5});
    touches.handleTouch(TouchPhase::Ended, 3, {5, 5});
    // No frame runs in this test, so the pool is drained by hand to let go of the removed layer.
    // The test does not use "high" after this point.
    AutoreleasePool::get().clear();
    log.clear();
    touches.handleTouch(TouchPhase::Began, 4, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"low began 4", "all touchesBegan 1"}));
    touches.handleTouch(TouchPhase::Ended, 4, {5, 5});

    // Disabled: gone at once. A new mode re-registers the listener in that mode.
    low->setTouchEnabled(false);
    // The entry changes from "touchesBegan 1" to "began 5", which shows that the layer moved to
    // the new mode and no longer listens in the old one.
    all->setTouchMode(Touch::DispatchMode::ONE_BY_ONE);
    log.clear();
    touches.handleTouch(TouchPhase::Began, 5, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"all began 5"}));
    touches.handleTouch(TouchPhase::Ended, 5, {5, 5});
}

} // namespace
