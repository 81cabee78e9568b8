#include "game/core/FileOperation.h"
#include "game/core/SlashPathPainter.h"
#include "game/core/UIEvent.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"

#include "engine/assets/FileUtils.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/ScriptedServices.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

namespace
{
using Log = std::vector<std::string>;

// A screen that sits on the back queue and records each press it receives.
class Screen : public engine::Ref
{
public:
    Screen(Log& log, std::string name, bool pops) : mLog(log), mName(std::move(name)), mPops(pops) {}
    void onBack(engine::Ref* node)
    {
        // The node is whatever was passed along at registration, so the suffix appears only for a
        // screen registered with itself as that argument.
        mLog.push_back(mName + (node == this ? ":self" : ""));
        // Removes the entry whose handler is still running, so the queue has to cope with a pop
        // from inside its own call.
        if (mPops) GameManager::GetInstance()->popBackQueue();
    }

private:
    Log& mLog;
    std::string mName;
    bool mPops;
};

class GameManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the first GetInstance, because the manager reads the save file while
        // it is being built.
        engine::FileUtils::get().setWritablePath(dir.path());
        engine::Bridge::get().reset();
        engine::Bridge::get().setServices(&services);
    }
    void TearDown() override
    {
        // The manager goes first, while the bridge still holds the selectors that its destruction
        // takes off again.
        GameManager::DestroyInstance();
        engine::Director::get().reset();
        engine::Bridge::get().reset();
        engine::AutoreleasePool::get().clear();
    }
    GameManager* manager() { return GameManager::GetInstance(); }
    void pressBack()
    {
        // Posting only queues the selector; the delivery on the next line runs it, so the press
        // has taken effect when this helper returns.
        engine::Bridge::get().postSelector("onBackPressed");
        engine::Bridge::get().deliverQueued();
    }
    sSaveData savedOnDisk()
    {
        sSaveData r;
        FileOperation::Load(r);
        return r;
    }

    TempDir dir;
    LogCapture log; // the floor's pictures and data files are not part of these tests
    // The bridge is given only the address of this member, so TearDown resets the bridge before
    // the fixture's members are destroyed.
    engine::ScriptedServices services;
};
} // namespace

TEST_F(GameManagerTest, FirstStartHasTheDefaultRecordAndOneInstance)
{
    GameManager* gm = GameManager::GetInstance();
    EXPECT_EQ(GameManager::GetInstance(), gm);
    const sSaveData r = gm->GetSaveData();
    EXPECT_EQ(r, sSaveData{});
    EXPECT_EQ(r.soundSettings, 3u);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Tarvolin.save")));
    EXPECT_EQ(gm->GetStage().Get(), 1);
    EXPECT_FALSE(gm->getPause());
    EXPECT_TRUE(gm->getFirstRun());
    EXPECT_FLOAT_EQ(gm->GetDiffultyLevel(), 1.0f);
    EXPECT_EQ(gm->getText("GENERAL_YES"), "Yes"); // English from the shipped table
}

TEST_F(GameManagerTest, LoadsTheSaveFileAtConstruction)
{
    sSaveData stored;
    stored.sweets = 777;
    stored.version = 2; // upgraded on the way in
    stored.flags = 8;
    ASSERT_EQ(FileOperation::Save(stored), 1);
    const sSaveData r = manager()->GetSaveData();
    EXPECT_EQ(r.sweets, 777u);
    EXPECT_EQ(r.version, 4);
    // The upgrade from version 2 drops the stored 8 but keeps the 777 sweets, so flags in such an
    // old record do not count as set.
    EXPECT_EQ(r.flags, 0u);
}

TEST_F(GameManagerTest, StreamsAreNamedAndTheTransitionStreamHasTheManager)
{
    GameManager* gm = manager();
    ASSERT_NE(gm->getCombatEventStream(), nullptr);
    EXPECT_EQ(gm->getCombatEventStream()->getName(), "combat");
    EXPECT_EQ(gm->getUIEventStream()->getName(), "ui");
    EXPECT_EQ(gm->getTransitionEventStream()->getName(), "transition");
    // Audio first, then the game manager.
    EXPECT_EQ(gm->getTransitionEventStream()->getSubscriptionCount(), 2u);

    // The setters retain the new stream and let the old one go.
    engine::RefPtr<EventStream> replacement = EventStream::create("combat");
    // Measured instead of assumed to be one, so the test needs to know only that the setter adds
    // exactly one reference.
    const unsigned before = replacement->getReferenceCount();
    gm->setCombatEventStream(replacement);
    EXPECT_EQ(replacement->getReferenceCount(), before + 1);
    gm->setCombatEventStream(replacement); // same stream: no change
    EXPECT_EQ(replacement->getReferenceCount(), before + 1);
}

