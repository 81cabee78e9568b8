/*
 * Follows a run through its turning points: checkpoints, clearing a room, dying, taking or
 * declining a second chance, and what the saved record holds afterwards. Most tests use a fixture
 * with a hero and a game manager on a test floor and drive them frame by frame, as death, combo
 * and markers change only when update is called. The death tests share one path: the hero's death
 * plays out, the next manager update opens the offer, and then Retry or GameOver ends it. The
 * tests without the fixture set up the writable folder themselves and destroy the shared
 * GameManager when done, so that it does not carry over into the next test.
 */
#include "game/core/FileOperation.h"
#include "game/entities/PlayContext.h"
#include "game/run/HelperRun.h"
#include "game/run/LoseScreen.h"
#include "game/services/AdManager.h"
#include "game/support/TestFloor.h"
#include "game/world/IsoHelper.h"
#include "game/world/Portal.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace
{
const std::string kFixtures = std::string(TARVOLIN_TEST_FIXTURES) + "/entities/";

class RunProgressTest : public TestFloor
{
protected:
    // Lets the hero's death play out and the game manager notice it.
    void dieAndLose()
    {
        // Far more damage than the hero has health, so one hit is enough.
        hero->Hit(10000);
        for (int i = 0; i < 100; ++i)
            hero->update(kFrame);
        // A fatal failure leaves only this helper, not the test that called it.
        ASSERT_TRUE(hero->GetDeathFinished());
        // The lose sequence starts in the manager's update, which therefore has to come after the
        // hero's death has finished.
        game()->update(kFrame);
    }
    // Reads the record back from the file, so a test sees what was really saved and not the
    // manager's copy in memory.
    sSaveData onDisk()
    {
        sSaveData record;
        FileOperation::Load(record);
        return record;
    }
};

TEST(GemCost, DoublesWithEachDeathUpToEight)
{
    // The cost is 1 up to the first death, then doubles: 2 deaths cost 2, 3 cost 4, 4 cost 8, and
    // it stays at 8 from there.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {9, 8}};
    for (const auto& [deaths, gems] : cases)
        EXPECT_EQ(Helper::GetGemCost(deaths), gems) << deaths;
}

TEST(Checkpoints, CurrentNextAndFirstOverTheList)
{
    TempDir dir;
    engine::FileUtils& files = engine::FileUtils::get();
    const std::string root = files.getResourceRoot();
    files.setWritablePath(dir.path());
    sSaveData record;
    record.deepestStage = 25;
    ASSERT_EQ(FileOperation::Save(record), 1);
    // The saved record and the resource root are both in place before GetInstance, so the manager
    // works with deepest stage 25 and the fixture's list.
    files.setResourceRoot(kFixtures); // data/checkpoints.json: [10, 20, 30]
    {
        LogCapture log;
        GameManager* game = GameManager::GetInstance();
        // The highest checkpoint not above the stage: for 25 that is 20.
        EXPECT_EQ(game->GetStage().CurrentCheckpoint(game->GetProfile().Record().deepestStage), 20);
        EXPECT_EQ(game->GetStage().NextCheckpoint(25), 30);
        // The next checkpoint must lie strictly above the stage, so 30 has none left and gives 0.
        EXPECT_EQ(game->GetStage().NextCheckpoint(30), 0);
        EXPECT_EQ(game->GetStage().NextCheckpoint(0), 10);
        EXPECT_EQ(game->GetStage().FirstCheckpoint(), 10);
        EXPECT_TRUE(game->GetStage().IsCheckpoint(20));
        EXPECT_FALSE(game->GetStage().IsCheckpoint(25));
        GameManager::DestroyInstance();
    }
    // FileUtils is shared by the whole process, so later tests would otherwise look for their data
    // in the fixtures.
    files.setResourceRoot(root);
    engine::AutoreleasePool::get().clear();
}

TEST_F(RunProgressTest, ClearRoomWithAMonsterTypeWaitsOnlyForThatKind)
{
    loadRoom(kFixtures + "clear_ghost1.tmx", true);
    // Each entry is a monster type and whether it is dead; type 0 is the ghost1 this room asks
    // for, 6 the wisp.
    std::vector<RoomObjective::RoomMonster> monsters = {{0, false}, {6, false}};
    // The callback holds the vector by reference, so changes made to it below are seen at the next
    // check. The vector must therefore outlive every check of the objective.
    game()->GetObjective().SetMonsterRoster([&](std::vector<RoomObjective::RoomMonster>& out)
                                            { out = monsters; });
    EXPECT_FALSE(game()->GetObjective().IsMet(game()->GetTileMapManager()));
    Portal* portal = game()->GetTileMapManager()->GetPortal(0);
    ASSERT_NE(portal, nullptr);
    EXPECT_FALSE(portal->isVisible());
    monsters[0].dead = true; // the last ghost1 dies, a wisp remains
    // IsMet only answers the question; ProcessObjective acts on it by marking the room cleared and
    // showing the portal.
    PlayContext::Get()->ProcessObjective();
    EXPECT_TRUE(game()->GetObjective().IsCleared());
    EXPECT_TRUE(portal->isVisible());
}

TEST_F(RunProgressTest, ClearRoomWithoutAMonsterTypeWaitsForEveryMonster)
{
    loadRoom(kFixtures + "clear_all.tmx", true);
    // The ghost1 is already dead, so only the living wisp keeps the room closed, which it could
    // not do in the room above.
    std::vector<RoomObjective::RoomMonster> monsters = {{0, true}, {6, false}};
    game()->GetObjective().SetMonsterRoster([&](std::vector<RoomObjective::RoomMonster>& out)
                                            { out = monsters; });
    PlayContext::Get()->ProcessObjective();
    EXPECT_FALSE(game()->GetObjective().IsCleared());
    monsters[1].dead = true;
    EXPECT_TRUE(game()->GetObjective().IsMet(game()->GetTileMapManager()));
    monsters.clear();
    EXPECT_TRUE(game()->GetObjective().IsMet(game()->GetTileMapManager()))
        << "a room without agents is clear";
}

TEST_F(RunProgressTest, PortalOpensBesideTheHeroOnAFreeCell)
{
    loadRoom(kFixtures + "clear_all.tmx", true);
    const engine::TMXTiledMap* map = TileMapManager::GetCurrentTileMapIfAny();
    // The hero stands in cell (1, 1), so the portal has to move to a neighbour, here (1, 2), and
    // not open on top of him.
    hero->SetGamePos(Helper::GridIndexToPos(Vec2(1, 1), map));
    // Completes the objective directly, without a roster, since only the portal's place matters
    // here.
    game()->GetObjective().Complete(hero->GetGamePos(), game()->GetTileMapManager());
    Portal* portal = game()->GetTileMapManager()->GetPortal(0);
    EXPECT_EQ(Helper::GetGridIndex(portal->GetGamePos(), map), Vec2(1, 2));
}

TEST_F(RunProgressTest, DyingSavesBeforeTheSecondChanceScreenOpens)
{
    // create returns an autoreleased layer; the RefPtr keeps it alive for the whole test.
    engine::RefPtr<engine::Layer> secondChance = engine::Layer::create();
    game()->GetDeath().SetSecondChanceLayer(secondChance.get());
    // Handing the layer over hides it, so its being visible later shows that dying opened it.
    EXPECT_FALSE(secondChance->isVisible());
    // Makes stage 7 the one the saved record should hold as its deepest.
    game()->GetStage().Set(7);
    EventCounter ui(game()->getUIEventStream());
    const uint32_t deathsBefore = onDisk().deaths;

    dieAndLose();
    EXPECT_TRUE(game()->GetDeath().mLoseTriggered);
    const sSaveData saved = onDisk();
    EXPECT_EQ(saved.deaths, deathsBefore + 1);
    EXPECT_EQ(saved.deepestStage, 7u);
    EXPECT_EQ(game()->getDeathCount(), 1);
    EXPECT_TRUE(secondChance->isVisible());
    EXPECT_TRUE(game()->getPause());
    EXPECT_EQ(ui.count("hideGameUI"), 1u);
    EXPECT_EQ(ui.count("onSecondChanceOpened"), 1u);
    EXPECT_FALSE(game()->isBackQueueEmpty());
    // The hero is still dead in this frame, so without mLoseTriggered the death would be counted
    // and saved again.
    game()->update(kFrame);
    EXPECT_EQ(onDisk().deaths, deathsBefore + 1) << "the lose sequence runs once";
}

TEST_F(RunProgressTest, ContinuingRevivesTheHeroWithFiveSecondsOfProtection)
{
    engine::RefPtr<engine::Layer> secondChance = engine::Layer::create();
    game()->GetDeath().SetSecondChanceLayer(secondChance.get());
    dieAndLose();
    // Retry uses up a continue that must have been granted first; here it is added by hand in
    // place of a paid one.
    game()->GetDeath().AddRetry(1);
    EXPECT_TRUE(game()->GetDeath().HasRetry());
    game()->Retry(nullptr);
    EXPECT_FALSE(game()->GetDeath().mLoseTriggered);
    EXPECT_FALSE(game()->GetDeath().HasRetry());
    EXPECT_FALSE(hero->GetDeathFinished());
    EXPECT_EQ(hero->GetCurrHP(), hero->GetMaxHP());
    // GetTookDamage is the time left in which hits do no harm, in seconds.
    EXPECT_FLOAT_EQ(hero->GetTookDamage(), 5);
}

class GameOverTest : public RunProgressTest, public ::testing::WithParamInterface<bool>
{
};

// Also for a hero a portal was drawing in when he died: his input is locked already.
INSTANTIATE_TEST_SUITE_P(Hero, GameOverTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "LockedByAPortal" : "Free"; });

