/*
 * Exercises the manager behind achievements, analytics reports and sign-in from both of its sides:
 * messages it sends are read back from the scripted services, and platform answers are delivered
 * through the bridge. Tables that check messages clear the sent list before acting, then compare
 * names and parameter maps, so a missing key and an extra key both fail. Balances in the reports
 * come from the save record, which the tests replace through useSaveData(). Sign-in, the keys of
 * the last start and the tracked death value stay in the manager between calls, so rows of one
 * table share them and their order, or a reset, matters.
 */
#include "game/services/ServicesFixture.h"

#include "game/services/Achievement.h"
#include "game/services/GameAPIManager.h"

#include <cmath>
#include <functional>

using engine::Value;
using engine::ValueMap;
using Ids = std::vector<std::string>;

namespace
{
// Adds the manager under test, a reader for sent achievements and a builder for the expected
// balance block. The game and its managers are created anew in SetUp() for each test, but not for
// each row of a table.
class GameAPITest : public ServicesTest
{
protected:
    GameAPIManager* api() { return game->GetGameAPIManager(); }
    // The ids of every "reportAchievement" sent since the last clear, each at percent 100.
    Ids achievementsSent()
    {
        // Reading also empties the whole sent list, other messages included, so a second call
        // returns only what was sent in between. Ids keep their sending order, and the comparisons
        // in the tests depend on that order.
        Ids ids;
        for (const auto& m : services.sent())
            if (m.name == "reportAchievement")
            {
                EXPECT_EQ(engine::valueAt(m.params, "percent"), Value(100));
                ids.push_back(engine::valueAt(m.params, "achievementID").asString());
            }
        services.clearSent();
        return ids;
    }
    // Expected value of the "common_properties" block. The tutorial argument is 0 or 1, not the
    // flag bits of the save record.
    static ValueMap props(int gems, int sweets, int tutorial)
    {
        return {{"hard_currency_balance", gems},
                {"soft_currency_balance", sweets},
                {"tutorial_completed", tutorial}};
    }
};
} // namespace

TEST_F(GameAPITest, SaysHelloAtCreationAndStartsAnalyticsOneFrameLater)
{
    ASSERT_NE(api(), nullptr);
    EXPECT_EQ(services.countSent("initGamePlatformManager"), 1u);
    EXPECT_TRUE(services.lastSent("initGamePlatformManager")->params.empty());
    EXPECT_EQ(services.countSent("initMorvantaAnalytics"), 0u);
    for (const char* name : {"onGameCenterDisabled", "onGameCenterAuthenticated", "onInitAchievements",
                             "onMorvantaWindowOpened", "onMorvantaWindowClosed"})
        EXPECT_TRUE(engine::Bridge::get().hasSelector(name)) << name;

    // The analytics start waits for the first pass of the main loop, so the count is 0 before this
    // call and 1 after it. The two further frames below show that the timer does not repeat.
    frame();
    ASSERT_EQ(services.countSent("initMorvantaAnalytics"), 1u);
    EXPECT_EQ(services.lastSent("initMorvantaAnalytics")->params,
              (ValueMap{{"common_properties", props(2, 0, 0)}})); // a first start: 2 gems
    frame();
    frame();
    EXPECT_EQ(services.countSent("initMorvantaAnalytics"), 1u);
}

TEST_F(GameAPITest, GoneWithItsSelectorsAndItsTimer)
{
    // Destroyed before any frame has run, so the analytics start is still pending at this point.
    // The frame() below would send it if the timer had outlived the manager.
    GameManager::DestroyInstance();
    engine::AutoreleasePool::get().clear(); // the managers were autoreleased at creation
    EXPECT_FALSE(engine::Bridge::get().hasSelector("onMorvantaWindowClosed"));
    EXPECT_FALSE(engine::Bridge::get().hasSelector("onGameCenterAuthenticated"));
    frame();
    EXPECT_EQ(services.countSent("initMorvantaAnalytics"), 0u);
}

