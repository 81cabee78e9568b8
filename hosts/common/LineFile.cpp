/*
 * Wraps a C stream so that the first error is kept in mError and reported by close().
 */
#include "LineFile.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>

bool LineFile::open(const std::string& path, const char* what)
{
    close();
    mWhat = what;
    mPath = path;
    mError = 0;
    mFile = std::fopen(path.c_str(), "w");
    if (!mFile)
    {
        engine::log("%s: cannot write %s: %s", what, path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void LineFile::write(const std::string& text)
{
    if (!mFile || mError) return;
    // Cleared so that an old errno is not taken for this failure; EIO stands in when none is set.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), mFile) != text.size() || std::fflush(mFile) != 0)
        mError = errno ? errno : EIO;
}

bool LineFile::close()
{
    if (!mFile) return true;
    errno = 0;
    // fclose can fail as well, but an earlier write error stays the reported one.
    if (std::fclose(mFile) != 0 && !mError) mError = errno ? errno : EIO;
    mFile = nullptr;
    if (!mError) return true;
    engine::log("%s: could not write %s: %s", mWhat, mPath.c_str(), std::strerror(mError));
    return false;
}
