/*
 * Answers questions about checkpoints by walking the loaded list from front to back, so the
 * searches for the current and next one rely on ascending order.
 */
#include "game/run/RunStage.h"

#include "game/core/Helper.h"
#include "game/core/JsonData.h"

void RunStage::LoadCheckpoints()
{
    Helper::parseJSON(mCheckpoints, "data/checkpoints.json");
}

int RunStage::CurrentCheckpoint(uint32_t deepest) const
{
    int current = 0;
    for (const rapidjson::Value& entry : JsonData::getArray(mCheckpoints, "checkpoints").GetArray())
    {
        const int stage = JsonData::asInt(entry);
        // The last match wins: with 5, 10, 15 and a deepest stage of 12 the result is 10.
        // Negatives are dropped before the cast, which would make them huge.
        if (stage >= 0 && static_cast<uint32_t>(stage) <= deepest) current = stage;
    }
    return current;
}

int RunStage::NextCheckpoint(int stage) const
{
    // The first larger entry is the answer: stage 10 in that list gives 15, stage 15 gives 0.
    for (const rapidjson::Value& entry : JsonData::getArray(mCheckpoints, "checkpoints").GetArray())
        if (JsonData::asInt(entry) > stage) return JsonData::asInt(entry);
    return 0;
}

int RunStage::FirstCheckpoint() const
{
    const rapidjson::Value& list = JsonData::getArray(mCheckpoints, "checkpoints");
    return list.Empty() ? 0 : JsonData::asInt(list[0]);
}

bool RunStage::IsCheckpoint(int stage) const
{
    for (const rapidjson::Value& entry : JsonData::getArray(mCheckpoints, "checkpoints").GetArray())
        if (JsonData::asInt(entry) == stage) return true;
    return false;
}
