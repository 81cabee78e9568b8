#pragma once

#include <rapidjson/document.h>

#include <cstdint>

// The stage the run is on, and the checkpoints of "data/checkpoints.json" it is
// measured against.
class RunStage
{
public:
    void LoadCheckpoints();

    int Get() const { return mStage; }
    void Set(int stage) { mStage = stage; }
    void Increment() { ++mStage; }

    // The last checkpoint reached at `deepest` (0 if none), the next after a stage (0
    // if none), the first, and membership.
    int CurrentCheckpoint(uint32_t deepest) const;
    int NextCheckpoint(int stage) const;
    int FirstCheckpoint() const;
    bool IsCheckpoint(int stage) const;

private:
    int mStage = 1;
    rapidjson::Document mCheckpoints;
};
