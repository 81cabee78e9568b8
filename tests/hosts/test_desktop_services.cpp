/*
 * Drives DesktopServices as the game does, by named messages with a map of parameters, and
 * compares the answers that come back through the Bridge with expected lines of text. Answers wait
 * in the Bridge's queue until a test collects them, so a typical test sends a message, perhaps
 * moves time on with update(), then collects. What outlives a DesktopServices object
 * (achievements, scores, analytics) is read back from files in a temporary writable directory. The
 * Bridge, the log sink and the writable path are shared by the whole process, so the fixture sets
 * them up anew for each test.
 */
#include "common/DesktopServices.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/bridge/Bridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using engine::Bridge;
using engine::Value;
using engine::ValueMap;

// Returns the whole file as text. A file that can't be opened gives an empty string, so a missing
// file shows up as a failed comparison in the caller.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Catches both outputs of the services: the answers sent through the Bridge, flattened to text,
// and the lines written to the log. Tests can then compare whole lists, which checks order and
// number as well as content.
class DesktopServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tarvolin-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::FileUtils::get().setWritablePath(dir);
        Bridge::get().reset();
        // An answer becomes its name, a space and its parameters as JSON, for example
        // onRVAdRewarded {"adType":"1"}. The expected texts must therefore spell keys in the order
        // toJson writes them.
        Bridge::get().onSelector = [this](const std::string& name, const ValueMap& params)
        { answers.push_back(name + " " + Value(params).toJson()); };
        engine::setLogToStderr(false);
        engine::setLogSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it has to be gone before the fixture is, or a later
        // log line would write into a dead object.
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
        Bridge::get().reset();
        std::filesystem::remove_all(dir);
    }

    // What the services answered since the last call, as "name {params}".
    std::vector<std::string> answered()
    {
        // The list is emptied first because deliverQueued() fills it again by way of onSelector.
        // What is returned is a copy, so a later call doesn't change a list a test has kept.
        answers.clear();
        Bridge::get().deliverQueued();
        return answers;
    }

    // The defaults are ads available, signed in to the games service and not a guest. The language
    // is fixed so that the answer to initLocalisationManager doesn't depend on the machine.
    static HostOptions options(HostOptions::Ads ads = HostOptions::Ads::Available, bool games = true,
                               bool guest = false)
    {
        HostOptions o;
        o.ads = ads;
        o.games = games;
        o.guest = guest;
        o.lang = "pt_BR";
        return o;
    }

    using Lines = std::vector<std::string>;
    std::string dir;
    std::vector<std::string> answers;
    std::vector<std::string> logged;
};

TEST_F(DesktopServicesTest, AdInitialisationFollowsTheAdsOption)
{
    struct Case
    {
        HostOptions::Ads ads;
        Lines expected;
    };
    // Fail looks just like Available at this stage: its ads are reported as present and go wrong
    // only when one is played. None is already told apart here, with a failed start and "0" for
    // availability.
    const std::vector<Case> cases{
        {HostOptions::Ads::Available,
         {"onRVInitSuccess {}", "onRVAdAvailabilityChanged {\"hasAvailableAds\":\"1\"}"}},
        {HostOptions::Ads::Fail,
         {"onRVInitSuccess {}", "onRVAdAvailabilityChanged {\"hasAvailableAds\":\"1\"}"}},
        {HostOptions::Ads::None,
         {"onRVInitFailed {}", "onRVAdAvailabilityChanged {\"hasAvailableAds\":\"0\"}"}},
    };
    for (const Case& c : cases)
    {
        DesktopServices services(options(c.ads));
        services.onMessage("initAdManager", {});
        EXPECT_EQ(answered(), c.expected);
        services.onMessage("CheckAdsAvailability", {});
        // Asking again repeats the availability line alone, the second of the pair, without
        // another initialisation answer.
        EXPECT_EQ(answered(), Lines{c.expected[1]});
    }
}

