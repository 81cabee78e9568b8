#pragma once

#include "game/core/SaveData.h"

#include <array>
#include <cstdint>
#include <string>

// Reads and writes the save file "Tarvolin.save" in the writable directory.
//
// The file comes from outside and is treated as such: a short file keeps the
// defaults for the fields it lacks, bytes past the record are ignored, and counts and
// slots are brought into range so nothing downstream indexes out of bounds. Writes go
// through a temporary file renamed over the old one, so a failed save keeps the
// previous progress and is reported. A file from a newer version is never written
// over: this version plays from the fields it knows and keeps its own progress
// beside it ("Tarvolin-v4.save"), saying so.
class FileOperation
{
public:
    FileOperation() = delete;

    using Bytes = std::array<uint8_t, sSaveData::kFileSize>;

    static std::string getFilePath();
    static void InitSaveData(sSaveData& record);
    // Upgrades a record of an older version in memory.
    static void PatchSaveFile(sSaveData& record);
    // Non-zero when the record came from the file, 0 when it holds the defaults.
    static int Load(sSaveData& record);
    // 1 when the record reached the file, 0 (logged) when it did not.
    static int Save(const sSaveData& record);
    // Writes a default record; the game manager's copy is not touched.
    static int Reset();

    // The exact file image, and back. `fromBytes` fills fields beyond `size` with
    // their defaults and returns how many whole fields it read.
    static Bytes toBytes(const sSaveData& record);
    static size_t fromBytes(const uint8_t* data, size_t size, sSaveData& record);
    // Clamps the inventory count to 0..128, the stats to 0..kMaxStat, the levels of
    // owned items to 1..kMaxStat and the equipped count to 0..3, and empties slots
    // that do not point inside the inventory. Returns a description of what it
    // changed ("" when the record was sound).
    static std::string Sanitise(sSaveData& record);
};
