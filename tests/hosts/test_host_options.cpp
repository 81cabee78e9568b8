/*
 * Hands made-up command lines to HostOptions::parse and checks either the fields it fills in or
 * its refusal. Two programs, Headless and Desktop, share the parser but not all options, so each
 * call says which program it speaks for. An accepted line is compared field by field; a refused
 * one must return false and leave an error text that names the option. No game is started.
 */
#include "common/HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Program = HostOptions::Program;

// Builds an argv like the one main() gets, with a program name in front for the parser to skip.
// The pointers lead into args, a copy that lives until the call returns. No null pointer follows
// the last entry, so the parser has to go by the count.
bool parse(Program program, std::vector<std::string> args, HostOptions& out, std::string& error)
{
    std::vector<const char*> argv{"prog"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return HostOptions::parse(program, static_cast<int>(argv.size()), argv.data(), out, error);
}

// Other tests lean on these defaults: 300 frames, for example, is what the autoplay cases expect
// when --frames isn't given.
TEST(HostOptions, DefaultsWithNoArguments)
{
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse(Program::Headless, {}, o, error));
    EXPECT_EQ(o.start, "splash");
    EXPECT_EQ(o.frames, 300u);
    EXPECT_FALSE(o.hasSeed);
    EXPECT_FALSE(o.hasWindow);
    EXPECT_EQ(o.ads, HostOptions::Ads::Available);
    EXPECT_TRUE(o.games);
    EXPECT_FALSE(o.guest);
}

TEST(HostOptions, HeadlessReadsEveryOption)
{
    HostOptions o;
    std::string error;
    // Mixes both spellings, "--name value" and "--name=value". --autoplay, --guest and
    // --show-collision stand without a value, so the columns don't line up with the pairs:
    // "3:a.png" belongs to the --screenshot on the line above it. --seed has to take "-7" as its
    // value although it starts with a dash, and --autoplay mustn't swallow the --screenshot that
    // follows.
    ASSERT_TRUE(parse(Program::Headless, {"--frames",        "12",
                                          "--seed",          "-7",
                                          "--start",         "room:room/MainMenu.tmx",
                                          "--input",         "in.txt",
                                          "--autoplay",      "--screenshot",
                                          "3:a.png",         "--screenshot=9:dir/b:c.png",
                                          "--trace",         "t.jsonl",
                                          "--state",         "s.json",
                                          "--save-dir",      "save",
                                          "--lang",          "pt_BR",
                                          "--window",        "1024x768",
                                          "--assets",        "res",
                                          "--ads",           "fail",
                                          "--games=off",     "--guest",
                                          "--show-collision"},
                      o, error))
        << error;
    EXPECT_EQ(o.frames, 12u);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, -7);
    EXPECT_EQ(o.start, "room:room/MainMenu.tmx");
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_TRUE(o.autoplay);
    // --screenshot may be given more than once; each one adds an entry, kept in the order of the
    // command line.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 3u);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_EQ(o.screenshots[1].frame, 9u);
    EXPECT_EQ(o.screenshots[1].file, "dir/b:c.png") << "only the first ':' separates the frame";
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.stateFile, "s.json");
    EXPECT_EQ(o.saveDir, "save");
    EXPECT_EQ(o.lang, "pt_BR");
    EXPECT_EQ(o.windowWidth, 1024);
    EXPECT_EQ(o.windowHeight, 768);
    EXPECT_EQ(o.assetsDir, "res");
    EXPECT_EQ(o.ads, HostOptions::Ads::Fail);
    EXPECT_FALSE(o.games);
    EXPECT_TRUE(o.guest);
    EXPECT_TRUE(o.showCollision);
}

TEST(HostOptions, DesktopReadsItsOwnOptions)
{
    HostOptions o;
    std::string error;
    // --fullscreen and --quit-after are accepted for Desktop; the refused cases further down hold
    // the same two for Headless.
    ASSERT_TRUE(parse(Program::Desktop,
                      {"--fullscreen", "--quit-after", "2", "--window", "800x600", "--ads", "none"}, o,
                      error))
        << error;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_DOUBLE_EQ(o.quitAfter, 2.0);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.ads, HostOptions::Ads::None);
}

