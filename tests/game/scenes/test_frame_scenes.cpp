// The screens around play: the splash's four seconds, the intro and closing
// cut-scenes leaving for the hub exactly once (animation end, tap, or no armature
// at all), and the credits page's labels.
#include "game/core/GameEvent.h"
#include "game/run/GameManager.h"
#include "game/scenes/CutScene1.h"
#include "game/scenes/IntroScene.h"
#include "game/scenes/SplashScene.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/ui/CreditsLayer.h"
#include "game/world/TileMapManager.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// Puts scenes on stage through the director, steps them a sixtieth of a second at a time with
// simulated touches, and checks where they lead. While a scene runs, the fixture gathers the names
// of events on the transition stream and the scenes that fades bring in, and the tests judge
// mainly by those two lists. Armature XML has to be registered before the scene that plays it is
// built. The managers behind this are process-wide, so the teardown puts them back between tests.
// One set of cases runs for both cut-scenes through a test parameter.
constexpr float kFrame = 1.0f / 60;

// Two armatures under the cut-scenes' names; `loop` decides whether they ever end.
std::string cutSceneXml(bool loop)
{
    std::string xml = "<armatures version=\"1\">";
    // Both names go into one document, so the same XML serves whichever cut-scene a test runs. The
    // last key sits at 0.5 s, the same as the duration.
    for (const char* name : {"intro_cutscene", "cutscene_1"})
        xml += std::string("<armature name=\"") + name +
               "\"><bone name=\"b\" x=\"0\" y=\"0\" display=\"-1\"/>"
               "<animation name=\"play\" duration=\"0.5\" loop=\"" +
               (loop ? "true" : "false") +
               "\"><track bone=\"b\"><key t=\"0\" x=\"0\"/><key t=\"0.5\" x=\"10\"/></track></animation>"
               "</armature>";
    return xml + "</armatures>";
}

class FrameScenes : public ::testing::Test
{
protected:
    // The writable path and the scripted services are in place before the game manager is fetched,
    // so whatever it reads or calls from here on meets the test's own directory and services.
    void SetUp() override
    {
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
        GameManager* game = GameManager::GetInstance();
        mSubscription =
            game->getTransitionEventStream()->Subscribe(this,
                                                        [this](engine::Ref* event)
                                                        {
                                                            // Events of other types on the stream are skipped,
                                                            // so the list holds game event names only, in the
                                                            // order they were published.
                                                            if (auto* e = dynamic_cast<GameEvent*>(event))
                                                                transitions.push_back(e->getEventName());
                                                        });
        engine::Director::get().setSceneChangeObserver(
            [this](engine::Scene* scene)
            {
                // The director reports scene changes of any kind. Only fades are kept, and of a
                // fade the scene it brings in, which is what a test wants to look at.
                if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene))
                    fadesTo.push_back(fade->getInScene());
            });
    }
    // The order matters. The subscription ends while the game manager that owns the stream still
    // exists, and the observer goes before the director is reset, so the reset cannot add to the
    // list. The autorelease pool is emptied last, to let go of what the earlier steps left in it.
    void TearDown() override
    {
        GameManager::GetInstance()->getTransitionEventStream()->Unsubscribe(mSubscription.get());
        mSubscription = nullptr;
        engine::Director::get().setSceneChangeObserver(nullptr);
        // Drops the fixture's own references, which would otherwise keep the incoming scenes alive
        // after the managers are destroyed.
        fadesTo.clear();
        engine::Director::get().reset();
        engine::ArmatureCache::get().clear();
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }

    // The main layer is taken to be the scene's first child, so the scene must have one. A layer
    // of another type gives null, which callers check for.
    template <typename T> T* run(engine::Scene* scene)
    {
        engine::Director::get().runWithScene(scene);
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    void frames(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i)
            engine::Director::get().mainLoop(dt);
    }
    void tap()
    {
        auto& touches = engine::Director::get().getTouchDispatcher();
        // Both phases carry the same touch id and point, and no frame runs between them, so the
        // whole tap falls between two frames.
        touches.handleTouch(engine::TouchPhase::Began, 3, engine::Vec2(900, 500));
        touches.handleTouch(engine::TouchPhase::Ended, 3, engine::Vec2(900, 500));
    }
    // The main layer of the scene a fade leads to.
    static const std::type_info& mainLayerOf(const engine::Scene* scene)
    {
        // Applied to a dereferenced pointer, typeid gives the layer's real type, not Node. A null
        // or empty scene gives void, which equals no layer's type, so the comparison fails instead
        // of crashing.
        return scene && !scene->getChildren().empty() ? typeid(*scene->getChildren().front()) : typeid(void);
    }

    TempDir dir;
    // The bridge is handed this object's address, so the bridge has to be reset before the fixture
    // is destroyed.
    engine::ScriptedServices services;
    engine::RefPtr<Subscription> mSubscription;
    std::vector<std::string> transitions;
    // Counted references, so an incoming scene can still be examined after its fade is over.
    std::vector<engine::RefPtr<engine::Scene>> fadesTo;
};

