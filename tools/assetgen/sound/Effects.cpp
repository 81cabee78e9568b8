/*
 * Synthesises the game's sounds from sines, filtered noise and ready-made instrument voices, and
 * offers them as a table of named render functions. A sound is built in layers: small generators
 * return raw mono buffers, mixInto() sums them at sample offsets, withRoom() adds reverb where
 * wanted, and master() comes last because it sets the final peak. The two loops skip master() and
 * only normalise, since fading their ends would open a seam. Random generators are local to a
 * sound and start from fixed seeds, so within one sound the order of the draws is part of the
 * result.
 */
#include "Effects.h"

#include "Biquad.h"
#include "Reverb.h"
#include "Rng.h"
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace snd
{

namespace
{
// Seconds per sample. Times a frequency in Hz it gives the phase step in cycles, the unit sine()
// takes.
constexpr float kDt = 1.0f / kRate;

float timeOf(size_t i)
{
    return static_cast<float>(i) * kDt;
}

// Peaks by family: frequent sounds sit lower so that stacks of them stay clean.
constexpr float kLoud = 0.7f, kMedium = 0.55f, kSoft = 0.4f, kQuiet = 0.3f;

// Rounds off a one-shot: tiny fade in, short fade out, no DC, then its peak.
Mono master(Mono m, float peak, float fadeOut = 0.02f)
{
    // The filter goes first because it reshapes the whole signal, ends included, and could undo a
    // fade made before it. Normalising goes last: scaling leaves the faded ends at zero, while the
    // filter and the fades may both have changed the peak.
    highpass(m, 30.0f);
    fadeEdges(m, 0.002f, fadeOut);
    normalise(m, peak);
    return m;
}

Mono withRoom(const Mono& dry, float wet, float tail, float size = 0.6f)
{
    Reverb room(size, 0.5f);
    Mono out = room.wetOnce(dry, tail);
    // The result has the length of the reverb buffer. Past the end of `dry` only the ringing room
    // is left, and the test keeps the index in range.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = out[i] * wet + (i < dry.size() ? dry[i] : 0.0f);
    return out;
}

// A struck bell: a few inharmonic partials, the high ones dying first.
Mono bell(float hz, float seconds, float velocity)
{
    static const float ratios[] = {1.0f, 2.0f, 2.76f, 5.4f, 8.93f};
    static const float amps[] = {1.0f, 0.35f, 0.3f, 0.12f, 0.06f};
    Mono out(samplesFor(seconds), 0.0f);
    for (size_t k = 0; k < 5; ++k)
    {
        float f = hz * ratios[k];
        // Partials above 15 kHz are dropped, which also keeps them clear of the 22.05 kHz limit
        // where they would alias. A 2093 Hz bell loses its fifth partial (18690 Hz) but keeps the
        // fourth (11302 Hz).
        if (f > 15000.0f) continue;
        // Higher partials get shorter time constants: in a 0.35 s bell the first has 0.1225 s and
        // the fifth, divided by 4.2, about 0.029 s.
        float tau = seconds * 0.35f / (1.0f + static_cast<float>(k) * 0.8f);
        for (size_t i = 0; i < out.size(); ++i)
        {
            float t = timeOf(i);
            out[i] += velocity * amps[k] * std::exp(-t / tau) * sine(f * t) * std::min(1.0f, t / 0.0015f);
        }
    }
    // The fundamental has only fallen to exp(-1 / 0.35), about 6%, when the buffer ends, so the
    // last 10 ms are faded. The 1.5 ms ramp above already takes care of the start.
    fadeEdges(out, 0.0f, 0.01f);
    return out;
}

// White noise through a band-pass whose centre slides from `from` to `to` (exponentially),
// shaped by `env(t, length)`.
template <typename Env> Mono sweptNoise(Rng& rng, float seconds, float from, float to, float q, Env env)
{
    Mono out(samplesFor(seconds), 0.0f);
    // Two band-passes in series cut more steeply than one. They are retuned at each sample, which
    // relies on bandpass() keeping the filter's running state.
    Biquad band, band2;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float x = static_cast<float>(i) / static_cast<float>(out.size());
        // Equal times give equal pitch ratios: from 500 to 3200 Hz the halfway point is 500 *
        // sqrt(6.4), about 1265 Hz, not 1850. Both ends must be above zero.
        float hz = from * std::pow(to / from, x);
        band.bandpass(hz, q);
        band2.bandpass(hz, q);
        out[i] = band2.process(band.process(rng.bipolar())) * env(timeOf(i), seconds);
    }
    return out;
}

// A sine whose pitch glides exponentially from `from` to `to`.
template <typename Env>
Mono glide(float seconds, float from, float to, float glideSeconds, Env env, float second = 0.0f)
{
    Mono out(samplesFor(seconds), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        float t = timeOf(i);
        float x = std::min(1.0f, t / glideSeconds);
        float hz = from * std::pow(to / from, x);
        out[i] = env(t, seconds) * (sine(phase) + second * sine(phase * 2));
        // The phase is summed step by step because the frequency moves; hz * t with the current hz
        // would give the wrong pitch. Advancing after the write starts the tone at phase zero.
        phase += hz * kDt;
    }
    return out;
}

// Envelope that rises as a square up to 1 at `peakAt` and falls as a cube to 0 at `length`,
// staying 0 beyond it. With length 0.32 and peakAt 0.11 it gives 0.25 at 0.055 s and 0.125 at
// 0.215 s. `peakAt` must be less than `length`, or the fall divides by zero.
float swell(float t, float length, float peakAt)
{
    if (t < peakAt) return std::pow(t / peakAt, 2.0f);
    float x = (length - t) / (length - peakAt);
    return std::max(0.0f, x * x * x);
}

// --- slashes ---------------------------------------------------------------------------------

Mono whoosh(uint64_t seed, float seconds, float from, float to, float peakAt)
{
    Rng rng(seed);
    auto env = [&](float t, float len) { return swell(t, len, peakAt); };
    Mono m = sweptNoise(rng, seconds, from, to, 1.4f, env);
    // The air layer continues the same random stream, so its noise differs from the first layer's.
    // For woosh() its band runs from 1250 to 6400 Hz.
    Mono air = sweptNoise(rng, seconds, from * 2.5f, to * 2.0f, 0.9f, env);
    mixInto(m, air, 0, 0.35f);
    return master(m, kMedium, 0.03f);
}
Mono woosh()
{
    return whoosh(101, 0.32f, 500.0f, 3200.0f, 0.11f);
}
Mono woosh2()
{
    return whoosh(102, 0.28f, 700.0f, 4200.0f, 0.09f);
}
Mono woosh3()
{
    return whoosh(103, 0.36f, 2600.0f, 700.0f, 0.12f);
}

// --- hits ------------------------------------------------------------------------------------

Mono impact(uint64_t seed, float thumpFrom, float thumpTo, float crunchHz, float crunch)
{
    Rng rng(seed);
    Mono m = glide(
        0.3f, thumpFrom, thumpTo, 0.07f, [](float t, float) { return std::exp(-t / 0.075f); }, 0.2f);
    Biquad low;
    low.lowpass(crunchHz, 0.8f);
    Biquad band;
    band.bandpass(900.0f, 1.2f);
    for (size_t i = 0; i < m.size(); ++i)
    {
        float t = timeOf(i);
        // One noise sample feeds both filters, so the dull crunch and the 900 Hz band land as a
        // single blow; the band lasts longer, 60 ms against 35.
        float n = rng.bipolar();
        m[i] += crunch * low.process(n) * std::exp(-t / 0.035f);
        m[i] += 0.6f * crunch * band.process(n) * std::exp(-t / 0.06f);
    }
    return master(m, kLoud, 0.05f);
}
Mono enemyHit()
{
    return impact(201, 170.0f, 60.0f, 3500.0f, 0.9f);
}
Mono enemyHit2()
{
    return impact(202, 200.0f, 75.0f, 5000.0f, 1.1f);
}

Mono gettingHit()
{
    Rng rng(203);
    Mono m = glide(0.42f, 130.0f, 45.0f, 0.09f, [](float t, float) { return std::exp(-t / 0.1f); });
    // A short "oof": a buzzy tone falling through a vowel-like band.
    Biquad formant, formant2;
    formant.bandpass(650.0f, 2.5f);
    formant2.bandpass(1100.0f, 3.0f);
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i)
    {
        float t = timeOf(i);
        float hz = 300.0f * std::pow(0.55f, std::min(1.0f, t / 0.3f));
        // The fractional part of the phase, stretched from 0..1 to -1..1, is a sawtooth. Its many
        // harmonics give the two formant filters something to pick out.
        float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        float voice = formant.process(saw) * 2.0f + formant2.process(saw);
        m[i] += 0.8f * voice * envAR(t, 0.02f, 0.38f, 0.15f);
        m[i] += 0.5f * rng.bipolar() * std::exp(-t / 0.02f);
        phase += hz * kDt;
    }
    return master(m, kLoud, 0.05f);
}

