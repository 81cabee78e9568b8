// The child of the save kill test: from the record in the writable directory given,
// says where it starts (the sweets on disk, 4 bytes), then saves sweets + 1, + 2,
// ... for ever and reports each finished save (its sweets) on standard output. A small program of its own:
// forking the test binary costs several times more than starting this.
#include "game/core/FileOperation.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

#include <unistd.h>

#include <cstdint>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    engine::setLogToStderr(false);
    engine::FileUtils::get().setWritablePath(std::string(argv[1]) + "/");
    sSaveData record;
    FileOperation::Load(record);
    // Ready: the record it starts from.
    if (write(1, &record.sweets, sizeof record.sweets) != sizeof record.sweets) return 4;
    for (;;)
    {
        ++record.sweets;
        record.highscore = record.sweets * 3; // a second field that must agree
        if (FileOperation::Save(record) != 1) return 3;
        const uint32_t done = record.sweets;
        if (write(1, &done, sizeof done) != sizeof done) return 4;
    }
}