// The built-in player's profile may follow --autoplay; anything else after it is the
// next option. A recording and the state go with the desktop game too.
TEST(HostOptions, AutoplayProfilesRecordingAndSamples)
{
    struct Case
    {
        Program program;
        std::vector<std::string> args;
        bool novice;
        unsigned frames;
    };
    // Novice and beginner each have a flag of their own, while "skilled" and a bare --autoplay set
    // neither. In the fourth case the word after --autoplay starts another option, so it has to be
    // read as --frames 7 and not as a profile.
    const std::vector<Case> cases{
        {Program::Headless, {"--autoplay", "novice", "--frames", "5"}, true, 5},
        {Program::Headless, {"--autoplay", "skilled"}, false, 300},
        {Program::Headless, {"--autoplay=novice"}, true, 300},
        {Program::Headless, {"--autoplay", "--frames", "7"}, false, 7},
        {Program::Desktop, {"--autoplay", "novice"}, true, 300},
        {Program::Headless, {"--autoplay", "beginner"}, false, 300},
    };
    for (const Case& c : cases)
    {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.program, c.args, o, error)) << error;
        EXPECT_TRUE(o.autoplay);
        EXPECT_EQ(o.autoplayNovice, c.novice);
        // The size is tested first because "--autoplay=novice" is a single argument and has no
        // args[1].
        EXPECT_EQ(o.autoplayBeginner, c.args.size() > 1 && c.args[1] == std::string("beginner"));
        EXPECT_EQ(o.frames, c.frames);
        // No case passes 300 itself, so a count other than 300 means that --frames was given.
        EXPECT_EQ(o.hasFrames, c.frames != 300);
    }
    HostOptions o;
    std::string error;
    ASSERT_TRUE(
        parse(Program::Desktop, {"--record", "r.txt", "--state", "s.json", "--start", "boss"}, o, error))
        << error;
    EXPECT_EQ(o.recordFile, "r.txt");
    EXPECT_EQ(o.stateFile, "s.json");
    EXPECT_TRUE(o.hasStart);
    // Desktop has this on without being asked. Headless has it off until --save-in-use=exit, as
    // the checks below show.
    EXPECT_TRUE(o.exitWhenSaveInUse);
    // The same object is used again on purpose: hasStart was true after the line before and has to
    // be false now, so parse() must begin from the defaults and not add to what it finds.
    ASSERT_TRUE(parse(Program::Headless, {"--samples", "s.jsonl"}, o, error)) << error;
    EXPECT_EQ(o.samplesFile, "s.jsonl");
    EXPECT_FALSE(o.hasStart);
    EXPECT_FALSE(o.exitWhenSaveInUse);
    ASSERT_TRUE(parse(Program::Headless, {"--save-in-use=exit"}, o, error)) << error;
    EXPECT_TRUE(o.exitWhenSaveInUse);
}

TEST(HostOptions, BadCommandLinesAreRefusedWithTheOptionNamed)
{
    struct Case
    {
        Program program;
        std::vector<std::string> args;
        std::string mentions;
    };
    // Beside missing values and wrong words, these cover near misses: "12x" begins as a number but
    // doesn't end as one, "0x768" has a width of 0, "5:" has a frame but no file name, and
    // "--guest=1" gives a value to an option that takes none. An empty --start is refused too, as
    // is a word without dashes.
    const std::vector<Case> cases{
        {Program::Headless, {"--frames"}, "--frames"},
        {Program::Headless, {"--frames", "ten"}, "--frames"},
        {Program::Headless, {"--frames", "-1"}, "--frames"},
        {Program::Headless, {"--seed", "12x"}, "--seed"},
        {Program::Headless, {"--window", "1024"}, "--window"},
        {Program::Headless, {"--window", "0x768"}, "--window"},
        {Program::Headless, {"--window", "axb"}, "--window"},
        {Program::Headless, {"--ads", "sometimes"}, "--ads"},
        {Program::Headless, {"--games", "yes"}, "--games"},
        {Program::Headless, {"--screenshot", "5"}, "--screenshot"},
        {Program::Headless, {"--screenshot", "x:a.png"}, "--screenshot"},
        {Program::Headless, {"--screenshot", "5:"}, "--screenshot"},
        {Program::Headless, {"--guest=1"}, "--guest"},
        {Program::Headless, {"--start", ""}, "--start"},
        {Program::Headless, {"--bogus"}, "--bogus"},
        {Program::Headless, {"frames"}, "frames"},
        {Program::Headless, {"--fullscreen"}, "--fullscreen"}, // desktop only
        {Program::Headless, {"--quit-after", "2"}, "--quit-after"},
        {Program::Desktop, {"--frames", "10"}, "--frames"}, // headless only
        {Program::Desktop, {"--trace", "t.jsonl"}, "--trace"},
        {Program::Desktop, {"--quit-after", "0"}, "--quit-after"},
        {Program::Desktop, {"--quit-after", "soon"}, "--quit-after"},
        {Program::Headless, {"--autoplay=expert"}, "--autoplay"},
        {Program::Headless, {"--record", "r.txt"}, "--record"},    // desktop only
        {Program::Desktop, {"--samples", "s.jsonl"}, "--samples"}, // headless only
        {Program::Headless, {"--save-in-use", "wait"}, "--save-in-use"},
        {Program::Desktop, {"--save-in-use", "play"}, "--save-in-use"}, // the desktop game always exits
    };
    for (const Case& c : cases)
    {
        HostOptions o;
        std::string error;
        // The joined command line is there for the failure message, since the cases carry no
        // names.
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        EXPECT_FALSE(parse(c.program, c.args, o, error)) << joined;
        // The text has only to contain the option's name, so its wording can change freely as long
        // as the user can tell which option was refused.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << joined << "-> " << error;
    }
}

} // namespace