TEST_P(GameOverTest, GivingUpRunsTheGameOverSequence)
{
    engine::RefPtr<engine::Layer> secondChance = engine::Layer::create();
    game()->GetDeath().SetSecondChanceLayer(secondChance.get());
    game()->GetStage().Set(9);
    EventCounter transitions(game()->getTransitionEventStream());
    // Has to be set before he dies, as a portal would have done.
    if (GetParam()) hero->SetInputLocked(true);
    dieAndLose();
    // A plain Layer cannot take the answer, so the back button runs the game over itself: play
    // resumes, the stage returns to 1 and the hero is hidden.
    game()->onBackPressed(); // the back button declines
    EXPECT_FALSE(game()->getPause());
    EXPECT_TRUE(game()->GetDeath().mGameOver);
    EXPECT_EQ(game()->GetStage().Get(), 1);
    EXPECT_FALSE(hero->isVisible());
    EXPECT_EQ(transitions.count("onGameOver"), 1u);

    game()->update(kFrame); // first frame: tombstone, title and tips
    EXPECT_TRUE(hero->GetInputLocked());
    EXPECT_TRUE(game()->GetDeath().mTombstone->isVisible());
    // The backdrop starts fully clear and fades in over the following frames.
    EXPECT_EQ(game()->GetDeath().mGameOverBackdrop->getOpacity(), 0);
    for (int i = 0; i < 150; ++i)
        game()->update(kFrame);
    // Half opacity is about 128 of 255, and half way there is 64; the margin of 2 absorbs rounding
    // and frame steps.
    EXPECT_NEAR(game()->GetDeath().mGameOverBackdrop->getOpacity(), 64, 2) << "half way to half opacity";
}

