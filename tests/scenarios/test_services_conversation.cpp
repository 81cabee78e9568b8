// The start-up conversation between the game and the desktop services, as the built
// tarvolin-headless records it in its trace.
#include "game/core/FileOperation.h"

#include "ShellQuote.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Exit status, with stdout and stderr in `output`.
int runHeadless(const std::vector<std::string>& args, std::string& output)
{
    // popen passes this string to a shell, so the program path and each argument are quoted one by
    // one to reach the program as separate words.
    std::string command = quote(std::string(TARVOLIN_BINARY_DIR) + "/hosts/tarvolin-headless");
    for (const std::string& a : args)
        command += " " + quote(a);
    // popen in "r" mode captures stdout alone; folding stderr in lets a failed assertion print the
    // error text too.
    command += " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    // Reads to end of file before pclose, so the program is not cut off or left blocked on a full
    // pipe.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int raw = pclose(pipe);
    // pclose returns a wait status, not an exit code. A death by signal becomes -1, as a failed
    // popen does, so a caller comparing with 0 sees a failure either way.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Parses one document per line. A line that is not an object fails the test and is dropped, so
// callers can look up members on whatever comes back. A file that can't be opened gives an empty
// vector without a failure here, which is why callers check for emptiness or size.
std::vector<rapidjson::Document> readJsonLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<rapidjson::Document> lines;
    for (std::string line; std::getline(in, line);)
    {
        lines.emplace_back();
        // This form of Parse copies strings into the document, which therefore stays valid after
        // `line` is overwritten.
        lines.back().Parse(line.c_str());
        EXPECT_TRUE(lines.back().IsObject()) << "not a JSON object: " << line;
        if (!lines.back().IsObject()) lines.pop_back();
    }
    return lines;
}

// Flattens a value to text without quotes, members in document order, so expected params can be
// written as short literals: {"hasAvailableAds":1} becomes {hasAvailableAds:1}. The string "1" and
// the number 1 look the same, and booleans, arrays and fractions come out as "?".
std::string json(const rapidjson::Value& value)
{
    if (value.IsString()) return value.GetString();
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    if (value.IsObject())
    {
        std::string out = "{";
        // `out` holds just the opening brace, size 1, before the first member, so the comma is
        // added from the second member on.
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
            out += (out.size() > 1 ? "," : "") + std::string(it->name.GetString()) + ":" + json(it->value);
        return out + "}";
    }
    return "?";
}

// One message or selector call of the trace.
struct Line
{
    unsigned frame;
    std::string kind, name, params;
};

