#pragma once

#include "game/core/SaveData.h"

#include <rapidjson/document.h>

#include <cstdint>

// The nights of the game: the first one, and the harder ones each completion offers.
// They live in the save record's flags word, whose other bits and the record's
// layout stay as they are: a save from before the ending reads as the first night,
// never completed.
class Nights
{
public:
    Nights() = delete;

    static constexpr uint32_t kCompletedBit = 32; // the last room has been left at least once
    static constexpr uint32_t kNightDoneBit = 64; // the night under way has been finished
    static constexpr uint32_t kNightMask = 0xF00; // the night under way, 0 for the first
    static constexpr int kNightShift = 8;
    static constexpr int kLastNight = 15;
    static constexpr const char* kDataFile = "data/nights.json";

    static bool IsCompleted(const sSaveData& save) { return (save.flags & kCompletedBit) != 0; }
    static bool IsNightDone(const sSaveData& save) { return (save.flags & kNightDoneBit) != 0; }
    // The night under way: 0 for the first; also the number of nights finished before it.
    static int Current(const sSaveData& save)
    {
        return static_cast<int>((save.flags & kNightMask) >> kNightShift);
    }
    // Nights finished so far.
    static int Finished(const sSaveData& save) { return Current(save) + (IsNightDone(save) ? 1 : 0); }
    // Whether the hub offers a harder night now.
    static bool OffersHarderNight(const sSaveData& save)
    {
        return IsNightDone(save) && Current(save) < kLastNight;
    }

    // The last room of the night has been left. True the first time in this night:
    // the closing cut-scene is for that one only.
    static bool RecordCompletion(sSaveData& save);
    // The next, harder night begins: from stage 1, with a deepest stage (and so
    // checkpoints) of its own. Nothing happens past the last night.
    static bool BeginHarderNight(sSaveData& save);

    // How much tougher the monsters of a night are than the first night's.
    struct Toughness
    {
        float health = 1;
        float damage = 1;
        bool operator==(const Toughness&) const = default;
    };
    // From the nights data: each night finished before this one adds "healthPerNight"
    // and "damagePerNight" to the factors (a missing or negative share adds nothing).
    static Toughness ToughnessOf(const rapidjson::Value& data, int night);
    // A monster statistic of the first night, made tougher (at least the first night's).
    static int Scaled(int value, float factor);
};