TEST_F(FrameScenes, SplashLeavesForTheIntroOnTheFirstFramePastFourSeconds)
{
    // The looping version keeps the intro from ending by itself. One that ended after 0.5 s could
    // start a fade of its own and upset the count of one fade at the end.
    ASSERT_TRUE(engine::ArmatureCache::get().addArmatureXml(cutSceneXml(true), "cutscenes.xml"));
    SplashScene* splash = run<SplashScene>(SplashScene::scene(*GameManager::GetInstance()));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetStudioLogo()->getOpacity(), 0);
    frames(60); // the studio logo is up, on grey
    EXPECT_EQ(splash->GetStudioLogo()->getOpacity(), 255);
    EXPECT_EQ(splash->GetPublisherLogo()->getOpacity(), 0);
    EXPECT_EQ(splash->getColor(), (engine::Color3B{85, 85, 85}));
    frames(90); // 2.5 s: the publisher's logo, on black
    EXPECT_EQ(splash->GetStudioLogo()->getOpacity(), 0);
    EXPECT_EQ(splash->GetPublisherLogo()->getOpacity(), 255);
    EXPECT_EQ(splash->getColor(), (engine::Color3B{0, 0, 0}));
    // The layer is updated directly with just the time that is missing, because whole frames would
    // not land on 4 s exactly. The next ordinary frame then crosses the limit.
    splash->update(4.0f - splash->GetTimer()); // exactly 4 s: still here
    EXPECT_FLOAT_EQ(splash->GetTimer(), 4.0f);
    EXPECT_FALSE(splash->IsLeaving());
    frames(1);
    EXPECT_TRUE(splash->IsLeaving());
    ASSERT_EQ(fadesTo.size(), 1u);
    EXPECT_EQ(mainLayerOf(fadesTo[0].get()), typeid(IntroScene));
    // Two more seconds show that the splash, still past its limit, does not start a second fade.
    frames(120);
    EXPECT_EQ(fadesTo.size(), 1u);
}

// Both cut-scenes behave alike; only their armature and event differ.
struct CutSceneCase
{
    const char* name;
    // A function instead of a ready scene: parameters are made before any fixture is set up, while
    // the scene must be built inside the test, on that test's game manager.
    std::function<engine::Scene*()> scene;
    const char* armature;
    const char* event;
};

// Keeps the parameter's bytes out of the test names.
void PrintTo(const CutSceneCase& c, std::ostream* out)
{
    *out << c.name;
}

class CutScenes : public FrameScenes, public ::testing::WithParamInterface<CutSceneCase>
{
protected:
    CutSceneLayer* start(bool loop)
    {
        // A plain expectation, since the asserting form returns without a value and cannot be used
        // in a function that returns a pointer.
        EXPECT_TRUE(engine::ArmatureCache::get().addArmatureXml(cutSceneXml(loop), "cutscenes.xml"));
        return run<CutSceneLayer>(GetParam().scene());
    }
};

TEST_P(CutScenes, PlaysItsArmatureAndAnnouncesItself)
{
    CutSceneLayer* layer = start(false);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->GetAnimation(), nullptr);
    EXPECT_EQ(layer->GetAnimation()->getArmatureName(), GetParam().armature);
    EXPECT_TRUE(layer->GetAnimation()->getAnimation()->isPlaying());
    // Compares the whole list, so an extra or repeated event fails as well as a missing one.
    EXPECT_EQ(transitions, std::vector<std::string>{GetParam().event});
}

TEST_P(CutScenes, LeavesOnceWhenTheAnimationEnds)
{
    CutSceneLayer* layer = start(false);
    frames(20); // 0.33 s of a 0.5 s animation
    EXPECT_TRUE(fadesTo.empty());
    // Forty frames in all, about 0.67 s, which is past the end of the 0.5 s animation.
    frames(20);
    EXPECT_TRUE(layer->IsLeaving());
    EXPECT_EQ(fadesTo.size(), 1u);
    frames(60);
    EXPECT_EQ(fadesTo.size(), 1u);
}