TEST_F(GameAPITest, CommonPropertiesFollowTheSaveRecord)
{
    struct Case
    {
        int gems;
        uint32_t sweets, tutorialFlags;
        int completed;
    };
    // The tutorial counts as completed when bits 1, 2, 4, 8 and 32 are set and nothing above 32
    // is: 47 and 63 give 1, while 15 lacks 32 and 127 carries 64, so both give 0.
    const Case cases[] = {
        {7, 1234, 0, 0},          {0, 0, 1 | 2 | 4 | 8 | 32, 1}, {0, 0, 63, 1}, // bit 16 makes no difference
        {0, 0, 1 | 2 | 4 | 8, 0},                                               // endless tutorial missing
        {0, 0, 63 | 64, 0},                                                     // a bit above 32
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tutorialFlags);
        sSaveData record;
        record.gems = c.gems;
        record.sweets = c.sweets;
        record.tutorialFlags = c.tutorialFlags;
        useSaveData(record);
        EXPECT_EQ(api()->getCommonProperties(), props(c.gems, static_cast<int>(c.sweets), c.completed));
        // Merging adds the block as one nested map under its own key; the entry already in the
        // dictionary has to survive.
        ValueMap dictionary{{"keep", 1}};
        api()->mergeCommonProperties(dictionary);
        EXPECT_EQ(dictionary,
                  (ValueMap{{"keep", 1}, {"common_properties", Value(api()->getCommonProperties())}}));
    }
}

TEST_F(GameAPITest, AnAchievementIsSentOnlyAtOneHundredPercentOrMore)
{
    struct Case
    {
        float percent;
        int sent; // -1: nothing
    };
    // The value is cut to a whole number, never rounded up to the limit: 99.999 sends nothing and
    // 100.7 sends 100. NaN fails the comparison with 100 and so sends nothing. 1e20 does not fit
    // an int and is capped, since converting it directly would be undefined behaviour.
    const Case cases[] = {{99.9f, -1}, {99.999f, -1}, {-100, -1}, {std::nanf(""), -1},
                          {100, 100},  {100.7f, 100}, {250, 250}, {1e20f, INT_MAX}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.percent);
        // The messages sent while the managers were created are still in the list for the first
        // row, and would break the size checks below.
        services.clearSent();
        api()->reportAchievement(Achievement::COMBO_01, c.percent);
        if (c.sent < 0)
        {
            EXPECT_TRUE(services.sent().empty());
            continue;
        }
        ASSERT_EQ(services.sent().size(), 1u);
        EXPECT_EQ(services.sent()[0].name, "reportAchievement");
        EXPECT_EQ(services.sent()[0].params,
                  (ValueMap{{"percent", c.sent}, {"achievementID", "tarvolin_combo_01"}}));
    }
}