TEST_F(GameManagerTest, RegistersTheSixSelectors)
{
    manager();
    for (const char* name :
         {"Retry", "GameOver", "onAdOpened", "onAdClosed", "onMemoryWarningReceived", "onBackPressed"})
        EXPECT_TRUE(engine::Bridge::get().hasSelector(name)) << name;
    // Destroying the manager must take its selectors off the bridge, or a later press would be
    // sent to an object that no longer exists.
    GameManager::DestroyInstance();
    EXPECT_FALSE(engine::Bridge::get().hasSelector("onBackPressed"));
}

TEST_F(GameManagerTest, AdWindowPausesAndTellsTheInterface)
{
    GameManager* gm = manager();
    Log events;
    // The pause state is read inside the handler, so the expected strings also fix the order: the
    // manager changes the pause first and publishes the event afterwards, on opening and on
    // closing alike.
    gm->getUIEventStream()->Subscribe(nullptr,
                                      [&](engine::Ref* e) {
                                          events.push_back(static_cast<UIEvent*>(e)->getEventName() +
                                                           (gm->getPause() ? ":paused" : ":running"));
                                      });
    engine::Bridge::get().postSelector("onAdOpened");
    engine::Bridge::get().deliverQueued();
    EXPECT_TRUE(gm->getPause());
    engine::Bridge::get().postSelector("onAdClosed");
    engine::Bridge::get().deliverQueued();
    EXPECT_FALSE(gm->getPause());
    EXPECT_EQ(events, (Log{"onAdOpened:paused", "onAdClosed:running"}));
}

TEST_F(GameManagerTest, FlagBitsAreTestedSetAndClearedWithASaveEach)
{
    GameManager* gm = manager();
    EXPECT_FALSE(gm->IsFlagSet(Profile::FLAG_FIRST_PLAY_REPORTED));
    gm->SetFlag(Profile::FLAG_FIRST_PLAY_REPORTED);
    EXPECT_TRUE(gm->IsFlagSet(1));
    EXPECT_EQ(savedOnDisk().flags, 1u); // saved at once

    gm->SetFlag(Profile::FLAG_LOGIN_BONUS_CLAIMED | Profile::FLAG_LOGIN_NOTICE_SHOWN);
    EXPECT_EQ(gm->GetSaveData().flags, 1u | 8u | 16u);
    EXPECT_FALSE(gm->IsFlagSet(2));
    EXPECT_TRUE(gm->IsFlagSet(2 | 8)); // any of the bits
    EXPECT_EQ(savedOnDisk().flags, 25u);

    // Clearing a bit that is not set changes nothing and writes nothing.
    std::filesystem::remove(dir.file("Tarvolin.save"));
    gm->UnsetFlag(Profile::FLAG_FLOOR1_CLEARED_REPORTED);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Tarvolin.save")));
    EXPECT_EQ(gm->GetSaveData().flags, 25u);

    gm->UnsetFlag(Profile::FLAG_LOGIN_BONUS_CLAIMED);
    EXPECT_EQ(gm->GetSaveData().flags, 17u);
    EXPECT_EQ(savedOnDisk().flags, 17u);
}

