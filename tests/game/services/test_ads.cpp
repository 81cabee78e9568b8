#include "game/services/ServicesFixture.h"

#include "game/services/AdManager.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using engine::ValueMap;

namespace
{
class AdsTest : public ServicesTest
{
protected:
    AdManager* ads() { return game->GetAdManager(); }
    void setAvailable(bool available)
    {
        deliver("onRVAdAvailabilityChanged", {{"hasAvailableAds", available ? "1" : "0"}});
    }
};
} // namespace

TEST_F(AdsTest, RegistersItsSelectorsAndSaysHelloOnce)
{
    ASSERT_NE(ads(), nullptr);
    for (const char* name : {"onRVInitSuccess", "onRVInitFailed", "onRVAdAvailabilityChanged",
                             "onRVAdFailedWithError", "onRVAdRewarded"})
        EXPECT_TRUE(engine::Bridge::get().hasSelector(name)) << name;
    ASSERT_EQ(services.countSent("initAdManager"), 1u);
    EXPECT_TRUE(services.lastSent("initAdManager")->params.empty());

    EXPECT_FALSE(ads()->isInitedRV());
    deliver("onRVInitSuccess");
    EXPECT_TRUE(ads()->isInitedRV());
    deliver("onRVInitFailed");
    EXPECT_FALSE(ads()->isInitedRV());

    GameManager::DestroyInstance();
    engine::AutoreleasePool::get().clear(); // the managers were autoreleased at creation
    EXPECT_FALSE(engine::Bridge::get().hasSelector("onRVAdRewarded"));
    EXPECT_FALSE(engine::Bridge::get().hasSelector("onRVInitSuccess"));
}

TEST_F(AdsTest, AvailabilityFollowsThePlatformsLastReport)
{
    struct Case
    {
        ValueMap params;
        bool available;
    };
    const Case cases[] = {
        {{{"hasAvailableAds", "1"}}, true},
        {{{"hasAvailableAds", "0"}}, false},
        {{{"hasAvailableAds", 2}}, true},
        {{}, false}, // no key reads as 0
    };
    for (const Case& c : cases)
    {
        AdManager::hasAvailableRV = !c.available;
        deliver("onRVAdAvailabilityChanged", c.params);
        EXPECT_EQ(ads()->hasRV(), c.available) << engine::Value(c.params).toJson();
    }
}

TEST_F(AdsTest, ARewardIsARevive_UnlessTheVideoWasForSweets)
{
    struct Case
    {
        ValueMap params;
        bool sweets;
    };
    const Case cases[] = {
        {{}, false},                // no "adType" at all
        {{{"adType", "0"}}, false}, // as text, the way a phone sends it
        {{{"adType", "2"}}, false}, // anything but 1
        {{{"adType", "1"}}, true},
        {{{"adType", 1}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Value(c.params).toJson());
        game->setRetries(0);
        game->setUsedAdRetry(false);
        useSaveData(sSaveData{});
        game->Lose(); // a hero has died and waits for the second chance
        uiEvents.clear();

        deliver("onRVAdRewarded", c.params);

        if (c.sweets)
        {
            EXPECT_EQ(game->GetSaveData().adSweetTime, kNow);
            // Stamped and paid in the same save, whatever screen the video came from;
            // the prompt only announces them.
            EXPECT_EQ(savedOnDisk().adSweetTime, kNow);
            EXPECT_EQ(savedOnDisk().sweets, 1000u);
            EXPECT_EQ(game->GetProfile().GetSweets(), 1000u);
            EXPECT_EQ(uiEvents, std::vector<std::string>{"showSweetsEarned"});
            EXPECT_EQ(game->getRetries(), 0);
            EXPECT_FALSE(game->getUsedAdRetry());
        }
        else
        {
            EXPECT_TRUE(game->getUsedAdRetry());
            EXPECT_EQ(game->getRetries(), 1);
            EXPECT_TRUE(game->GetDeath().HasRetry());
            EXPECT_EQ(game->GetSaveData().adSweetTime, 0);
            EXPECT_EQ(game->GetProfile().GetSweets(), 0u);
            EXPECT_TRUE(uiEvents.empty());
        }
    }
}

// A revive reward heals only a hero who is waiting on the second-chance screen, and
// only once per death: a stray one mid-run or a second one for the same death grants
// nothing. (After giving up: the floor tests of the lose sequence.)
TEST_F(AdsTest, ARevivePaysOnlyWhileAContinueIsAwaited)
{
    struct Case
    {
        const char* when;
        bool lose, rewardedBefore;
        int retries;
    };
    const Case cases[] = {
        {"mid-run", false, false, 0},
        {"waiting on the second chance", true, false, 1},
        {"a second reward for the same death", true, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.when);
        game->Init(nullptr);
        if (c.lose) game->Lose();
        if (c.rewardedBefore) deliver("onRVAdRewarded", {{"adType", "0"}});
        deliver("onRVAdRewarded", {{"adType", "0"}});
        EXPECT_EQ(game->getRetries(), c.retries);
        EXPECT_EQ(game->getUsedAdRetry(), c.retries > 0);
    }
}

TEST_F(AdsTest, AFailedVideoGivesNothingAndChangesNothing)
{
    const sSaveData before = game->GetSaveData();
    deliver("onRVAdFailedWithError", {{"error_id", "509"}, {"error_description", "No ads %s%n"}});
    EXPECT_EQ(game->GetSaveData(), before);
    EXPECT_EQ(game->getRetries(), 0);
    EXPECT_FALSE(game->getUsedAdRetry());
    EXPECT_TRUE(uiEvents.empty());
    EXPECT_EQ(log.countContaining("No ads %s%n"), 1u); // the platform's text is logged as text
}

TEST_F(AdsTest, SweetsVideoWaitsMoreThanTwoHoursAfterTheLastPayout)
{
    struct Case
    {
        long long stampedAgo; // seconds before now; negative: the clock was set back
        bool due;
        uint32_t secondsLeft;
    };
    const Case cases[] = {
        {5, false, 7195}, // the shop's countdown reads 119:55
        {7199, false, 1}, {7200, false, 0}, {7201, true, 0}, {kNow, true, 0}, // never stamped
        {-1, true, 0},                                                        // a stamp later than the clock
        {-3600, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stampedAgo);
        sSaveData record;
        record.adSweetTime = static_cast<int32_t>(kNow - c.stampedAgo);
        useSaveData(record);
        EXPECT_EQ(ads()->isSweetsVideoDue(), c.due);
        EXPECT_EQ(AdManager::SweetsVideoSecondsLeft(record.adSweetTime, kNow), c.secondsLeft);
    }
}

TEST_F(AdsTest, CountdownShowsThreeDigitsOfMinutesAndTwoOfSeconds)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {7195, "119:55"},
        {7200, "120:00"},
        {61, "001:01"},
        {59, "000:59"},
        {0, "000:00"},
        {UINT32_MAX, "71582788:15"}, // never shown (the wait is capped), but no garbage either
    };
    for (const auto& [left, text] : cases)
        EXPECT_EQ(AdManager::FormatCountdown(left), text) << left;
}

