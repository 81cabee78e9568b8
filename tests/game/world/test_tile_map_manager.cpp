/*
 * Runs TileMapManager over small fixture rooms and checks which room it loads, where hero and
 * portal go, how a room switch unfolds and how item spots are filled. rooms() writes a level list
 * into a scratch resource root and makes a fresh manager for it; the test then calls Init or
 * InitSingle, and GetSpawnPoint where the portal matters, because that call also places it. Time
 * passes only when a test steps update(), mostly through run(). The game manager is a singleton,
 * so SetUp and TearDown both clean it, and event names from its two streams collect in transitions
 * and uiEvents.
 */
#include "game/core/GameEvent.h"
#include "game/entities/AnimatedItem.h"
#include "game/entities/Chest.h"
#include "game/entities/Item.h"
#include "game/entities/Player.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::Vec2;

namespace
{

const std::string kFixtures = std::string(TARVOLIN_TEST_FIXTURES) + "/world/";

// A walker standing in for the hero (the rooms place it and portals test it).
class Walker : public GameObject
{
public:
    static Walker* create() { return engine::createAutoreleased<Walker>("no_such_armature"); }
};

// The rooms of a run come from data/level.json under the resource root; each test
// writes the list it needs into a scratch root.
class RoomManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::FileUtils& files = engine::FileUtils::get();
        mOldRoot = files.getResourceRoot();
        mOldWritable = files.getWritablePath();
        // Points writes at a scratch directory for the length of the test; TearDown puts both old
        // paths back.
        files.setWritablePath(mSave.path());
        game = GameManager::GetInstance();
        game->CleanUp();
        layer = engine::Layer::create();
        hero = Walker::create();
        // A fixed seed makes the random choices repeat from run to run. The tests still accept
        // either spawn point, so they do not depend on which one this seed picks.
        srand48(11);
        subscribe(game->getTransitionEventStream(), transitions);
        subscribe(game->getUIEventStream(), uiEvents);
    }
    void TearDown() override
    {
        // The callbacks hold references to this fixture's vectors, so they must be gone before the
        // fixture is destroyed. Each subscription is returned to the stream it came from, hence
        // the pairs.
        for (auto& [stream, subscription] : mSubscriptions)
            stream->Unsubscribe(subscription);
        // The game manager was handed a plain pointer to the tile map manager, so it is cleaned up
        // while that object still exists.
        game->CleanUp();
        TileMapManager::Destroy();
        engine::FileUtils::get().setResourceRoot(mOldRoot);
        engine::FileUtils::get().setWritablePath(mOldWritable);
        hero = nullptr;
        layer = nullptr;
        engine::AutoreleasePool::get().clear();
    }

    void subscribe(EventStream* stream, std::vector<std::string>& into)
    {
        // Only the names are kept, in order of arrival; anything on the stream that is not a
        // GameEvent is skipped.
        mSubscriptions.push_back({stream, stream->Subscribe(this,
                                                            [&into](engine::Ref* event)
                                                            {
                                                                if (auto* e = dynamic_cast<GameEvent*>(event))
                                                                    into.push_back(e->getEventName());
                                                            })});
    }

    // A manager over a list of rooms (file names of tests/fixtures/world).
    TileMapManager* rooms(const std::vector<std::string>& files)
    {
        // Each room gets an inner array of its own: two files give {"Level":
        // [["<path>a.tmx"],["<path>b.tmx"]]}.
        std::string json = "{\"Level\": [";
        for (size_t i = 0; i < files.size(); ++i)
            json += std::string(i ? "," : "") + "[\"" + kFixtures + files[i] + "\"]";
        mRoot.write("data/level.json", json + "]}");
        engine::FileUtils::get().setResourceRoot(mRoot.path());
        // The list and the resource root are in place before the old manager goes and a new one is
        // made. A pointer from an earlier rooms() call is dead after this, which is why tests
        // assign m again.
        TileMapManager::Destroy();
        TileMapManager* manager = TileMapManager::GetInstance();
        game->SetTileMapManager(manager);
        return manager;
    }

    // Needs a loaded room, since getCurrentTileMap() is null when the level list could not be
    // read. The name includes the kFixtures prefix, as written in the list.
    static std::string fileOf(const TileMapManager* m) { return m->getCurrentTileMap()->getFileName(); }
    static int count(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Steps the manager like the game manager does, in frames of 1/60 s.
    static void run(TileMapManager* m, float seconds)
    {
        // Adding up 1/60 in floats can cost one extra frame, so the times used in the tests keep
        // clear of the quarter and half second marks by more than a frame.
        for (float t = 0; t < seconds; t += 1 / 60.f)
            m->update(1 / 60.f);
    }
    Vec2 centreOf(const TileMapManager* m, int c, int r) const
    {
        return Helper::GridIndexToPos(Vec2(static_cast<float>(c), static_cast<float>(r)),
                                      m->getCurrentTileMap());
    }

    LogCapture log;
    TempDir mSave, mRoot;
    std::string mOldRoot, mOldWritable;
    std::vector<std::pair<EventStream*, Subscription*>> mSubscriptions;
    GameManager* game = nullptr;
    engine::RefPtr<engine::Layer> layer;
    engine::RefPtr<Walker> hero;
    std::vector<std::string> transitions, uiEvents;
};

} // namespace

