/*
 * Mixes rendered notes and drum hits into a stereo loop of fixed length. line(), arpeggio() and
 * drums() turn text patterns into voice calls and beat positions, and all of them mix through
 * place(), which fills a dry buffer and a reverb send side by side. finish() comes last, as it
 * joins the two into the result. The random generator is shared by line() and arpeggio(), so
 * adding or reordering their calls changes the velocities of later notes.
 */
#include "Song.h"

#include "Reverb.h"
#include "Voices.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace snd
{

Song::Song(float bpm, int beatsPerBar, int bars, uint64_t seed)
    : mBpm(bpm), mBeatsPerBar(beatsPerBar), mBars(bars), mRng(seed)
{
    // The loop length is fixed here: 120 bpm with 8 bars of 4 beats gives 0.5 * 32 = 16 seconds.
    size_t n = samplesFor(60.0f / bpm * static_cast<float>(beatsPerBar * bars));
    mDry = {Mono(n, 0.0f), Mono(n, 0.0f)};
    mSend = {Mono(n, 0.0f), Mono(n, 0.0f)};
}

void Song::place(const Mono& sound, float beat, float gain, float pan, float send)
{
    const size_t n = length();
    // Equal-power panning: pan -1 to 1 becomes an angle of 0 to 90 degrees. The factor 1.414 makes
    // the centre come out at gain 1 on both sides, while a hard-panned sound gets 1.414 on one
    // side and about 0 on the other.
    float angle = (pan + 1.0f) * kPi * 0.25f;
    float gl = std::cos(angle) * 1.41421356f * gain, gr = std::sin(angle) * 1.41421356f * gain;
    // A beat past the end wraps round to the start. The song needs at least one sample, since n is
    // the divisor.
    size_t start = samplesFor(beat * beatSeconds()) % n;
    for (size_t i = 0; i < sound.size(); ++i)
    {
        // Wrapped for each sample, so a sound longer than the whole loop is layered over itself.
        size_t at = (start + i) % n;
        float v = sound[i];
        mDry.left[at] += v * gl;
        mDry.right[at] += v * gr;
        mSend.left[at] += v * gl * send;
        mSend.right[at] += v * gr * send;
    }
}

// Splits on '+' and then on spaces, so "C5+E5" from line() and "C5 E5" from arpeggio() both work.
// A bad note is reported and left out, and the rest of the chord is kept.
std::vector<int> Song::parseChord(const std::string& text) const
{
    std::vector<int> notes;
    std::string name;
    std::istringstream in(text);
    while (std::getline(in, name, '+'))
    {
        std::istringstream words(name);
        std::string word;
        while (words >> word)
        {
            int midi = parseNote(word);
            if (midi < 0)
                std::fprintf(stderr, "assetgen-sound: bad note '%s'\n", word.c_str());
            else
                notes.push_back(midi);
        }
    }
    return notes;
}

// From beat 0, "A4:1 r:0.5 C5+E5:2" plays A4 at 0 and the chord at 1.5, and returns 3.5. The text
// after the colon must start with a number, or std::stof throws.
float Song::line(Voice voice, const std::string& notes, float beat, float gain, float pan, float send,
                 float legato)
{
    std::istringstream in(notes);
    std::string token;
    while (in >> token)
    {
        size_t colon = token.find(':');
        if (colon == std::string::npos)
        {
            std::fprintf(stderr, "assetgen-sound: bad token '%s'\n", token.c_str());
            // A skipped token does not advance the beat, so the notes after it move earlier.
            continue;
        }
        float beats = std::stof(token.substr(colon + 1));
        std::string what = token.substr(0, colon);
        if (what != "r")
        {
            // A touch of life: velocities wander a little.
            float velocity = 0.9f + 0.1f * mRng.uniform();
            // The notes of a chord share one velocity. Legato shortens only the sound; the beat
            // moves on by the full written length.
            for (int midi : parseChord(what))
                place(voice(midiToHz(static_cast<float>(midi)), beats * legato * beatSeconds(), velocity),
                      beat, gain, pan, send);
        }
        beat += beats;
    }
    return beat;
}

void Song::arpeggio(Voice voice, const std::vector<std::string>& chords, int fromBar,
                    const std::string& order, float stepBeats, float gain, float pan, float send)
{
    for (size_t b = 0; b < chords.size(); ++b)
    {
        std::vector<int> chord = parseChord(chords[b]);
        // The bar stays silent, but later chords keep their own bars because the position comes
        // from b.
        if (chord.empty()) continue;
        float barStart = static_cast<float>((fromBar + static_cast<int>(b)) * mBeatsPerBar);
        for (size_t s = 0; s < order.size(); ++s)
        {
            char c = order[s];
            if (c < '0' || c > '9') continue;
            // Indices past the chord's end wrap round: '4' on a three-note chord plays note 1. The
            // octave is not raised.
            int midi = chord[static_cast<size_t>(c - '0') % chord.size()];
            // Even steps are accented. Rests are skipped before this point and so draw no random
            // number.
            float velocity = (s % 2 == 0 ? 1.0f : 0.8f) * (0.92f + 0.08f * mRng.uniform());
            place(voice(midiToHz(static_cast<float>(midi)), stepBeats * 0.9f * beatSeconds(), velocity),
                  barStart + static_cast<float>(s) * stepBeats, gain, pan, send);
        }
    }
}

void Song::drums(Drum drum, const std::string& steps, float stepBeats, int fromBar, int toBar, float gain,
                 float pan, float send)
{
    // Counts the noise-based hits of this call, so each gets different noise while the same call
    // repeats exactly on the next run.
    unsigned seed = 0;
    for (int bar = fromBar; bar <= toBar; ++bar)
    {
        float barStart = static_cast<float>(bar * mBeatsPerBar);
        for (size_t s = 0; s < steps.size(); ++s)
        {
            float velocity = steps[s] == 'X'   ? 1.0f
                             : steps[s] == 'x' ? 0.75f
                             : steps[s] == 'o' ? 0.45f
                                               : 0.0f;
            if (velocity == 0.0f) continue;
            Mono hit;
            switch (drum)
            {
            case Drum::Kick:
                hit = kick(velocity);
                break;
            case Drum::Snare:
                hit = snare(velocity, ++seed);
                break;
            case Drum::Hat:
                hit = hat(velocity, false, ++seed);
                break;
            case Drum::OpenHat:
                hit = hat(velocity, true, ++seed);
                break;
            case Drum::TomLow:
                hit = tom(98.0f, velocity);
                break;
            case Drum::TomHigh:
                hit = tom(147.0f, velocity);
                break;
            }
            place(hit, barStart + static_cast<float>(s) * stepBeats, gain, pan, send);
        }
    }
}

Stereo Song::finish(float roomSize, float damping, float wet, float peak)
{
    Reverb room(roomSize, damping);
    Stereo tail = room.wetLoop(mSend);
    // Works on a copy of the dry mix, and the reverb is new for each call, so the song itself is
    // left unchanged.
    Stereo out = mDry;
    for (size_t i = 0; i < length(); ++i)
    {
        out.left[i] += tail.left[i] * wet;
        out.right[i] += tail.right[i] * wet;
    }
    // Must follow the addition of the echo, which can raise the peak.
    normalise(out, peak);
    return out;
}

} // namespace snd
