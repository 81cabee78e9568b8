#include "common/HostRunner.h"

#include "game/core/EventStream.h"
#include "game/core/GenericEvent.h"

#include "engine/armature/ArmatureCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/bridge/Bridge.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The wiring both executables rely on: what the game sends, what the services answer
// and what the game publishes all land in the trace, stamped with the frame.
TEST(HostRunner, TraceRecordsScenesMessagesAnswersAndEvents)
{
    char pattern[] = "/tmp/tarvolin-runner-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;

    HostOptions options;
    options.saveDir = dir + "/save";
    options.traceFile = dir + "/t.jsonl";
    options.start = "nowhere";
    options.hasSeed = true;
    options.seed = 5;
    options.lang = "de";
    {
        HostRunner runner(options);
        ASSERT_TRUE(runner.setUp());
        runner.launch();
        engine::RefPtr<EventStream> stream = EventStream::create("combat");
        stream->Publish(GenericEvent::create("onSlashStart"));
        engine::Bridge::get().sendMessage("initLocalisationManager");
        runner.step(1.0f / 60);
        runner.step(1.0f / 60);
        runner.shutDown();
        engine::AutoreleasePool::get().clear();
    }

    std::ifstream in(dir + "/t.jsonl");
    std::vector<std::string> kinds;
    std::string selectorParams;
    for (std::string line; std::getline(in, line);)
    {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        ASSERT_TRUE(doc.IsObject()) << line;
        const std::string kind = doc["kind"].GetString();
        const std::string name = doc["name"].GetString();
        // The game's own start-up messages, answers and events are not this test's.
        if ((kind == "send" || kind == "selector") && name.find("LocalisationManager") == std::string::npos)
            continue;
        if (kind == "event" && name != "onSlashStart") continue;
        kinds.push_back(kind + " " + name + " @" + std::to_string(doc["frame"].GetUint()));
        if (kind == "event")
        {
            EXPECT_STREQ(doc["stream"].GetString(), "combat");
        }
        if (kind == "selector") selectorParams = doc["params"]["langCode"].GetString();
    }
    std::filesystem::remove_all(dir);

    EXPECT_EQ(kinds, (std::vector<std::string>{"scene engine::LayerColor @0", "event onSlashStart @0",
                                               "send initLocalisationManager @0",
                                               "selector onInitLocalisationManager @0"}));
    EXPECT_EQ(selectorParams, "de");
}

// A start in play reads the cut-scene screens (intro, story, title) only once its first
// frame is drawn; a start on a menu has them before. Either way the hub and the cut
// scenes that follow find them.
TEST(HostRunner, CutSceneScreensAreReadByTheFirstFrameOrAfterIt)
{
    struct Case
    {
        const char* start;
        bool beforeTheFirstFrame;
    };
    for (const Case& c : {Case{"dungeon:0", false}, Case{"endless", false}, Case{"home", true}})
    {
        SCOPED_TRACE(c.start);
        char pattern[] = "/tmp/tarvolin-runner-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string dir = pattern;
        HostOptions options;
        options.saveDir = dir + "/save";
        options.start = c.start;
        options.hasSeed = true;
        options.seed = 1;
        auto screensRead = []
        {
            const engine::ArmatureCache& skeletons = engine::ArmatureCache::get();
            return skeletons.has("title") && skeletons.has("intro_cutscene") && skeletons.has("cutscene_1") &&
                   engine::Director::get().getSpriteFrameCache().getSpriteFrameByName("UI_title.png") !=
                       nullptr;
        };
        {
            HostRunner runner(options);
            ASSERT_TRUE(runner.setUp());
            runner.launch();
            EXPECT_EQ(screensRead(), c.beforeTheFirstFrame);
            runner.step(1.0f / 60);
            EXPECT_TRUE(screensRead());
            runner.shutDown();
            engine::AutoreleasePool::get().clear();
        }
        std::filesystem::remove_all(dir);
    }
}

} // namespace
