#include "engine/assets/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>

namespace fs = std::filesystem;

namespace engine
{

namespace
{
std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path)
{
    // The error_code overload keeps a missing or unreadable path from throwing; it simply counts
    // as no file.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string homeDirectory()
{
    // An empty HOME is treated like an unset one, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string defaultWritablePath()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "tarvolin/";
    const std::string home = homeDirectory();
    if (home.empty()) return "tarvolin/"; // no home at all: beside the working directory
    return withSlash(home) + ".local/share/tarvolin/";
}

template <typename Out> bool readWholeFile(const std::string& path, Out& out)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Writes everything, riding out short writes and signals.
constexpr const char* kTempSuffix = ".tmp.";
constexpr size_t kTempRandom = 6; // mkstemp's XXXXXX

// A temporary is "<file>.tmp.<pid>.XXXXXX" and locked while it is written: the sweep
// below must tell a killed write's leftover from another live game's write in flight
// (removing that one makes its rename fail and its record is lost).
std::string temporaryPattern(const std::string& path)
{
    return path + kTempSuffix + std::to_string(::getpid()) + "." + std::string(kTempRandom, 'X');
}

// True when `rest` (the name after "<file>.tmp.") is a temporary no live process is
// writing. The pid is checked first; the lock also covers a writer whose pid this
// process cannot see (another pid namespace on a shared directory).
bool isAbandonedTemporary(const fs::path& file, const std::string& rest)
{
    if (rest.size() == kTempRandom) return true; // the unlocked form of earlier versions
    const size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || rest.size() - dot - 1 != kTempRandom) return false;
    long pid = 0;
    for (size_t i = 0; i < dot; ++i)
    {
        if (rest[i] < '0' || rest[i] > '9' || pid > 99999999) return false;
        pid = pid * 10 + (rest[i] - '0');
    }
    if (pid <= 0 || pid == ::getpid()) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return unlocked;
}

// A write killed before its rename leaves its temporary behind; the first write of
// the same file in a process removes them. Once is enough: the leftovers are of
// processes that died before this one wrote the file, and listing the folder at every
// save is a dozen calls into the file system each time (each one costly in the
// browser build).
void removeStaleTemporaries(const fs::path& target)
{
    static std::mutex sweptGuard;
    static std::unordered_set<std::string> swept;
    {
        const std::lock_guard<std::mutex> lock(sweptGuard);
        if (!swept.insert(target.string()).second) return;
    }
    const std::string prefix = target.filename().string() + kTempSuffix;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!isAbandonedTemporary(it->path(), name.substr(prefix.size()))) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            log("file: removed %s, left by an interrupted write", it->path().string().c_str());
    }
}

