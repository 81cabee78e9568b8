#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// Resource lookup and the writable directory.
//
// Resource names are relative to the resource root (the `assets/` folder of the
// source tree for a build tree, `share/tarvolin/` when installed, or --assets DIR).
// A name is tried at the root first, then under each search path in order. Absolute
// paths are used as they are.
class FileUtils
{
public:
    static FileUtils& get();

    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return mRoot; }
    // Finds the default root from the executable's location (see above).
    static std::string defaultResourceRoot();

    void addSearchPath(const std::string& relativeDir);
    // Replaces the whole list (tests, and hosts that rebuild it).
    void setSearchPaths(const std::vector<std::string>& relativeDirs);
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }

    // Full path of an existing resource, or "" (not logged: callers decide).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Whole-file reads; empty on failure (and `ok` false when given).
    std::string getStringFromFile(const std::string& name, bool* ok = nullptr) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name, bool* ok = nullptr) const;

    // The writable directory, ending in '/'; created on first use.
    // Default: $XDG_DATA_HOME/tarvolin/ or ~/.local/share/tarvolin/.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    // Writes through a temporary file in the same directory and renames it over
    // the target, so a failed write leaves the old file intact. Temporaries of the
    // same file left by a killed write are removed first. Returns success.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    static bool writeStringToFile(const std::string& path, const std::string& text)
    {
        return writeFileAtomically(path, text.data(), text.size());
    }
    // A file the user named for output (a state dump, a screenshot): a new or regular
    // file is written as above; a device or a FIFO is written in place, and a symlink
    // is followed, so it keeps pointing where it did. A directory or a socket is refused.
    // Every failure is logged; returns success.
    static bool writeOutputFile(const std::string& path, const void* data, size_t size);
    static bool createDirectories(const std::string& dir);

private:
    FileUtils();
    std::string mRoot;
    std::vector<std::string> mSearchPaths;
    mutable std::string mWritable;
};

} // namespace engine