TEST_F(GameAPITest, ThresholdAchievementsAreSentOnceTheValueReachesThem)
{
    using Check = std::function<void(GameAPIManager*, int)>;
    // These wrappers give three methods one signature for the table. Case holds a reference to a
    // wrapper, so they have to live as long as the table does.
    const Check combo = [](GameAPIManager* a, int v) { a->completeComboCountAchievement(v); };
    const Check score = [](GameAPIManager* a, int v) { a->completeInfinityScoreAchievement(v); };
    const Check costume = [](GameAPIManager* a, int v) { a->completeCostumeWearAchievement(v); };
    struct Case
    {
        const char* name;
        const Check& check;
        int value;
        Ids ids;
    };
    // Combo and score are cumulative: a value sends the id of each threshold it has reached,
    // lowest first, so 25 sends two combo ids and 3199 stops one short of the sixth score id.
    // Costume is an exact match instead: 2 sends only the second id, and 4 sends none.
    const Case cases[] = {
        {"combo", combo, 9, {}},
        {"combo", combo, 10, {"tarvolin_combo_01"}},
        {"combo", combo, 25, {"tarvolin_combo_01", "tarvolin_combo_02"}},
        {"combo", combo, 99, {"tarvolin_combo_01", "tarvolin_combo_02", "tarvolin_combo_03"}},
        {"score", score, 99, {}},
        {"score",
         score,
         450,
         {"tarvolin_infinity_score_01", "tarvolin_infinity_score_02", "tarvolin_infinity_score_03"}},
        {"score",
         score,
         3199,
         {"tarvolin_infinity_score_01", "tarvolin_infinity_score_02", "tarvolin_infinity_score_03",
          "tarvolin_infinity_score_04", "tarvolin_infinity_score_05"}},
        {"score",
         score,
         3200,
         {"tarvolin_infinity_score_01", "tarvolin_infinity_score_02", "tarvolin_infinity_score_03",
          "tarvolin_infinity_score_04", "tarvolin_infinity_score_05", "tarvolin_infinity_score_06"}},
        {"score", score, -5, {}},
        {"costume", costume, 0, {}},
        {"costume", costume, 1, {"tarvolin_costume_wear_01"}},
        {"costume", costume, 2, {"tarvolin_costume_wear_02"}},
        {"costume", costume, 3, {"tarvolin_costume_wear_03"}},
        {"costume", costume, 4, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.value);
        services.clearSent();
        c.check(api(), c.value);
        EXPECT_EQ(achievementsSent(), c.ids);
    }
    // The check runs again each time, and sends again each time.
    api()->completeComboCountAchievement(12);
    api()->completeComboCountAchievement(12);
    // 12 reaches only the first combo threshold, so each of the two calls contributes one id.
    EXPECT_EQ(achievementsSent(), (Ids{"tarvolin_combo_01", "tarvolin_combo_01"}));
    api()->completeNaturalTalentAchievement();
    EXPECT_EQ(achievementsSent(), Ids{"tarvolin_hero_02"});
}

