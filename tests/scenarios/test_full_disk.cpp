// A nearly full disk: the save directory on a small file system of the test's own (a
// tmpfs it mounts) with one page left free. The game's first save must get that room:
// the analytics log, written before it, waits while the disk is this full. Needs the
// right to mount (root in a container that allows it); skipped, with the reason, without.
#include "HeadlessProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

TEST(FullDisk, TheFirstSaveGetsTheLastRoomOnTheDisk)
{
    const fs::path mountPoint = fs::temp_directory_path() / ("tarvolin-full-" + std::to_string(::getpid()));
    fs::create_directories(mountPoint);
    if (::mount("tarvolin-test", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0)
    {
        const std::string why = std::strerror(errno);
        fs::remove(mountPoint);
        GTEST_SKIP() << "cannot mount a tmpfs at " << mountPoint << ": " << why;
    }
    struct Unmount
    {
        fs::path at;
        ~Unmount()
        {
            ::umount2(at.c_str(), MNT_DETACH);
            std::error_code ec;
            fs::remove_all(at, ec);
        }
    } unmount{mountPoint};

    // Fill the disk, then give one page back: room for one small file.
    const fs::path save = mountPoint / "save";
    const fs::path scratch = mountPoint / "scratch";
    fs::create_directories(save);
    fs::create_directories(scratch);
    {
        const int fd = ::open((mountPoint / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> page(4096, 'f');
        off_t size = 0;
        while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size()))
            size += static_cast<off_t>(page.size());
        ASSERT_EQ(::ftruncate(fd, size - static_cast<off_t>(page.size())), 0);
        ::close(fd);
    }

    const HeadlessResult run = runHeadlessOnce(
        {"--start", "dungeon:0", "--autoplay", "--frames", "600", "--seed", "3", "--save-dir", save.string()},
        fs::temp_directory_path());
    EXPECT_EQ(run.status, 0) << run.output;
    std::error_code ec;
    EXPECT_EQ(fs::file_size(save / "Tarvolin.save", ec), 1108u) << run.output;
    EXPECT_NE(run.output.find("analytics paused"), std::string::npos) << run.output;
}

} // namespace
