/*
 * Synthesises notes and drum hits sample by sample from sines and filtered noise. Each voice fills
 * a new buffer, shapes it with an envelope over the time t, and keeps nothing between calls, so
 * equal arguments give equal samples. Phases are counted in cycles, not radians. Where the pitch
 * moves during a note, the phase is summed step by step, because multiplying the current frequency
 * by t would bend the pitch wrongly.
 */
#include "Voices.h"

#include "Biquad.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>

namespace snd
{

namespace
{
constexpr float kDt = 1.0f / kRate;
// Several voices drop partials above this, since partials beyond half the sample rate would fold
// back as false pitches.
constexpr float kTopHz = 12000.0f;

// A hammer-struck bar: exponential decay that is damped when the note is let go.
float struckEnv(float t, float held, float tau, float dampTau)
{
    float attack = std::min(1.0f, t / 0.003f);
    float e = std::exp(-t / tau);
    // This factor is exactly 1 at t = held, so the faster decay sets in without a jump.
    if (t > held) e *= std::exp(-(t - held) / dampTau);
    return attack * e;
}
} // namespace

// Frequency modulation: a sine at four times the pitch bends the phase of the main one. Its
// strength falls from 1.35 to 0.15, so a bright strike settles into a nearly pure tone.
Mono celesta(float hz, float seconds, float velocity)
{
    // Higher notes die sooner: 0.9 s at 440 Hz, about 0.71 s at 880 Hz.
    float tau = 0.9f * std::pow(440.0f / hz, 0.35f);
    Mono out(samplesFor(seconds + 0.9f), 0.0f);
    double phase = 0, modPhase = 0, tinePhase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        float index = 1.2f * std::exp(-t / 0.04f) + 0.15f;
        float mod = sine(modPhase) * index;
        // The modulation is in radians, so it is divided by two pi to match the phase in cycles.
        float v = sine(phase + mod / kTwoPi);
        // The extra overtone is left out for notes above about 2222 Hz, where 5.4 times the pitch
        // passes the limit.
        float tine = hz * 5.4f < kTopHz ? 0.12f * sine(tinePhase) * std::exp(-t / 0.06f) : 0.0f;
        out[i] = velocity * struckEnv(t, seconds, tau, 0.18f) * (v + tine);
        phase += hz * kDt;
        modPhase += hz * 4.0f * kDt;
        tinePhase += hz * 5.4f * kDt;
    }
    // The decay has not reached zero where the buffer stops, so the end is faded to avoid a click.
    fadeEdges(out, 0.0f, 0.01f);
    return out;
}

// Adds up fixed partials, from an octave below the note to three octaves above. They all derive
// from one phase, so the vibrato moves them together.
Mono organ(float hz, float seconds, float velocity)
{
    static const float ratios[] = {0.5f, 1, 2, 3, 4, 6, 8};
    static const float weights[] = {0.35f, 1.0f, 0.55f, 0.22f, 0.25f, 0.1f, 0.07f};
    // The extra time equals the release handed to envAR below; change the two together.
    Mono out(samplesFor(seconds + 0.12f), 0.0f);
    double phase = 0;
    float length = static_cast<float>(out.size()) * kDt;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        // The vibrato grows to its full depth of 0.25 percent over the first 0.4 s.
        float vib = 1.0f + 0.0025f * sine(5.6 * t) * std::min(1.0f, t / 0.4f);
        float v = 0;
        // The count must match both tables. The phase is not wrapped at 1, because the 0.5 partial
        // needs two full cycles to repeat.
        for (size_t k = 0; k < 7; ++k)
            if (hz * ratios[k] < kTopHz) v += weights[k] * sine(phase * ratios[k]);
        out[i] = 0.45f * velocity * envAR(t, 0.025f, length, 0.12f) * v;
        phase += hz * vib * kDt;
    }
    return out;
}

