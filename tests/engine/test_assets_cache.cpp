/*
 * Checks how resources are found, how files are written, and how textures and sprite frames are
 * cached, using real files. The fixture resets the Director, remembers the file utilities' paths,
 * and sets up a scratch folder and a log catcher; tests then either fill the scratch folder or
 * point the resource root at the prepared fixtures. Log lines are counted as closely as results,
 * since a problem should be reported once and a plain look-up not at all. Environment, working
 * folder and process limits belong to the whole process, so a test that changes them puts them
 * back itself.
 */
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace
{

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first. The temporary stream closes with the statement, so the
// contents are there for the next read.
void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Folder entries come in no fixed order; a set makes them comparable.
std::set<std::string> entriesOf(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// A scratch folder, the file utilities' state put back afterwards, and the log captured.
class AssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from a reset Director, so that caches filled by an earlier test do not answer for
        // this one.
        Director::get().reset();
        FileUtils& files = FileUtils::get();
        // Saved before a test changes them, because the file utilities are a single shared object.
        savedRoot = files.getResourceRoot();
        savedSearchPaths = files.getSearchPaths();
        // The process id and test name keep tests running at the same time out of each other's
        // folder.
        scratch =
            fs::temp_directory_path() / ("tarvolin_assets_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        previousSink = setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override
    {
        setLogSink(previousSink);
        setLogToStderr(true);
        FileUtils::get().setResourceRoot(savedRoot);
        FileUtils::get().setSearchPaths(savedSearchPaths);
        Director::get().reset();
        // The variants that take an error code do not throw, so a clean-up problem cannot end the
        // test program.
        std::error_code ec;
        fs::permissions(scratch, fs::perms::owner_all, ec);
        fs::remove_all(scratch, ec);
    }
    // For tests that need real pictures and atlases. TearDown restores the root.
    static void useFixtures() { FileUtils::get().setResourceRoot(TARVOLIN_TEST_FIXTURES "/engine"); }

    fs::path scratch;
    std::string savedRoot;
    std::vector<std::string> savedSearchPaths;
    std::vector<std::string> logLines;
    LogSink previousSink;
};

TEST_F(AssetsTest, ResourcesAreFoundAtTheRootThenInSearchPathsInOrder)
{
    // a.txt lies at the root and in a search path, b.txt in two search paths, so the result tells
    // which place was searched first.
    writeFile(scratch / "a.txt", "root a");
    writeFile(scratch / "scripts" / "a.txt", "scripts a");
    writeFile(scratch / "scripts" / "b.txt", "scripts b");
    writeFile(scratch / "sounds" / "b.txt", "sounds b");
    // The length is given because the text would otherwise end at its zero byte.
    writeFile(scratch / "sounds" / "c.bin", std::string("c\0c", 3));
    FileUtils& files = FileUtils::get();
    files.setResourceRoot(scratch.string()); // no trailing slash
    files.setSearchPaths({"scripts", "sounds/"});
    files.addSearchPath("scripts"); // already there
    // Each path is stored with one trailing slash, which is why "scripts" was recognised as
    // already present.
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"scripts/", "sounds/"}));

    const std::string root = scratch.string() + "/";
    // An empty expected path means not found.
    struct Case
    {
        std::string name, expected;
    } cases[] = {
        {"a.txt", root + "a.txt"},
        {"b.txt", root + "scripts/b.txt"},
        {"c.bin", root + "sounds/c.bin"},
        {"sounds/b.txt", root + "sounds/b.txt"},
        {root + "sounds/b.txt", root + "sounds/b.txt"}, // absolute
        {root + "nothing.txt", ""},
        {"nothing.txt", ""},
        {"scripts", ""}, // a folder is not a resource
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(files.isFileExist(c.name), !c.expected.empty());
    }

    bool ok = false;
    EXPECT_EQ(files.getStringFromFile("b.txt", &ok), "scripts b");
    EXPECT_TRUE(ok);
    EXPECT_EQ(files.getDataFromFile("c.bin", &ok), (std::vector<uint8_t>{'c', 0, 'c'}));
    EXPECT_TRUE(ok);
    // A failed read returns an empty result, so only the flag tells it from an empty file.
    EXPECT_EQ(files.getStringFromFile("nothing.txt", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(files.getDataFromFile("nothing.txt", &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(logLines.empty()); // look-ups leave the logging to their callers

    // A build tree has no installed share folder beside it: the source tree's assets.
    EXPECT_EQ(FileUtils::defaultResourceRoot(), std::string(TARVOLIN_SOURCE_ASSETS) + "/");
}

TEST_F(AssetsTest, TheWritableDirectoryDefaultsToTheUsersDataFolderAndIsCreated)
{
    FileUtils& files = FileUtils::get();
    const std::string savedWritable = files.getWritablePath();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv calls below may invalidate what getenv returned.
    const std::string savedXdg = xdg ? xdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    setenv("XDG_DATA_HOME", (scratch / "xdg").c_str(), 1);
    // The default is worked out again here, so the variable has to be set beforehand.
    files.setWritablePath(""); // back to the default
    EXPECT_EQ(files.getWritablePath(), (scratch / "xdg" / "tarvolin").string() + "/");
    EXPECT_TRUE(fs::is_directory(scratch / "xdg" / "tarvolin"));

    unsetenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME unset, the folder is derived from HOME.
    setenv("HOME", (scratch / "home").c_str(), 1);
    files.setWritablePath("");
    EXPECT_EQ(files.getWritablePath(), (scratch / "home" / ".local/share/tarvolin").string() + "/");
    EXPECT_TRUE(fs::is_directory(scratch / "home" / ".local/share/tarvolin"));

    files.setWritablePath((scratch / "chosen").string());
    EXPECT_EQ(files.getWritablePath(), (scratch / "chosen").string() + "/");
    EXPECT_TRUE(fs::is_directory(scratch / "chosen"));

    // The environment goes back before the writable path, so that a default worked out there no
    // longer points into the scratch folder.
    if (savedXdg.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
    files.setWritablePath(savedWritable);
}

TEST_F(AssetsTest, ARelativeWritableDirectoryIsReadBackWhereItWasWritten)
{
    FileUtils& files = FileUtils::get();
    const std::string savedWritable = files.getWritablePath();
    const fs::path savedCwd = fs::current_path();
    fs::current_path(scratch);
    files.setWritablePath("saves");
    // The relative path was made absolute against the working folder. canonical resolves symbolic
    // links in the temporary path, as the system may report the working folder in resolved form.
    EXPECT_EQ(files.getWritablePath(), (fs::canonical(scratch) / "saves").string() + "/");
    const std::string path = files.getWritablePath() + "Tarvolin.save";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "abcd", 4));
    bool ok = false;
    // An absolute path is opened as it stands, whereas a relative one would be looked for under
    // the resource root.
    EXPECT_EQ(files.getDataFromFile(path, &ok).size(), 4u);
    EXPECT_TRUE(ok);
    // Leaves the scratch folder before TearDown deletes it.
    fs::current_path(savedCwd);
    files.setWritablePath(savedWritable);
}

TEST_F(AssetsTest, AtomicWritesReplaceWholeFilesAndFailuresKeepTheOldOne)
{
    const fs::path save = scratch / "save" / "Tarvolin.save";
    writeFile(save, "old contents");
    ASSERT_TRUE(FileUtils::writeStringToFile(save.string(), "new contents"));
    EXPECT_EQ(readFile(save), "new contents");
    EXPECT_EQ(entriesOf(save.parent_path()), std::set<std::string>{"Tarvolin.save"}); // no temporary left
    EXPECT_TRUE(logLines.empty());

    // Nowhere to write: a missing folder, or a folder given as the file.
    EXPECT_FALSE(FileUtils::writeStringToFile((scratch / "absent" / "x.save").string(), "x"));
    EXPECT_FALSE(FileUtils::writeStringToFile(save.parent_path().string(), "x"));
    // One line for each of the two failures.
    EXPECT_EQ(logLines.size(), 2u);

    // A folder we may not write to. Privileged users write anyway; then the check is moot.
    fs::permissions(save.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Asks the system whether writing is possible after all, which it is for root whatever the
    // permission bits say.
    const bool privileged = ::access(save.parent_path().c_str(), W_OK) == 0;
    if (!privileged)
    {
        logLines.clear();
        EXPECT_FALSE(FileUtils::writeStringToFile(save.string(), "lost"));
        EXPECT_EQ(readFile(save), "new contents");
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("Tarvolin.save"), std::string::npos);
    }
    // Needed by the next part, which writes here again, and by TearDown.
    fs::permissions(save.parent_path(), fs::perms::owner_all);

    // A write that fails halfway (the file-size limit stands in for a full disk, and
    // binds every user): the old file stays whole and the temporary goes.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises this signal, which ends the process by default. Ignored, it
    // lets the write return an error instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since an ordinary user could not raise the hard one again.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    logLines.clear();
    // 4096 bytes against a limit of 64, so the write fails after it has begun.
    const bool wrote = FileUtils::writeStringToFile(save.string(), std::string(4096, 'x'));
    // The limit binds every file the process writes, so it is lifted before any check can report
    // something.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(readFile(save), "new contents");
    EXPECT_EQ(entriesOf(save.parent_path()), std::set<std::string>{"Tarvolin.save"});
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("write failed"), std::string::npos);
}

TEST_F(AssetsTest, TextureCacheSharesLoadsLogsMissingFilesOnceAndPurgesUnused)
{
    useFixtures();
    TextureCache& cache = Director::get().getTextureCache();
    Texture* page = cache.addImage("atlas/page.png");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelsWide(), 64);
    EXPECT_EQ(page->getPixelsHigh(), 32);
    // The same pointer comes back: the picture is loaded once and shared.
    EXPECT_EQ(cache.addImage("atlas/page.png"), page);
    EXPECT_EQ(cache.getTextureForKey("atlas/page.png"), page);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cache.addImage("atlas/none.png"), nullptr);
    EXPECT_EQ(cache.addImage("atlas/broken.plist"), nullptr); // exists, not a picture
    // Three tries for the missing file give one line, and the file that is no picture gives the
    // other.
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("atlas/none.png"), std::string::npos);

    const uint8_t pixel[4] = {1, 2, 3, 4};
    // A texture made in memory can be cached under any key, without a file.
    cache.addTexture("made", Director::get().getRenderer().createTextureFromRGBA(pixel, 1, 1, "made"));
    EXPECT_EQ(cache.getCachedNames(), (std::vector<std::string>{"atlas/page.png", "made"}));
    logLines.clear();
    cache.dumpCachedTextureInfo();
    EXPECT_EQ(logLines.size(), 3u); // one per texture and a total

    // References waiting in the pool would count as users and keep both textures in the cache.
    AutoreleasePool::get().clear();
    RefPtr<Texture> held(page);
    // The page is still held here and stays. Nothing but the cache holds "made", so it goes.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getCachedNames(), std::vector<std::string>{"atlas/page.png"});
    held = nullptr;
    cache.removeUnusedTextures();
    EXPECT_TRUE(cache.getCachedNames().empty());
}