// A second-chance screen that only notes which answer the back button gave.
class NotingScreen : public engine::Layer, public LoseScreen
{
public:
    // Also a LoseScreen, so the back button's answer goes to its methods. Neither acts on the
    // answer, so the hero stays dead and the offer open after a press. The result is autoreleased
    // and needs a RefPtr to live on.
    static NotingScreen* create() { return engine::createAutoreleased<NotingScreen>(); }
    void onNoButton(engine::Ref*) override { answers += "no "; }
    void onContinue(engine::Ref*) override { answers += "continue "; }
    std::string answers;
};

TEST_F(RunProgressTest, TheBackButtonDeclinesThenTakesTheGrantedContinue)
{
    engine::RefPtr<NotingScreen> screen = NotingScreen::create();
    // An older entry under the offer; "below" in the answers would mean that a press fell through
    // to it.
    game()->regBackQueue(layer.get(), [&](engine::Ref*) { screen->answers += "below "; });
    game()->GetDeath().SetSecondChanceLayer(screen.get());
    dieAndLose();
    ASSERT_EQ(game()->GetBackQueue().Size(), 2u);
    game()->onBackPressed();
    EXPECT_EQ(screen->answers, "no ");
    game()->GetDeath().AddRetry(1);
    // The decline was only noted, so its entry is still there, and the granted continue adds a
    // third on top, which the next press takes.
    ASSERT_EQ(game()->GetBackQueue().Size(), 3u);
    game()->onBackPressed();
    EXPECT_EQ(screen->answers, "no continue ");
}