// --- kills -----------------------------------------------------------------------------------

Mono pop(uint64_t seed, float from, float to, float puff)
{
    // Returns the raw layers without master(), so callers can still add bells or reverb before the
    // final peak is set.
    Rng rng(seed);
    Mono m = glide(0.35f, from, to, 0.045f, [](float t, float) { return std::exp(-t / 0.05f); });
    Biquad low;
    low.lowpass(1800.0f, 0.7f);
    for (size_t i = 0; i < m.size(); ++i)
    {
        float t = timeOf(i);
        m[i] += puff * low.process(rng.bipolar()) * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.09f);
    }
    return m;
}

Mono enemyDie()
{
    return master(pop(301, 280.0f, 1300.0f, 1.4f), kLoud, 0.08f);
}

Mono enemyDie2()
{
    // A ghost's wail: a wavering tone sinking away, with breath.
    Rng rng(302);
    Mono m(samplesFor(1.0f), 0.0f);
    Biquad band;
    band.bandpass(1400.0f, 1.5f);
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i)
    {
        float t = timeOf(i);
        // Sinks from 880 Hz to about 334 Hz over the second, wavering by 3% either way seven times
        // a second.
        float hz = 880.0f * std::pow(0.38f, t) * (1.0f + 0.03f * sine(7.0 * t));
        float env = envAR(t, 0.06f, 1.0f, 0.45f);
        m[i] = env * (sine(phase) + 0.25f * sine(phase * 2) + 0.3f * band.process(rng.bipolar()));
        phase += hz * kDt;
    }
    Mono out = withRoom(m, 0.9f, 0.6f);
    // Mixed in after the reverb, so the pop stays dry while the wail rings.
    Mono popped = pop(303, 260.0f, 900.0f, 0.8f);
    mixInto(out, popped, 0, 0.7f);
    return master(out, kMedium, 0.1f);
}

