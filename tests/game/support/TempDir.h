/*
 * Lets a test write and read real files by relative name in a directory of its own, which the
 * destructor deletes.
 */
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir
{
public:
    TempDir()
    {
        static int counter = 0;
        // The process id separates test programs running at once, and the counter separates
        // objects within one program.
        mPath = std::filesystem::temp_directory_path() /
                ("tarvolin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a directory left by an earlier run may already have this
        // name.
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempDir()
    {
        std::error_code ec;
        // A test may have taken away write permission; without it back, the removal could fail.
        // Errors go to the code, as a destructor must not throw.
        std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends in '/', like the engine's writable path.
    std::string path() const { return mPath.string() + "/"; }
    std::string file(const std::string& name) const { return (mPath / name).string(); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string full = file(name);
        // Makes names with folders work, such as "data/texts.en.tsv".
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream out(full, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path mPath;
};