TEST_F(GameAPITest, NoDeathRunTracking)
{
    // 't' tracks, 'u' untracks, 'c' completes, each with the run's death count.
    struct Case
    {
        const char* name;
        std::vector<std::pair<char, int>> steps;
        bool hero01;
    };
    // The achievement needs a tracked start whose value equals the one at completion, after both
    // are reduced to 0 or 1. Tracked 2 and completed 5 are both 1 and match; tracked 0 and
    // completed 1 do not. In the row that tracks twice, taking the later 3 would compare 1 with 0
    // and send nothing.
    const Case cases[] = {
        {"tracked and completed alike", {{'t', 0}, {'c', 0}}, true},
        {"died on the way", {{'t', 0}, {'c', 1}}, false},
        {"tracking twice keeps the first value", {{'t', 0}, {'t', 3}, {'c', 0}}, true},
        {"values compare as 0 or 1", {{'t', 2}, {'c', 5}}, true},
        {"untracked", {{'t', 0}, {'u', 0}, {'c', 0}}, false},
        {"never tracked", {{'c', 0}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All rows use the same manager, and tracking keeps the first value it gets. A value left
        // over from an earlier row would therefore win over this row's own start.
        api()->untrackImmortalAchievement();
        services.clearSent();
        for (const auto& [op, deaths] : c.steps)
        {
            if (op == 't') api()->trackImmortalAchievement(deaths);
            if (op == 'u') api()->untrackImmortalAchievement();
            if (op == 'c') api()->completeImmortalAchievement(deaths);
        }
        EXPECT_EQ(achievementsSent(), c.hero01 ? Ids{"tarvolin_hero_01"} : Ids{});
    }
}

TEST_F(GameAPITest, PlayEndCarriesTheKeysOfTheStartItEnds)
{
    sSaveData record;
    record.gems = 4;
    record.sweets = 90;
    useSaveData(record);

    // The manager remembers mode, entry point and mission number from this call; reportPlayEnd()
    // is not given them again.
    api()->reportPlayStart("Level", "Level_Checkpoint", 10);
    EXPECT_EQ(services.lastSent("reportPlayStart")->params,
              (ValueMap{{"mode", "Level"},
                        {"entry_point", "Level_Checkpoint"},
                        {"mission_number", 10},
                        {"common_properties", props(4, 90, 0)}}));

    game->GetProfile().AddGems(-1); // the balance is taken again at the end
    api()->reportPlayEnd(13, -1, "end");
    // Mission 10 is where the run started and 13 where it ended, so both appear. The gems fell
    // from 4 to 3 between the reports, which shows that only the start's keys are remembered, not
    // its balances.
    EXPECT_EQ(services.lastSent("reportPlayEnd")->params, (ValueMap{{"mode", "Level"},
                                                                    {"entry_point", "Level_Checkpoint"},
                                                                    {"mission_number", 10},
                                                                    {"end_mission_number", 13},
                                                                    {"end_score", -1},
                                                                    {"end_type", "end"},
                                                                    {"common_properties", props(3, 90, 0)}}));

    // The next start is a start only.
    api()->reportPlayStart("Endless", "Endless", -1);
    // Exact comparison: an end key left over from the previous report, such as "end_score", would
    // fail here.
    EXPECT_EQ(services.lastSent("reportPlayStart")->params,
              (ValueMap{{"mode", "Endless"},
                        {"entry_point", "Endless"},
                        {"mission_number", -1},
                        {"common_properties", props(3, 90, 0)}}));
    api()->reportPlayEnd(-1, 420, "exit_menu");
    // The second start has replaced the remembered keys, so this end belongs to "Endless" and no
    // longer to "Level".
    EXPECT_EQ(engine::valueAt(services.lastSent("reportPlayEnd")->params, "mode"), Value("Endless"));
    EXPECT_EQ(engine::valueAt(services.lastSent("reportPlayEnd")->params, "end_score"), Value(420));
}

TEST_F(GameAPITest, TutorialStepsAndTheirReports)
{
    struct Case
    {
        unsigned bit;
        const char* type;
        const char* description;
        int step, isFinal;
    };
    // The argument must be exactly one known bit. 16 has no report, and 3 is refused rather than
    // split into steps 1 and 2. A null type marks the refused rows.
    const Case cases[] = {
        {1, "FTUE", "Move the hero.", 1, 0},
        {2, "FTUE", "Slash enemies.", 3, 0},
        {4, "Costume", "Introduced equipment system.", 1, 1},
        {8, "FTUE", "Introduced NPCs for leveling and shopping.", 5, 1},
        {32, "Endless Game Mode", "Introduced Endless game mode.", 1, 1},
        {16, nullptr, nullptr, 0, 0},
        {3, nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bit);
        services.clearSent();
        EXPECT_EQ(api()->reportTutorialStep(c.bit), c.type != nullptr);
        // Refused rows must leave before the expected map is built, because their type and
        // description are null.
        if (!c.type)
        {
            EXPECT_TRUE(services.sent().empty());
            continue;
        }
        ASSERT_EQ(sentNames(), Ids{"reportTutorialComplete"});
        EXPECT_EQ(services.sent()[0].params, (ValueMap{{"tutorial_type", c.type},
                                                       {"description", c.description},
                                                       {"step_number", c.step},
                                                       {"is_final", c.isFinal},
                                                       {"common_properties", props(2, 0, 0)}}));
    }
}

TEST_F(GameAPITest, SignInDecidesWhatTheGameServiceButtonDoes)
{
    EXPECT_FALSE(api()->isGameCenterAuthenticated());
    struct Step
    {
        const char* selector; // null: none
        bool signedIn;
    };
    // The steps build on each other: the last one starts signed in, so it shows that the disabled
    // message takes the sign-in back.
    for (const Step& s :
         {Step{nullptr, false}, Step{"onGameCenterAuthenticated", true}, Step{"onGameCenterDisabled", false}})
    {
        SCOPED_TRACE(s.selector ? s.selector : "at start");
        if (s.selector) deliver(s.selector);
        EXPECT_EQ(api()->isGameCenterAuthenticated(), s.signedIn);
        services.clearSent();
        uiEvents.clear();
        // One call with two exclusive outcomes: signed in, a message goes to the platform and no
        // UI event is raised; otherwise a UI event asks for the sign-in and the platform hears
        // nothing.
        api()->showGameCenterUI();
        EXPECT_EQ(sentNames(), s.signedIn ? Ids{"showGamePlatformUI"} : Ids{});
        EXPECT_EQ(uiEvents, s.signedIn ? Ids{} : Ids{"showSigninGameCenterPrompt"});
    }

    // An empty optional means the platform has not reported yet, which differs from a report with
    // no achievements in it. Once delivered, the inner map is kept as it came, with "100" still as
    // text.
    EXPECT_FALSE(api()->getAchievements().has_value());
    const ValueMap achievements{{"tarvolin_combo_01", "100"}};
    deliver("onInitAchievements", {{"achievements", achievements}});
    ASSERT_TRUE(api()->getAchievements().has_value());
    EXPECT_EQ(*api()->getAchievements(), achievements);
}

TEST_F(GameAPITest, EachRequestIsItsMessage)
{
    // names and params run in parallel, one entry per message in sending order. The last row
    // expects two messages, with the event reported before the page is opened.
    struct Case
    {
        std::function<void(GameAPIManager*)> call;
        Ids names;
        std::vector<ValueMap> params;
    };
    const Case cases[] = {
        {[](GameAPIManager* a) { a->showGooglePlayAchievementsUI(); },
         {"showGooglePlayAchievementsUI"},
         {{}}},
        {[](GameAPIManager* a) { a->showGooglePlayLeaderboardsUI(); },
         {"showGooglePlayLeaderboardsUI"},
         {{}}},
        {[](GameAPIManager* a) { a->toggleGooglePlayService(); }, {"toggleGooglePlayService"}, {{}}},
        {[](GameAPIManager* a) { a->CheckGooglePlayService(); }, {"CheckGooglePlayServiceStatus"}, {{}}},
        {[](GameAPIManager* a) { a->showMorvantaUI(); }, {"showMorvantaUI"}, {{}}},
        {[](GameAPIManager* a) { a->reportScore(4200); },
         {"reportScore"},
         {{{"score", 4200}, {"leaderboardID", "tarvolin_infinity_level_waves_cleared"}}}},
        {[](GameAPIManager* a) {
             a->reportEvent("c", {{"k", "v"}});
         },
         {"reportEvent"},
         {{{"collection", "c"}, {"event", ValueMap{{"k", "v"}}}}}},
        {[](GameAPIManager* a) { a->showFacebookPage(); },
         {"reportEvent", "showFacebookPage"},
         {{{"collection", "swrve.tarvolin_actions"}, {"event", ValueMap{{"action", "opened facebook"}}}},
          {}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.back());
        services.clearSent();
        c.call(api());
        // This has to stop the test on a mismatch, because the loop below indexes sent() by the
        // length of params.
        ASSERT_EQ(sentNames(), c.names);
        for (size_t i = 0; i < c.params.size(); ++i)
            EXPECT_EQ(services.sent()[i].params, c.params[i]);
    }
}

TEST_F(GameAPITest, SoundPausesWhileThePublishersWindowIsOpen)
{
    // Opening the window both pauses the effects and sets their volume to 0. Closing it has to
    // undo both, so the call and the volume are checked separately each time.
    deliver("onMorvantaWindowOpened");
    EXPECT_FALSE(audio->callsOf("pauseAllEffects").empty());
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    deliver("onMorvantaWindowClosed", {{"isGuest", "true"}});
    EXPECT_FALSE(audio->callsOf("resumeAllEffects").empty());
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f); // the save record's switches are back
}