class ServicesConversation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tarvolin-conversation-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Made up front because writeSave opens a file in it before the host has run.
        std::filesystem::create_directories(path("save"));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // The save file a returning player brings.
    void writeSave(int gems, uint32_t sweets, uint32_t tutorialFlags)
    {
        // Fields not set here keep the defaults of sSaveData.
        sSaveData record;
        record.gems = gems;
        record.sweets = sweets;
        record.tutorialFlags = tutorialFlags;
        const FileOperation::Bytes bytes = FileOperation::toBytes(record);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the host is started.
        std::ofstream(path("save/Tarvolin.save"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The sends and selector calls of a 120-frame run, in trace order.
    std::vector<Line> converse(const std::vector<std::string>& options)
    {
        std::vector<std::string> args{"--frames", "120",           "--seed",     "1",
                                      "--trace",  path("t.jsonl"), "--save-dir", path("save")};
        args.insert(args.end(), options.begin(), options.end());
        std::string output;
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. After a failed run the result may be empty.
        EXPECT_EQ(runHeadless(args, output), 0) << output;
        std::vector<Line> lines;
        for (const auto& l : readJsonLines(path("t.jsonl")))
        {
            const std::string kind = l["kind"].GetString();
            // Events are kept apart in the member `events` as "stream:name". They are appended, so
            // a second call in the same test would add to those of the first.
            if (kind == "event")
                events.push_back(std::string(l["stream"].GetString()) + ":" + l["name"].GetString());
            // Sends and selector calls share one list, so comparing two indices tells which came
            // first, even within a single frame.
            if (kind != "send" && kind != "selector") continue;
            lines.push_back({l["frame"].GetUint(), kind, l["name"].GetString(), json(l["params"])});
        }
        return lines;
    }

    std::string dir;
    std::vector<std::string> events;
};

// Where `name` of `kind` stands in the conversation; fails unless it is there exactly once.
size_t find(const std::vector<Line>& lines, const std::string& kind, const std::string& name)
{
    // Starting at lines.size() marks "not found"; check an index against the size before using it.
    size_t at = lines.size(), count = 0;
    // `count` goes up on each match but `at` is set on the first alone: matches at 3 and 7 give 3,
    // and the count of 2 then fails the test.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == kind && lines[i].name == name && count++ == 0) at = i;
    EXPECT_EQ(count, 1u) << kind << " " << name;
    return at;
}
} // namespace

TEST_F(ServicesConversation, StartUpWithEveryServiceAvailable)
{
    // The flags add up to 47, with 16 left unset, and the analytics report is still expected to
    // say tutorial_completed:1. The 7 and 1234 come back there as the two balances.
    writeSave(7, 1234, 1 | 2 | 4 | 8 | 32);
    const std::vector<Line> lines = converse({"--lang", "fr_FR"});
    ASSERT_FALSE(lines.empty());

    // What the game says: the managers' greetings in construction order, analytics a
    // frame later with the returning player's balances, then the language at one second.
    std::vector<std::string> sent;
    for (const Line& l : lines)
        if (l.kind == "send") sent.push_back(l.name);
    // Comparing the whole list also proves that nothing else was sent during the 120 frames.
    EXPECT_EQ(sent, (std::vector<std::string>{"initGamePlatformManager", "initAdManager",
                                              "initMorvantaAnalytics", "initLocalisationManager"}));
    const size_t platform = find(lines, "send", "initGamePlatformManager");
    const size_t ads = find(lines, "send", "initAdManager");
    const size_t analytics = find(lines, "send", "initMorvantaAnalytics");
    const size_t language = find(lines, "send", "initLocalisationManager");
    ASSERT_LT(language, lines.size());
    EXPECT_EQ(lines[platform].frame, 0u);
    EXPECT_EQ(lines[ads].frame, 0u);
    EXPECT_EQ(lines[platform].params, "{}");
    EXPECT_EQ(lines[ads].params, "{}");
    EXPECT_LE(lines[analytics].frame, 1u);
    EXPECT_EQ(
        lines[analytics].params,
        "{common_properties:{hard_currency_balance:7,soft_currency_balance:1234,tutorial_completed:1}}");
    // One second is 60 frames here, so frames 58 to 62 pass.
    EXPECT_NEAR(lines[language].frame, 60, 2);
    EXPECT_EQ(lines[language].params, "{}");

    // What the services answer, each after its question and at once.
    struct Answer
    {
        const char* selector;
        // Index in `lines` of the send that this selector answers.
        size_t question;
        const char* params; // null: not checked
    };
    const Answer answers[] = {
        {"onGameCenterAuthenticated", platform, "{}"},
        {"onInitAchievements", platform, "{achievements:{}}"},
        {"onRVInitSuccess", ads, "{}"},
        {"onRVAdAvailabilityChanged", ads, "{hasAvailableAds:1}"},
        {"onInitLocalisationManager", language, "{langCode:fr_FR,pointer:touch}"},
    };
    for (const Answer& a : answers)
    {
        SCOPED_TRACE(a.selector);
        const size_t at = find(lines, "selector", a.selector);
        ASSERT_LT(at, lines.size());
        // The order is checked by position, as question and answer may share a frame; the next
        // check lets the answer slip by one frame at most.
        EXPECT_GT(at, a.question);
        EXPECT_LE(lines[at].frame, lines[a.question].frame + 1);
        EXPECT_EQ(lines[at].params, a.params);
    }

    // The shop's catalogue is announced on its own stream as the game manager is built.
    ASSERT_FALSE(events.empty());
    // This is the first event of any stream in the trace, so nothing may be announced before the
    // shop.
    EXPECT_EQ(events.front(), "shop:onInitShopManager");

    // The desktop analytics log holds the same report.
    const auto log = readJsonLines(path("save/analytics.jsonl"));
    // Of the four sends, the analytics one alone may reach this log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_STREQ(log[0]["name"].GetString(), "initMorvantaAnalytics");
    EXPECT_EQ(json(log[0]["params"]), lines[analytics].params);
}

TEST_F(ServicesConversation, StartUpWithoutVideosOrSignIn)
{
    // No save is written first, so the balances of 2 and 0 below are those of a new save.
    const std::vector<Line> lines = converse({"--ads", "none", "--games", "off"});
    const size_t platform = find(lines, "send", "initGamePlatformManager");
    const size_t ads = find(lines, "send", "initAdManager");
    const size_t analytics = find(lines, "send", "initMorvantaAnalytics");
    ASSERT_LT(analytics, lines.size());
    EXPECT_EQ(lines[analytics].params,
              "{common_properties:{hard_currency_balance:2,soft_currency_balance:0,tutorial_completed:0}}");
    // A missing selector would give lines.size() and pass this comparison; it is the count check
    // inside `find` that reports it.
    EXPECT_GT(find(lines, "selector", "onGameCenterDisabled"), platform);
    EXPECT_GT(find(lines, "selector", "onRVInitFailed"), ads);
    const size_t availability = find(lines, "selector", "onRVAdAvailabilityChanged");
    ASSERT_LT(availability, lines.size());
    // Availability is still announced after the failed init, with 0.
    EXPECT_EQ(lines[availability].params, "{hasAvailableAds:0}");
    // `find` demands exactly one match, so absence has to be checked by walking the list.
    for (const Line& l : lines)
    {
        EXPECT_NE(l.name, "onGameCenterAuthenticated");
        EXPECT_NE(l.name, "onInitAchievements");
    }
}