TEST_F(AdsTest, TwoRewardsBeforeAnyPromptPayTwice)
{
    // A second video watched while the first prompt is still up re-targets that prompt;
    // the sweets must not depend on it.
    deliver("onRVAdRewarded", {{"adType", "1"}});
    clock.set(kNow + 7300);
    deliver("onRVAdRewarded", {{"adType", "1"}});
    EXPECT_EQ(savedOnDisk().sweets, 2000u);
    EXPECT_EQ(savedOnDisk().adSweetTime, kNow + 7300);
}

// The process dies (kill -9) at some moment after a sweets reward has arrived: the save
// on disk then holds the stamp together with its sweets, or neither of them.
TEST_F(AdsTest, KilledAfterASweetsRewardTheSaveHoldsStampAndSweetsOrNeither)
{
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE(round);
        useSaveData(sSaveData{});
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(ready[0]);
            // Reward after reward, each with its own stamp, until the parent kills us.
            for (long long k = 1; k < 5'000'000; ++k)
            {
                clock.set(kNow + k);
                engine::Bridge::get().postSelector("onRVAdRewarded", {{"adType", "1"}});
                if (k == 1 && write(ready[1], "x", 1) != 1) _exit(2);
                engine::Bridge::get().deliverQueued();
                uiEvents.clear();
            }
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // Different moments of the save cycle each round (not a timing check).
        usleep(static_cast<useconds_t>(round * 2500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";

        const sSaveData disk = savedOnDisk();
        if (disk.sweets == 0)
        {
            EXPECT_EQ(disk.adSweetTime, 0);
            continue;
        }
        // k rewards reached the disk: k thousand sweets and the k-th stamp.
        EXPECT_EQ(disk.sweets % 1000, 0u);
        EXPECT_EQ(disk.adSweetTime, kNow + disk.sweets / 1000);
    }
}

TEST_F(AdsTest, SweetsVideoIsRequestedOnlyWhenReadyAndDue)
{
    struct Case
    {
        bool available;
        long long stampedAgo;
        bool requested;
    };
    const Case cases[] = {{false, 9999, false}, {true, 7200, false}, {true, 7201, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.available << " " << c.stampedAgo);
        setAvailable(c.available);
        sSaveData record;
        record.adSweetTime = static_cast<int32_t>(kNow - c.stampedAgo);
        useSaveData(record);
        game->setPause(false);
        services.clearSent();
        uiEvents.clear();

        EXPECT_EQ(ads()->requestSweetsVideo(), c.requested);

        if (c.requested)
        {
            // Paused from the request until the platform closes the video.
            EXPECT_TRUE(game->getPause());
            EXPECT_EQ(uiEvents, std::vector<std::string>{"onAdOpened"});
            ASSERT_EQ(sentNames(), std::vector<std::string>{"showRV"});
            EXPECT_EQ(services.lastSent("showRV")->params, (ValueMap{{"adType", 1}}));
        }
        else
        {
            EXPECT_FALSE(game->getPause());
            EXPECT_TRUE(services.sent().empty());
        }
    }
}

TEST_F(AdsTest, OneVideoReviveARunUntilTheNextSceneSetUp)
{
    EXPECT_FALSE(ads()->isReviveVideoOffered()); // nothing ready at start
    setAvailable(true);
    EXPECT_TRUE(ads()->isReviveVideoOffered());

    ads()->showRV(AdManager::AD_TYPE_REVIVE);
    EXPECT_EQ(services.lastSent("showRV")->params, (ValueMap{{"adType", 0}}));
    game->Lose();
    deliver("onRVAdRewarded", {{"adType", "0"}});
    EXPECT_FALSE(ads()->isReviveVideoOffered()); // gems only from now on

    services.clearSent();
    game->Init(nullptr);
    EXPECT_EQ(services.countSent("CheckAdsAvailability"), 1u);
    EXPECT_TRUE(services.lastSent("CheckAdsAvailability")->params.empty());
    EXPECT_TRUE(ads()->isReviveVideoOffered());

    // No video ready any more: neither offer stands.
    setAvailable(false);
    EXPECT_FALSE(ads()->isReviveVideoOffered());
    useSaveData(sSaveData{});
    EXPECT_FALSE(ads()->requestSweetsVideo());
}