// Writes everything, riding out short writes and signals.
bool writeAll(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0)
    {
        // write may accept fewer bytes than asked, so the pointer and the remaining size advance
        // by what was taken. A call interrupted by a signal before writing anything is repeated.
        const ssize_t n = ::write(fd, p, size);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

FileUtils& FileUtils::get()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : mRoot(withSlash(defaultResourceRoot())) {}

std::string FileUtils::defaultResourceRoot()
{
    // Installed: <prefix>/bin/<exe> beside <prefix>/share/tarvolin. A build tree has
    // no such folder and uses the source tree's assets.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
    {
        // An executable at /opt/game/bin/run gives /opt/game/bin/../share/tarvolin, which
        // weakly_canonical shortens to /opt/game/share/tarvolin.
        const fs::path installed = exe.parent_path() / ".." / "share" / "tarvolin";
        if (fs::is_directory(installed, ec)) return withSlash(fs::weakly_canonical(installed, ec).string());
    }
    return withSlash(TARVOLIN_SOURCE_ASSETS);
}

void FileUtils::setResourceRoot(const std::string& dir)
{
    mRoot = withSlash(dir.empty() ? std::string("./") : dir);
}

void FileUtils::addSearchPath(const std::string& relativeDir)
{
    const std::string dir = withSlash(relativeDir);
    // An empty entry would only repeat the root lookup, and fullPathForFilename calls front() on
    // each entry, which needs a non-empty string.
    if (dir.empty()) return;
    for (const std::string& existing : mSearchPaths)
        if (existing == dir) return;
    mSearchPaths.push_back(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& relativeDirs)
{
    mSearchPaths.clear();
    for (const std::string& dir : relativeDirs)
        addSearchPath(dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    std::string candidate = mRoot + name;
    if (isRegularFile(candidate)) return candidate;
    for (const std::string& dir : mSearchPaths)
    {
        // Search paths are relative to the root unless they start with '/'. With root "/data/" and
        // entry "hd/", the name "a.png" becomes "/data/hd/a.png". The first hit wins, so the order
        // of the list decides between files of the same name.
        candidate = (dir.front() == '/' ? dir : mRoot + dir) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const
{
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name, bool* ok) const
{
    std::string text;
    const std::string path = fullPathForFilename(name);
    const bool read = !path.empty() && readWholeFile(path, text);
    // A read that fails midway has already filled part of the text, so it is dropped and callers
    // never see half a file.
    if (!read) text.clear();
    if (ok) *ok = read;
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name, bool* ok) const
{
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(name);
    const bool read = !path.empty() && readWholeFile(path, data);
    if (!read) data.clear();
    if (ok) *ok = read;
    return data;
}

void FileUtils::setWritablePath(const std::string& dir)
{
    // Made absolute now: a relative name would be written beside the working directory
    // but looked for under the resource root when read back, so the save would seem
    // missing and the next write would replace it with a fresh one.
    std::error_code ec;
    const std::filesystem::path absolute =
        dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir, ec);
    // If the path cannot be made absolute, the name is kept as given. An empty dir leaves
    // mWritable empty, which makes the next getWritablePath pick the default.
    mWritable = withSlash(ec || absolute.empty() ? dir : absolute.lexically_normal().string());
    if (!mWritable.empty()) createDirectories(mWritable);
}

std::string FileUtils::getWritablePath() const
{
    if (mWritable.empty())
    {
        // mWritable is mutable so this const getter can settle the default once and return the
        // same path afterwards.
        mWritable = defaultWritablePath();
        createDirectories(mWritable);
    }
    return mWritable;
}

bool FileUtils::createDirectories(const std::string& dir)
{
    if (dir.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
    {
        log("file: cannot create directory %s: %s", dir.c_str(),
            ec ? ec.message().c_str() : "not a directory");
        return false;
    }
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size)
{
    if (path.empty() || path.back() == '/')
    {
        log("file: cannot write '%s': not a file name", path.c_str());
        return false;
    }
    // The temporary lives in the target's directory so the rename cannot cross file
    // systems, and the rename is the single step that replaces the old contents.
    const fs::path target(path);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    removeStaleTemporaries(target);
    std::string temp = temporaryPattern(path);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
    {
        log("file: cannot write %s: cannot create a temporary file: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    ::flock(fd, LOCK_EX); // released when the descriptor closes, or the process dies
    const char* failed = nullptr;
    if (!writeAll(fd, data, size))
        failed = "write";
    else if (::fsync(fd) != 0)
        failed = "fsync";
    int savedErrno = errno;
    if (::close(fd) != 0 && !failed)
    {
        failed = "close";
        savedErrno = errno;
    }
    if (!failed && ::rename(temp.c_str(), path.c_str()) != 0)
    {
        failed = "rename";
        savedErrno = errno;
    }
    if (failed)
    {
        ::unlink(temp.c_str());
        log("file: cannot write %s: %s failed: %s", path.c_str(), failed, std::strerror(savedErrno));
        return false;
    }
    // Make the rename itself durable; a failure here no longer risks the old data.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileUtils::writeOutputFile(const std::string& path, const void* data, size_t size)
{
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(fs::symlink_status(target, ec)))
    {
        target = fs::weakly_canonical(target, ec);
        if (ec)
        {
            log("file: cannot write %s: cannot follow the link: %s", path.c_str(), ec.message().c_str());
            return false;
        }
    }
    const fs::file_status status = fs::status(target, ec);
    if (!fs::exists(status) || fs::is_regular_file(status))
        return writeFileAtomically(target.string(), data, size);
    if (!fs::is_character_file(status) && !fs::is_block_file(status) && !fs::is_fifo(status))
    {
        log("file: cannot write %s: it is not a file (left as it is)", path.c_str());
        return false;
    }
    // Renaming over a device or a FIFO would replace the node itself.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        log("file: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data, size);
    int error = errno;
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (!ok) log("file: cannot write %s: %s", path.c_str(), std::strerror(error));
    return ok;
}

} // namespace engine