// A video closed early or failed sends "onAdClosed" while the dead hero still waits
// on the offer: play stays paused until the continue revives him or he gives up.
TEST_F(RunProgressTest, AClosedVideoKeepsPlayPausedUntilTheHeroRisesOrGivesUp)
{
    engine::RefPtr<engine::Layer> secondChance = engine::Layer::create();
    game()->GetDeath().SetSecondChanceLayer(secondChance.get());
    // With the hero alive there is no offer to wait for, so the end of an ad must not leave play
    // paused.
    game()->onAdClosed();
    EXPECT_FALSE(game()->getPause()) << "alive, an ad's end resumes play";
    dieAndLose();
    game()->onAdOpened();
    game()->onAdClosed();
    EXPECT_TRUE(game()->getPause()) << "no continue granted";
    game()->GetDeath().AddRetry(1);
    game()->onAdClosed();
    EXPECT_TRUE(game()->getPause()) << "granted but not yet taken: the hero is still down";
    game()->Retry(nullptr);
    // The same call that kept the pause a moment ago now lifts it, because Retry has brought the
    // hero back.
    game()->onAdClosed();
    EXPECT_FALSE(game()->getPause());

    // Otherwise the five seconds granted by Retry would absorb the hit and he would not die again.
    hero->SetTookDamage(0); // past the protection of the continue
    dieAndLose();
    game()->GameOver(nullptr);
    game()->onAdOpened();
    game()->onAdClosed();
    EXPECT_FALSE(game()->getPause()) << "after giving up the game-over sequence plays";
}

TEST_F(RunProgressTest, ARevivePaysNothingAfterGivingUp)
{
    engine::RefPtr<engine::Layer> secondChance = engine::Layer::create();
    game()->GetDeath().SetSecondChanceLayer(secondChance.get());
    dieAndLose();
    game()->GameOver(nullptr);
    ASSERT_TRUE(game()->GetDeath().mGameOver);
    engine::Bridge::get().postSelector("onRVAdRewarded", {{"adType", "0"}});
    // postSelector only queues the message; the game hears of the reward here, when the hero has
    // already given up.
    engine::Bridge::get().deliverQueued();
    EXPECT_FALSE(game()->GetDeath().HasRetry());
    // The late reward does not use up the ad continue either.
    EXPECT_FALSE(game()->getUsedAdRetry());
}

