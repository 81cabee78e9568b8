// Saves survive the process being killed at any moment: a child (tests/helpers/
// save_writer) saves in a loop and is killed with SIGKILL at random points, a few hundred times; every time
// the file loads, complete and at the current version, holding the last record the child finished or the one
// it was writing.
#include "game/core/FileOperation.h"
#include "game/support/LogCapture.h"

#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

namespace
{

// The game's writable folder for one test, emptied at the end. In memory where there is
// such a file system: a kill cannot interrupt an fsync to disk, and waiting for those
// would make the test slow, not stronger (a kill tests the rename, not the disk).
struct ScratchSaveDir
{
    explicit ScratchSaveDir(const std::string& name)
        : path((std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                          : std::filesystem::temp_directory_path()) /
               ("tarvolin-" + name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::FileUtils::get().setWritablePath(path.string() + "/");
    }
    ~ScratchSaveDir() { std::filesystem::remove_all(path); }
    const std::filesystem::path path;
};

// Starts tests/save_writer on `dir`; its standard output is read from `out`.
pid_t startWriter(const std::filesystem::path& dir, int& out)
{
    std::string writer = std::string(TARVOLIN_BINARY_DIR) + "/tests/save_writer";
    std::string where = dir.string();
    char* argv[] = {writer.data(), where.data(), nullptr};
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t child = -1;
    if (posix_spawn(&child, writer.c_str(), &actions, nullptr, argv, environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fds[0];
    return child;
}

TEST(SaveKill, EveryKillLeavesTheLastOrTheNextRecord)
{
    const ScratchSaveDir scratch("kill");
    const std::filesystem::path& dir = scratch.path;
    ASSERT_EQ(FileOperation::Save(sSaveData{}), 1);
    LogCapture log; // a load that had to repair the file would say so

    std::mt19937 rng(20261225);
    uint32_t onDisk = 0;
    int kills = 0, saves = 0;
    for (int round = 0; round < 300; ++round)
    {
        int fromChild = -1;
        const pid_t child = startWriter(dir, fromChild);
        ASSERT_GT(child, 0);
        // Once it has started, somewhere in its first save or a later one.
        uint32_t start = 0;
        ASSERT_EQ(read(fromChild, &start, sizeof start), static_cast<ssize_t>(sizeof start));
        ASSERT_EQ(start, onDisk);
        usleep(static_cast<useconds_t>(rng() % 1000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;
        ++kills;

        uint32_t last = onDisk, value = 0;
        while (read(fromChild, &value, sizeof value) == sizeof value)
        {
            last = value;
            ++saves;
        }
        close(fromChild);

        sSaveData loaded;
        ASSERT_EQ(FileOperation::Load(loaded), 1) << "round " << round;
        ASSERT_EQ(loaded.version, sSaveData::kCurrentVersion);
        ASSERT_TRUE(loaded.sweets == last || loaded.sweets == last + 1)
            << "round " << round << ": file " << loaded.sweets << ", last finished " << last;
        ASSERT_EQ(loaded.highscore, loaded.sweets * 3);
        onDisk = loaded.sweets;
    }
    EXPECT_EQ(kills, 300);
    EXPECT_GT(saves, 0);
    EXPECT_EQ(log.countContaining("bytes"), 0u); // never a short or long file

    // Whatever temporaries the kills left go with the first save of the next game: a
    // writer that has finished one save leaves nothing but the file and, killed now, at
    // most the temporary of its own save in flight.
    int out = -1;
    const pid_t next = startWriter(dir, out);
    ASSERT_GT(next, 0);
    uint32_t value = 0;
    ASSERT_EQ(read(out, &value, sizeof value), static_cast<ssize_t>(sizeof value)); // started
    ASSERT_EQ(read(out, &value, sizeof value), static_cast<ssize_t>(sizeof value)); // one save done
    ASSERT_EQ(kill(next, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(next, &status, 0), next);
    close(out);
    const std::string own = "Tarvolin.save.tmp." + std::to_string(next) + ".";
    bool saveFound = false;
    for (const auto& e : std::filesystem::directory_iterator(dir))
    {
        const std::string name = e.path().filename().string();
        if (name == "Tarvolin.save")
            saveFound = true;
        else
            EXPECT_EQ(name.compare(0, own.size(), own), 0) << name << " left by an earlier kill";
    }
    EXPECT_TRUE(saveFound);
}

// Two processes saving into one directory (a second game started by mistake) must not
// take each other's temporaries for a killed write's leftovers: removing one makes the
// other's rename fail, and that save is lost.
TEST(SaveKill, TwoWritersNeverRemoveEachOthersTemporaries)
{
    const ScratchSaveDir scratch("two");
    const std::filesystem::path& dir = scratch.path;
    ASSERT_EQ(FileOperation::Save(sSaveData{}), 1);

    int fromChild = -1;
    const pid_t child = startWriter(dir, fromChild);
    ASSERT_GT(child, 0);
    uint32_t start = 0;
    ASSERT_EQ(read(fromChild, &start, sizeof start), static_cast<ssize_t>(sizeof start));

    LogCapture log;
    int failed = 0;
    sSaveData record;
    for (int i = 0; i < 1500; ++i)
    {
        record.gems = i;
        failed += FileOperation::Save(record) != 1;
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fromChild);
    EXPECT_EQ(failed, 0) << "saves of this process lost";
    EXPECT_TRUE(WIFSIGNALED(status)) << "the other writer stopped on its own (a failed save): " << status;
    EXPECT_EQ(log.countContaining("interrupted write"), 0u);
}

} // namespace
