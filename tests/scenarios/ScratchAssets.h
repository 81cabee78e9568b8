// A scratch copy of the shipped resources for runs with broken data: a tree of
// directories whose files are symbolic links to the originals, so one file can be
// deleted, replaced or restored without copying the rest.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ScratchAssets
{
public:
    static std::filesystem::path shippedRoot()
    {
        return std::filesystem::path(TARVOLIN_TEST_FIXTURES) / ".." / ".." / "assets";
    }

    explicit ScratchAssets(const std::filesystem::path& root) : mRoot(root)
    {
        namespace fs = std::filesystem;
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
        const fs::path source = fs::canonical(shippedRoot());
        for (const auto& entry : fs::recursive_directory_iterator(source))
        {
            const fs::path rel = fs::relative(entry.path(), source);
            if (entry.is_directory())
                fs::create_directories(mRoot / rel);
            else
                fs::create_symlink(entry.path(), mRoot / rel);
        }
    }

    std::string path() const { return mRoot.string(); }

    // The shipped bytes of a resource.
    static std::string original(const std::string& rel)
    {
        std::ifstream in(shippedRoot() / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void replace(const std::string& rel, const std::string& bytes) const
    {
        remove(rel);
        std::ofstream(mRoot / rel, std::ios::binary) << bytes;
    }
    void remove(const std::string& rel) const { std::filesystem::remove(mRoot / rel); }
    void restore(const std::string& rel) const
    {
        remove(rel);
        std::filesystem::create_symlink(std::filesystem::canonical(shippedRoot() / rel), mRoot / rel);
    }

private:
    std::filesystem::path mRoot;
};
