/*
 * Composes the game's background tracks as text scores and renders them to stereo. A track
 * function sets up a Song with its beats per bar and number of bars, layers parts onto it with
 * line(), arpeggio() and drums(), and ends with finish(), which returns the mastered mix. Notes
 * are written as pitch:beats, with r for a rest, and line() places them by beats from the start.
 * The lengths are kept in step by hand, so an edited note must leave its part's total unchanged or
 * what follows it drifts against the other parts.
 */
#include "Music.h"

#include "Song.h"
#include "Voices.h"

namespace snd
{

namespace
{
using Drum = Song::Drum;

// The peak every track is mastered to; the game plays music at a quarter volume.
constexpr float kMusicPeak = 0.89f;

// A minor march through the rooms: pizzicato bass, organ, celesta tune, theremin answer.
Stereo dungeon()
{
    // Four beats to a bar and 16 bars make 64 beats, hence the bar * 4 positions below and the
    // second half starting at beat 32.
    Song s(105, 4, 16, 11);
    const std::vector<std::string> chords = {
        "A3 C4 E4", "A3 C4 E4", "F3 A3 C4", "E3 G#3 B3", "A3 C4 E4", "A3 C4 E4", "D3 F3 A3",  "E3 G#3 B3",
        "F3 A3 C4", "G3 B3 D4", "E3 G3 B3", "A3 C4 E4",  "D3 F3 A3", "F3 A3 C4", "E3 G#3 B3", "E3 G#3 D4"};
    const char* roots[] = {"A2", "A2", "F2", "E2", "A2", "A2", "D2", "E2",
                           "F2", "G2", "E2", "A2", "D2", "F2", "E2", "E2"};
    const char* fifths[] = {"E3", "E3", "C3", "B2", "E3", "E3", "A2", "B2",
                            "C3", "D3", "B2", "E3", "A2", "C3", "B2", "B2"};
    for (int bar = 0; bar < 16; ++bar)
    {
        std::string r = roots[bar], f = fifths[bar];
        s.line(pizzicato, r + ":1 " + f + ":1 " + r + ":1 " + f + ":1", static_cast<float>(bar * 4), 0.5f,
               -0.1f, 0.15f);
    }
    // Organ chords, held a bar each.
    for (int bar = 0; bar < 16; ++bar)
    {
        std::string chord = chords[static_cast<size_t>(bar)];
        // In line() a space parts one note from the next and '+' binds notes into a chord. The
        // swap is made on a copy, because arpeggio() below needs the table with its spaces.
        for (char& c : chord)
            if (c == ' ') c = '+';
        s.line(organ, chord + ":4", static_cast<float>(bar * 4), 0.11f, 0.25f, 0.35f, 0.98f);
    }
    // One bar to a source row, eight bars in all: the 32 beats end where the theremin comes in.
    const char* tuneA = "A4:0.5 C5:0.5 E5:1 D5:0.5 C5:0.5 B4:0.5 C5:0.5 "
                        "A4:2 r:1 E4:1 "
                        "F4:0.5 A4:0.5 C5:1 B4:0.5 A4:0.5 G#4:0.5 A4:0.5 "
                        "B4:2 G#4:1 E4:1 "
                        "A4:0.5 C5:0.5 E5:1 A5:1 G#5:0.5 A5:0.5 "
                        "E5:2 D5:1 C5:1 "
                        "D5:0.5 F5:0.5 A5:1 F5:0.5 D5:0.5 C5:0.5 B4:0.5 "
                        "G#4:1 B4:1 E5:2";
    s.line(celesta, tuneA, 0, 0.42f, -0.3f, 0.45f);
    // After 16 beats of rest this doubles the last four bars of tuneA an octave higher, so a
    // change there has to be made here too.
    s.line(boneXylophone,
           "r:16 A5:0.5 C6:0.5 E6:1 A6:1 G#6:0.5 A6:0.5 E6:2 D6:1 C6:1 "
           "D6:0.5 F6:0.5 A6:1 F6:0.5 D6:0.5 C6:0.5 B5:0.5 G#5:1 B5:1 E6:2",
           0, 0.16f, 0.45f, 0.3f);
    const char* tuneB = "C5:2 A4:2 B4:2 D5:2 E5:3 G5:1 E5:2 C5:2 F5:2 D5:1 A4:1 C5:2 A4:2 B4:2 G#4:2 "
                        "G#4:1 A4:0.5 B4:0.5 D5:2";
    s.line(theremin, tuneB, 32, 0.3f, -0.2f, 0.5f, 0.97f);
    // The digits pick notes of the chord, one every half beat, so eight of them fill a bar. The
    // chords from index 8 on are those of the second half.
    s.arpeggio(celesta, {chords.begin() + 8, chords.end()}, 8, "01210121", 0.5f, 0.12f, 0.5f, 0.4f);
    s.drums(Drum::Kick, "x...x...", 0.5f, 0, 15, 0.45f, 0, 0.05f);
    s.drums(Drum::Snare, "..o...o.", 0.5f, 0, 14, 0.22f, 0.1f, 0.2f);
    s.drums(Drum::Hat, "o.o.o.oo", 0.5f, 0, 15, 0.16f, 0.3f, 0.1f);
    // The toms fill the last bar, number 15, which the snare leaves free by stopping at 14. Bars
    // count from 0 and both bounds are included.
    s.drums(Drum::TomHigh, "....x.x.", 0.5f, 15, 15, 0.3f, -0.2f, 0.2f);
    s.drums(Drum::TomLow, ".......x", 0.5f, 15, 15, 0.35f, 0.2f, 0.2f);
    return s.finish(0.7f, 0.5f, 2.2f, kMusicPeak);
}

// The boss: D phrygian at a run, brass lead over driving bass and organ stabs.
Stereo boss()
{
    Song s(140, 4, 16, 22);
    const std::vector<std::string> chords = {"D4+F4+A4", "D4+F4+A4",  "Eb4+G4+Bb4", "D4+F4+A4",
                                             "D4+F4+A4", "Bb3+D4+F4", "C4+E4+G4",   "A3+C#4+E4"};
    const char* roots[] = {"D2", "D2", "Eb2", "D2", "D2", "Bb1", "C2", "A1"};
    for (int bar = 0; bar < 16; ++bar)
    {
        std::string r = roots[bar % 8];
        // The same note an octave up, made by raising the last character: "Eb2" becomes "Eb3".
        // This needs the name to end in a single octave digit below 9.
        std::string up = r.substr(0, r.size() - 1) + static_cast<char>(r.back() + 1);
        s.line(bass,
               r + ":0.5 " + r + ":0.5 " + up + ":0.5 " + r + ":0.5 " + r + ":0.5 " + r + ":0.5 " + up +
                   ":0.5 " + r + ":0.5",
               static_cast<float>(bar * 4), 0.55f, 0, 0.05f, 0.8f);
        const std::string& c = chords[static_cast<size_t>(bar % 8)];
        // Two short stabs, on the first beat and one and a half beats later; with the rests the
        // lengths add up to the bar's 4 beats.
        s.line(organ, c + ":0.5 r:1 " + c + ":0.5 r:2", static_cast<float>(bar * 4), 0.16f, 0.3f, 0.3f, 0.9f);
        s.line(pad, c + ":4", static_cast<float>(bar * 4), 0.12f, -0.3f, 0.5f, 0.95f);
    }
    const char* leadA = "D5:1.5 E5:0.5 F5:1 E5:1 D5:1 A4:3 Eb5:1.5 D5:0.5 C5:1 Bb4:1 A4:3 r:1 "
                        "D5:1.5 E5:0.5 F5:1 G5:1 F5:1.5 D5:0.5 Bb4:2 C5:1 E5:1 G5:1 E5:1 C#5:2 E5:1 A5:1";
    s.line(brass, leadA, 0, 0.3f, -0.15f, 0.3f);
    const char* leadB = "A5:1 F5:1 D5:1 F5:1 A5:2 G5:1 F5:1 G5:1 Eb5:1 Bb4:1 Eb5:1 F5:2 D5:2 "
                        "A5:1 F5:1 D5:1 A5:1 Bb5:2 A5:1 G5:1 G5:1 E5:1 C5:1 E5:1 E5:2 C#5:1 A4:1";
    s.line(organ, leadB, 32, 0.24f, -0.25f, 0.35f, 0.85f);
    // Plays the organ's line note for note, so the two must keep using the same string.
    s.line(celesta, leadB, 32, 0.16f, 0.4f, 0.4f, 0.85f);
    s.drums(Drum::Kick, "X..x.x..", 0.5f, 0, 15, 0.55f, 0, 0.05f);
    s.drums(Drum::Snare, "..x...x.", 0.5f, 0, 6, 0.35f, 0.05f, 0.2f);
    // Bar 7 gets one extra hit to close the first half, which is why the snare is split into three
    // ranges.
    s.drums(Drum::Snare, "..x...xx", 0.5f, 7, 7, 0.35f, 0.05f, 0.2f);
    s.drums(Drum::Snare, "..x...x.", 0.5f, 8, 14, 0.35f, 0.05f, 0.2f);
    s.drums(Drum::Hat, "xoxoxoxo", 0.5f, 0, 15, 0.2f, 0.35f, 0.1f);
    s.drums(Drum::TomHigh, "..x.x...", 0.5f, 15, 15, 0.4f, -0.3f, 0.2f);
    s.drums(Drum::TomLow, "......xx", 0.5f, 15, 15, 0.45f, 0.3f, 0.2f);
    return s.finish(0.6f, 0.5f, 1.8f, kMusicPeak);
}

// Endless waves: C minor, bone-xylophone riff then celesta tune over running arpeggios.
Stereo endless()
{
    Song s(120, 4, 16, 33);
    const std::vector<std::string> half = {"C4 Eb4 G4", "Ab3 C4 Eb4", "Eb4 G4 Bb4", "Bb3 D4 F4",
                                           "C4 Eb4 G4", "Ab3 C4 Eb4", "F3 Ab3 C4",  "G3 B3 D4"};
    // The eight chords are written out twice because the arpeggio below takes one per bar for 16
    // bars.
    std::vector<std::string> chords = half;
    chords.insert(chords.end(), half.begin(), half.end());
    const char* roots[] = {"C2", "Ab1", "Eb2", "Bb1", "C2", "Ab1", "F2", "G1"};
    for (int bar = 0; bar < 16; ++bar)
    {
        std::string r = roots[bar % 8];
        std::string up = r.substr(0, r.size() - 1) + static_cast<char>(r.back() + 1);
        s.line(bass, r + ":0.75 " + r + ":0.75 " + up + ":0.5 " + r + ":1 " + up + ":0.5 " + r + ":0.5",
               static_cast<float>(bar * 4), 0.5f, 0, 0.05f, 0.85f);
        std::string chord = chords[static_cast<size_t>(bar)];
        for (char& c : chord)
            if (c == ' ') c = '+';
        s.line(pad, chord + ":4", static_cast<float>(bar * 4), 0.1f, 0.3f, 0.5f, 0.95f);
    }
    std::vector<std::string> high;
    for (const auto& c : chords)
    {
        std::string h;
        // Only the octave digits change, so the chord moves up an octave with its letters and
        // accidentals intact: "C4 Eb4 G4" becomes "C5 Eb5 G5".
        for (char ch : c)
            h += (ch >= '0' && ch <= '9') ? static_cast<char>(ch + 1) : ch;
        high.push_back(h);
    }
    s.arpeggio(pizzicato, high, 0, "0120212012102120", 0.25f, 0.14f, -0.35f, 0.3f);
    // Just the first eight chords, raised one more octave, so the riff stops at beat 32 as the
    // celesta tune enters.
    std::vector<std::string> bones(high.begin(), high.begin() + 8);
    for (auto& b : bones)
        for (char& ch : b)
            if (ch >= '0' && ch <= '9') ch = static_cast<char>(ch + 1);
    s.arpeggio(boneXylophone, bones, 0, "0.2.1.20.0.2.1.2", 0.25f, 0.2f, 0.4f, 0.25f);
    const char* tune = "G5:1 Eb5:0.5 G5:0.5 C6:1 Bb5:1 Ab5:2 G5:1 Eb5:1 G5:1 Bb5:1 Eb6:1 D6:1 D6:2 Bb5:2 "
                       "C6:1 G5:0.5 Eb5:0.5 C5:1 Eb5:1 F5:1 Ab5:1 C6:2 C6:1 Ab5:1 F5:1 Ab5:1 B5:2 D6:1 G5:1";
    s.line(celesta, tune, 32, 0.36f, 0.35f, 0.4f);
    s.line(theremin, "G4:4 Ab4:4 G4:4 F4:4 G4:4 Ab4:4 F4:4 G4:4", 32, 0.14f, -0.3f, 0.5f, 0.98f);
    s.drums(Drum::Kick, "x...x...", 0.5f, 0, 15, 0.5f, 0, 0.05f);
    // The snare waits until bar 4 and the open hat until bar 8, so the beat fills out as the track
    // goes on.
    s.drums(Drum::Snare, "..x...x.", 0.5f, 4, 15, 0.28f, 0.05f, 0.2f);
    s.drums(Drum::Hat, "oxoxoxox", 0.5f, 0, 15, 0.16f, 0.35f, 0.1f);
    s.drums(Drum::OpenHat, ".......o", 0.5f, 8, 15, 0.14f, 0.35f, 0.1f);
    return s.finish(0.6f, 0.5f, 1.8f, kMusicPeak);
}

// The home hub: a music-box waltz in G minor, soft and warm.
Stereo home()
{
    Song s(120, 3, 16, 44);
    const std::vector<std::string> chords = {"G3 Bb3 D4",  "G3 Bb3 D4", "C4 Eb4 G4",  "D4 F#4 A4",
                                             "G3 Bb3 D4",  "G3 Bb3 D4", "Eb4 G4 Bb4", "D4 F#4 A4",
                                             "C4 Eb4 G4",  "C4 Eb4 G4", "G3 Bb3 D4",  "G3 Bb3 D4",
                                             "Eb4 G4 Bb4", "C4 Eb4 G4", "D4 F#4 A4",  "D4 F#4 C5"};
    const char* roots[] = {"G2", "G2", "C3", "D3", "G2",  "G2", "Eb3", "D3",
                           "C3", "C3", "G2", "G2", "Eb3", "C3", "D3",  "D3"};
    for (int bar = 0; bar < 16; ++bar)
    {
        std::string chord = chords[static_cast<size_t>(bar)];
        for (char& c : chord)
            if (c == ' ') c = '+';
        float at = static_cast<float>(bar * 3);
        s.line(pizzicato, std::string(roots[bar]) + ":1", at, 0.55f, -0.1f, 0.2f);
        // The waltz figure: the root sounds on the first beat, the chord on the second and third.
        s.line(pizzicato, "r:1 " + chord + ":1 " + chord + ":1", at, 0.2f, 0.25f, 0.25f);
        s.line(organ, chord + ":3", at, 0.06f, -0.3f, 0.4f, 0.98f);
    }
    const char* tune = "D5:1 G5:1 Bb5:1 A5:2 G5:1 Eb5:1 G5:1 C6:1 Bb5:2 A5:1 "
                       "D5:1 G5:1 Bb5:1 D6:2 C6:1 Bb5:1 G5:1 Eb5:1 F#5:2 D5:1 "
                       "Eb5:1 G5:1 C6:1 Eb6:2 D6:1 D6:1 Bb5:1 G5:1 D5:3 "
                       "Eb5:1 G5:1 Bb5:1 C6:1 Bb5:1 G5:1 F#5:1 A5:1 C6:1 A5:2 F#5:1";
    s.line(celesta, tune, 0, 0.4f, 0.15f, 0.5f);
    // Two short answers high above the tune, in bars 8 and 12. Their notes come from those bars'
    // chords, so changing chords there means changing these.
    s.line(boneXylophone, "r:24 Eb6:1 G6:1 C7:1 r:9 Eb6:1 G6:1 Bb6:1 r:9", 0, 0.09f, -0.45f, 0.4f);
    s.drums(Drum::Hat, ".oo", 1.0f, 0, 15, 0.07f, 0.4f, 0.1f);
    return s.finish(0.75f, 0.55f, 2.4f, kMusicPeak);
}

// The intro: E minor, slow and misty, a theremin over a pad and a faint heartbeat.
Stereo intro()
{
    Song s(70, 4, 8, 55);
    const std::vector<std::string> chords = {"E3+G3+B3", "C3+E3+G3", "A2+C3+E3", "B2+D#3+F#3",
                                             "E3+G3+B3", "C3+E3+G3", "A2+C3+E3", "B2+D#3+F#3"};
    // The pad's chords an octave higher, with spaces instead of '+' because arpeggio() picks out
    // single notes. The two tables must change together.
    const std::vector<std::string> arp = {"E4 G4 B4", "C4 E4 G4", "A3 C4 E4", "B3 D#4 F#4",
                                          "E4 G4 B4", "C4 E4 G4", "A3 C4 E4", "B3 D#4 F#4"};
    for (int bar = 0; bar < 8; ++bar)
        s.line(pad, chords[static_cast<size_t>(bar)] + ":4", static_cast<float>(bar * 4), 0.16f, 0, 0.6f,
               0.98f);
    s.line(organ, "E2:8 C2:4 B1:4 E2:8 A1:4 B1:4", 0, 0.1f, 0, 0.3f, 0.99f);
    s.arpeggio(celesta, arp, 0, "0121012102120121", 0.25f, 0.07f, 0.45f, 0.6f);
    const char* tune = "E4:1 G4:1 B4:2 C5:3 B4:1 A4:2 C5:1 E5:1 D#5:4 "
                       "E5:2 G5:1 F#5:1 E5:3 C5:1 A4:2 B4:1 C5:1 B4:2 D#4:2";
    s.line(theremin, tune, 0, 0.3f, -0.2f, 0.6f, 0.97f);
    // Sixteen quarter-beat steps make a bar, with both strokes of the heartbeat inside the first
    // beat.
    s.drums(Drum::Kick, "o..o............", 0.25f, 0, 7, 0.3f, 0, 0.1f);
    return s.finish(0.85f, 0.45f, 2.8f, kMusicPeak);
}

// Game over: a slow lament in D minor on organ and celesta.
Stereo gameOver()
{
    Song s(84, 4, 8, 66);
    const std::vector<std::string> chords = {"D4+F4+A4", "Bb3+D4+F4", "G3+Bb3+D4", "A3+C#4+E4",
                                             "D4+F4+A4", "G3+Bb3+D4", "Bb3+D4+F4", "A3+C#4+E4"};
    const char* roots[] = {"D2", "Bb1", "G1", "A1", "D2", "G1", "Bb1", "A1"};
    for (int bar = 0; bar < 8; ++bar)
    {
        float at = static_cast<float>(bar * 4);
        std::string r = roots[bar];
        std::string up = r.substr(0, r.size() - 1) + static_cast<char>(r.back() + 1);
        s.line(pizzicato, r + ":2 " + up + ":2", at, 0.5f, 0, 0.3f);
        s.line(organ, chords[static_cast<size_t>(bar)] + ":4", at, 0.13f, -0.2f, 0.45f, 0.98f);
    }
    const char* tune = "A5:2 F5:1 D5:1 F5:2 D5:1 Bb4:1 D5:2 Bb4:1 G4:1 A4:2 C#5:1 E5:1 "
                       "F5:2 E5:1 D5:1 D5:2 Bb4:1 G4:1 Bb4:2 A4:1 G4:1 A4:4";
    s.line(celesta, tune, 0, 0.42f, 0.2f, 0.55f);
    // Silent for four bars, then one long note a bar to the end.
    s.line(theremin, "r:16 D5:4 Bb4:4 D5:4 C#5:4", 0, 0.12f, -0.35f, 0.6f, 0.97f);
    return s.finish(0.85f, 0.5f, 2.6f, kMusicPeak);
}
} // namespace

// The table is built on the first call and kept until the program ends, so the reference stays
// valid. Its entries pair a name with a function, so listing the tracks costs little; a track is
// composed anew when its function is called.
const std::vector<Track>& musicTracks()
{
    static const std::vector<Track> tracks = {
        {"Dungeon", dungeon}, {"Boss_02B", boss}, {"Endless", endless},
        {"Home", home},       {"Intro", intro},   {"GameOver", gameOver},
    };
    return tracks;
}

} // namespace snd
