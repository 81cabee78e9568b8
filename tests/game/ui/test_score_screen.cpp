// The score screen at the end of an endless run: the message by score, a new best
// saved and reported (and an equal score not counted as one), the sweets credited
// exactly as shown, and the play-end report only from the endless mode.
#include "game/core/FileOperation.h"
#include "game/support/TestFloor.h"
#include "game/support/UIFrames.h"
#include "game/ui/ScoreLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <rapidjson/document.h>

namespace
{
// The rule under test is position in the list, not height of the threshold: of the entries whose
// score is at or below the player's, the last one listed supplies the text.
TEST(ScoreMessage, TheLastThresholdReachedInListOrder)
{
    rapidjson::Document screen;
    // The 300 entry stands after the 500 one on purpose. In a sorted list "highest threshold
    // reached" and "last one reached" would give the same answers, and the test could not tell
    // them apart.
    screen.Parse(R"({"ScoreTexts": [{"score": 100, "text": "A"}, {"score": 500, "text": "B"},
                                     {"score": 300, "text": "C"}, {"score": 2000, "text": "D"}]})");
    // The pairs sit on both sides of a threshold, such as 99 and 100. The last score is above the
    // signed 32-bit maximum of 2,147,483,647, so a signed comparison would see a negative number
    // and find no message.
    const std::pair<unsigned, const char*> cases[] = {
        {0, ""},
        {99, ""},
        {100, "A"},
        {299, "A"},
        {300, "C"},
        {500, "C"}, // B is reached, but C comes after it in the list and is reached too
        {1999, "C"},
        {2000, "D"},
        {4'000'000'000u, "D"},
    };
    for (const auto& [score, text] : cases)
        EXPECT_EQ(ScoreLayer::PickMessage(screen, score), text) << score;
    // A document without the list gives an empty message, even for a score that would pass all
    // four thresholds above.
    rapidjson::Document empty;
    empty.Parse("{}");
    EXPECT_EQ(ScoreLayer::PickMessage(empty, 5000), "");
}

