/*
 * Sends a mono mix of the input through parallel comb delays for each side, then through
 * all-passes in series that smear the echoes. The delay lines stay filled between calls, so a
 * second sound run through the same object starts with the first one's tail. Only the echo is
 * returned, without the dry input.
 */
#include "Reverb.h"

namespace snd
{

namespace
{
const int kCombTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int kAllPassTunings[] = {556, 441, 341, 225};
// The right delays are this much longer (1139 samples against 1116), so the sides differ although
// both get the same input.
constexpr int kSpread = 23;
} // namespace

// Size 0 to 1 gives feedback 0.7 to 0.98; it must stay below 1 or the echo would not die away.
Reverb::Reverb(float size, float damping) : mFeedback(0.7f + 0.28f * size), mDamp(damping * 0.4f)
{
    for (int t : kCombTunings)
    {
        mCombL.push_back({std::vector<float>(static_cast<size_t>(t), 0.0f)});
        mCombR.push_back({std::vector<float>(static_cast<size_t>(t + kSpread), 0.0f)});
    }
    for (int t : kAllPassTunings)
    {
        mApL.push_back({std::vector<float>(static_cast<size_t>(t), 0.0f)});
        mApR.push_back({std::vector<float>(static_cast<size_t>(t + kSpread), 0.0f)});
    }
}

float Reverb::comb(Comb& c, float x)
{
    // Read before writing: this slot still holds the value from buf.size() samples ago.
    float out = c.buf[c.pos];
    // A low-pass inside the feedback loop, so each trip round loses more treble.
    c.store = out * (1 - mDamp) + c.store * mDamp;
    c.buf[c.pos] = x + c.store * mFeedback;
    if (++c.pos >= c.buf.size()) c.pos = 0;
    return out;
}

float Reverb::allPass(AllPass& a, float x)
{
    float b = a.buf[a.pos];
    float out = b - x;
    a.buf[a.pos] = x + b * 0.5f;
    if (++a.pos >= a.buf.size()) a.pos = 0;
    return out;
}

void Reverb::process(float inL, float inR, float& outL, float& outR)
{
    float in = (inL + inR) * 0.015f;
    float l = 0, r = 0;
    for (auto& c : mCombL)
        l += comb(c, in);
    for (auto& c : mCombR)
        r += comb(c, in);
    for (auto& a : mApL)
        l = allPass(a, l);
    for (auto& a : mApR)
        r = allPass(a, r);
    outL = l;
    outR = r;
}

Stereo Reverb::wetLoop(const Stereo& send)
{
    size_t n = send.left.size();
    Stereo out{Mono(n, 0.0f), Mono(n, 0.0f)};
    for (int turn = 0; turn < 3; ++turn)
        for (size_t i = 0; i < n; ++i)
            process(send.left[i], send.right[i], out.left[i], out.right[i]);
    return out;
}

Mono Reverb::wetOnce(const Mono& send, float tailSeconds)
{
    size_t n = send.size() + samplesFor(tailSeconds);
    Mono out(n, 0.0f);
    for (size_t i = 0; i < n; ++i)
    {
        float x = i < send.size() ? send[i] : 0.0f, l, r;
        process(x, x, l, r);
        out[i] = 0.5f * (l + r);
    }
    return out;
}

} // namespace snd