TEST_F(AssetsTest, PlistAtlasesOfBothFormatsLoadTheirFramesFromThePageBesideThem)
{
    useFixtures();
    SpriteFrameCache& frames = Director::get().getSpriteFrameCache();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/atlas_v2.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/atlas_v3.plist"));
    // A repeated load succeeds, yet the list below names the file once.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas/atlas_v2.plist")); // once is enough
    EXPECT_EQ(frames.getLoadedFiles(),
              (std::vector<std::string>{"atlas/atlas_v2.plist", "atlas/atlas_v3.plist"}));
    EXPECT_TRUE(logLines.empty());

    // The page is cached under its resource name, shared by both atlases.
    Texture* page = Director::get().getTextureCache().getTextureForKey("atlas/page.png");
    ASSERT_NE(page, nullptr);

    // For the rotated frames, the rectangle has the same width and height as the original, 10 by
    // 30 for turned.png. hero.png is 20 by 10 in the page and 24 by 16 originally, so its offset
    // matters for placing it.
    struct Case
    {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    } cases[] = {
        {"hero.png", {0, 0, 20, 10}, false, {1, -2}, {24, 16}},
        {"turned.png", {20, 0, 10, 30}, true, {0, 0}, {10, 30}},
        {"ghost.png", {40, 12, 16, 12}, false, {-1, 2}, {18, 16}},
        {"ghost_copy.png", {40, 12, 16, 12}, false, {-1, 2}, {18, 16}},
        {"bat.png", {0, 12, 8, 20}, true, {0, 0}, {8, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = frames.getSpriteFrameByName(c.name);
        // Ends the test on a missing frame, as the lines below would use a null pointer.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture(), page);
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffset(), c.offset);
        EXPECT_EQ(frame->getOriginalSize(), c.original);
    }
    // The copy is a second name for the same frame object, so five names stand for four frames.
    EXPECT_EQ(frames.getSpriteFrameByName("ghost.png"), frames.getSpriteFrameByName("ghost_copy.png"));
    EXPECT_EQ(frames.getFrameNames().size(), 5u);
    EXPECT_EQ(frames.getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_FALSE(frames.hasSpriteFrame("nothing.png"));

    // Forgets the list of loaded files along with the frames.
    frames.removeSpriteFrames();
    EXPECT_TRUE(frames.getFrameNames().empty());
    EXPECT_TRUE(frames.getLoadedFiles().empty());
}

TEST_F(AssetsTest, BadAtlasesFailWithOneLogLineNamingTheFile)
{
    useFixtures();
    SpriteFrameCache& frames = Director::get().getSpriteFrameCache();
    // The log line must contain both this text and the atlas name, so a missing page is reported
    // together with the atlas that asked for it.
    struct Case
    {
        const char* file;
        const char* says;
    } cases[] = {
        {"atlas/absent.plist", "missing file atlas/absent.plist"},
        {"atlas/broken.plist", "cannot parse atlas/broken.plist"},
        {"atlas/nopage.plist", "no_such_page.png"},
        {"atlas/page.png", "cannot parse atlas/page.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Cleared for each file, so the count below belongs to this one alone.
        logLines.clear();
        EXPECT_FALSE(frames.addSpriteFramesWithFile(c.file));
        // Stops here if there is no line, since the checks below read the first one.
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(c.says), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(c.file), std::string::npos) << logLines[0];
    }
    // A failed atlas leaves no frames behind and is not listed as loaded.
    EXPECT_TRUE(frames.getFrameNames().empty());
    EXPECT_TRUE(frames.getLoadedFiles().empty());

    // Broken frames are skipped (reported together); the sound ones load.
    logLines.clear();
    // Unlike the files above, this one counts as loaded, because part of it is usable.
    EXPECT_TRUE(frames.addSpriteFramesWithFile("atlas/badframes.plist"));
    EXPECT_EQ(frames.getFrameNames(), std::vector<std::string>{"good.png"});
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("2 malformed"), std::string::npos) << logLines[0];
}

} // namespace
