#pragma once

#include <string>

// One game at a time on a save directory: an advisory lock on "tarvolin.lock" in it,
// held for the whole session and dropped by the system when the process ends, however
// it ends. Two games saving into one directory lose each other's progress.
class SaveDirectoryLock
{
public:
    enum class Result
    {
        Held,     // ours until release()
        Busy,     // another live process holds it
        Unlocked, // the lock file cannot be made (read-only directory, ...): logged
    };

    SaveDirectoryLock() = default;
    ~SaveDirectoryLock() { release(); }
    SaveDirectoryLock(const SaveDirectoryLock&) = delete;
    SaveDirectoryLock& operator=(const SaveDirectoryLock&) = delete;

    // `dir` ends in '/' and exists.
    Result acquire(const std::string& dir);
    void release();
    bool isHeld() const { return mFd >= 0; }

    static constexpr const char* kFileName = "tarvolin.lock";

private:
    int mFd = -1;
};