TEST_F(RoomManagerTest, InitLoadsTheStageRoomOrTheFirstForAnIndexPastTheEnd)
{
    TileMapManager* m = rooms({"escape.tmx", "clear.tmx"});
    m->Init(layer.get(), 1);
    EXPECT_EQ(fileOf(m), kFixtures + "clear.tmx");
    EXPECT_EQ(m->GetCurrentLevel(), 1);
    EXPECT_EQ(m->GetNextLevel(), 2);
    // -1 stands for no previous room: Init at index 1 does not count room 0 as visited.
    EXPECT_EQ(m->GetPreviousLevel(), -1);
    EXPECT_FALSE(m->getCurrentCollisionLayer()->isVisible());
    for (int type = 0; type < TileMapManager::kPortalSlots; ++type)
    {
        ASSERT_NE(m->GetPortal(type), nullptr);
        EXPECT_FALSE(m->GetPortal(type)->isVisible());
        EXPECT_EQ(m->GetPortal(type)->getParent(), layer.get());
    }
    // Every type below kPortalSlots has just given a portal, so a null here also means there are
    // no more than six slots.
    EXPECT_EQ(m->GetPortal(6), nullptr);

    m = rooms({"escape.tmx", "clear.tmx"});
    m->Init(layer.get(), 7);
    EXPECT_EQ(fileOf(m), kFixtures + "escape.tmx");
    EXPECT_EQ(m->GetCurrentLevel(), 0);
    EXPECT_EQ(m->GetLevelType(), "escape");
    EXPECT_EQ(m->GetLevelClearType(), "portal");
}

TEST_F(RoomManagerTest, ThePortalStandsWhereTheObjectiveSays)
{
    // Any stage that gets a portal will do; at a multiple of 21 such as 21 or 42 none would be
    // placed.
    game->GetStage().Set(3);
    // "escape": at the exit.
    TileMapManager* m = rooms({"escape.tmx"});
    m->Init(layer.get(), 0);
    const Vec2 spawn = m->GetSpawnPoint();
    EXPECT_TRUE(spawn == centreOf(m, 1, 1) || spawn == centreOf(m, 4, 4));
    EXPECT_TRUE(m->GetPortal(0)->isVisible());
    EXPECT_EQ(m->GetPortal(0)->GetGamePos(), centreOf(m, 4, 1));
    EXPECT_EQ(m->GetPortal(0)->GetGamePos(), m->GetMapObjPoint("Exit", "portal"));

    // "clear": hidden at (0, 0) until the objective shows it, and then only once.
    m = rooms({"clear.tmx"});
    m->Init(layer.get(), 0);
    // Called for its side effect: this is the step that decides about the portal, and for "clear"
    // it leaves it hidden.
    m->GetSpawnPoint();
    EXPECT_FALSE(m->GetPortal(0)->isVisible());
    EXPECT_EQ(m->GetPortal(0)->GetGamePos(), Vec2(0, 0));
    m->PlacePortal(0, Vec2(500, 300));
    EXPECT_TRUE(m->GetPortal(0)->isVisible());
    EXPECT_EQ(m->GetPortal(0)->GetGamePos(), Vec2(500, 300));
    // The portal is already out, so this second call must not move it to (900, 300).
    m->PlacePortal(0, Vec2(900, 300));
    EXPECT_EQ(m->GetPortal(0)->GetGamePos(), Vec2(500, 300));

    // Anything else: on the spawn point the hero did not take.
    m = rooms({"hunt.tmx"});
    m->Init(layer.get(), 0);
    const Vec2 heroAt = m->GetSpawnPoint();
    EXPECT_TRUE(m->GetPortal(0)->isVisible());
    // The room has two spawn points, (1, 1) and (4, 4); whichever one the hero drew, the portal
    // has to be on the other.
    EXPECT_NE(m->GetPortal(0)->GetGamePos(), heroAt);
    EXPECT_TRUE(m->GetPortal(0)->GetGamePos() == centreOf(m, 1, 1) ||
                m->GetPortal(0)->GetGamePos() == centreOf(m, 4, 4));
}

