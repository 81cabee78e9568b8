// What the fuzz targets share: a quiet log, a scratch directory of their own, and a
// way to hand the input to readers that take a file name.
#pragma once

#include "engine/base/Log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

// A directory for this process, removed at exit.
inline const std::filesystem::path& scratch()
{
    static const std::filesystem::path dir = []
    {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::filesystem::path d = base / ("tarvolin-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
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
