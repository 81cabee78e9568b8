#pragma once

#include <cstdio>
#include <string>

// A host's output file (trace, recording, samples) written a line at a time: every
// line is flushed as it comes, so a run that is killed leaves all it wrote before, and
// the first failed write is kept so that closing can report it. The path is opened
// as it is: a device, a FIFO or a symlink is written through, never replaced.
class LineFile
{
public:
    LineFile() = default;
    ~LineFile() { close(); }
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // `what` names the output in log lines ("trace", "record", ...). False (logged)
    // when the file cannot be opened.
    bool open(const std::string& path, const char* what);
    bool isOpen() const { return mFile != nullptr; }
    // Writes and flushes; after a failure later lines are dropped.
    void write(const std::string& text);
    // False (logged once, with the reason) when any write or the close failed; true
    // when nothing was open.
    bool close();
    bool failed() const { return mError != 0; }
    const std::string& path() const { return mPath; }

private:
    std::FILE* mFile = nullptr;
    std::string mPath;
    const char* mWhat = "";
    int mError = 0;
};
