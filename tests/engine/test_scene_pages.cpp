#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace
{

// The start of a PNG file: enough for a page's size (the null renderer decodes no pixels).
void writePngHeader(const fs::path& path, uint32_t width, uint32_t height)
{
    unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i)
    {
        header[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        header[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
}

// Three pages of different sizes; each scene is named by its tag and draws one
// sprite from each page its list names.
class ScenePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Director::get().reset();
        scratch = fs::temp_directory_path() / ("tarvolin_pages_" + std::to_string(::getpid()));
        fs::create_directories(scratch);
        writePngHeader(scratch / "a.png", 64, 64);
        writePngHeader(scratch / "b.png", 32, 32);
        writePngHeader(scratch / "c.png", 16, 16);
        savedRoot = FileUtils::get().getResourceRoot();
        FileUtils::get().setResourceRoot(scratch.string());
        previousSink = setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
        Director::get().setScenePages([this](const Scene* scene) { return lists[scene->getTag()]; });
    }
    void TearDown() override
    {
        Director::get().reset();
        AutoreleasePool::get().clear();
        setLogSink(previousSink);
        FileUtils::get().setResourceRoot(savedRoot);
        fs::remove_all(scratch);
    }

    Scene* scene(int tag, const std::vector<std::string>& draws)
    {
        Scene* s = Scene::create();
        s->setTag(tag);
        for (const std::string& page : draws)
        {
            Texture* texture = Director::get().getTextureCache().addPage(page);
            s->addChild(Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 8, 8))));
        }
        return s;
    }
    void frame()
    {
        Director::get().mainLoop(1.0f / 60);
        AutoreleasePool::get().clear();
    }
    std::vector<std::string> loaded() const { return Director::get().getTextureCache().getLoadedPageNames(); }

    fs::path scratch;
    std::string savedRoot;
    LogSink previousSink;
    std::vector<std::string> logLines;
    std::map<int, std::vector<std::string>> lists{{1, {"a.png", "b.png"}}, {2, {"b.png", "c.png"}}};
};

TEST_F(ScenePagesTest, ASceneChangeFreesThePagesOnlyTheOldSceneUsed)
{
    TextureCache& cache = Director::get().getTextureCache();
    Director::get().runWithScene(scene(1, {"a.png", "b.png"}));
    frame();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_FALSE(cache.addPage("c.png")->isLoaded()) << "sized, but not decoded before a scene needs it";

    Director::get().replaceScene(scene(2, {"b.png", "c.png"}));
    frame();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_EQ(cache.getLoadedPageBytes(), 4u * (32 * 32 + 16 * 16));
    EXPECT_TRUE(logLines.empty()) << logLines.front();

    // A fade shows the old scene, then the new one: the new scene holds its pages from
    // the start, the old one lets go of its own once it is hidden.
    Director::get().replaceScene(TransitionFade::create(1.0f, scene(1, {"a.png", "b.png"})));
    frame();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_EQ(cache.addPage("b.png")->getHolds(), 2u);
    EXPECT_EQ(cache.addPage("a.png")->getHolds(), 1u);
    for (int i = 0; i < 40; ++i)
        frame(); // past half-way
    EXPECT_EQ(loaded(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(cache.addPage("b.png")->getHolds(), 1u);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"a.png", "b.png"}));
}

// While the incoming scene is hidden, a fade loads its pages a frame at a time as far as
// the budget allows beside the leaving scene's; what does not fit waits for the midpoint,
// when the leaving scene's pages go. A host that draws nothing loads nothing ahead.
TEST_F(ScenePagesTest, AFadeLoadsTheIncomingPagesAheadAsFarAsTheBudgetAllows)
{
    const size_t b = 4u * 32 * 32, c = 4u * 16 * 16, a = 4u * 64 * 64;
    struct Case
    {
        const char* what;
        size_t budget;
        bool drawing;
        std::vector<std::string> beforeMidpoint;
    };
    const Case cases[] = {
        {"room for both scenes", a + b + c, true, {"a.png", "b.png", "c.png"}},
        {"no room for the new page", a + b + c - 1, true, {"b.png", "c.png"}},
        {"nothing drawn", a + b + c, false, {"b.png", "c.png"}},
    };
    for (const Case& k : cases)
    {
        Director::get().reset();
        Director::get().setScenePages([this](const Scene* scene) { return lists[scene->getTag()]; });
        TextureCache& cache = Director::get().getTextureCache();
        cache.setBudgetBytes(k.budget);
        Director::get().runWithScene(scene(2, {"b.png", "c.png"}));
        frame();
        Director::get().setDrawing(k.drawing);
        Director::get().replaceScene(TransitionFade::create(1.0f, scene(1, {"a.png", "b.png"})));
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(loaded(), k.beforeMidpoint) << k.what;
        Director::get().setDrawing(true);
        for (int i = 0; i < 40; ++i)
            frame();
        EXPECT_EQ(loaded(), (std::vector<std::string>{"a.png", "b.png"})) << k.what;
        EXPECT_LE(cache.getLoadedPageBytes(), k.budget) << k.what;
    }
}

TEST_F(ScenePagesTest, APageMissingFromASceneListStillShowsAndIsLoggedThenFreedWithTheScene)
{
    lists = {{1, {"a.png"}}, {2, {"b.png"}}};
    RefPtr<Scene> kept(scene(1, {"a.png", "c.png"}));
    Director::get().runWithScene(kept.get());
    frame();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"a.png", "c.png"}));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("c.png"), std::string::npos);

    // A scene someone still keeps keeps its pages; the unlisted one goes at the next release.
    Director::get().replaceScene(scene(2, {"b.png"}));
    frame();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    kept = nullptr;
    EXPECT_EQ(loaded(), std::vector<std::string>{"b.png"});

    // An unreadable page is drawn as nothing, said once, and not tried every frame.
    std::ofstream(scratch / "b.png") << "not a picture";
    Director::get().getRenderer().unloadPage(Director::get().getTextureCache().addPage("b.png"));
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(loaded().empty());
    EXPECT_TRUE(Director::get().getTextureCache().addPage("b.png")->hasFailedToLoad());
}

} // namespace
