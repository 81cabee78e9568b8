#pragma once

#include <string>
#include <vector>

// The command line of both executables. Every option is optional; parse() refuses
// an option the executable does not know, a missing value or a malformed one.
struct HostOptions
{
    enum class Program
    {
        Desktop,
        Headless
    };
    enum class Ads
    {
        Available,
        None,
        Fail
    };

    struct Screenshot
    {
        unsigned frame = 0;
        std::string file;
    };

    // --- both ---
    std::string start = "splash";             // "name" or "name:argument", checked by the game
    bool hasStart = false, hasFrames = false; // given on the command line (a recording fills in the rest)
    std::string lang;                         // empty: from the environment
    std::string saveDir;                      // empty: the default writable directory
    std::string assetsDir;                    // empty: the default resource root
    bool hasSeed = false;
    long long seed = 0;
    bool hasWindow = false;
    int windowWidth = 0, windowHeight = 0;
    Ads ads = Ads::Available;
    bool games = true;
    bool guest = false;
    bool showCollision = false;
    bool autoplay = false;         // the built-in player plays
    bool autoplayNovice = false;   // --autoplay novice: slower, misses some slashes, never dodges
    bool autoplayBeginner = false; // --autoplay beginner: as a human new to the game plays
    // When another game holds the save directory: exit (the desktop game always does),
    // or play from a scratch copy and save nothing (--save-in-use play, the headless default).
    bool exitWhenSaveInUse = false;
    bool mousePointer =
        false; // tutorials and prompts say "click": always for tarvolin, --pointer mouse headless

    // --- tarvolin ---
    bool fullscreen = false;
    double quitAfter = 0;   // seconds; 0: run until closed
    std::string recordFile; // --record: the session's seed and input as an input script
    bool fpsLog = false;    // a frame-rate line in the log every 10 s
    bool developer = false; // developer keys (the memory warning)

    // --- tarvolin-headless ---
    unsigned frames = 300;
    std::string inputFile, traceFile, stateFile;
    std::string samplesFile; // the state dump once a second, one JSON line each
    std::vector<Screenshot> screenshots;

    bool help = false;
    bool version = false;

    // On failure `error` says what was wrong (one line, without the program name).
    static bool parse(Program program, int argc, const char* const* argv, HostOptions& out,
                      std::string& error);
    static std::string usage(Program program);
    // --help: the usage and a line for every option.
    static std::string helpText(Program program);
    // Parses the command line or, on a bad one, prints the message and the usage to
    // stderr and exits with status 2; --help prints the usage and --version the version, then exit 0.
    static HostOptions parseOrExit(Program program, int argc, const char* const* argv);

    // The checks of single values, shared with a recording's header lines: a whole
    // decimal integer; a count of 0..kMaxFrames; a window of 1..kMaxWindow a side.
    static constexpr unsigned kMaxFrames = 100000000;
    static constexpr int kMaxWindow = 16384;
    static bool parseInteger(const std::string& text, long long& out);
    static bool parseCount(const std::string& text, unsigned& out);
    static bool parseWindow(const std::string& text, int& w, int& h);
};