TEST(SweetCounter, CreditsWhatTheRecordHoldsAndSaysHowMuch)
{
    struct Case
    {
        uint32_t owned;
        // The credited amount is what the balance really moved by, which can be less than asked:
        // 10 owned and -25 added gives -10 and leaves 0.
        long long add, credited;
        uint32_t after;
    };
    const Case cases[] = {
        {10, 5, 5, 15},
        {10, -25, -10, 0},
        {UINT32_MAX - 3, 10, 3, UINT32_MAX},
        {7, 5'000'000'000'000LL, UINT32_MAX - 7, UINT32_MAX}, // far beyond 32 bits
        {7, LLONG_MIN, -7, 0},
    };
    TempDir dir;
    engine::FileUtils::get().setWritablePath(dir.path());
    for (const Case& c : cases)
    {
        sSaveData record;
        record.sweets = c.owned;
        ASSERT_EQ(FileOperation::Save(record), 1);
        // A fresh manager for each case, so that its balance comes from the record just saved.
        GameManager::DestroyInstance();
        GameManager* game = GameManager::GetInstance();
        EXPECT_EQ(game->GetProfile().AddSweets(c.add), c.credited) << c.add;
        EXPECT_EQ(game->GetProfile().GetSweets(), c.after) << c.add;
    }
    GameManager::DestroyInstance();
    engine::AutoreleasePool::get().clear();
}

TEST_F(RunProgressTest, TutorialBitsAndCompletion)
{
    // Bit 16 is left out on purpose: 1, 2, 4, 8 and 32 are enough for completion.
    for (unsigned bit : {1u, 2u, 4u, 8u})
        game()->GetProfile().SetTutorialBit(bit);
    EXPECT_TRUE(game()->GetProfile().TutorialFinish(4));
    EXPECT_FALSE(game()->GetProfile().TutorialFinish(32));
    EXPECT_FALSE(game()->GetProfile().GetTutorialCompleted());
    game()->GetProfile().SetTutorialBit(32);
    EXPECT_TRUE(game()->GetProfile().GetTutorialCompleted());
    game()->GetProfile().SetTutorialBit(64);
    EXPECT_FALSE(game()->GetProfile().GetTutorialCompleted()) << "a bit above 32 spoils it";
    // No explicit save is made here, so setting a bit has to write the record itself.
    EXPECT_EQ(onDisk().tutorialFlags, 1u | 2u | 4u | 8u | 32u | 64u);
}

TEST_F(RunProgressTest, SlashComboClosesWhenTheDashEnds)
{
    hero->SetIsAttacking(true);
    game()->GetRunScore().IncreaseCombo();
    game()->GetRunScore().IncreaseCombo();
    // While the attack lasts, an update leaves the running combo alone.
    game()->update(kFrame);
    EXPECT_EQ(game()->GetRunScore().GetCombo(), 2);
    hero->SetIsAttacking(false);
    // The first update after the attack moves the 2 into the last combo and sets the running one
    // back to 0.
    game()->update(kFrame);
    EXPECT_EQ(game()->GetRunScore().GetCombo(), 0);
    EXPECT_EQ(game()->GetRunScore().GetLastCombo(), 2);
}

TEST_F(RunProgressTest, SweetsForALevelUpCountAttackHealthAndSpeed)
{
    // data/stats.json: 100 + 50 a level.
    EXPECT_EQ(game()->GetProfile().LevelUpPrice(), 100);
    hero->LevelUp(Player::HEALTH);
    hero->LevelUp(Player::DAMAGE);
    // Two levels bought, one in health and one in damage: 100 + 2 * 50 = 200.
    EXPECT_EQ(game()->GetProfile().LevelUpPrice(), 200);
}

TEST_F(RunProgressTest, PresentationFollowsTheHero)
{
    hero->SetGamePos(Vec2(400, 300));
    hero->MoveTo(Vec2(900, 300), false);
    game()->update(kFrame);
    // hero->update is not called, so he has not set off yet: the ring sits 100 above his starting
    // point, while the touch marker is already at the target.
    EXPECT_EQ(game()->GetMarks().GetRing()->getPosition(), Vec2(400, 400));
    EXPECT_TRUE(game()->GetMarks().GetTouchMarker()->isVisible());
    EXPECT_EQ(game()->GetMarks().GetTouchMarker()->getPosition(), Vec2(900, 300));
    // Low enough health to switch the red overlay on at the next update.
    hero->SetCurrHp(4);
    game()->update(kFrame);
    EXPECT_TRUE(game()->GetMarks().IsRedOverlayOn());
}

} // namespace