// A save that cannot be written (here a directory stands where the file goes; on a
// player's machine, a full disk) is not lost: the record stays in memory, a notice
// shows on the running scene, and the save is tried again until it reaches the file.
TEST_F(GameManagerTest, AFailedSaveIsRetriedAndShownUntilItIsWritten)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Director::get().runWithScene(scene);
    engine::Director::get().mainLoop(0);
    GameManager* gm = manager();
    std::filesystem::create_directory(dir.file("Tarvolin.save"));
    LogCapture log;
    gm->SetFlag(Profile::FLAG_FIRST_PLAY_REPORTED);
    EXPECT_TRUE(gm->GetProfile().IsSavePending());
    const size_t children = scene->getChildren().size();
    EXPECT_GE(children, 1u) << "a notice on screen";
    gm->update(Profile::kSaveRetrySeconds); // still failing: tried again, still shown
    EXPECT_TRUE(gm->GetProfile().IsSavePending());
    EXPECT_EQ(scene->getChildren().size(), children);

    std::filesystem::remove(dir.file("Tarvolin.save"));
    gm->update(Profile::kSaveRetrySeconds / 2);
    EXPECT_TRUE(gm->GetProfile().IsSavePending()) << "not before its time";
    gm->update(Profile::kSaveRetrySeconds / 2);
    EXPECT_FALSE(gm->GetProfile().IsSavePending());
    EXPECT_EQ(savedOnDisk().flags, 1u);
    EXPECT_EQ(scene->getChildren().size(), children - 1) << "the notice goes";
    EXPECT_EQ(log.countContaining("written after all"), 1u);
}

TEST_F(GameManagerTest, BackQueue)
{
    GameManager* gm = manager();
    Log presses;
    engine::RefPtr<Screen> stays(new Screen(presses, "stays", false));
    engine::RefPtr<Screen> closes(new Screen(presses, "closes", true));
    engine::RefPtr<Screen> opener(new Screen(presses, "opener", false));
    for (Screen* s : {stays.get(), closes.get(), opener.get()})
        s->release();

    pressBack(); // empty: ignored
    EXPECT_TRUE(presses.empty());

    gm->regBackQueue(stays.get(), BackQueue::Bind(stays.get(), &Screen::onBack), stays.get());
    gm->regBackQueueFront(opener.get(),
                          BackQueue::Bind(opener.get(), &Screen::onBack)); // underneath everything
    gm->regBackQueue(closes.get(), BackQueue::Bind(closes.get(), &Screen::onBack));
    EXPECT_EQ(gm->GetBackQueue().Size(), 3u);

    pressBack(); // top closes itself
    pressBack(); // a handler that does not pop is called again on the next press
    pressBack();
    EXPECT_EQ(presses, (Log{"closes", "stays:self", "stays:self"}));
    EXPECT_EQ(gm->GetBackQueue().Size(), 2u);

    gm->popBackQueue();
    pressBack();
    EXPECT_EQ(presses.back(), "opener");

    gm->CleanUp();
    EXPECT_TRUE(gm->isBackQueueEmpty());
    gm->popBackQueue(); // popping an empty queue is harmless
    pressBack();
    EXPECT_EQ(presses.size(), 4u);
}