Mono pizzicato(float hz, float seconds, float velocity)
{
    // A pluck does not sustain, so longer notes are cut to 0.6 s.
    float held = std::min(seconds, 0.6f);
    Mono out(samplesFor(held + 0.12f), 0.0f);
    float length = static_cast<float>(out.size()) * kDt;
    for (int k = 1; k <= 14; ++k)
    {
        float f = hz * static_cast<float>(k);
        // The frequency rises with k, so once one harmonic is too high the rest are too.
        if (f > kTopHz) break;
        // Harmonics near multiples of 5.3 come out weak, as on a string plucked at that fraction
        // of its length: k = 5 gets about 0.03, k = 1 about 0.56.
        float amp =
            std::fabs(std::sin(kPi * static_cast<float>(k) / 5.3f)) / std::pow(static_cast<float>(k), 1.2f);
        // Upper harmonics fade faster: the rate is 8.2 per second for the first and 36.8 for the
        // fourteenth.
        float rate = 6.0f + 2.2f * static_cast<float>(k);
        for (size_t i = 0; i < out.size(); ++i)
        {
            float t = static_cast<float>(i) * kDt;
            out[i] += amp * std::exp(-t * rate) * sine(f * t);
        }
    }
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        out[i] *= 0.8f * velocity * envAR(t, 0.002f, length, 0.1f);
    }
    return out;
}

Mono bass(float hz, float seconds, float velocity)
{
    Mono out(samplesFor(seconds + 0.08f), 0.0f);
    float length = static_cast<float>(out.size()) * kDt;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        float body = 0.55f + 0.45f * std::exp(-t / 0.25f);
        // Drives the overtones only: the second harmonic falls from 0.55 to 0.25 and the third
        // from 0.12 to nothing, leaving a rounder tone.
        float bright = std::exp(-t / 0.08f);
        float v = sine(phase) + (0.25f + 0.3f * bright) * sine(phase * 2) + 0.12f * bright * sine(phase * 3);
        out[i] = 0.8f * velocity * body * envAR(t, 0.006f, length, 0.07f) * v;
        phase += hz * kDt;
    }
    return out;
}

Mono pad(float hz, float seconds, float velocity)
{
    // Three slightly detuned copies beat against each other. At 440 Hz they lie near 438.3, 440
    // and 441.8 Hz.
    static const float detune[] = {0.9962f, 1.0f, 1.0041f};
    Mono out(samplesFor(seconds + 0.7f), 0.0f);
    float length = static_cast<float>(out.size()) * kDt;
    // Keeps harmonics up to about 6000 Hz, between 1 and 24 of them: 13 at 440 Hz, 24 at 220 Hz.
    int harmonics = std::max(1, std::min(24, static_cast<int>(6000.0f / hz)));
    for (float d : detune)
    {
        float f = hz * d;
        for (int k = 1; k <= harmonics; ++k)
        {
            float amp = 1.0f / std::pow(static_cast<float>(k), 1.7f);
            double phase = 0.13 * k * d; // spread the starting phases a little
            for (size_t i = 0; i < out.size(); ++i)
            {
                out[i] += amp * sine(phase);
                phase += f * static_cast<float>(k) * kDt;
            }
        }
    }
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        float breath = 1.0f + 0.08f * sine(0.7 * t);
        out[i] *= 0.22f * velocity * breath * envAR(t, 0.45f, length, 0.65f);
    }
    return out;
}

Mono theremin(float hz, float seconds, float velocity)
{
    Mono out(samplesFor(seconds + 0.18f), 0.0f);
    float length = static_cast<float>(out.size()) * kDt;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        // Slides up into the note from a semitone below: the factor starts at 2^(-1/12), about
        // 0.944, and nears 1 with a time constant of 50 ms.
        float glide = std::pow(2.0f, -std::exp(-t / 0.05f) / 12.0f);
        // Vibrato waits 0.12 s and is full at 0.42 s. The inner max keeps the depth from going
        // negative before that.
        float vib = 1.0f + 0.011f * sine(6.1 * t) * std::min(1.0f, std::max(0.0f, (t - 0.12f) / 0.3f));
        float v = sine(phase) + 0.18f * sine(phase * 2) + 0.05f * sine(phase * 3);
        out[i] = 0.7f * velocity * envAR(t, 0.07f, length, 0.18f) * v;
        phase += hz * glide * vib * kDt;
    }
    return out;
}