Mono enemyDie3()
{
    Mono m = pop(304, 320.0f, 1500.0f, 1.2f);
    mixInto(m, bell(2093.0f, 0.35f, 0.35f), samplesFor(0.05f));
    mixInto(m, bell(2637.0f, 0.35f, 0.3f), samplesFor(0.11f));
    return master(m, kLoud, 0.06f);
}

// --- pickups ---------------------------------------------------------------------------------

Mono coins()
{
    Mono m = bell(1318.5f, 0.3f, 1.0f);
    mixInto(m, bell(1975.5f, 0.35f, 0.9f), samplesFor(0.06f));
    return master(m, kQuiet, 0.04f);
}

Mono cashIn()
{
    Rng rng(401);
    // Only a starting length: a jingle placed at 0.16 s lasts until 0.28 s and the till's bells
    // until 0.99 s, and mixInto() grows the buffer to hold them.
    Mono m(samplesFor(0.2f), 0.0f);
    // Coins jingling in a purse, then the till's bell.
    for (int k = 0; k < 7; ++k)
        mixInto(m, bell(rng.range(2500.0f, 4200.0f), 0.12f, rng.range(0.2f, 0.4f)),
                samplesFor(rng.range(0.0f, 0.16f)));
    mixInto(m, bell(2093.0f, 0.8f, 0.9f), samplesFor(0.19f));
    mixInto(m, bell(2637.0f, 0.8f, 0.7f), samplesFor(0.19f));
    return master(withRoom(m, 0.5f, 0.3f), kMedium, 0.08f);
}

