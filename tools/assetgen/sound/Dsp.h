#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace snd
{

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

using Mono = std::vector<float>;

struct Stereo
{
    Mono left, right;
};

inline size_t samplesFor(float seconds)
{
    return static_cast<size_t>(std::lround(seconds * kRate));
}
inline float midiToHz(float midi)
{
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// Sine of a phase given in cycles, from a table (fast and bit-for-bit repeatable).
float sine(double cycles);

// "A4" -> 69, "C#3" -> 49, "Bb2" -> 46; -1 for anything else.
int parseNote(const std::string& name);

// Linear attack, then hold, then an exponential-looking release to exactly zero at `length`.
float envAR(float t, float attack, float length, float release);

// Peak absolute sample.
float peakOf(const Mono& m);
// Scales so the peak sits at `peak` (linear).
void normalise(Mono& m, float peak);
void normalise(Stereo& s, float peak);

// Short fades at both ends so a one-shot never starts or stops with a click.
void fadeEdges(Mono& m, float fadeInSeconds, float fadeOutSeconds);

// Adds `src` (scaled) into `dst` starting at `offset`, growing `dst` when needed.
void mixInto(Mono& dst, const Mono& src, size_t offset, float gain = 1.0f);

// Removes DC and rumble below `hz` (one-pole high-pass, run twice).
void highpass(Mono& m, float hz);

} // namespace snd