TEST_F(DesktopServicesTest, RewardedVideoOpensPlaysThenRewardsOrFailsAndAlwaysCloses)
{
    // atOnce is what the request itself brings, atEnd what comes when the video's time is up.
    // Without ads the failure and the closing both come at once, no onAdOpened is sent, and
    // nothing is left for the end.
    struct Case
    {
        HostOptions::Ads ads;
        Lines atOnce, atEnd;
    };
    const std::vector<Case> cases{
        {HostOptions::Ads::Available,
         {"onAdOpened {}"},
         {"onRVAdRewarded {\"adType\":\"1\"}", "onAdClosed {}"}},
        {HostOptions::Ads::Fail,
         {"onAdOpened {}"},
         {"onRVAdFailedWithError {\"error_description\":\"Video failed to play\",\"error_id\":\"520\"}",
          "onAdClosed {}"}},
        {HostOptions::Ads::None,
         {"onRVAdFailedWithError {\"error_description\":\"No ads to show\",\"error_id\":\"509\"}",
          "onAdClosed {}"},
         {}},
    };
    for (const Case& c : cases)
    {
        DesktopServices services(options(c.ads));
        services.onMessage("showRV", {{"adType", 1}});
        EXPECT_EQ(answered(), c.atOnce);
        // 170 frames are about 2.83 s and the 20 after them bring the total to about 3.17 s, so
        // the end of the video has to fall between the two. The margin on both sides absorbs the
        // rounding of adding up 1/60.
        for (int frame = 0; frame < 170; ++frame)
            services.update(1.0f / 60);
        EXPECT_TRUE(answered().empty()) << "the video lasts about 3 s";
        for (int frame = 0; frame < 20; ++frame)
            services.update(1.0f / 60);
        EXPECT_EQ(answered(), c.atEnd);
        EXPECT_FALSE(services.isPlayingVideo());
    }
}

TEST_F(DesktopServicesTest, SecondVideoRequestWhilePlayingIsIgnored)
{
    DesktopServices services(options());
    services.onMessage("showRV", {{"adType", 0}});
    // The two requests differ in adType so that the reward shows which one counted: "0" is the
    // first.
    services.onMessage("showRV", {{"adType", 1}});
    EXPECT_EQ(answered(), Lines{"onAdOpened {}"});
    // One long update is enough to end a video; the time needn't come in frame-sized steps.
    services.update(DesktopServices::kVideoSeconds + 0.1f);
    EXPECT_EQ(answered(), (Lines{"onRVAdRewarded {\"adType\":\"0\"}", "onAdClosed {}"}));
}

TEST_F(DesktopServicesTest, AchievementsAndBestScoreAreKeptAcrossRuns)
{
    {
        // The inner block destroys the first object before the file is read and a second one is
        // built. What the second reports can then come only from disk, as after a restart.
        DesktopServices services(options());
        services.onMessage("initGamePlatformManager", {});
        EXPECT_EQ(answered(),
                  (Lines{"onGameCenterAuthenticated {}", "onInitAchievements {\"achievements\":{}}"}));
        services.onMessage("reportAchievement", {{"percent", 100}, {"achievementID", "tarvolin_combo_01"}});
        services.onMessage("reportAchievement", {{"percent", 250}, {"achievementID", "tarvolin_combo_02"}});
        // The lower value comes second on purpose: 250 then 100 has to stay 250, and below 450
        // then 300 has to stay 450. Keeping the latest value would fail both.
        services.onMessage("reportAchievement", {{"percent", 100}, {"achievementID", "tarvolin_combo_02"}});
        services.onMessage("reportScore", {{"score", 450}, {"leaderboardID", "board"}});
        services.onMessage("reportScore", {{"score", 300}, {"leaderboardID", "board"}});
    }
    rapidjson::Document doc;
    doc.Parse(readFile(dir + "/services.json").c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["achievements"]["tarvolin_combo_02"].GetInt(), 250) << "the highest percent stays";
    EXPECT_EQ(doc["leaderboards"]["board"].GetInt(), 450) << "the best score stays";

    DesktopServices next(options());
    next.onMessage("initGamePlatformManager", {});
    EXPECT_EQ(answered(),
              (Lines{"onGameCenterAuthenticated {}",
                     "onInitAchievements "
                     "{\"achievements\":{\"tarvolin_combo_01\":\"100\",\"tarvolin_combo_02\":\"250\"}}"}))
        << "percentages arrive as text";
}