TEST_F(GameManagerTest, LowHealthThresholds)
{
    struct Case
    {
        int hp, maxHp;
        bool low;
    };
    const Case cases[] = {
        {5, 100, true}, {6, 100, true}, {24, 100, true}, {25, 100, false}, {26, 100, false},
        {5, 10, true}, // at most 5 HP, though more than a quarter
        {6, 10, false}, {6, 20, false}, {1, 3, true},    {0, 0, true},     {7, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeroMarks::IsLowHealth(c.hp, c.maxHp), c.low) << c.hp << "/" << c.maxHp;
}

TEST_F(GameManagerTest, LowHealthOverlayFollowsTheHero)
{
    GameManager* gm = manager();
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    gm->Init(layer);
    engine::Sprite* overlay = gm->GetMarks().GetRedOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getParent(), layer.get());

    gm->GetCamera().SetOffset({100, 50});
    for (int i = 0; i < 10; ++i)
        gm->GetCamera().ComputeOffset(); // the view glides to a new offset
    gm->GetMarks().UpdateLowHealth(true, 5, 100, {400, 300}, gm->GetCamera().GetOffset());
    EXPECT_TRUE(gm->GetMarks().IsRedOverlayOn());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(300, 250));

    gm->GetMarks().UpdateLowHealth(true, 5, 100, {500, 300},
                                   gm->GetCamera().GetOffset()); // placed again every such frame
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(400, 250));

    gm->GetMarks().UpdateLowHealth(true, 60, 100, {500, 300}, gm->GetCamera().GetOffset());
    EXPECT_FALSE(overlay->isVisible());
    gm->GetMarks().UpdateLowHealth(true, 5, 100, {0, 0}, gm->GetCamera().GetOffset());
    gm->GetMarks().UpdateLowHealth(false, 5, 100, {0, 0},
                                   gm->GetCamera().GetOffset()); // a dead hero shows none
    EXPECT_FALSE(gm->GetMarks().IsRedOverlayOn());
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(GameManagerTest, InitBuildsTheFloorsPresentationOnItsLayer)
{
    GameManager* gm = manager();
    engine::RefPtr<engine::Layer> first = engine::Layer::create();
    gm->Init(first);
    // Eight presentation nodes and the 876 pooled effects, pickups and digits.
    EXPECT_EQ(first->getChildrenCount(), 8u + 876u);
    // A missing picture keeps the overlay's plain scale instead of dividing by zero.
    EXPECT_FLOAT_EQ(gm->GetMarks().GetRedOverlay()->getScale(), 4.0f);
    EXPECT_GT(gm->GetMarks().GetRedOverlay()->getNumberOfRunningActions(), 0u);

    engine::RefPtr<engine::Layer> second = engine::Layer::create();
    gm->CleanUp();
    gm->Init(second);
    EXPECT_EQ(second->getChildrenCount(), 8u + 876u);
    EXPECT_EQ(gm->GetMarks().GetRedOverlay()->getParent(), second.get());
    EXPECT_EQ(engine::Director::get().getScheduler().getTimeScale(), 1.0f);
}

TEST_F(GameManagerTest, SlashPathIsDrawnAsTwoSegmentsInThree)
{
    std::vector<engine::Vec2> path;
    for (int i = 0; i < 8; ++i)
        path.push_back({i * 10.0f, i * 5.0f});
    auto drawn = [&](size_t start)
    {
        engine::RefPtr<engine::DrawNode> canvas = engine::DrawNode::create();
        HeroMarks::DrawPath(canvas, path, start);
        return canvas->getVertices().size();
    };
    // Each dash is a dark edge and a light stroke over it.
    auto expected = [&](std::initializer_list<size_t> ends)
    {
        engine::RefPtr<engine::DrawNode> canvas = engine::DrawNode::create();
        for (size_t i : ends)
        {
            canvas->drawSegment(path[i - 1], path[i], SlashPathPainter::kEdge, {0, 0, 0, 1});
            canvas->drawSegment(path[i - 1], path[i], SlashPathPainter::kStroke, {1, 1, 1, 1});
        }
        return canvas->getVertices().size();
    };
    EXPECT_EQ(drawn(0), expected({1, 2, 4, 5, 7}));
    EXPECT_EQ(drawn(3), expected({4, 5, 7}));
    EXPECT_EQ(drawn(7), expected({7}));
    EXPECT_EQ(drawn(8), 0u);
    path.resize(1);
    EXPECT_EQ(drawn(0), 0u);
}