TEST_P(CutScenes, ALoopingAnimationLeavesOnlyOnATap)
{
    CutSceneLayer* layer = start(true);
    // Ten seconds, or twenty rounds of the loop.
    frames(600);
    EXPECT_TRUE(fadesTo.empty());
    tap();
    EXPECT_TRUE(layer->IsLeaving());
    // The tap marks the layer as leaving at once; the fade is looked for only after the next
    // frame.
    frames(1);
    EXPECT_EQ(fadesTo.size(), 1u);
}

TEST_P(CutScenes, AFirstFrameTapLeavesAndASecondStartsNothing)
{
    CutSceneLayer* layer = start(true);
    tap(); // before the first frame has run
    // Called directly, this skips the dispatcher, so the layer itself has to ignore the repeat:
    // once before the fade begins and once after.
    layer->onTouchesBegan({});
    frames(1);
    layer->onTouchesBegan({});
    frames(60);
    EXPECT_EQ(fadesTo.size(), 1u);
}

// Built before the language answer (a start straight into the scene), the armature
// is built again once the captions' atlas has come, and plays from its start.
TEST_P(CutScenes, IsBuiltAgainWhenTheLanguageAnswerArrives)
{
    CutSceneLayer* layer = start(true);
    frames(3);
    // Kept only to compare addresses. It must not be dereferenced once the armature has been
    // replaced.
    const engine::Armature* first = layer->GetAnimation();
    engine::Bridge::get().postSelector("onInitLocalisationManager", engine::ValueMap{{"langCode", "fr"}});
    engine::Bridge::get().deliverQueued();
    frames(1);
    ASSERT_NE(layer->GetAnimation(), nullptr);
    EXPECT_NE(layer->GetAnimation(), first);
    EXPECT_TRUE(layer->GetAnimation()->getAnimation()->isPlaying());
    const engine::Armature* second = layer->GetAnimation();
    frames(30);
    EXPECT_EQ(layer->GetAnimation(), second) << "only once";
    EXPECT_TRUE(fadesTo.empty());
}

TEST_P(CutScenes, WithoutItsArmatureGoesStraightToTheHub)
{
    // Has to exist before the scene is built, because the message about the absent armature is
    // expected by then.
    LogCapture log;
    CutSceneLayer* layer = run<CutSceneLayer>(GetParam().scene());
    EXPECT_EQ(layer->GetAnimation(), nullptr);
    EXPECT_EQ(log.countContaining(GetParam().armature), 1u);
    frames(1);
    EXPECT_TRUE(layer->IsLeaving());
    EXPECT_EQ(fadesTo.size(), 1u);
}

// The last argument turns the case's name into the test's suffix, such as Intro. Suffixes must be
// unique within the suite and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Both, CutScenes,
    ::testing::Values(CutSceneCase{"Intro", [] { return IntroScene::scene(*GameManager::GetInstance()); },
                                   "intro_cutscene", "onIntroCutscene"},
                      CutSceneCase{"Closing", [] { return CutScene1::scene(*GameManager::GetInstance()); },
                                   "cutscene_1", "onEnterBossDungeon"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameScenes, CreditsHeadingsAreGreyAndLocalisedNamesWhiteAndInsideTheScreen)
{
    CreditsLayer* credits = CreditsLayer::create();
    ASSERT_NE(credits, nullptr);
    std::vector<std::string> headings;
    int rows = 0;
    const float width = engine::Director::get().getVisibleSize().width;
    for (engine::Node* child : credits->getChildren())
    {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (!label) continue; // the backdrop
        if (label->getColor() == engine::Color3B{166, 166, 166})
            headings.push_back(label->getString());
        else if (label->getColor() == engine::Color3B{255, 255, 255})
            ++rows;
        // Checked for labels of any colour, not just the two that are counted.
        const engine::Rect box = label->getBoundingBox();
        EXPECT_GE(box.getMinX(), 0) << label->getString();
        EXPECT_LE(box.getMaxX(), width) << label->getString();
    }
    EXPECT_EQ(rows, 12);
    // Stops the test here on a wrong count, since front and back of an empty vector are undefined.
    ASSERT_EQ(headings.size(), 7u);
    EXPECT_EQ(headings.front(), GameManager::GetInstance()->getText("CREDITS_DEV"));
    EXPECT_EQ(headings.back(), GameManager::GetInstance()->getText("CREDITS_PUB"));
}
} // namespace