TEST_F(DesktopServicesTest, SignedOutRecordsNothing)
{
    // With games off, the sign-in request is answered as disabled and both reports are dropped, so
    // the records file isn't even created.
    DesktopServices services(options(HostOptions::Ads::Available, false));
    services.onMessage("initGamePlatformManager", {});
    EXPECT_EQ(answered(), Lines{"onGameCenterDisabled {}"});
    services.onMessage("reportAchievement", {{"percent", 100}, {"achievementID", "tarvolin_hero_01"}});
    services.onMessage("reportScore", {{"score", 10}, {"leaderboardID", "board"}});
    EXPECT_FALSE(std::filesystem::exists(dir + "/services.json"));
}

TEST_F(DesktopServicesTest, BrokenRecordsAreLoggedAndKeptAside)
{
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the services look for it. They have to start with empty achievements and one log
    // line, not fail.
    std::ofstream(dir + "/services.json") << "{\"achievements\": [";
    DesktopServices services(options());
    services.onMessage("initGamePlatformManager", {});
    EXPECT_EQ(answered(),
              (Lines{"onGameCenterAuthenticated {}", "onInitAchievements {\"achievements\":{}}"}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("services.json"), std::string::npos);

    // This report makes the services write their records again. By then the unreadable text must
    // have been put in services.json.broken, since the new file takes the old one's name.
    services.onMessage("reportAchievement", {{"percent", 100}, {"achievementID", "a"}});
    EXPECT_EQ(readFile(dir + "/services.json.broken"), "{\"achievements\": [");
    EXPECT_NE(readFile(dir + "/services.json").find("\"a\":100"), std::string::npos);
}

TEST_F(DesktopServicesTest, AnalyticsReportsBecomeJsonLines)
{
    DesktopServices services(options());
    services.onMessage("initMorvantaAnalytics", {{"common_properties", ValueMap{{"tutorial_completed", 0}}}});
    services.onMessage("reportPlayStart", {{"mode", "Level"}, {"mission_number", 1}});
    services.onMessage("reportEvent", {{"collection", "swrve.tarvolin_actions"}});
    EXPECT_TRUE(answered().empty());

    // Each line has to parse as a JSON object of its own, with a name, a whole-number time and a
    // params object. The names are gathered in file order, so a lost, doubled or swapped report
    // fails the last check.
    std::istringstream lines(readFile(dir + "/analytics.jsonl"));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
    {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        ASSERT_TRUE(doc.IsObject()) << line;
        ASSERT_TRUE(doc["params"].IsObject());
        EXPECT_TRUE(doc["time"].IsInt64());
        names.emplace_back(doc["name"].GetString());
    }
    EXPECT_EQ(names, (Lines{"initMorvantaAnalytics", "reportPlayStart", "reportEvent"}));
}

// The analytics log never grows past its cap: the full file becomes analytics.jsonl.1
// (replacing an older one) and the log starts again, so the two hold at most twice the cap.
TEST_F(DesktopServicesTest, AnalyticsAreCappedAndRotated)
{
    // The file starts 10 bytes below the cap, less than one report takes, so the next report has
    // to cause the rotation.
    const std::string full(static_cast<size_t>(DesktopServices::kAnalyticsCap) - 10, 'x');
    std::ofstream(dir + "/analytics.jsonl") << full;
    std::ofstream(dir + "/analytics.jsonl.1") << "the oldest\n";
    DesktopServices services(options());
    services.onMessage("reportEvent", {{"collection", "swrve.tarvolin_actions"}});
    EXPECT_EQ(readFile(dir + "/analytics.jsonl.1"), full);
    const std::string fresh = readFile(dir + "/analytics.jsonl");
    // The filler is all x and the report has none in it, so an x here would mean that old content
    // was carried over.
    EXPECT_EQ(fresh.find('x'), std::string::npos);
    EXPECT_NE(fresh.find("reportEvent"), std::string::npos) << fresh;
}

TEST_F(DesktopServicesTest, PublisherWindowClosesByItselfAndSaysWhoClosedIt)
{
    // This answer spells its flag "true" or "false", unlike the "1" and "0" of the ad and button
    // answers. The game reads these texts, so the two styles mustn't be mixed up.
    for (bool guest : {false, true})
    {
        DesktopServices services(options(HostOptions::Ads::Available, true, guest));
        services.onMessage("showMorvantaUI", {});
        EXPECT_EQ(answered(), Lines{"onMorvantaWindowOpened {}"});
        services.update(DesktopServices::kPublisherWindowSeconds + 0.05f);
        EXPECT_EQ(answered(), Lines{std::string("onMorvantaWindowClosed {\"isGuest\":\"") +
                                    (guest ? "true" : "false") + "\"}"});
    }
}

TEST_F(DesktopServicesTest, GooglePlayButtonTogglesSignIn)
{
    DesktopServices services(options());
    services.onMessage("CheckGooglePlayServiceStatus", {});
    EXPECT_EQ(answered(), Lines{"UpdateGooglePlayBtn {\"isConnected\":\"1\"}"});
    // A toggle gives two answers in a fixed order: first the new sign-in state, then the state for
    // the button. Two toggles lead back to the start.
    services.onMessage("toggleGooglePlayService", {});
    EXPECT_EQ(answered(), (Lines{"onGameCenterDisabled {}", "UpdateGooglePlayBtn {\"isConnected\":\"0\"}"}));
    EXPECT_FALSE(services.isSignedIn());
    services.onMessage("toggleGooglePlayService", {});
    EXPECT_EQ(answered(),
              (Lines{"onGameCenterAuthenticated {}", "UpdateGooglePlayBtn {\"isConnected\":\"1\"}"}));
}

TEST_F(DesktopServicesTest, LanguageAndUnknownMessages)
{
    DesktopServices services(options());
    services.onMessage("initLocalisationManager", {});
    EXPECT_EQ(answered(), Lines{"onInitLocalisationManager {\"langCode\":\"pt_BR\",\"pointer\":\"touch\"}"});

    // Earlier log lines are dropped so that the count below covers just these two messages.
    // Neither gets an answer, but both have to leave a trace in the log.
    logged.clear();
    services.onMessage("buyEverything", {});
    services.onMessage("showFacebookPage", {});
    EXPECT_TRUE(answered().empty());
    ASSERT_EQ(logged.size(), 2u) << "one line each";
    EXPECT_NE(logged[0].find("buyEverything"), std::string::npos);
}

TEST_F(DesktopServicesTest, DeviceLanguageComesFromTheOptionTheChoiceOrTheEnvironment)
{
    // The cases change the environment of the test process itself, so the old values are put back
    // at the end. had[] keeps an unset variable apart from one set to empty text, which keep[]
    // alone would confuse.
    const char* names[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string keep[4];
    bool had[4];
    for (int i = 0; i < 4; ++i)
    {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        keep[i] = v ? v : "";
    }
    struct Case
    {
        const char* option;
        const char* chosen; // kept in the settings by the options screen
        const char* env[4]; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; null: unset
        const char* language;
    };
    // The locale comes from LC_ALL, then LC_MESSAGES, then LANG, and loses its ending:
    // "de_DE.UTF-8" gives "de_DE", "it_IT@euro" gives "it_IT". In "ja:pt_BR:de" the first entry is
    // passed over and the second taken. With "ja:ko" no entry fits, so LC_MESSAGES decides and
    // gives "fr_FR". When nothing fits, the result is "en".
    const Case cases[] = {
        {"", "", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, "de_DE"},
        {"fr", "", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, "fr"},
        {"", "", {nullptr, "it_IT@euro", nullptr, "de_DE.UTF-8"}, "it_IT"},
        {"", "", {nullptr, "C", nullptr, "de_DE.UTF-8"}, "en"},
        {"", "", {nullptr, nullptr, nullptr, nullptr}, "en"},
        // LANGUAGE goes before the locale: the first entry the game has.
        {"", "", {"ja:pt_BR:de", nullptr, nullptr, "de_DE.UTF-8"}, "pt_BR"},
        {"", "", {"es", "it_IT.UTF-8", nullptr, nullptr}, "es"},
        {"", "", {"es", nullptr, nullptr, nullptr}, "es"},
        {"", "", {"ja:ko", nullptr, "fr_FR.UTF-8", nullptr}, "fr_FR"},
        {"", "", {"es", nullptr, nullptr, "POSIX"}, "en"},   // the C locale ignores LANGUAGE
        {"", "", {"es", nullptr, nullptr, "C.UTF-8"}, "es"}, // C.UTF-8 does not
        {"", "", {nullptr, nullptr, nullptr, "C.UTF-8"}, "en"},
        // The player's choice beats the environment, not the command line.
        {"", "it", {"es", nullptr, nullptr, "de_DE.UTF-8"}, "it"},
        {"pt", "it", {nullptr, nullptr, nullptr, nullptr}, "pt"},
        {"", "xx", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, "de_DE"}, // not one of ours: ignored
    };
    for (const Case& c : cases)
    {
        // All four variables are set or unset for each case, so nothing is left from the case
        // before or from the machine. The check after it is an EXPECT, which doesn't leave the
        // function, so the restoring loop is still reached on a failure.
        for (int i = 0; i < 4; ++i)
            if (c.env[i])
                setenv(names[i], c.env[i], 1);
            else
                unsetenv(names[i]);
        EXPECT_EQ(DesktopServices::deviceLanguage(c.option, c.chosen), c.language)
            << c.option << "/" << c.chosen << "/" << (c.env[0] ? c.env[0] : "-") << "/"
            << (c.env[1] ? c.env[1] : "-") << "/" << (c.env[3] ? c.env[3] : "-");
    }
    for (int i = 0; i < 4; ++i)
        if (had[i])
            setenv(names[i], keep[i].c_str(), 1);
        else
            unsetenv(names[i]);
}

} // namespace

namespace
{

TEST_F(DesktopServicesTest, VideoClosedEarlyGivesNoRewardAndTheWindowAnswersATap)
{
    DesktopServices services(options());
    services.onMessage("showRV", {{"adType", 1}});
    EXPECT_EQ(answered(), Lines{"onAdOpened {}"});
    services.update(1.0f);
    // The video is closed after 1 s, and the update that follows would have carried it past its
    // end. A single onAdClosed shows that the early close cancels the reward and that the closing
    // isn't told twice.
    services.closeVideoEarly();
    services.update(DesktopServices::kVideoSeconds);
    EXPECT_EQ(answered(), Lines{"onAdClosed {}"});
    EXPECT_FALSE(services.isPlayingVideo());

    services.onMessage("showMorvantaUI", {});
    EXPECT_EQ(answered(), Lines{"onMorvantaWindowOpened {}"});
    services.closePublisherWindow(false);
    // The window's own time runs out here as well, yet it must report its closing once, with the
    // value given by the tap.
    services.update(DesktopServices::kPublisherWindowSeconds + 1);
    EXPECT_EQ(answered(), Lines{"onMorvantaWindowClosed {\"isGuest\":\"false\"}"});
}

// The stand-in windows speak the game's language: every word on them is a text the
// game hands over by id.
TEST_F(DesktopServicesTest, OverlaysTakeEveryWordFromTheGamesTexts)
{
    engine::Director& director = engine::Director::get();
    director.runWithScene(engine::Scene::create());
    director.mainLoop(1.0f / 60);
    DesktopServices services(options());
    // The source returns the id itself with a § in front. A word written straight into the code
    // would lack that mark and be caught below.
    services.setTextSource([](const char* id) { return std::string("\u00a7") + id; });
    auto words = [&director]
    {
        std::vector<std::string> out;
        // A std::function is used because the walk has to call itself by name for the children. It
        // visits a node before its children and skips empty labels.
        std::function<void(const engine::Node*)> walk = [&](const engine::Node* node)
        {
            if (const auto* label = dynamic_cast<const engine::Label*>(node))
                if (!label->getString().empty()) out.push_back(label->getString());
            for (const engine::Node* child : node->getChildren())
                walk(child);
        };
        walk(director.getRunningScene());
        return out;
    };
    services.onMessage("showRV", {{"adType", 1}});
    std::vector<std::string> shown = words();
    services.closeVideoEarly();
    services.onMessage("showMorvantaUI", {});
    for (const std::string& text : words())
        shown.push_back(text);
    services.closePublisherWindow(true);
    // Without a minimum, a window that showed no text at all would pass the loop below.
    ASSERT_GE(shown.size(), 5u);
    for (const std::string& text : shown)
    {
        // The video's countdown is a number.
        const bool number = text.find_first_not_of("0123456789 s") == std::string::npos;
        // rfind with position 0 can match only at the very start, so this tests for a prefix. A
        // countdown such as "3 s" passes as a number, since it has nothing but digits, spaces and
        // s.
        EXPECT_TRUE(number || text.rfind("\u00a7DESKTOP_", 0) == 0) << text;
    }
    director.reset();
}

} // namespace