// While the finger is down the path shows where the stamina runs out: a ring ahead on
// the line while it can grow, a red stop and a line to the finger once it cannot.
TEST_F(GameManagerTest, TheDrawnPathShowsWhereTheStaminaRunsOut)
{
    const std::vector<engine::Vec2> path = {{0, 0}, {10, 0}, {20, 0}};
    auto vertices = [&](size_t capacity, const engine::Vec2& finger)
    {
        engine::RefPtr<engine::DrawNode> canvas = engine::DrawNode::create();
        SlashPathPainter::DrawLimit(canvas, path, capacity, 10, finger);
        return canvas;
    };
    // Room for 10 more points: a ring 100 points on, along the path's direction.
    engine::RefPtr<engine::DrawNode> ahead = vertices(13, {25, 0});
    ASSERT_FALSE(ahead->getVertices().empty());
    // The bounds start inside out, so the first vertex sets both of them.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : ahead->getVertices())
    {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // The middle of the drawn extent is the ring's centre. A capacity of 13 less the 3 points
    // present leaves 10, at a spacing of 10 each, which is 100 beyond the last point at 20.
    EXPECT_NEAR((minX + maxX) * 0.5f, 120, 1);
    // Full: the stop at the end, and a line to a finger far beyond it (more vertices
    // than the stop alone).
    const size_t stopOnly = vertices(3, {21, 0})->getVertices().size();
    EXPECT_GT(stopOnly, 0u);
    // The path and capacity are the same as for the stop alone and only the finger has moved, from
    // 21 to 300, so the additional vertices come from the line to it.
    EXPECT_GT(vertices(3, {300, 0})->getVertices().size(), stopOnly);
}

TEST_F(GameManagerTest, SaveRaisesTheDeepestStageAndReportsFailure)
{
    GameManager* gm = manager();
    ASSERT_TRUE(gm->Save());
    EXPECT_EQ(savedOnDisk().deepestStage, 1u); // the stage counter starts at 1
    EXPECT_EQ(gm->GetSaveData().deepestStage, 1u);

    // Changed on disk behind the manager's back, so the 99 can reach its record only through
    // ReLoad.
    sSaveData edited = savedOnDisk();
    edited.sweets = 99;
    ASSERT_EQ(FileOperation::Save(edited), 1);
    gm->ReLoad();
    EXPECT_EQ(gm->GetSaveData().sweets, 99u);

    const std::string before = dir.read("Tarvolin.save");
    // Makes the writable path a plain file. Nothing can be created beneath a file, so the save has
    // to fail.
    engine::FileUtils::get().setWritablePath(dir.write("not-a-dir", "x"));
    EXPECT_FALSE(gm->Save());
    engine::FileUtils::get().setWritablePath(dir.path());
    // A failed save must leave the earlier file exactly as it was.
    EXPECT_EQ(dir.read("Tarvolin.save"), before);
}

TEST_F(GameManagerTest, SettingsToggles)
{
    GameManager* gm = manager();
    // The default of 3 has both sounds on, with music as the bit worth 1 and effects as the bit
    // worth 2. The three toggles therefore give 2, then 0, then 1, and each is saved at once.
    gm->ToggleBGM();
    EXPECT_EQ(gm->GetSaveData().soundSettings, 2u);
    EXPECT_EQ(savedOnDisk().soundSettings, 2u);
    gm->ToggleSFX();
    EXPECT_EQ(gm->GetSaveData().soundSettings, 0u);
    gm->ToggleBGM();
    EXPECT_EQ(savedOnDisk().soundSettings, 1u);

    gm->ToggleMovementMode();
    EXPECT_EQ(gm->GetSaveData().movementMode, 1);
    EXPECT_EQ(savedOnDisk().movementMode, 0); // persisted by the next save
    gm->ToggleMovementMode();
    EXPECT_EQ(gm->GetSaveData().movementMode, 0);
}

TEST_F(GameManagerTest, PausedFrameStopsAfterTheRoomMaps)
{
    GameManager* gm = manager();
    gm->setPause(true);
    gm->update(1.0f / 60); // nothing to step yet, and nothing may fail
    gm->setPause(false);
    gm->update(1.0f / 60);
    // Init has not been called, so there is no floor to draw either. Nothing is compared; the test
    // asks only that these calls return.
    gm->draw(nullptr);
    SUCCEED();
}

TEST(SaveDataState, EveryFieldUnderItsOwnName)
{
    sSaveData r;
    r.gems = 9;
    r.itemIds[3] = 42;
    const engine::ValueMap state = Profile::ToValueMap(r);
    EXPECT_EQ(state.size(), 21u);
    for (const char* key :
         {"version",    "level",         "sweets",        "staminaStat",   "hpStat",       "speedStat",
          "attackStat", "equippedSlots", "equippedCount", "itemIds",       "itemLevels",   "inventoryCount",
          "deaths",     "tutorialFlags", "deepestStage",  "soundSettings", "movementMode", "highscore",
          "gems",       "flags",         "adSweetTime"})
        EXPECT_EQ(state.count(key), 1u) << key;
    EXPECT_EQ(state.at("gems").asInt(), 9);
    EXPECT_EQ(state.at("itemIds").asValueVector().size(), 128u);
    EXPECT_EQ(state.at("itemIds").asValueVector()[3].asInt(), 42);
    EXPECT_EQ(state.at("equippedSlots").asValueVector().size(), 3u);
}