TEST(ScoreReward, WorkedOutBeyondThirtyTwoBits)
{
    EXPECT_EQ(ScoreLayer::Reward(450, 1), 450);
    // The product, 4,000,000,000 times 1000, needs 42 bits, so the multiplication has to be done
    // in a 64-bit type and not widened afterwards.
    EXPECT_EQ(ScoreLayer::Reward(4'000'000'000u, 1000), 4'000'000'000'000LL);
    EXPECT_EQ(ScoreLayer::Reward(450, -3), 0) << "a negative multiplier pays nothing";
}

class ScoreScreenTest : public TestFloor
{
protected:
    void SetUp() override
    {
        TestFloor::SetUp();
        addUIFrames({{"UI_statbox.png", {800, 600}},
                     {"UI_score.png", {300, 80}},
                     {"UI_highscore.png", {120, 120}},
                     {"UI_leaderboards.png", {100, 100}},
                     {"UI_facebook.png", {100, 100}},
                     {"UI_exit.png", {100, 100}},
                     {"UI_button_press.png", {100, 100}}});
        // Mode 1 is the one in which leaving the screen reports the end of play. The last test
        // sets the mode itself to compare it with 0.
        game()->SetGameMode(1);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer.get());
        engine::Director::get().runWithScene(scene);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Director::get().mainLoop(kFrame);
    }
    // Starts from the current record, so fields other than these two keep their values. The record
    // goes to disk first because the manager is then told to read it again.
    void useRecord(uint32_t highscore, uint32_t sweets)
    {
        sSaveData record = game()->GetSaveData();
        record.highscore = highscore;
        record.sweets = sweets;
        FileOperation::Save(record);
        game()->ReLoad();
    }
    // Loads a fresh copy, so a check against it proves that the value was written and not merely
    // changed in memory.
    sSaveData onDisk() const
    {
        sSaveData record;
        FileOperation::Load(record);
        return record;
    }
    size_t achievementsSent() const
    {
        size_t n = 0;
        // Each message adds 1 or 0. The name is compared first, so the parameter is looked up only
        // in achievement messages.
        for (const auto& m : services.sent())
            n += m.name == "reportAchievement" &&
                 engine::valueAt(m.params, "achievementID").asString().starts_with("tarvolin_infinity_score");
        return n;
    }
};

TEST_F(ScoreScreenTest, ANewBestIsSavedReportedAndBadged_AnEqualScoreIsNot)
{
    struct Case
    {
        uint32_t best;
        bool newBest;
    };
    for (const Case c : {Case{300, true}, Case{450, false}, Case{900, false}})
    {
        SCOPED_TRACE(c.best);
        useRecord(c.best, 0);
        // Adds the difference, which brings the run to 450 whatever it held before: from 0 it adds
        // 450, from 450 it adds nothing.
        game()->GetRunScore().Add(450 - game()->GetRunScore().Get());
        services.clearSent();
        engine::RefPtr<ScoreLayer> screen = ScoreLayer::create(*GameManager::GetInstance());
        layer->addChild(screen.get());
        screen->FadeIn();
        frames(90); // the badge waits 0.7 s and fades in over 0.5 s
        // The expected best is the larger figure: 450 over an old 300, but 900 stays 900.
        const uint32_t best = std::max(c.best, 450u);
        EXPECT_EQ(screen->IsNewBest(), c.newBest);
        EXPECT_EQ(screen->GetNewBestBadge()->getOpacity(), c.newBest ? 255 : 0);
        EXPECT_EQ(screen->GetScoreLabel()->getString(), "450");
        EXPECT_EQ(screen->GetBestLabel()->getString(), "Best: " + std::to_string(best));
        EXPECT_EQ(screen->GetScoreLabel()->getOpacity(), 255);
        EXPECT_EQ(onDisk().highscore, best);
        ASSERT_NE(services.lastSent("reportScore"), nullptr);
        // The report carries the score of this run, not the best, so it is 450 even when the
        // record is 900.
        EXPECT_EQ(engine::valueAt(services.lastSent("reportScore")->params, "score").asInt(), 450);
        // 450 reaches the thresholds 100, 200 and 400.
        EXPECT_EQ(achievementsSent(), c.newBest ? 3u : 0u);
        screen->removeFromParent();
        // Drops the way out that FadeIn queued, so the next round does not inherit an entry for a
        // screen that has left.
        game()->popBackQueue();
    }
}

TEST_F(ScoreScreenTest, TheSweetsCreditedAreTheFigureShown_OncePerRun)
{
    struct Case
    {
        uint32_t owned;
        int score;
        long long credited;
    };
    // The second record has room for 100 more before the 32-bit limit, so 100 of the 450 are
    // credited and shown. The full one credits 0.
    const Case cases[] = {
        {100, 450, 450},
        {UINT32_MAX - 100, 450, 100}, // the record holds no more
        {UINT32_MAX, 450, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.owned);
        useRecord(0, c.owned);
        game()->GetRunScore().Add(c.score - game()->GetRunScore().Get());
        engine::RefPtr<ScoreLayer> screen = ScoreLayer::create(*GameManager::GetInstance());
        screen->FadeIn();
        // The repeated call must not pay again: with 100 owned the total becomes 550, not 1000.
        screen->FadeIn();
        EXPECT_EQ(screen->GetCredited(), c.credited);
        EXPECT_EQ(screen->GetRewardLabel()->getString(), std::to_string(c.credited));
        // The total is widened before the subtraction, so a wrapped total would show up as a large
        // negative difference.
        EXPECT_EQ(static_cast<long long>(game()->GetProfile().GetSweets()) - c.owned, c.credited);
        EXPECT_EQ(onDisk().sweets, game()->GetProfile().GetSweets()) << "saved";
        while (!game()->isBackQueueEmpty())
            game()->popBackQueue();
    }
}

TEST_F(ScoreScreenTest, LeavingReportsTheEndOfPlayOnlyInTheEndlessMode)
{
    for (int mode : {1, 0})
    {
        SCOPED_TRACE(mode);
        game()->SetGameMode(mode);
        game()->GetRunScore().Add(120 - game()->GetRunScore().Get());
        engine::RefPtr<ScoreLayer> screen = ScoreLayer::create(*GameManager::GetInstance());
        screen->FadeIn();
        // Counting starts after FadeIn, so the names compared below come from leaving the screen
        // alone.
        EventCounter ui(game()->getUIEventStream());
        services.clearSent();
        game()->onBackPressed();            // FadeIn queued the way out
        screen->onExitScoreScreen(nullptr); // a second press during the fade
        EXPECT_EQ(services.countSent("reportPlayEnd"), mode == 1 ? 1u : 0u);
        if (mode == 1)
        {
            const engine::ValueMap& end = services.lastSent("reportPlayEnd")->params;
            EXPECT_EQ(engine::valueAt(end, "end_score").asInt(), 120);
            EXPECT_EQ(engine::valueAt(end, "end_mission_number").asInt(), -1);
            EXPECT_EQ(engine::valueAt(end, "end_type").asString(), "end");
        }
        // The hub is built once, and the queue holds its entry alone.
        EXPECT_EQ(ui.names,
                  (std::vector<std::string>{"onButtonPress", "showBlackScreen", "onEnterHomeScene"}));
        EXPECT_EQ(game()->GetBackQueue().Size(), 1u);
    }
}

} // namespace