// Strikes one bell per frequency, `step` seconds apart, and lets them overlap. The length comes to
// step * (count - 1) + ring: four notes at 0.05 s ringing 0.35 s take 0.5 s. An empty list gives
// an empty buffer.
Mono arpeggioOf(const std::vector<float>& hz, float step, float ring, float velocity)
{
    Mono m;
    for (size_t k = 0; k < hz.size(); ++k)
        mixInto(m, bell(hz[k], ring, velocity), samplesFor(step * static_cast<float>(k)));
    return m;
}

Mono otherPickUp()
{
    Mono m = arpeggioOf({1046.5f, 1318.5f, 1568.0f, 2093.0f}, 0.05f, 0.35f, 1.0f);
    return master(withRoom(m, 0.4f, 0.25f), kSoft, 0.06f);
}

Mono healthCollect()
{
    Mono m = glide(
        0.3f, 392.0f, 784.0f, 0.22f, [](float t, float len) { return envAR(t, 0.02f, len, 0.1f); }, 0.3f);
    mixInto(m, bell(1568.0f, 0.5f, 0.6f), samplesFor(0.12f));
    mixInto(m, bell(2349.3f, 0.5f, 0.5f), samplesFor(0.2f));
    return master(withRoom(m, 0.4f, 0.3f), kSoft, 0.08f);
}

Mono itemFound()
{
    Mono m = arpeggioOf({784.0f, 987.8f, 1174.7f, 1568.0f, 1975.5f, 2349.3f}, 0.045f, 0.6f, 0.8f);
    // A shimmer under it.
    Mono shimmer(samplesFor(0.7f), 0.0f);
    for (size_t i = 0; i < shimmer.size(); ++i)
    {
        float t = timeOf(i);
        // The inner bracket swings between 0 and 1 fourteen times a second, so the 3136 Hz tone
        // glitters instead of holding steady.
        shimmer[i] = 0.25f * swell(t, 0.7f, 0.25f) * (sine(3136.0 * t) * (0.5f + 0.5f * sine(14.0 * t)));
    }
    mixInto(m, shimmer, 0);
    return master(withRoom(m, 0.5f, 0.4f), kSoft, 0.1f);
}

// Sweets flying in: a soft whirring slurp; exactly 1 s so every wobble closes the loop.
Mono sweetsSucking()
{
    const size_t n = samplesFor(1.0f);
    Rng rng(402);
    // The noise is stored because both turns must filter the same samples; fresh noise on the
    // second turn would not lead back into its own beginning.
    Mono noise(n);
    for (float& v : noise)
        v = rng.bipolar();
    Mono m(n, 0.0f);
    Biquad band;
    // Two turns through the filter; the second is kept, so its state has wrapped around.
    for (int turn = 0; turn < 2; ++turn)
    {
        for (size_t i = 0; i < n; ++i)
        {
            // The rates used with `t` are whole numbers of Hz, so after one second each sine is
            // back where it began. A fractional rate would break the join.
            double t = static_cast<double>(i) / kRate;
            float centre = 1700.0f + 600.0f * sine(4.0 * t);
            band.bandpass(centre, 4.0f);
            float whirl = band.process(noise[i]);
            float tone =
                0.12f * sine(700.0 * t + 0.02 * sine(8.0 * t)) * (0.6f + 0.4f * sine(4.0 * t + 0.25));
            if (turn == 1) m[i] = whirl * (0.75f + 0.25f * sine(8.0 * t)) + tone;
        }
    }
    // Scaling treats the samples alike, so the seam survives; master() would fade both ends and
    // leave a dip at each repeat.
    normalise(m, kQuiet);
    return m;
}

// --- buttons and people ------------------------------------------------------------------------

