/*
 * Moves the night state in the save's flags word from finished to begun, and turns a night's
 * number into factors for monster statistics.
 */
#include "game/core/Nights.h"

#include "game/core/JsonData.h"

#include <algorithm>
#include <cmath>

bool Nights::RecordCompletion(sSaveData& save)
{
    // Must be read before the bits are set, or it would never be true.
    const bool first = !IsNightDone(save);
    save.flags |= kCompletedBit | kNightDoneBit;
    return first;
}

bool Nights::BeginHarderNight(sSaveData& save)
{
    if (!OffersHarderNight(save)) return false;
    const uint32_t next = static_cast<uint32_t>(Current(save) + 1) << kNightShift;
    // The old night number is cleared before the new one is merged: night 1 becomes 2 << 8, or
    // 0x200. kCompletedBit survives.
    save.flags = (save.flags & ~(kNightMask | kNightDoneBit)) | next;
    save.deepestStage = 0;
    return true;
}

Nights::Toughness Nights::ToughnessOf(const rapidjson::Value& data, int night)
{
    const float nights = static_cast<float>(std::clamp(night, 0, kLastNight));
    // A share past 4 would make a monster a hundred times its first-night self.
    const float health = JsonData::getFloatIn(data, "healthPerNight", 0, 4, 0, kDataFile);
    const float damage = JsonData::getFloatIn(data, "damagePerNight", 0, 4, 0, kDataFile);
    return {1 + health * nights, 1 + damage * nights};
}

int Nights::Scaled(int value, float factor)
{
    if (factor <= 1 || value <= 0) return value;
    // Rounds up, so 10 at 1.25 gives 13; the 0.001 stops float error just above a whole number
    // from adding one.
    return static_cast<int>(std::ceil(static_cast<float>(value) * factor - 0.001f));
}