Mono boneXylophone(float hz, float seconds, float velocity)
{
    (void)seconds; // a bar rings for as long as it rings
    Mono out(samplesFor(0.45f), 0.0f);
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        float v = std::exp(-t / 0.11f) * sine(hz * t);
        // The overtones are not whole multiples of the pitch, as in a struck bar, and they fade
        // well before the fundamental.
        if (hz * 3.93f < kTopHz) v += 0.35f * std::exp(-t / 0.03f) * sine(hz * 3.93f * t);
        if (hz * 9.2f < kTopHz) v += 0.1f * std::exp(-t / 0.01f) * sine(hz * 9.2f * t);
        out[i] = 0.9f * velocity * std::min(1.0f, t / 0.001f) * v;
    }
    fadeEdges(out, 0.0f, 0.02f);
    return out;
}

Mono brass(float hz, float seconds, float velocity)
{
    Mono out(samplesFor(seconds + 0.12f), 0.0f);
    float length = static_cast<float>(out.size()) * kDt;
    double phase = 0;
    // At 440 Hz, 27 harmonics would fit and 16 are used; at 1000 Hz it is 12.
    int harmonics = std::max(1, std::min(16, static_cast<int>(kTopHz / hz)));
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        // The tone opens up after the attack, as a horn does.
        float open = std::min(1.0f, 0.25f + t / 0.08f);
        float v = 0;
        // While open is below 1, higher harmonics are held back more: at 0.25 the first is scaled
        // by 0.5 and the fourth by 0.06. After 60 ms all are at full strength.
        for (int k = 1; k <= harmonics; ++k)
            v += std::pow(open, static_cast<float>(k) * 0.5f) / static_cast<float>(k) * sine(phase * k);
        out[i] = 0.5f * velocity * envAR(t, 0.03f, length, 0.1f) * v;
        phase += hz * (1.0f + 0.003f * sine(5.0 * t)) * kDt;
    }
    return out;
}

Mono kick(float velocity)
{
    Mono out(samplesFor(0.35f), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        // The pitch drops quickly from 140 Hz to 45 Hz, which gives the thump.
        float f = 45.0f + 95.0f * std::exp(-t / 0.035f);
        float click = std::exp(-t / 0.004f) * 0.3f;
        out[i] = velocity * (std::exp(-t / 0.16f) * sine(phase) + click * sine(phase * 7));
        phase += f * kDt;
    }
    fadeEdges(out, 0.0f, 0.03f);
    return out;
}

Mono snare(float velocity, unsigned seed)
{
    // The base differs from the one in hat(), so a snare and a hat with the same small seed get
    // different noise.
    Rng rng(1000 + seed);
    Biquad band;
    band.bandpass(2200.0f, 0.8f);
    Mono out(samplesFor(0.25f), 0.0f);
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        // The filter remembers earlier samples, so it must be run once per sample, in order.
        float noise = band.process(rng.bipolar()) * std::exp(-t / 0.07f);
        float body = std::exp(-t / 0.05f) * sine(185.0 * t) * 0.6f;
        out[i] = velocity * (1.3f * noise + body);
    }
    fadeEdges(out, 0.0f, 0.02f);
    return out;
}

Mono hat(float velocity, bool open, unsigned seed)
{
    Rng rng(2000 + seed);
    Biquad high;
    high.highpass(7000.0f, 0.7f);
    // An open hat differs only in its slower decay and longer buffer; the noise and filter are the
    // same.
    float tau = open ? 0.12f : 0.025f;
    Mono out(samplesFor(open ? 0.4f : 0.1f), 0.0f);
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        out[i] = velocity * 0.6f * high.process(rng.bipolar()) * std::exp(-t / tau);
    }
    fadeEdges(out, 0.0f, 0.01f);
    return out;
}

Mono tom(float hz, float velocity)
{
    Mono out(samplesFor(0.4f), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = static_cast<float>(i) * kDt;
        // Starts at one and a half times the pitch and settles: a 98 Hz tom begins at 147 Hz.
        float f = hz * (1.0f + 0.5f * std::exp(-t / 0.03f));
        out[i] = velocity * std::exp(-t / 0.14f) * sine(phase);
        phase += f * kDt;
    }
    fadeEdges(out, 0.0f, 0.03f);
    return out;
}

} // namespace snd
