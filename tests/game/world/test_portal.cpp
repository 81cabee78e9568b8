#include "game/core/GameEvent.h"
#include "game/run/GameManager.h"
#include "game/support/LogCapture.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"
#include "game/world/Portal.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

using engine::Vec2;

namespace
{

class Walker : public GameObject
{
public:
    static Walker* create() { return engine::createAutoreleased<Walker>("no_such_armature"); }
};

// The callback is a plain function and cannot reach the fixture, so it reports through these
// globals; SetUp resets them for each test.
int gCalls = 0;
void* gData = nullptr;
void target(void* data)
{
    ++gCalls;
    gData = data;
}

class PortalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCalls = 0;
        gData = nullptr;
        portal = Portal::create(0);
        hero = Walker::create();
        portal->SetPlayer(hero.get());
        EventStream* stream = GameManager::GetInstance()->getTransitionEventStream();
        subscription = stream->Subscribe(this,
                                         [this](engine::Ref* event)
                                         {
                                             if (auto* e = dynamic_cast<GameEvent*>(event))
                                                 events.push_back(e->getEventName());
                                         });
    }
    void TearDown() override
    {
        // The subscribed lambda writes into this fixture's events, while the stream belongs to a
        // singleton that outlives the test, so the subscription has to end here.
        GameManager::GetInstance()->getTransitionEventStream()->Unsubscribe(subscription);
        portal = nullptr;
        hero = nullptr;
        engine::AutoreleasePool::get().clear();
    }
    // The walker's diamond centre is 126.5 right of and 30 above its node position.
    void standHeroAt(const Vec2& p) { hero->setPosition(p - Vec2(126.5f, 30)); }

    LogCapture log; // the portal and walker armatures are not loaded here
    engine::RefPtr<Portal> portal;
    engine::RefPtr<Walker> hero;
    Subscription* subscription = nullptr;
    std::vector<std::string> events;
    int level = 7;
};

} // namespace

TEST_F(PortalTest, PlacingStandsItsGamePositionOnThePointAndReArmsIt)
{
    portal->PlacePortal(Vec2(1000, 500));
    // The node sits 145 left of and 75 below the game position: 1000 - 145 = 855 and 500 - 75 =
    // 425.
    EXPECT_EQ(portal->getPosition(), Vec2(855, 425));
    EXPECT_EQ(portal->GetGamePos(), Vec2(1000, 500));
    const Helper::Diamond& d = portal->GetCollisionData();
    // Seen from the node, the left corner is at (60, 65) and the top corner at (135, 102.5): 855 +
    // 60 = 915, 425 + 102.5 = 527.5.
    EXPECT_EQ(d[0], Vec2(915, 490));
    EXPECT_EQ(d[3], Vec2(990, 527.5f));
    EXPECT_EQ(portal->ConvertTouchToTargetPos(Vec2(145, 75)), Vec2(0, 0));
}

TEST_F(PortalTest, TheHeroWalksInAndTheTargetRunsOnceHeStops)
{
    portal->PlacePortal(Vec2(1000, 500));
    portal->SetTarget(&target, &level);

    standHeroAt(Vec2(1400, 500)); // well away
    portal->UpdatePortal(1 / 60.f);
    EXPECT_FALSE(portal->GetIsEntering());

    standHeroAt(Vec2(1100, 500)); // diamonds touch
    portal->UpdatePortal(1 / 60.f);
    EXPECT_TRUE(portal->GetIsEntering());
    EXPECT_TRUE(hero->GetIsMoving());
    EXPECT_EQ(hero->GetMoveTarget(), portal->getPosition() + Vec2(150, 70));
    EXPECT_EQ(events, std::vector<std::string>{"onPortalEntered"});
    EXPECT_EQ(gCalls, 0);

    // Still walking: nothing yet. Once he stands, the target runs, once.
    portal->UpdatePortal(1 / 60.f);
    EXPECT_EQ(gCalls, 0);
    // Two seconds of frames at most, so a hero who never arrives fails the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 120 && hero->GetIsMoving(); ++i)
        hero->Move(1 / 60.f);
    ASSERT_FALSE(hero->GetIsMoving());
    portal->UpdatePortal(1 / 60.f);
    portal->UpdatePortal(1 / 60.f);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gData, &level);
    EXPECT_TRUE(portal->GetIsUsed());
    EXPECT_EQ(events.size(), 1u);

    // Placing it again re-arms it.
    portal->PlacePortal(Vec2(1000, 500));
    EXPECT_FALSE(portal->GetIsUsed());
    EXPECT_FALSE(portal->GetIsEntering());
}

TEST_F(PortalTest, AHiddenPortalOrOneWithoutATargetIgnoresTheHero)
{
    portal->PlacePortal(Vec2(1000, 500));
    // The hero stands right on the portal, so distance cannot be what keeps him out: first the
    // target is missing, then the portal is hidden.
    standHeroAt(Vec2(1000, 500));
    portal->UpdatePortal(1 / 60.f);
    EXPECT_FALSE(portal->GetIsEntering());

    portal->SetTarget(&target, &level);
    portal->setVisible(false);
    portal->UpdatePortal(1 / 60.f);
    EXPECT_FALSE(portal->GetIsEntering());
    EXPECT_TRUE(events.empty());
}