Mono buttonPress()
{
    Mono m = glide(
        0.09f, 900.0f, 620.0f, 0.05f, [](float t, float) { return std::exp(-t / 0.025f); }, 0.15f);
    Rng rng(501);
    Biquad high;
    high.highpass(3000.0f, 0.7f);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] += 0.5f * high.process(rng.bipolar()) * std::exp(-timeOf(i) / 0.003f);
    return master(m, kSoft, 0.02f);
}

Mono popup()
{
    Mono m = glide(
        0.16f, 520.0f, 780.0f, 0.07f, [](float t, float len) { return envAR(t, 0.005f, len, 0.08f); }, 0.1f);
    return master(withRoom(m, 0.3f, 0.15f), kSoft, 0.04f);
}

// Cartoon babble: a buzzing voice through moving vowel bands, a few syllables long.
Mono babble(uint64_t seed, float pitch, int syllables, float rise)
{
    static const float vowels[][2] = {{800, 1200}, {400, 2000}, {500, 900}, {300, 2300}, {350, 800}};
    Rng rng(seed);
    const float syl = 0.12f;
    Mono m(samplesFor(syl * static_cast<float>(syllables) + 0.1f), 0.0f);
    // Filters and phase are declared outside the syllable loop, so the buzz carries on when the
    // vowel and pitch change.
    Biquad f1, f2;
    double phase = 0;
    int vowel = 0;
    for (int s = 0; s < syllables; ++s)
    {
        // With below(4) giving 0 to 3, the step is 1 to 4 out of 5, so a vowel is never repeated
        // at once: from 3, a draw of 2 leads to 6 % 5 = 1.
        vowel = (vowel + 1 + rng.below(4)) % 5;
        float start = static_cast<float>(s) * syl;
        // The rise is spread over the syllables and falls short of its full value: npc() reaches
        // 190 * (1 + 0.3 * 3 / 4), about 233 Hz, on its fourth, before the random factor.
        float p = pitch * (1.0f + rise * static_cast<float>(s) / static_cast<float>(syllables)) *
                  rng.range(0.92f, 1.1f);
        f1.bandpass(vowels[vowel][0], 5.0f);
        f2.bandpass(vowels[vowel][1], 6.0f);
        // A syllable runs 20 ms into the next one and is added to it, which hides the joint. The
        // 0.1 s of extra buffer leaves room for the last overrun.
        for (size_t i = samplesFor(start); i < samplesFor(start + syl + 0.02f) && i < m.size(); ++i)
        {
            float t = timeOf(i) - start;
            float hz = p * (1.0f + 0.08f * std::sin(kPi * t / syl));
            float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
            m[i] += (f1.process(saw) * 1.5f + f2.process(saw)) * envAR(t, 0.015f, syl + 0.02f, 0.05f);
            phase += hz * kDt;
        }
    }
    return master(m, kSoft, 0.04f);
}
Mono npc()
{
    return babble(601, 190.0f, 4, 0.3f);
}
Mono npc2()
{
    return babble(602, 260.0f, 5, -0.2f);
}
Mono npc3()
{
    return babble(603, 120.0f, 3, 0.15f);
}

// --- inventory and equipment ---------------------------------------------------------------------

Mono rustle(Rng& rng, float seconds, float hz, float density)
{
    Mono m(samplesFor(seconds), 0.0f);
    Biquad band;
    band.bandpass(hz, 0.8f);
    float grain = 0;
    for (size_t i = 0; i < m.size(); ++i)
    {
        // `density` is the average number of grains a second: 60 gives each sample a chance of 60
        // / 44100, about 0.14%. A new grain replaces the old level instead of adding to it, so the
        // level stays within the drawn range.
        if (rng.uniform() < density / kRate) grain = rng.range(0.4f, 1.0f);
        // Shrinks the grain by 0.15% a sample, a time constant of about 15 ms.
        grain *= 0.9985f;
        m[i] = band.process(rng.bipolar()) * grain;
    }
    return m;
}

