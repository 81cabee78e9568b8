/*
 * Turns a command line into a HostOptions value for either of two programs, the windowed game and
 * the headless one, which share most options. parse walks the arguments once, hands numbers and
 * sizes to the small parsers above it and stops at the first mistake with a message. parseOrExit
 * wraps it for a program's start: it prints errors, help or the version and ends the process, or
 * returns the options to run with. The usage and help texts are written by hand beside the parser,
 * so a new option has to be added in all three places.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Accepts a text only when strtoll reads it to the end: "12x" stops at the x and "abc" at its
// first letter, and both are refused. `out` is written on success alone, so a caller's default
// survives a bad value.
bool HostOptions::parseInteger(const std::string& text, long long& out)
{
    // An empty text has no digits, yet its end is '\0', so without this test it would pass as 0.
    if (text.empty()) return false;
    // strtoll reports a number too large for long long through errno and does not clear it on
    // success, so a value left by an earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool HostOptions::parseCount(const std::string& text, unsigned& out)
{
    long long v = 0;
    // The range is tested in the wider signed type, before the cast: -1 cast straight to a 32-bit
    // unsigned would become 4294967295. Zero is accepted.
    if (!parseInteger(text, v) || v < 0 || v > kMaxFrames) return false;
    out = static_cast<unsigned>(v);
    return true;
}

bool HostOptions::parseWindow(const std::string& text, int& w, int& h)
{
    // Splits at the first x of either case: "1280x720" gives "1280" and "720". "1280x" fails on
    // its empty second half, and "1280x720x2" fails because "720x2" is not a number.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long pw = 0, ph = 0;
    if (!parseInteger(text.substr(0, x), pw) || !parseInteger(text.substr(x + 1), ph)) return false;
    // Both sides are checked before either result is written, so a refused size does not leave a
    // new width beside an old height. The limit also keeps the casts to int in range.
    if (pw < 1 || ph < 1 || pw > kMaxWindow || ph > kMaxWindow) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

namespace
{

bool parseSeconds(const std::string& text, double& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", and turns "1e999" into infinity; isfinite refuses all of
    // these. Zero and negative times are refused too, while forms such as "2.5" and "1e3" pass.
    if (*end != '\0' || !std::isfinite(v) || v <= 0) return false;
    out = v;
    return true;
}

bool parseScreenshot(const std::string& text, HostOptions::Screenshot& out)
{
    // Only the first colon separates, so the file name may contain others: "120:a:b.png" means
    // frame 120 and file "a:b.png". "120:" is refused for its missing name.
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    if (!HostOptions::parseCount(text.substr(0, colon), out.frame)) return false;
    out.file = text.substr(colon + 1);
    return true;
}

} // namespace

bool HostOptions::parse(Program program, int argc, const char* const* argv, HostOptions& out,
                        std::string& error)
{
    const bool desktop = program == Program::Desktop;
    // Everything is collected in a local value and moved to `out` at the very end. When parsing
    // fails, the caller's options are untouched and only `error` has changed.
    HostOptions o;
    // Starting values that differ between the programs. The headless one can change both, with
    // --save-in-use and --pointer; the desktop one has no option for either.
    o.exitWhenSaveInUse = desktop;
    o.mousePointer = desktop; // the window is played with a mouse
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Both "--frames 10" and "--frames=10".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos)
        {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Uses the inline value if there is one, else the next argument, moving `i` on so that the
        // loop does not read it again as an option. That argument is taken whatever it looks like,
        // which lets "--seed -5" work.
        auto takeValue = [&](std::string& into)
        {
            if (inlineValue)
            {
                into = value;
                return true;
            }
            if (i + 1 >= argc)
            {
                error = "option " + arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        // Returns false so that a branch can set the message and leave parse in one statement.
        auto bad = [&](const std::string& v)
        {
            error = "bad value '" + v + "' for " + arg;
            return false;
        };
        // For options that are on when present: "--guest=1" is an error rather than a value
        // quietly dropped.
        auto flag = [&](bool& into)
        {
            if (inlineValue)
            {
                error = "option " + arg + " takes no value";
                return false;
            }
            into = true;
            return true;
        };

        std::string v;
        if (arg == "--help" || arg == "-h")
        {
            // Parsing goes on after this, so a mistake later in the line still wins: "--help
            // --nonsense" ends with the error, not the help.
            o.help = true;
        }
        else if (arg == "--version")
        {
            if (!flag(o.version)) return false;
        }
        else if (arg == "--start")
        {
            if (!takeValue(v)) return false;
            // Catches an empty value in either form, such as --start "" from a script whose
            // variable was not set. The other options that take free text do the same.
            if (v.empty()) return bad(v);
            o.start = v;
            o.hasStart = true;
        }
        else if (arg == "--lang")
        {
            if (!takeValue(v)) return false;
            if (v.empty()) return bad(v);
            o.lang = v;
        }
        else if (arg == "--save-dir")
        {
            if (!takeValue(v)) return false;
            if (v.empty()) return bad(v);
            o.saveDir = v;
        }
        else if (arg == "--assets")
        {
            if (!takeValue(v)) return false;
            if (v.empty()) return bad(v);
            o.assetsDir = v;
        }
        else if (arg == "--seed")
        {
            if (!takeValue(v)) return false;
            if (!parseInteger(v, o.seed)) return bad(v);
            // Any integer is a valid seed, 0 included, so a flag of its own is needed to tell a
            // given seed from none.
            o.hasSeed = true;
        }
        else if (arg == "--window")
        {
            if (!takeValue(v)) return false;
            if (!parseWindow(v, o.windowWidth, o.windowHeight)) return bad(v);
            o.hasWindow = true;
        }
        else if (arg == "--ads")
        {
            if (!takeValue(v)) return false;
            if (v == "available")
                o.ads = Ads::Available;
            else if (v == "none")
                o.ads = Ads::None;
            else if (v == "fail")
                o.ads = Ads::Fail;
            else
                return bad(v);
        }
        else if (arg == "--games")
        {
            if (!takeValue(v)) return false;
            if (v == "on")
                o.games = true;
            else if (v == "off")
                o.games = false;
            else
                return bad(v);
        }
        else if (arg == "--guest")
        {
            if (!flag(o.guest)) return false;
        }
        else if (arg == "--show-collision")
        {
            if (!flag(o.showCollision)) return false;
        }
        else if (desktop && arg == "--fullscreen")
        {
            if (!flag(o.fullscreen)) return false;
        }
        else if (desktop && arg == "--fps-log")
        {
            if (!flag(o.fpsLog)) return false;
        }
        else if (desktop && arg == "--developer")
        {
            if (!flag(o.developer)) return false;
        }
        else if (desktop && arg == "--quit-after")
        {
            if (!takeValue(v)) return false;
            if (!parseSeconds(v, o.quitAfter)) return bad(v);
        }
        else if (desktop && arg == "--record")
        {
            if (!takeValue(v)) return false;
            if (v.empty()) return bad(v);
            o.recordFile = v;
        }
        else if (!desktop && arg == "--pointer")
        {
            if (!takeValue(v)) return false;
            if (v == "touch")
                o.mousePointer = false;
            else if (v == "mouse")
                o.mousePointer = true;
            else
                return bad(v);
        }
        else if (!desktop && arg == "--frames")
        {
            if (!takeValue(v)) return false;
            if (!parseCount(v, o.frames)) return bad(v);
            o.hasFrames = true;
        }
        else if (!desktop && arg == "--input")
        {
            if (!takeValue(v)) return false;
            if (v.empty()) return bad(v);
            o.inputFile = v;
        }
        else if (!desktop && arg == "--trace")
        {
            if (!takeValue(v)) return false;
            if (v.empty()) return bad(v);
            o.traceFile = v;
        }
        else if (arg == "--state")
        {
            if (!takeValue(v)) return false;
            if (v.empty()) return bad(v);
            o.stateFile = v;
        }
        else if (arg == "--autoplay")
        {
            // An optional profile: "skilled" (the default), "novice" or "beginner".
            auto isProfile = [](const std::string& name)
            { return name == "novice" || name == "skilled" || name == "beginner"; };
            // The next argument is taken only if it names a profile. "--autoplay novice" uses both
            // words, while in "--autoplay --seed 3" the seed is left for the next round.
            // "--autoplay=fast" is a bad value, but in "--autoplay fast" the second word is left
            // over and fails as an unknown option.
            if (inlineValue || (i + 1 < argc && isProfile(argv[i + 1])))
            {
                if (!takeValue(v)) return false;
                if (!isProfile(v)) return bad(v);
                // Both flags are written each time, so the last profile named wins, and "skilled"
                // is the state with both off.
                o.autoplayNovice = v == "novice";
                o.autoplayBeginner = v == "beginner";
            }
            o.autoplay = true;
        }
        else if (!desktop && arg == "--save-in-use")
        {
            if (!takeValue(v)) return false;
            if (v == "play")
                o.exitWhenSaveInUse = false;
            else if (v == "exit")
                o.exitWhenSaveInUse = true;
            else
                return bad(v);
        }
        else if (!desktop && arg == "--samples")
        {
            if (!takeValue(v)) return false;
            if (v.empty()) return bad(v);
            o.samplesFile = v;
        }
        else if (!desktop && arg == "--screenshot")
        {
            if (!takeValue(v)) return false;
            Screenshot shot;
            if (!parseScreenshot(v, shot)) return bad(v);
            // Added to a list, where most other options overwrite: every --screenshot on the line
            // is kept, in the order given.
            o.screenshots.push_back(shot);
        }
        else
        {
            // Also the end for an option of the other program, since the branches above test
            // `desktop` as well as the name: the windowed game calls --frames unknown. Stray words
            // that are no option land here too.
            error = "unknown option " + arg;
            return false;
        }
    }
    out = std::move(o);
    return true;
}

std::string HostOptions::usage(Program program)
{
    // Printed after a parse error and used as the head of helpText, so both show the same summary.
    if (program == Program::Desktop)
        return "usage: tarvolin [--window WxH] [--fullscreen] [--start SCENE] [--lang CODE] [--save-dir "
               "DIR]\n"
               "                [--assets DIR] [--seed N] [--ads available|none|fail] [--games on|off]\n"
               "                [--guest] [--show-collision] [--quit-after SECONDS] [--autoplay "
               "[novice|beginner]]\n"
               "                [--record FILE] [--state FILE] [--fps-log] [--developer]\n"
               "       tarvolin --help | --version\n";
    return "usage: tarvolin-headless [--frames N] [--seed N] [--start SCENE] [--input FILE] [--autoplay "
           "[novice|beginner]]\n"
           "                         [--screenshot FRAME:FILE]... [--trace FILE] [--state FILE] [--samples "
           "FILE]\n"
           "                         [--save-dir DIR] [--save-in-use play|exit] [--lang CODE] [--window "
           "WxH]\n"
           "                         [--assets DIR] [--ads available|none|fail] [--games on|off] [--guest]\n"
           "                         [--show-collision] [--pointer touch|mouse]\n"
           "       tarvolin-headless --help | --version\n";
}

std::string HostOptions::helpText(Program program)
{
    const bool desktop = program == Program::Desktop;
    std::string text = usage(program);
    text += desktop
                ? "\nThe Halloween isometric action game, in a window.\n\nOptions:\n"
                : "\nThe game with no window and no sound, stepped at a fixed 1/60 s (tests, designers).\n\n"
                  "Options:\n";
    struct Line
    {
        const char* text;
        bool desktop, headless;
    };
    // One row for each option, marked with the programs that show it. --window and --lang have two
    // rows, because their defaults differ between the programs. The marks should agree with the
    // `desktop` tests in parse; nothing checks that they do.
    static const Line lines[] = {
        {"  --frames N              frames to run (default 300, 5 s of game time)\n", false, true},
        {"  --start SCENE           first scene: splash (default), intro, home, dungeon[:LEVEL], boss, "
         "endless,\n"
         "                          cutscene, aitest, uitest, saveeditor, selector, showcase, room:FILE\n",
         true, true},
        {"  --input FILE            scripted input, one event a line (see tarvolin-headless(6))\n", false,
         true},
        {"  --autoplay [PROFILE]    a built-in player plays: skilled (default), novice (slower and less\n"
         "                          accurate) or beginner (as a human new to the game)\n",
         true, true},
        {"  --screenshot FRAME:FILE save that frame as a PNG; repeatable\n", false, true},
        {"  --trace FILE            every event, message, answer and scene change as JSON lines\n", false,
         true},
        {"  --state FILE            the game's state as one JSON object, written at the end\n", true, true},
        {"  --samples FILE          the state once a second of game time, one JSON line each\n", false, true},
        {"  --window WxH            window size in pixels (default 1280x720, or the settings file's)\n", true,
         false},
        {"  --window WxH            frame size in pixels (default 1920x1080)\n", false, true},
        {"  --fullscreen            start in full screen (F11 or Alt+Enter switches)\n", true, false},
        {"  --lang CODE             the language (en, fr, de, pt_BR...); default the settings file's, else\n"
         "                          LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n",
         true, false},
        {"  --lang CODE             the device language (en, fr, de, pt_BR...); default from LANGUAGE, "
         "LC_ALL,\n"
         "                          LC_MESSAGES, LANG\n",
         false, true},
        {"  --pointer touch|mouse   the device's pointer: touch (default) or mouse wording in tutorials\n",
         false, true},
        {"  --save-dir DIR          save file, records, logs, screenshots (default "
         "~/.local/share/tarvolin)\n",
         true, true},
        {"  --save-in-use play|exit  another game holds the save directory: play from a scratch copy "
         "(default)\n"
         "                          or exit with status 1\n",
         false, true},
        {"  --assets DIR            the resource root (default the installed or source tree's)\n", true,
         true},
        {"  --seed N                seed of the game's random numbers (default the time)\n", true, true},
        {"  --ads available|none|fail  rewarded videos: play and reward, never ready, or fail\n", true, true},
        {"  --games on|off          signed in to the game service at start (default on)\n", true, true},
        {"  --guest                 the publisher's window closes as a guest when left alone\n", true, true},
        {"  --show-collision        room viewer: tint walls, spikes and slow floor, label map objects\n",
         true, true},
        {"  --quit-after SECONDS    quit by itself after that long\n", true, false},
        {"  --record FILE           write the session as an input script for tarvolin-headless\n", true,
         false},
        {"  --fps-log               log frames per second, the longest frame and the CPU share every 10 s\n",
         true, false},
        {"  --developer             developer keys: F10 sends a memory warning\n", true, false},
        {"  --help                  this text, then exit\n", true, true},
        {"  --version               the version, then exit\n", true, true},
    };
    // Picks the rows by the column of the program asked for, in table order, so a row's place in
    // the table is its place in the help.
    for (const Line& line : lines)
        if (desktop ? line.desktop : line.headless) text += line.text;
    text += "\n--name=value works as well as --name value.\n";
    if (desktop)
        text += "Keys: WASD or the arrows walk, Space slashes, Esc goes back, P or Pause pauses; Tab and the "
                "arrows\n"
                "move through a screen's buttons, Enter or Space presses; F11 or Alt+Enter full screen, F12\n"
                "screenshot, F3 frame rate. A game controller plays too. Settings:\n"
                "$XDG_CONFIG_HOME/tarvolin/settings.ini. See tarvolin(6).\n";
    return text;
}

HostOptions HostOptions::parseOrExit(Program program, int argc, const char* const* argv)
{
    const char* name = program == Program::Desktop ? "tarvolin" : "tarvolin-headless";
    HostOptions options;
    std::string error;
    // Errors go to stderr with status 2, whereas the help and the version go to stdout with status
    // 0, so a script can tell a bad command line from a request for information.
    if (!parse(program, argc, argv, options, error))
    {
        std::fprintf(stderr, "%s: %s\n%s", name, error.c_str(), usage(program).c_str());
        std::exit(2);
    }
    // Tested before the version, so a line with both --help and --version prints the help alone.
    if (options.help)
    {
        std::fputs(helpText(program).c_str(), stdout);
        std::exit(0);
    }
    if (options.version)
    {
        std::printf("%s %s\n", name, TARVOLIN_VERSION);
        std::exit(0);
    }
    // Reached only when the game is to run, so the caller need not look at `help` or `version`
    // again.
    return options;
}
