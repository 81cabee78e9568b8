/*
 * Computes filter coefficients from a frequency and q. Each shape gets its angle from omega and
 * hands raw terms to set. The sample history is untouched, so retuning mid-stream is possible.
 */
#include "Biquad.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace snd
{

namespace
{
float omega(float hz)
{
    // The upper limit keeps the angle below pi, so its sine stays positive.
    return kTwoPi * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate;
}
} // namespace

void Biquad::set(float nb0, float nb1, float nb2, float na0, float na1, float na2)
{
    // Dividing by na0 lets process skip scaling y.
    b0 = nb0 / na0;
    b1 = nb1 / na0;
    b2 = nb2 / na0;
    a1 = na1 / na0;
    a2 = na2 / na0;
}

void Biquad::lowpass(float hz, float q)
{
    float w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(float hz, float q)
{
    float w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(float hz, float q)
{
    float w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

} // namespace snd