Mono zipper(Rng& rng, float seconds, float fromHz, float toHz)
{
    Mono m(samplesFor(seconds), 0.0f);
    Biquad band;
    band.bandpass(3000.0f, 1.5f);
    // Teeth are clicks; keep them from getting shrill.
    Biquad soft;
    soft.lowpass(7000.0f, 0.7f);
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i)
    {
        float x = static_cast<float>(i) / static_cast<float>(m.size());
        // The negative half of the cycle is cut and the rest raised to the 12th power, leaving one
        // narrow pulse per cycle: 0.9 becomes about 0.28 and 0.5 almost nothing. The phase rate is
        // thus teeth per second.
        float teeth = std::pow(std::max(0.0f, sine(phase)), 12.0f);
        m[i] = soft.process(band.process(rng.bipolar()) * teeth) * swell(timeOf(i), seconds, seconds * 0.3f);
        phase += (fromHz + (toHz - fromHz) * x) * kDt;
    }
    return m;
}

Mono openBag()
{
    Rng rng(701);
    Mono m = zipper(rng, 0.32f, 35.0f, 80.0f);
    mixInto(m, rustle(rng, 0.35f, 1800.0f, 60.0f), samplesFor(0.22f), 0.6f);
    mixInto(m, glide(0.15f, 140.0f, 70.0f, 0.05f, [](float t, float) { return std::exp(-t / 0.04f); }),
            samplesFor(0.3f), 0.5f);
    return master(m, kMedium, 0.05f);
}

// The opening in reverse: cloth first, then a zip whose teeth slow from 85 to 40 a second, and a
// thud at 0.36 s, just before the zip ends at 0.4 s.
Mono closeBag()
{
    Rng rng(702);
    Mono m = rustle(rng, 0.25f, 1600.0f, 60.0f);
    for (float& v : m)
        v *= 0.6f;
    mixInto(m, zipper(rng, 0.28f, 85.0f, 40.0f), samplesFor(0.12f));
    mixInto(m, glide(0.15f, 120.0f, 60.0f, 0.05f, [](float t, float) { return std::exp(-t / 0.04f); }),
            samplesFor(0.36f), 0.5f);
    return master(m, kMedium, 0.05f);
}

Mono cloth()
{
    Rng rng(703);
    auto env = [](float t, float len) { return swell(t, len, len * 0.4f); };
    Mono m = sweptNoise(rng, 0.14f, 1200.0f, 2600.0f, 0.7f, env);
    mixInto(m, sweptNoise(rng, 0.16f, 2400.0f, 1100.0f, 0.7f, env), samplesFor(0.11f), 0.8f);
    return master(m, kSoft, 0.03f);
}

// --- portals -------------------------------------------------------------------------------------

Mono portal()
{
    Rng rng(801);
    const float len = 1.3f;
    Mono m(samplesFor(len), 0.0f);
    const float detune[] = {1.0f, 1.007f, 0.994f, 1.5f, 2.0f};
    const float amp[] = {1.0f, 0.8f, 0.8f, 0.4f, 0.3f};
    for (size_t k = 0; k < 5; ++k)
    {
        // Staggered starting phases keep the five voices from beginning in step.
        double phase = 0.1 * static_cast<double>(k);
        for (size_t i = 0; i < m.size(); ++i)
        {
            float t = timeOf(i);
            // Climbs two octaves over the sound, 220 to 880 Hz for the undetuned voice.
            float hz = 220.0f * std::pow(4.0f, t / len) * detune[k];
            m[i] += amp[k] * sine(phase);
            phase += hz * kDt;
        }
    }
    // The envelope is a constant 1 because the swell below shapes tone and air together.
    Mono air = sweptNoise(rng, len, 400.0f, 6000.0f, 2.0f, [](float, float) { return 1.0f; });
    for (size_t i = 0; i < m.size(); ++i)
    {
        float t = timeOf(i);
        // The squared term speeds the tremolo up: its rate is 8 + 12t Hz, from 8 at the start to
        // nearly 24 at 1.3 s.
        float trem = 0.7f + 0.3f * sine(8.0 * t + 6.0 * t * t);
        m[i] = swell(t, len, 0.95f) * (0.25f * m[i] * trem + 1.2f * air[i]);
    }
    return master(withRoom(m, 0.6f, 0.5f, 0.75f), kMedium, 0.12f);
}