TEST_F(RoomManagerTest, StagesThatAreMultiplesOf21PlaceNoPortal)
{
    // Stage 0 is the exception: it divides by 21 as well, yet it gets its portal. The neighbours
    // 20 and 22 pin the rule to the exact multiples.
    const std::pair<int, bool> cases[] = {{0, true},  {20, true},  {21, false},
                                          {22, true}, {42, false}, {63, false}};
    for (const auto& [stage, placed] : cases)
    {
        TileMapManager* m = rooms({"escape.tmx"});
        m->Init(layer.get(), 0);
        // Set after Init and before GetSpawnPoint, because the stage is looked at when the spawn
        // point is asked for. During Init the stage is still the one from the previous case.
        game->GetStage().Set(stage);
        m->GetSpawnPoint();
        EXPECT_EQ(m->GetPortal(0)->isVisible(), placed) << "stage " << stage;
    }
}

TEST_F(RoomManagerTest, WithNoFreeSpawnPointTheRoomsFirstOneOrItsCentreIsUsedAndReportedOnce)
{
    TileMapManager* m = rooms({"one_spawn.tmx"});
    m->Init(layer.get(), 0);
    EXPECT_EQ(m->GetSpawnPoint(), centreOf(m, 2, 3));
    // The first call takes the only point and has nothing to report. The second finds it taken,
    // falls back to the same point and logs; the third falls back again silently, so the count
    // stays at 1.
    EXPECT_EQ(log.countContaining("Teleporter"), 0u);
    EXPECT_EQ(m->GetSpawnPoint(), centreOf(m, 2, 3));
    EXPECT_EQ(m->GetSpawnPoint(), centreOf(m, 2, 3));
    EXPECT_EQ(log.countContaining("one_spawn.tmx has no free \"Teleporter\""), 1u);

    m = rooms({"no_spawn.tmx"});
    m->Init(layer.get(), 0);
    const engine::Size size = m->getCurrentTileMap()->getContentSize();
    // With no spawn point to fall back on, the answer is half the map's content size in each
    // direction.
    EXPECT_EQ(m->GetSpawnPoint(), Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(log.countContaining("no_spawn.tmx has no free \"Teleporter\""), 1u);
}

TEST_F(RoomManagerTest, BossIndicesAnnounceTheBossDungeonAndSwitchAsUsual)
{
    // 48 entries make 46 a valid index with one more room after it, so neither boss switch runs
    // into the end of the list.
    std::vector<std::string> list(48, "escape.tmx");
    list[22] = list[46] = "clear.tmx";
    TileMapManager* m = rooms(list);
    m->Init(layer.get(), 21);
    m->SetPlayer(hero.get());
    for (int index : {22, 46, 5})
    {
        transitions.clear();
        uiEvents.clear();
        m->SwitchMap(index);
        const bool boss = index != 5;
        // The events are counted before any update, so SwitchMap itself must send them rather than
        // the later swap of rooms.
        EXPECT_EQ(count(transitions, "onEnterBossDungeon"), boss ? 1 : 0) << index;
        EXPECT_EQ(count(transitions, "onEnterDungeon"), boss ? 0 : 1) << index;
        EXPECT_EQ(count(uiEvents, "showWhiteFlash"), 1) << index;
        // Longer than the half second a switch takes, so the next round starts with no transition
        // under way.
        run(m, 0.6f);
        EXPECT_EQ(m->GetCurrentLevel(), index);
        EXPECT_EQ(m->GetNextLevel(), index + 1);
    }
    EXPECT_EQ(fileOf(m), kFixtures + "escape.tmx");
}

TEST_F(RoomManagerTest, ARoomSwitchSwapsRoomsAtAQuarterSecondAndFreesTheHeroAtHalf)
{
    TileMapManager* m = rooms({"escape.tmx", "hunt.tmx"});
    m->Init(layer.get(), 0);
    // A real Player is needed here, because the test follows the input lock, which the plain
    // Walker is not used for.
    engine::RefPtr<Player> player = Player::create("");
    ASSERT_TRUE(player);
    layer->addChild(player.get());
    m->SetPlayer(player.get());
    game->GetStage().Set(1);
    player->SetGamePos(m->GetSpawnPoint());
    EXPECT_FALSE(m->CheckIfTransition());

    m->SwitchMap(1);
    EXPECT_TRUE(m->CheckIfTransition());
    run(m, 0.2f);
    EXPECT_TRUE(player->GetInputLocked());
    EXPECT_EQ(fileOf(m), kFixtures + "escape.tmx");
    // About 0.3 s in total: past the swap at 0.25 s but short of 0.5 s, so the new room is loaded
    // while the hero is still locked.
    run(m, 0.1f);
    EXPECT_EQ(fileOf(m), kFixtures + "hunt.tmx");
    EXPECT_EQ(m->GetPreviousLevel(), 0);
    EXPECT_EQ(m->GetNextLevel(), 2);
    // The stage goes from 1 to 2 with the swap, not when the switch is asked for or when it ends.
    EXPECT_EQ(game->GetStage().Get(), 2);
    const Vec2 at = player->GetGamePos();
    EXPECT_TRUE(at == centreOf(m, 1, 1) || at == centreOf(m, 4, 4));
    EXPECT_TRUE(m->GetPortal(0)->isVisible()); // "hunt": on the other spawn point
    EXPECT_NE(m->GetPortal(0)->GetGamePos(), at);
    EXPECT_TRUE(m->CheckIfTransition());
    EXPECT_TRUE(player->GetInputLocked());
    run(m, 0.25f);
    EXPECT_FALSE(m->CheckIfTransition());
    EXPECT_FALSE(m->GetInTransition());
    EXPECT_FALSE(player->GetInputLocked());
}

TEST_F(RoomManagerTest, AMissingLevelListLeavesAnEmptyFloorAndSaysSo)
{
    // The file exists but stops after the colon, so reading it succeeds and parsing it fails.
    mRoot.write("data/level.json", "{\"Level\": ");
    engine::FileUtils::get().setResourceRoot(mRoot.path());
    TileMapManager::Destroy();
    TileMapManager* m = TileMapManager::GetInstance();
    m->Init(layer.get(), 3);
    EXPECT_EQ(m->getCurrentTileMap(), nullptr);
    EXPECT_EQ(m->GetLevelCount(), 0);
    EXPECT_EQ(m->GetLevelType(), "fail");
    EXPECT_EQ(m->GetSpawnPoint(), Vec2(0, 0));
    EXPECT_TRUE(m->GetEnemyObjects().empty());
    // Stepping a manager without a room must do no harm.
    m->update(1 / 60.f);
    EXPECT_EQ(log.countContaining("level.json"), 2u); // the parse error, then the stage without a room
}

TEST_F(RoomManagerTest, TheLastRoomEndsTheLevelWithoutAFlash)
{
    TileMapManager* m = rooms({"escape.tmx", "clear.tmx"});
    m->Init(layer.get(), 1);
    m->SetPlayer(hero.get());
    game->GetStage().Set(2);
    // The list holds rooms 0 and 1, so index 2 is one past the end. The dungeon event is still
    // sent, but the flash is not.
    m->SwitchMap(2);
    EXPECT_EQ(count(transitions, "onEnterDungeon"), 1);
    EXPECT_EQ(count(uiEvents, "showWhiteFlash"), 0);
    run(m, 0.3f);
    // Nothing was switched: the level is over and the room stays as it was.
    EXPECT_EQ(fileOf(m), kFixtures + "clear.tmx");
    EXPECT_EQ(game->GetStage().Get(), 2);
    EXPECT_FALSE(m->GetInTransition());
    // Only about 0.3 s of frames have run, so the timer cannot have counted from zero to 0.5;
    // ending the level moves it there.
    EXPECT_GE(m->GetTransitionTimer(), 0.5f);
    EXPECT_EQ(count(uiEvents, "showWhiteFlash"), 0);
}

TEST_F(RoomManagerTest, ItemSpotsFillFromThePools)
{
    // The pools come from the game manager, so it is set up before the room whose spots draw on
    // them.
    game->Init(layer.get());
    TileMapManager* m = rooms({"items.tmx"});
    m->InitSingle(layer.get(), kFixtures + "items.tmx", false);
    FloorPools& pools = game->GetPools();

    int health = 0;
    // Pool objects are reused, so the list also holds idle ones; those that are not free are the
    // ones the room put out.
    for (const auto& pickup : pools.GetHealthPickups())
        if (!pickup->IsFree())
        {
            ++health;
            EXPECT_EQ(pickup->GetGamePos(), centreOf(m, 3, 3)); // the rate 100 spot, never the rate 0 one
        }
    EXPECT_EQ(health, 1);

    int chests = 0;
    for (const auto& chest : pools.GetChests())
        if (!chest->IsFree())
        {
            ++chests;
            EXPECT_EQ(chest->GetTier(), 2u);
            EXPECT_EQ(chest->GetGamePos(), centreOf(m, 4, 4));
        }
    EXPECT_EQ(chests, 1);

    int sweets = 0;
    for (const auto& item : pools.GetItems())
        if (!item->IsFree()) ++sweets;
    EXPECT_EQ(sweets, 3);
}
