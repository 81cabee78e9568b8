/*
 * Drives the hero with touches and single frames and checks what he does. A touch inside the ring
 * around him starts a path paid for in stamina, and lifting the finger turns it into a dash; a
 * touch outside makes him walk. Other tests cover damage and the protection after it, spikes,
 * walls, levels, death and costumes. Path lengths are measured in L, the hero's own step, and
 * tests that need walls or spikes load the map first.
 */
#include "game/support/TestFloor.h"

#include "game/entities/EntityEvents.h"
#include "game/world/IsoHelper.h"

#include <cmath>

using engine::Vec2;

namespace
{
const std::string kWorld = std::string(TARVOLIN_TEST_FIXTURES) + "/world/";

// walls.tmx: 8 x 8 tiles of 256 x 128, top corner (1024, 1024); a wall row along row 6
// and a spike floor at (1, 4). A point at fractional grid coordinates:
Vec2 at(float c, float r)
{
    // Halves give tile centres: at(3.5, 4.5) is x = 1024 + 448 - 576 = 896 and y = 1024 - 224 -
    // 288 = 512. A step along either axis lowers y.
    return Vec2(1024, 1024) + Vec2(128, -64) * c + Vec2(-128, -64) * r;
}

class PlayerTest : public TestFloor
{
protected:
    void SetUp() override
    {
        TestFloor::SetUp();
        hero->SetGamePos(Vec2(1000, 600));
        L = hero->GetMinLineLength();
    }
    // Starts a path in the ring and drags the finger `steps` path steps to the right
    // of where the hero's game position would put it.
    void drawPath(float steps, const Vec2& direction = Vec2(1, 0))
    {
        const Vec2 start = ringCentre();
        began(start);
        ASSERT_TRUE(hero->IsDrawingPath());
        // One move event covers the whole drag and the hero fills in the points between: 3.5 steps
        // give three more points, four with the first.
        moved(start + direction * (L * steps));
    }
    size_t pathSize() const
    {
        const auto* path = hero->GetAttackWayPoints();
        return path ? path->size() : 0;
    }
    float L = 0;
};

TEST_F(PlayerTest, RingBoundaryAt175Units)
{
    struct Case
    {
        float distance;
        bool starts;
    } cases[] = {{0, true}, {174.9f, true}, {175.0f, false}, {176, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        hero->SetMovementMode(1);
        began(ringCentre() + Vec2(c.distance, 0));
        EXPECT_EQ(hero->IsDrawingPath(), c.starts);
        // Outside the ring the touch walks instead.
        EXPECT_EQ(hero->GetIsMoving(), !c.starts);
        // In mode 1 the hero walks on after the finger lifts, so he is put back, told to go where
        // he stands and stepped once; otherwise he could still be moving when the next case
        // starts.
        ended(ringCentre() + Vec2(c.distance, 0));
        hero->SetGamePos(Vec2(1000, 600));
        hero->MoveTo(hero->GetGamePos(), false);
        stepHero();
    }
}

TEST_F(PlayerTest, PathIsCappedByStaminaAndTheHudFallsWithEachPoint)
{
    // A point costs one stamina, the first included: 10 becomes 9 on touch, three more points
    // leave 6, and a long drag stops at ten points with 0 left. Dragging further adds nothing.
    hero->SetCurrStamina(10);
    const Vec2 start = ringCentre();
    began(start);
    EXPECT_EQ(pathSize(), 1u);
    EXPECT_EQ(hero->GetCurrStamina(), 9);
    moved(start + Vec2(L * 3.5f, 0));
    EXPECT_EQ(pathSize(), 4u);
    EXPECT_EQ(hero->GetCurrStamina(), 6);
    moved(start + Vec2(L * 40, 0));
    EXPECT_EQ(pathSize(), 10u); // the first point counts
    EXPECT_EQ(hero->GetCurrStamina(), 0);
    moved(start + Vec2(L * 60, 0));
    EXPECT_EQ(pathSize(), 10u);
    // Points are one step apart.
    const auto& path = *hero->GetAttackWayPoints();
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_NEAR(path[i].distance(path[i - 1]), L, 0.01f);
}

TEST_F(PlayerTest, PathDrawnIntoAWallNeverEntersItAndBendsOrStops)
{
    loadRoom(kWorld + "walls.tmx");
    hero->SetGamePos(at(3.5f, 4.5f));
    // Straight down the rows, into the wall row 6 and beyond.
    drawPath(30, (at(3.5f, 9) - at(3.5f, 4.5f)).getNormalized());
    const auto* path = hero->GetAttackWayPoints();
    ASSERT_NE(path, nullptr);
    const engine::TMXTiledMap* map = TileMapManager::GetCurrentTileMapIfAny();
    const auto& offsets = hero->GetCollisionOffsets();
    // The hero's diamond at each point stays out of the walls.
    for (const Vec2& p : *path)
        EXPECT_FALSE(Helper::CheckCollision(map, hero->ConvertTouchToTargetPos(p), offsets))
            << p.x << "," << p.y;
    for (size_t i = 1; i < path->size(); ++i)
    {
        // The bounds are on the squared step: L * L plus or minus L allows about half a unit
        // either way, since (L + 0.5) squared is L * L + L + 0.25.
        const float stepSq = (*path)[i].distanceSquared((*path)[i - 1]);
        EXPECT_GE(stepSq, L * L - L);
        EXPECT_LE(stepSq, L * L + L);
    }
    // Thirty steps straight down would have gone through the wall: the path is shorter
    // or turned aside.
    const Vec2 straightEnd = (*path)[0] + (at(3.5f, 9) - at(3.5f, 4.5f)).getNormalized() * (L * path->size());
    // Thirty steps make 31 points with the first one, so fewer means the path was cut short. An
    // unbent path of n points ends n - 1 steps out, one L short of straightEnd, so only a gap
    // larger than L proves a turn.
    EXPECT_TRUE(path->size() < 31 || path->back().distance(straightEnd) > L);
}

TEST_F(PlayerTest, TapInsideTheRingWalksThere)
{
    const Vec2 tap = ringCentre() + Vec2(30, 10);
    began(tap);
    ended(tap);
    EXPECT_FALSE(hero->GetIsAttacking());
    EXPECT_EQ(hero->GetAttackWayPoints(), nullptr);
    EXPECT_FALSE(hero->IsDrawingPath());
    EXPECT_TRUE(hero->GetIsMoving());
    EXPECT_EQ(hero->GetMoveTarget(), tap);
}

TEST_F(PlayerTest, TwentyPointPathAtSlashSpeedThreeLastsSevenFrames)
{
    ASSERT_EQ(hero->GetSlashSpeed(), 3) << "data/player.json sets the dash speed";
    EventCounter combat(game()->getCombatEventStream());
    drawPath(19.5f);
    ASSERT_EQ(pathSize(), 20u);
    const Vec2 last = hero->GetAttackWayPoints()->back();
    ended(ringCentre() + Vec2(L * 19.5f, 0));
    ASSERT_TRUE(hero->GetIsAttacking());
    EXPECT_EQ(combat.count("onSlashStart"), 1u);
    // The twenty points come off twice here, so the raw value is 20 of 60 while the path is still
    // shown.
    EXPECT_EQ(hero->GetCurrStaminaRaw(), 60 - 20 - 20) << "the path's points are spent, the path still shown";

    std::vector<int> reached;
    int frames = 0;
    while (hero->GetIsAttacking() && frames < 20)
    {
        stepHero();
        ++frames;
        // The last point has index 19. Six frames reach index 18, and the seventh runs past the
        // end and finishes the dash, so it records no index.
        if (hero->GetIsAttacking()) reached.push_back(hero->GetPopIndex());
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(reached, (std::vector<int>{3, 6, 9, 12, 15, 18}));
    EXPECT_EQ(hero->GetGamePos(), last);
    EXPECT_EQ(hero->getOpacity(), 255);
    EXPECT_EQ(hero->GetAttackWayPoints(), nullptr);
    stepHero();
    EXPECT_EQ(hero->GetCurrStamina(), hero->GetMaxStamina()) << "stamina refills once the dash is over";
}

TEST_F(PlayerTest, DashFadesOutOverTheFirstFifteenPointsAndBackIn)
{
    // Opacity is taken before the index moves on, so frame n sees p = 3 * (n - 1): 0, then 3, and
    // 18 on the seventh. It falls 17 a point and reaches 0 at point 15, because 15 * 17 = 255.
    drawPath(40);
    ended(ringCentre());
    stepHero(); // p = 0 when the opacity is taken
    EXPECT_EQ(hero->getOpacity(), 255);
    stepHero(); // p = 3
    EXPECT_EQ(hero->getOpacity(), 255 - 17 * 3);
    stepHero(5); // p = 18: 0
    EXPECT_EQ(hero->getOpacity(), 0);
}

TEST_F(PlayerTest, HitEndsTheDashAndGivesTwoSecondsOfInvulnerability)
{
    EventCounter combat(game()->getCombatEventStream());
    drawPath(30);
    ended(ringCentre());
    stepHero(2);
    ASSERT_TRUE(hero->GetIsAttacking());
    const Vec2 where = hero->GetGamePos();
    const int hp = hero->GetCurrHP();

    hero->Hit(2);
    EXPECT_FALSE(hero->GetIsAttacking());
    EXPECT_EQ(hero->GetAttackWayPoints(), nullptr);
    EXPECT_EQ(hero->GetCurrHP(), hp - 2);
    EXPECT_EQ(hero->getOpacity(), 255);
    EXPECT_EQ(combat.count("onPlayerGetHit"), 1u);
    stepHero();
    EXPECT_EQ(hero->GetGamePos(), where) << "the dash stopped on the spot";

    // Times since the first hit: this one comes after one frame and the next after 111 frames, or
    // 1.85 s, and both are ignored. The last comes after 121 frames, about 2.02 s, and lands.
    // Ignored hits publish no event, so the count ends at two.
    hero->Hit(2);
    stepHero(110); // 1.85 s in all
    hero->Hit(2);
    EXPECT_EQ(hero->GetCurrHP(), hp - 2);
    stepHero(10);
    hero->Hit(2);
    EXPECT_EQ(hero->GetCurrHP(), hp - 4);
    EXPECT_EQ(combat.count("onPlayerGetHit"), 2u);
}

TEST_F(PlayerTest, SpikesTakeThirtyPercentRoundedUpWhileWalking)
{
    loadRoom(kWorld + "walls.tmx");
    struct Case
    {
        // The numbers pin the game's own arithmetic: 100 HP loses 31, not an even 30, and with 1
        // HP the rounding up takes the whole of it.
        int maxHP, damage;
    } cases[] = {{10, 3}, {100, 31}, {1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.maxHP);
        hero->SetMaxHP(c.maxHP);
        hero->SetCurrHp(c.maxHP);
        // Only a few frames lie between cases, far fewer than the two seconds of protection after
        // a hit, so it is cleared by hand; otherwise the next case would take no damage.
        hero->SetTookDamage(0);
        hero->SetGamePos(at(3.5f, 3.5f)); // off the spikes, come to a stop
        hero->MoveTo(hero->GetGamePos(), false);
        stepHero();
        ASSERT_FALSE(hero->GetIsMoving());
        hero->SetGamePos(at(1.5f, 4.5f));
        stepHero(); // standing still on spikes does not hurt
        EXPECT_EQ(hero->GetCurrHP(), c.maxHP);
        // The target is a tenth of a tile away, still on the spike tile, so he is walking when the
        // spikes are checked.
        hero->MoveTo(at(1.6f, 4.5f), true);
        stepHero();
        EXPECT_EQ(hero->GetCurrHP(), std::max(0, c.maxHP - c.damage));
    }
}

TEST_F(PlayerTest, SpikesRepeatEveryTwoSecondsWhileTheHeroKeepsWalking)
{
    loadRoom(kWorld + "walls.tmx");
    hero->SetMaxHP(100);
    hero->SetCurrHp(100);
    int hits = 0, last = 100;
    for (int frame = 0; frame < 60 * 5; ++frame)
    {
        // Putting him back and giving the order again keeps him walking on the same tile for all
        // 300 frames. With 100 HP he outlives the hits: even three of 31 take only 93.
        hero->SetGamePos(at(1.5f, 4.5f));
        hero->MoveTo(at(1.7f, 4.5f), false);
        stepHero();
        if (hero->GetCurrHP() < last) ++hits, last = hero->GetCurrHP();
    }
    EXPECT_EQ(hits, 3); // at 0 s, a little after 2 s and after 4 s
}

TEST_F(PlayerTest, HoldModeStopsOnReleaseTapModeKeepsWalking)
{
    const Vec2 far = hero->GetGamePos() + Vec2(600, -300);
    hero->SetMovementMode(0);
    began(far);
    EXPECT_TRUE(hero->GetIsMoving());
    stepHero(3);
    ended(far);
    EXPECT_FALSE(hero->GetIsMoving());

    hero->SetMovementMode(1);
    began(far, 2);
    EXPECT_TRUE(hero->GetIsMoving());
    ended(far, 2);
    EXPECT_TRUE(hero->GetIsMoving());
    stepHero();
    EXPECT_TRUE(hero->GetIsMoving());
}

TEST_F(PlayerTest, HoldModeFollowsTheFingerAndAStillFingerKeepsSteeringAsTheViewScrolls)
{
    hero->SetMovementMode(0);
    began(hero->GetGamePos() + Vec2(600, 0));
    moved(hero->GetGamePos() + Vec2(0, -600));
    EXPECT_EQ(hero->GetMoveTarget(), hero->GetGamePos() + Vec2(0, -600));
    // The layer scrolls 100 to the left under a still finger: the target moves with it.
    const Vec2 target = hero->GetMoveTarget();
    layer->setPosition(Vec2(-100, 0));
    // No touch event is sent here; the frame step alone works out the target again from where the
    // finger last was.
    stepHero();
    EXPECT_EQ(hero->GetMoveTarget(), target + Vec2(100, 0));
}

TEST_F(PlayerTest, NaturalTalentAchievementOnTheLevelUpThatCompletesThirtyEach)
{
    const int before = EntityEvents::GetNaturalTalentReports();
    int completedAt = -1, call = 0;
    for (int type : {Player::HEALTH, Player::SPEED, Player::DAMAGE})
        for (int i = 0; i < 30; ++i)
        {
            hero->LevelUp(type);
            ++call;
            if (completedAt < 0 && EntityEvents::GetNaturalTalentReports() > before) completedAt = call;
        }
    // Three types of 30 levels make 90 calls, and the report comes on the very last. One more
    // level raises damage to 31 without a second report.
    EXPECT_EQ(completedAt, 90);
    hero->LevelUp(Player::DAMAGE);
    hero->LevelUp(Player::STAMINA); // not a level-up type: nothing changes
    hero->LevelUp(7);
    EXPECT_EQ(EntityEvents::GetNaturalTalentReports(), before + 1);
    EXPECT_EQ(hero->GetStat(Player::DAMAGE), 31);
    EXPECT_EQ(hero->GetStat(Player::STAMINA), 0);
}

TEST_F(PlayerTest, DerivedStatsFollowLevels)
{
    // data/player.json: +2 hp a level, damage 4 (+1), speed 1.5 (+0.02 x 5 a level, at most 4).
    const int base = hero->GetMaxHP();
    for (int i = 0; i < 3; ++i)
        hero->LevelUp(Player::HEALTH);
    hero->LevelUp(Player::DAMAGE);
    EXPECT_EQ(hero->GetMaxHP(), base + 6);
    EXPECT_FLOAT_EQ(hero->GetDamage(), 5);
    EXPECT_FLOAT_EQ(hero->ComputeMSModifier(), 1.5f);
    for (int i = 0; i < 30; ++i)
        hero->LevelUp(Player::SPEED);
    // Thirty levels of 0.1 on top of 1.5 would be 4.5, so the cap of 4 decides.
    EXPECT_FLOAT_EQ(hero->ComputeMSModifier(), 4.0f);
}

TEST_F(PlayerTest, DyingPlaysOutOverOneAndAHalfSeconds)
{
    hero->Hit(1000);
    EXPECT_EQ(hero->GetCurrHP(), 0);
    EXPECT_FALSE(hero->GetIsMoving());
    stepHero(89);
    EXPECT_FALSE(hero->GetDeathFinished());
    stepHero(2);
    EXPECT_TRUE(hero->GetDeathFinished());
    EXPECT_FALSE(hero->GetActive());
    hero->Revive();
    EXPECT_TRUE(hero->GetActive());
    EXPECT_EQ(hero->GetCurrHP(), hero->GetMaxHP());
    EXPECT_FLOAT_EQ(hero->GetTookDamage(), 5);
}

TEST_F(PlayerTest, ALockThatComesWhileDrawingReleasesThePathOnLift)
{
    drawPath(5);
    hero->SetInputLocked(true);
    // The lift must still be handled under the lock: it drops the path without a dash, or the path
    // would stay open after unlocking.
    ended(ringCentre());
    EXPECT_FALSE(hero->IsDrawingPath());
    EXPECT_FALSE(hero->GetIsAttacking());
    hero->SetInputLocked(false);
    began(ringCentre());
    EXPECT_TRUE(hero->IsDrawingPath()) << "a new path can start";
}

TEST_F(PlayerTest, CostumeNamesAndParts)
{
    hero->SetCostume("dino_");
    EXPECT_EQ(hero->GetCostume(Player::HEAD), "dino_");
    EXPECT_EQ(hero->GetCostume(Player::WEAPON), "dino_");
    // The shadow takes no costume. Further down, an unknown part name such as hat falls back to
    // the head.
    EXPECT_EQ(hero->GetCostume(Player::SHADOW), "");
    hero->SetCostume("ninja_", Player::CLOTHES);
    EXPECT_EQ(hero->GetCostume(Player::CLOTHES), "ninja_");
    EXPECT_EQ(hero->GetCostume(Player::HEAD), "dino_");
    hero->SetCostume("");
    EXPECT_EQ(hero->GetCostume(Player::HEAD), "");
    EXPECT_EQ(Player::GetPlayerPartIDByStr("clothes"), Player::CLOTHES);
    EXPECT_EQ(Player::GetPlayerPartIDByStr("weapon"), Player::WEAPON);
    EXPECT_EQ(Player::GetPlayerPartIDByStr("hat"), Player::HEAD);
}

} // namespace

// A hero left with his whole diamond inside a wall could never move again: he steps
// out onto the nearest free floor on his next frame, and one merely beside a wall stays.
TEST_F(PlayerTest, AHeroInsideAWallStepsOutOntoTheFloor)
{
    loadRoom(kWorld + "walls.tmx");
    const Helper::Diamond& diamond = hero->GetCollisionOffsets();
    // Halfway between two opposite corners is the diamond's centre as an offset from the node, so
    // subtracting it below puts the diamond itself, not the node, on the wall tile's centre.
    const Vec2 middle = (diamond[0] + diamond[2]) * 0.5f;
    auto cornersInWalls = [&]
    {
        int n = 0;
        for (const Vec2& c : diamond)
            n += Helper::IsCollisionTile(TileMapManager::GetCurrentTileMapIfAny(), hero->getPosition() + c);
        return n;
    };
    hero->setPosition(at(3.5f, 6.5f) - middle); // the wall row's middle
    ASSERT_EQ(cornersInWalls(), 4);
    stepHero();
    EXPECT_EQ(cornersInWalls(), 0);
    const Vec2 out = hero->getPosition();
    stepHero();
    EXPECT_EQ(hero->getPosition(), out);
}
