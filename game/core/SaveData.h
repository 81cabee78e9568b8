#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The one record of progress that survives a restart. Its file is exactly these
// fields in this order, each a 32-bit little-endian integer (1108 bytes); the file
// is written and read field by field (FileOperation), never as this struct's memory.
// Member initialisers are the defaults of a first start.
struct sSaveData
{
    static constexpr int kCurrentVersion = 4;
    static constexpr size_t kSlotCount = 3;
    static constexpr size_t kMaxItems = 128;
    static constexpr size_t kFileSize = 1108;
    // Far beyond what sweets can buy; the loader clamps stats and item levels to it.
    static constexpr int32_t kMaxStat = 9999;

    int32_t version = kCurrentVersion;
    int32_t level = 1;       // kept as read: the hero has no levels of his own
    uint32_t sweets = 0;     // soft currency
    int32_t staminaStat = 0; // hero stat 0
    int32_t hpStat = 0;      // hero stat 1
    int32_t speedStat = 0;   // hero stat 2
    int32_t attackStat = 0;  // hero stat 3
    std::array<int32_t, kSlotCount> equippedSlots{-1, -1, -1}; // inventory index worn per slot, -1 empty
    int32_t equippedCount = 0;
    std::array<int32_t, kMaxItems> itemIds = filled(-1);
    std::array<int32_t, kMaxItems> itemLevels = filled(-1);
    int32_t inventoryCount = 0;
    uint32_t deaths = 0;
    uint32_t tutorialFlags = 0;
    uint32_t deepestStage = 0;
    uint32_t soundSettings = 3; // bit 0 music, bit 1 effects
    int32_t movementMode = 0;   // 0 hold to move, 1 tap to move
    uint32_t highscore = 0;     // best endless score
    int32_t gems = 2;           // hard currency
    uint32_t flags = 0;         // one-time bits (Profile::SetFlag)
    int32_t adSweetTime = 0;    // epoch seconds of the last rewarded-sweets payout

    bool operator==(const sSaveData&) const = default;

private:
    static constexpr std::array<int32_t, kMaxItems> filled(int32_t v)
    {
        std::array<int32_t, kMaxItems> a{};
        a.fill(v);
        return a;
    }
};