// --- fanfares and stings ---------------------------------------------------------------------------

Mono levelUp()
{
    Mono m;
    const float notes[] = {523.3f, 659.3f, 784.0f};
    for (int k = 0; k < 3; ++k)
        mixInto(m, brass(notes[k], 0.11f, 0.8f), samplesFor(0.1f * static_cast<float>(k)));
    for (float hz : {523.3f, 659.3f, 784.0f, 1046.5f})
        mixInto(m, brass(hz, 0.7f, 0.55f), samplesFor(0.3f));
    mixInto(m, arpeggioOf({2093.0f, 2637.0f, 3136.0f, 4186.0f}, 0.06f, 0.5f, 0.4f), samplesFor(0.32f));
    // The release is timed from the finished buffer, since mixInto() has set its length, so the
    // layers die away together.
    for (size_t i = 0; i < m.size(); ++i)
        m[i] *= envAR(timeOf(i), 0.0f, timeOf(m.size()), 0.3f);
    return master(withRoom(m, 0.5f, 0.5f), kMedium, 0.15f);
}

Mono checkpoint()
{
    Mono m = arpeggioOf({784.0f, 1046.5f, 1318.5f}, 0.1f, 0.9f, 1.0f);
    mixInto(m, bell(1568.0f, 1.0f, 0.6f), samplesFor(0.3f));
    return master(withRoom(m, 0.6f, 0.6f), kSoft, 0.15f);
}

Mono scoreShow()
{
    Mono m;
    // A roll of eight hits 45 ms apart, the level argument climbing from 0.3 to 0.86. The last
    // starts at 0.315 s, leaving a short gap before the chord and kick at 0.38 s.
    for (int k = 0; k < 8; ++k)
        mixInto(m, snare(0.3f + 0.08f * static_cast<float>(k), static_cast<unsigned>(900 + k)),
                samplesFor(0.045f * static_cast<float>(k)));
    for (float hz : {392.0f, 523.3f, 659.3f, 784.0f})
        mixInto(m, brass(hz, 0.6f, 0.6f), samplesFor(0.38f));
    mixInto(m, kick(0.8f), samplesFor(0.38f));
    for (size_t i = 0; i < m.size(); ++i)
        m[i] *= envAR(timeOf(i), 0.0f, timeOf(m.size()), 0.25f);
    return master(withRoom(m, 0.5f, 0.5f), kMedium, 0.15f);
}

// The hero has fallen: a sorrowful horn sinking by half steps, the last note wavering.
Mono gameOverSting()
{
    Mono m;
    const float notes[] = {392.0f, 370.0f, 349.2f};
    for (int k = 0; k < 3; ++k)
        mixInto(m, brass(notes[k] / 2, 0.36f, 0.8f), samplesFor(0.42f * static_cast<float>(k)));
    Mono last(samplesFor(1.3f), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < last.size(); ++i)
    {
        float t = timeOf(i);
        // The wavering grows over the first 0.3 s, so the note starts steady and ends up swinging
        // 1.2% either way.
        float hz = 164.8f * (1.0f + 0.012f * sine(5.5 * t) * std::min(1.0f, t / 0.3f));
        float v = 0;
        for (int h = 1; h <= 10; ++h)
            v += sine(phase * h) / static_cast<float>(h) * std::exp(-0.15f * h * t);
        last[i] = 0.45f * v * envAR(t, 0.04f, 1.3f, 0.5f);
        phase += hz * kDt;
    }
    mixInto(m, last, samplesFor(1.26f));
    mixInto(m, celesta(659.3f, 0.3f, 0.25f), samplesFor(1.26f));
    return master(withRoom(m, 0.6f, 0.7f, 0.7f), kMedium, 0.2f);
}

// --- the campfire ------------------------------------------------------------------------------------

