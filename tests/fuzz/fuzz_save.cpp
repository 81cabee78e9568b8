// The save record: any bytes come back as a record whose counts, slots, stats and
// item levels are in range, and a sanitised record survives its own file image.
#include "FuzzSupport.h"

#include "game/core/FileOperation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quietLog();
    sSaveData r;
    FileOperation::fromBytes(data, size, r);
    FileOperation::PatchSaveFile(r);
    FileOperation::Sanitise(r);
    fuzz::check(r.inventoryCount >= 0 && r.inventoryCount <= static_cast<int32_t>(sSaveData::kMaxItems));
    fuzz::check(r.equippedCount >= 0 && r.equippedCount <= static_cast<int32_t>(sSaveData::kSlotCount));
    for (int32_t slot : r.equippedSlots)
        fuzz::check(slot == -1 || (slot >= 0 && slot < r.inventoryCount));
    for (int32_t stat : {r.staminaStat, r.hpStat, r.speedStat, r.attackStat})
        fuzz::check(stat >= 0 && stat <= sSaveData::kMaxStat);
    for (int32_t i = 0; i < r.inventoryCount; ++i)
        fuzz::check(r.itemLevels[static_cast<size_t>(i)] >= 1 &&
                    r.itemLevels[static_cast<size_t>(i)] <= sSaveData::kMaxStat);
    // Sanitising is idempotent, and the file image reads back as the same record.
    sSaveData again = r;
    fuzz::check(FileOperation::Sanitise(again).empty() && again == r);
    const FileOperation::Bytes bytes = FileOperation::toBytes(r);
    sSaveData back;
    fuzz::check(FileOperation::fromBytes(bytes.data(), bytes.size(), back) == sSaveData::kFileSize / 4);
    fuzz::check(back == r);
    return 0;
}
