/*
 * Takes an exclusive flock on a file in the save directory and keeps it by holding the descriptor
 * open until release().
 */
#include "SaveDirectoryLock.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
SaveDirectoryLock::Result cannotLock(const std::string& path, int error)
{
    engine::log(
        "host: cannot lock the save directory (%s: %s); a second game on it could overwrite this one's saves",
        path.c_str(), std::strerror(error));
    return SaveDirectoryLock::Result::Unlocked;
}
} // namespace

SaveDirectoryLock::Result SaveDirectoryLock::acquire(const std::string& dir)
{
    release();
    const std::string path = dir + kFileName;
    // O_CLOEXEC keeps a program started with exec from inheriting the descriptor and, with it, the
    // lock; O_NOFOLLOW makes a symlink of this name fail.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return cannotLock(path, errno);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR) continue;
        // Saved first, because close() may change errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::Busy : cannotLock(path, error);
    }
    mFd = fd;
    return Result::Held;
}

void SaveDirectoryLock::release()
{
    if (mFd < 0) return;
    ::close(mFd);
    mFd = -1;
}