// Four seconds of fire: a soft roar, hiss and crackles, built round the loop so it never seams.
Mono fireBurning()
{
    const size_t n = samplesFor(4.0f);
    Rng rng(901);
    Mono white(n);
    for (float& v : white)
        v = rng.bipolar();
    Mono m(n, 0.0f);
    Biquad roarLow, roarLow2, hiss;
    // The first turn only runs the filters in; the second starts from the state left at the loop's
    // end, so it joins up when repeated.
    for (int turn = 0; turn < 2; ++turn)
    {
        roarLow.lowpass(260.0f, 0.7f);
        roarLow2.lowpass(260.0f, 0.7f);
        hiss.bandpass(5000.0f, 0.6f);
        for (size_t i = 0; i < n; ++i)
        {
            double t = static_cast<double>(i) / kRate;
            // Whole cycles per loop (0.5, 0.75 and 1.25 Hz over 4 s), so the flicker closes too.
            float flicker = 0.75f + 0.15f * sine(0.5 * t) + 0.1f * sine(1.25 * t + 0.3);
            float roar = roarLow2.process(roarLow.process(white[i])) * 2.2f * flicker;
            // The hiss reads the stored noise in a different order from the roar. At i = n the
            // index would be 13 again, as at i = 0, so it wraps with the loop.
            float h = hiss.process(white[(i * 7 + 13) % n]) * 0.1f * (0.8f + 0.2f * sine(0.75 * t));
            if (turn == 1) m[i] = roar + h;
        }
    }
    // Crackles and pops, placed round the circle.
    for (int k = 0; k < 70; ++k)
    {
        bool big = rng.uniform() < 0.15f;
        size_t at = static_cast<size_t>(rng.next() % n);
        size_t len = samplesFor(big ? 0.02f : rng.range(0.002f, 0.008f));
        float amp = big ? rng.range(0.5f, 0.8f) : rng.range(0.12f, 0.4f);
        Biquad band;
        band.bandpass(rng.range(1500.0f, 6000.0f), 1.2f);
        // After `len` samples the noise stops and the filter rings on for 300 more, the envelope
        // falling to exp(-5), under 1%. The modulo carries a crackle near the end round to the
        // start of the loop.
        for (size_t i = 0; i < len + 300; ++i)
        {
            float env = i < len ? 1.0f : std::exp(-static_cast<float>(i - len) / 60.0f);
            m[(at + i) % n] += amp * env * band.process(i < len ? rng.bipolar() : 0.0f) * 2.5f;
        }
    }
    normalise(m, kQuiet);
    return m;
}
} // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. It holds functions, not audio: nothing is rendered until a caller runs `render`. An entry
// marked as a loop must close on itself, because nothing here does that for it.
const std::vector<Effect>& soundEffects()
{
    static const std::vector<Effect> effects = {
        {"Woosh", woosh, false},
        {"Woosh2", woosh2, false},
        {"Woosh3", woosh3, false},
        {"EnemyHit", enemyHit, false},
        {"EnemyHit2", enemyHit2, false},
        {"gettinghit", gettingHit, false},
        {"EnemyDie", enemyDie, false},
        {"EnemyDie2", enemyDie2, false},
        {"EnemyDie3", enemyDie3, false},
        {"coins", coins, false},
        {"Cashin", cashIn, false},
        {"OtherPickUp", otherPickUp, false},
        {"HealthCollect", healthCollect, false},
        {"ItemFound", itemFound, false},
        {"SweetsSucking (loop)", sweetsSucking, true},
        {"Buttonpress2", buttonPress, false},
        {"Popup", popup, false},
        {"NPC", npc, false},
        {"NPC2", npc2, false},
        {"NPC3", npc3, false},
        {"OpenBagInventory", openBag, false},
        {"CloseBagInventory", closeBag, false},
        {"cloth04", cloth, false},
        {"Portal", portal, false},
        {"LevelUp", levelUp, false},
        {"Checkpoint", checkpoint, false},
        {"ScoreShow", scoreShow, false},
        {"Gameover02", gameOverSting, false},
        {"FireBurning (loop)", fireBurning, true},
    };
    return effects;
}

} // namespace snd
