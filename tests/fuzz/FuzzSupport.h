// What the fuzz targets share: a quiet log, a scratch directory of their own, and a
// way to hand the input to readers that take a file name.
#pragma once

#include "engine/base/Log.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz
{

inline std::string text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Log lines are expected (the inputs are broken on purpose) and would drown the
// fuzzer's own output.
inline void quietLog()
{
    engine::setLogToStderr(false);
}

// A directory for this process. libFuzzer's fork-mode jobs end without running
// atexit handlers, so directories of processes that are gone are removed here, and a
// leftover with this process's (reused) id is emptied first.
inline const std::filesystem::path& scratch()
{
    static const std::filesystem::path dir = []
    {
        namespace fs = std::filesystem;
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        const std::string prefix = "tarvolin-fuzz-";
        std::vector<fs::path> gone;
        std::error_code ec;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        {
            const std::string name = it->path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && (pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)))
                gone.push_back(it->path());
        }
        for (const fs::path& old : gone)
            fs::remove_all(old, ec);
        fs::path d = base / (prefix + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] { std::filesystem::remove_all(scratch()); });
        return d;
    }();
    return dir;
}

inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = scratch() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

// A broken invariant is a finding: abort so the fuzzer keeps the input.
inline void check(bool ok)
{
    if (!ok) std::abort();
}

} // namespace fuzz
