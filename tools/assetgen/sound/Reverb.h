#pragma once

#include "Dsp.h"

#include <vector>

namespace snd
{

// A small stereo room (parallel combs into series all-passes).
class Reverb
{
public:
    // size in [0, 1] sets the feedback (decay); damping in [0, 1] darkens the tail.
    Reverb(float size, float damping);

    void process(float inL, float inR, float& outL, float& outR);

    // Wet signal of `send`, treated as one turn of a loop: the input is run through
    // three times and the last turn kept, so the tail of the end wraps into the start.
    Stereo wetLoop(const Stereo& send);
    // Wet signal of a one-shot, with `tailSeconds` of extra length.
    Mono wetOnce(const Mono& send, float tailSeconds);

private:
    struct Comb
    {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass
    {
        std::vector<float> buf;
        size_t pos = 0;
    };
    float comb(Comb& c, float x);
    static float allPass(AllPass& a, float x);

    std::vector<Comb> mCombL, mCombR;
    std::vector<AllPass> mApL, mApR;
    float mFeedback, mDamp;
};

} // namespace snd
