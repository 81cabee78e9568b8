#pragma once

#include "Dsp.h"
#include "Rng.h"

#include <string>
#include <vector>

namespace snd
{

using Voice = Mono (*)(float hz, float seconds, float velocity);

// One looping music track. Everything placed on it wraps around the end, so the
// last notes' tails (and the room's echo) ring on into the start: the seam is silent.
class Song
{
public:
    Song(float bpm, int beatsPerBar, int bars, uint64_t seed);

    float beatSeconds() const { return 60.0f / mBpm; }
    int beatsPerBar() const { return mBeatsPerBar; }
    int bars() const { return mBars; }
    size_t length() const { return mDry.left.size(); }

    // Mixes a rendered sound in at `beat`. pan -1 (left) .. 1 (right).
    void place(const Mono& sound, float beat, float gain, float pan, float send);

    // Plays a line written as "A4:1 r:0.5 C5+E5:2" (note or chord : beats) from `beat`.
    // Each note sounds for `legato` of its written length. Returns the beat after the line.
    float line(Voice voice, const std::string& notes, float beat, float gain, float pan, float send,
               float legato = 0.92f);

    // Broken chords: for each bar from `fromBar`, the chord of that bar (space-separated notes)
    // played as `order` (indices into the chord, '.' a rest), one step every `stepBeats`.
    void arpeggio(Voice voice, const std::vector<std::string>& chords, int fromBar, const std::string& order,
                  float stepBeats, float gain, float pan, float send);

    // Drum steps: 'X' loud, 'x' normal, 'o' soft, anything else silent, one every `stepBeats`,
    // in each bar from `fromBar` to `toBar` inclusive.
    enum class Drum
    {
        Kick,
        Snare,
        Hat,
        OpenHat,
        TomLow,
        TomHigh
    };
    void drums(Drum drum, const std::string& steps, float stepBeats, int fromBar, int toBar, float gain,
               float pan, float send);

    // Adds the room and scales the mix so its peak sits at `peak`.
    Stereo finish(float roomSize, float damping, float wet, float peak);

private:
    std::vector<int> parseChord(const std::string& text) const;

    float mBpm;
    int mBeatsPerBar, mBars;
    Stereo mDry, mSend;
    Rng mRng;
};

} // namespace snd
