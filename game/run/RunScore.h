#pragma once

#include <algorithm>
#include <limits>

// A run's score and the hero's slash combo: the hits of the dash under way, and the
// count of the last dash once it ends (the HUD shows that one).
class RunScore
{
public:
    // Saturates: a run's score never wraps round to a negative one.
    void Add(int points)
    {
        const long long sum = static_cast<long long>(mScore) + points;
        mScore = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    }
    int Get() const { return mScore; }
    void ResetScore() { mScore = 0; }

    void IncreaseCombo() { ++mCombo; }
    int GetCombo() const { return mCombo; }
    int GetLastCombo() const { return mLastCombo; }
    // The dash has ended: its combo becomes the last one.
    void EndCombo()
    {
        if (mCombo <= 0) return;
        mLastCombo = mCombo;
        mCombo = 0;
    }
    void ResetCombo() { mCombo = mLastCombo = 0; }

private:
    int mScore = 0;
    int mCombo = 0;
    int mLastCombo = 0;
};
