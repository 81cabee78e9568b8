/*
 * Basic sample tools: a table-driven sine, note parsing, an envelope, and level, fade, mix and
 * filter steps that edit buffers in place. The buffer functions keep no state between calls. The
 * sine table is the only shared data, built on first use and constant afterwards.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>

namespace snd
{

namespace
{
constexpr int kTableSize = 8192;

// The extra last entry lets sine read table[i + 1] from the final slot.
const std::array<float, kTableSize + 1>& sineTable()
{
    static const std::array<float, kTableSize + 1> table = []
    {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] =
                static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kTableSize));
        return t;
    }();
    return table;
}
} // namespace

float sine(double cycles)
{
    const auto& table = sineTable();
    // floor also wraps negative phases: -0.25 becomes 0.75.
    double frac = cycles - std::floor(cycles);
    double pos = frac * kTableSize;
    auto i = static_cast<size_t>(pos);
    // A tiny negative phase can round to exactly 1.0, which would index one slot too far.
    if (i >= kTableSize) i = kTableSize - 1;
    float f = static_cast<float>(pos - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Gives a semitone number with C0 at 12, or -1 for malformed names. A4 gives (4 + 1) * 12 + 9 =
// 69, and C#4 gives 61.
int parseNote(const std::string& name)
{
    if (name.size() < 2) return -1;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = base[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#')
    {
        ++semitone;
        ++i;
    }
    else if (name[i] == 'b')
    {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return -1;
    int octave = 0;
    for (; i < name.size(); ++i)
    {
        if (name[i] < '0' || name[i] > '9') return -1;
        octave = octave * 10 + (name[i] - '0');
    }
    return (octave + 1) * 12 + semitone;
}

float envAR(float t, float attack, float length, float release)
{
    if (t < 0 || t >= length) return 0;
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float left = length - t;
    float r = 1.0f;
    if (left < release && release > 0)
    {
        float x = left / release; // 1 -> 0
        r = x * x;
    }
    return a * r;
}

float peakOf(const Mono& m)
{
    float p = 0;
    for (float v : m)
        p = std::max(p, std::fabs(v));
    return p;
}

void normalise(Mono& m, float peak)
{
    float p = peakOf(m);
    // Silence stays as it is, avoiding a division by zero.
    if (p <= 0) return;
    float g = peak / p;
    for (float& v : m)
        v *= g;
}

void normalise(Stereo& s, float peak)
{
    // One gain from the louder channel preserves the stereo balance.
    float p = std::max(peakOf(s.left), peakOf(s.right));
    if (p <= 0) return;
    float g = peak / p;
    for (float& v : s.left)
        v *= g;
    for (float& v : s.right)
        v *= g;
}

void fadeEdges(Mono& m, float fadeInSeconds, float fadeOutSeconds)
{
    size_t in = std::min(m.size(), samplesFor(fadeInSeconds));
    size_t out = std::min(m.size(), samplesFor(fadeOutSeconds));
    for (size_t i = 0; i < in; ++i)
    {
        float x = static_cast<float>(i) / static_cast<float>(in);
        m[i] *= x * x;
    }
    for (size_t i = 0; i < out; ++i)
    {
        float x = static_cast<float>(i) / static_cast<float>(out);
        // Counts back from the end, so the very last sample becomes zero.
        m[m.size() - 1 - i] *= x * x;
    }
}

void mixInto(Mono& dst, const Mono& src, size_t offset, float gain)
{
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}

void highpass(Mono& m, float hz)
{
    float a = std::exp(-kTwoPi * hz / kRate);
    // Two first-order passes give a steeper slope. The history restarts at zero for each pass, and
    // prevX must be saved before v is overwritten.
    for (int pass = 0; pass < 2; ++pass)
    {
        float prevX = 0, prevY = 0;
        for (float& v : m)
        {
            float y = a * (prevY + v - prevX);
            prevX = v;
            prevY = y;
            v = y;
        }
    }
}

} // namespace snd
