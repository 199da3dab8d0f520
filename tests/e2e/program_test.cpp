// The program's command line: wrong flags exit 2 naming the flag; the prefs command round-trips.
#include "reliability/child_process.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace nq::test {
namespace {

// Each case runs the program once and needs both exit status 2 and the flag's name in the output,
// so a refusal for some other reason still fails the case.
TEST(Program, WrongFlagsExitTwoNamingTheFlag) {
    // Every flag that takes a value: missing (last, or followed by a flag), malformed, out of range.
    struct Case {
        // Pasted into a shell command line as it stands. The single quotes in some cases keep a
        // leading blank or an empty value together as one argument; without them the shell would
        // drop it.
        const char* args;
        // Where a case holds two flags, this is the one at fault: with "--autoplay 1:1
        // --level-times no-folder/t.txt" the first flag is valid and the second must be named.
        const char* names;
    };
    // Several values sit just past an edge that the next test accepts: --monkey
    // 18446744073709551616 is 2^64, one more than the largest unsigned 64-bit number, and --scene
    // 3 follows the accepted 2. Others overflow the number type itself, such as 1e999 for a
    // double, while 1e8 seconds fits a double and has to be refused by a limit of the program's
    // own.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--headless=1", "--headless=1"},
        {"--frames", "--frames"},
        {"--frames --trace", "--frames"},
        {"--frames 12x", "--frames"},
        {"--frames ' 12'", "--frames"},
        {"--frames +12", "--frames"},
        {"--frames 1e3", "--frames"},
        {"--frames -3", "--frames"},
        {"--frames 1000000001", "--frames"},
        {"--frames 99999999999999999999", "--frames"},
        {"--seconds", "--seconds"},
        {"--seconds --trace", "--seconds"},
        {"--seconds nan", "--seconds"},
        {"--seconds inf", "--seconds"},
        {"--seconds 0x10", "--seconds"},
        {"--seconds 1.5s", "--seconds"},
        {"--seconds ''", "--seconds"},
        {"--seconds -1", "--seconds"},
        {"--seconds 1e8", "--seconds"},
        {"--seconds 1e999", "--seconds"},
        {"--prefs", "--prefs"},
        {"--prefs --trace", "--prefs"},
        {"--prefs ''", "--prefs"},
        {"--prefs .", "--prefs"},
        {"--scene", "--scene"},
        {"--scene --trace", "--scene"},
        {"--scene Hangar", "--scene"},
        {"--scene gameplay", "--scene"},
        {"--scene 3", "--scene"},
        {"--scene -1", "--scene"},
        {"--autoplay", "--autoplay"},
        {"--autoplay --trace", "--autoplay"},
        {"--autoplay 1", "--autoplay"},
        {"--autoplay 1:", "--autoplay"},
        {"--autoplay :1", "--autoplay"},
        {"--autoplay 1:1:1", "--autoplay"},
        {"--autoplay one:two", "--autoplay"},
        {"--autoplay 3:1", "--autoplay"},
        {"--autoplay 0:1", "--autoplay"},
        {"--autoplay 1:11", "--autoplay"},
        {"--autoplay 2:0", "--autoplay"},
        {"--autoplay 1:-3", "--autoplay"},
        {"--monkey", "--monkey"},
        {"--monkey --trace", "--monkey"},
        {"--monkey abc", "--monkey"},
        {"--monkey 7seven", "--monkey"},
        {"--monkey -1", "--monkey"},
        {"--monkey 18446744073709551616", "--monkey"},
        {"--level-times t.txt", "--level-times"},
        {"--autoplay 1:1 --level-times no-folder/t.txt", "--level-times"},
        {"--screenshot", "--screenshot"},
        {"--screenshot --trace", "--screenshot"},
        {"--screenshot out.txt", "--screenshot"},
        {"--screenshot .png", "--screenshot"},
        {"--quality", "--quality"},
        {"--quality --trace", "--quality"},
        {"--quality high", "--quality"},
        {"--quality 1.5", "--quality"},
        {"--quality 9", "--quality"},
        {"--quality -1", "--quality"},
        {"--size", "--size"},
        {"--size --trace", "--size"},
        {"--size 100", "--size"},
        {"--size 1280X720", "--size"},
        {"--size x720", "--size"},
        {"--size 1280x", "--size"},
        {"--size 1280x720x3", "--size"},
        {"--size ' 1280x720'", "--size"},
        {"--size 100x100", "--size"},
        {"--size 10000x720", "--size"},
        {"--size 1280x5000", "--size"},
    };
    for (const auto& c : cases) {
        // With --headless in front, no case depends on a display being there.
        const auto r = run_quendral(std::string("--headless ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.names), std::string::npos) << c.args << " said: " << r.output;
    }
    // A screenshot into a folder that is not there would be lost at the end of the run.
    TempDir dir;
    // The frame count and the .png ending are both valid, so the absent folder is the only thing
    // left to refuse.
    const auto r = run_quendral("--headless --frames 1 --screenshot '" + dir.file("missing/out.png") + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot"), std::string::npos) << r.output;
    // The refusal must not create the folder on the way.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// The counterpart of the refusals above: the same flags at values that must still run and exit 0.
// Zero frames and zero seconds count as valid lengths, not as missing ones.
TEST(Program, EdgeValuesOfEveryFlagAreAccepted) {
    TempDir dir;
    // The leading blank lets this be appended straight after any arguments, and the quotes keep a
    // path with blanks whole. Naming a store in the temporary folder also keeps the runs away from
    // the user's own.
    const std::string prefs = " --prefs '" + dir.file("p.db") + "'";
    // "--scene 2" sets no length and no timeout guards it, so that case also needs a headless run
    // to end by itself.
    const char* cases[] = {
        "--frames 0",
        "--seconds 0",
        "--seconds 0.05",
        "--scene 2",
        "--scene GamePlay --frames 2",
        "--quality 0 --frames 1",
        "--quality 2 --frames 1",
        "--size 320x240 --frames 1",
        "--monkey 18446744073709551615 --frames 5",
        "--monkey 0 --frames 5",
    };
    for (const char* c : cases) {
        const auto r = run_quendral(std::string("--headless ") + c + prefs);
        EXPECT_EQ(r.status, 0) << c << " said: " << r.output;
    }
}

// Each call is a process of its own, so a value read back can only have come through the file.
TEST(Program, PrefsSetThenGetRoundTripsThroughTheFile) {
    TempDir dir;
    const std::string prefs = " --prefs '" + dir.file("p.db") + "'";
    EXPECT_EQ(run_quendral("prefs set TotalCash int 1234" + prefs).status, 0);
    EXPECT_EQ(run_quendral("prefs set Volume float 0.5" + prefs).status, 0);
    auto got = run_quendral("prefs get TotalCash" + prefs);
    EXPECT_EQ(got.status, 0);
    // The whole output is compared, so any extra text around the value fails the test.
    EXPECT_EQ(got.output, "1234\n");
    EXPECT_EQ(run_quendral("prefs set TotalCash int lots" + prefs).status, 2);
    // Status 1 means a well-formed question about a key that holds nothing; 2, as in the line
    // above, means the call itself was wrong.
    EXPECT_EQ(run_quendral("prefs get Nothing" + prefs).status, 1);
    auto list = run_quendral("prefs list" + prefs);
    EXPECT_NE(list.output.find("Volume float 0.5"), std::string::npos) << list.output;
}

// The value is stored with the flag in front of the command, then read with the flag on either
// side. Both reads must give 700, which shows that both orders reach the same file.
TEST(Program, PrefsTakesItsFileBeforeOrAfterTheCommand) {
    TempDir dir;
    const std::string file = "'" + dir.file("p.db") + "'";
    auto set = run_quendral("--prefs " + file + " prefs set TotalCash int 700");
    EXPECT_EQ(set.status, 0) << set.output;
    EXPECT_EQ(run_quendral("--prefs " + file + " prefs get TotalCash").output, "700\n");
    EXPECT_EQ(run_quendral("prefs get TotalCash --prefs " + file).output, "700\n");
    // A flag of a game run has no place there.
    auto r = run_quendral("--headless --prefs " + file + " prefs list");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// Keys the game knows have a fixed type, and unknown keys are refused unless --any-key is given.
// The two refused calls come first, while the store does not exist yet, so that the check for a
// stray file means something.
TEST(Program, PrefsSetTakesTheGamesKeysWithTheirOwnTypes) {
    TempDir dir;
    const std::string prefs = " --prefs '" + dir.file("p.db") + "'";
    // 5000 is a good float, so only the type can be the reason for the refusal.
    auto wrong_type = run_quendral("prefs set TotalCash float 5000" + prefs);
    EXPECT_EQ(wrong_type.status, 2);
    EXPECT_NE(wrong_type.output.find("TotalCash is kept as int"), std::string::npos) << wrong_type.output;
    auto misspelt = run_quendral("prefs set TotalCsh int 5000" + prefs);
    EXPECT_EQ(misspelt.status, 2);
    // The blanks on both sides make this match a whole name in the list of known keys, not a piece
    // of a longer one.
    EXPECT_NE(misspelt.output.find(" TotalCash "), std::string::npos) << misspelt.output;
    EXPECT_NE(misspelt.output.find(" UnlockItemItem4 "), std::string::npos) << misspelt.output;
    EXPECT_NE(misspelt.output.find("--any-key"), std::string::npos) << misspelt.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "p.db")) << "a refused call made the store";
    EXPECT_EQ(run_quendral("prefs set --any-key TotalCsh int 5000" + prefs).status, 0);
    EXPECT_EQ(run_quendral("prefs set DailyRewardLastPrize int 3" + prefs).status, 0);
    // The exact match proves two things: neither refused call left an entry behind, and the list
    // is not in the order of writing, as DailyRewardLastPrize was stored second but comes out
    // first.
    EXPECT_EQ(run_quendral("prefs list" + prefs).output, "DailyRewardLastPrize int 3\nTotalCsh int 5000\n");
}

// Opening a FIFO can block until another process opens its other end, so the kind of file has to
// be checked before the store is opened. The link to /dev/null shows that links are followed to
// what they point at.
TEST(Program, StorePathThatIsNotAFileIsRefusedAtOnce) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir.path() / "null");
    // Noted before the calls, so that a journal file already lying beside the device does not fail
    // the test; only a change counts.
    const bool null_journal_before = std::filesystem::exists("/dev/null-journal");
    // The second call has no --headless: a bad store must give 2 there even on a machine with no
    // display, which by itself gives 1. The %s is filled in by hand below, once for each call, so
    // every entry needs exactly one.
    const char* calls[] = {"--headless --frames 1 --prefs '%s'", "--frames 1 --prefs '%s'", "prefs list --prefs '%s'",
                           "prefs set Sound int 1 --prefs '%s'"};
    for (const std::string& path : {fifo, dir.file("null")}) {
        for (const char* call : calls) {
            std::string args = call;
            args.replace(args.find("%s"), 2, path);
            // If a call hangs on the FIFO, timeout stops it after 20 s with a status of its own
            // (124), and the check for 2 fails instead of the suite standing still.
            const auto r = run_quendral(args, "timeout 20");
            EXPECT_EQ(r.status, 2) << args << " said: " << r.output;
            EXPECT_NE(r.output.find(path == fifo ? "is a FIFO" : "is a device"), std::string::npos) << r.output;
        }
    }
    EXPECT_EQ(std::filesystem::exists("/dev/null-journal"), null_journal_before);
    // Two entries are the FIFO and the link made above; a third would be a file left by a refused
    // call.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(Program, StoreInTheCurrentFolderIsNamedWhenNoHomeIsSet) {
    TempDir dir;
    // Links in the path are resolved first, because the program may report its working folder by
    // its real path, and the text searched for below must match it letter for letter.
    const auto here = std::filesystem::canonical(dir.path());
    // This goes in front of the program's own command: it changes the folder and removes both
    // variables for that one call, leaving the test's environment as it was.
    const std::string without_home = "cd '" + here.string() + "' && env -u HOME -u XDG_DATA_HOME";
    const std::string where = "the store is " + (here / "prefs.db").string();
    for (const char* args : {"prefs set Sound int 1", "--headless --frames 2"}) {
        const auto r = run_quendral(args, without_home);
        EXPECT_EQ(r.status, 0) << args << " said: " << r.output;
        EXPECT_NE(r.output.find(where), std::string::npos) << args << " said: " << r.output;
    }
    EXPECT_TRUE(std::filesystem::exists(here / "prefs.db"));
}

// The edge value test accepts --monkey with --frames 5 under --headless, so the missing --headless
// is what must be refused here.
TEST(Program, MonkeyPlaysHeadlessOnly) {
    TempDir dir;
    const auto r = run_quendral("--monkey 3 --frames 5 --prefs '" + dir.file("p.db") + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--monkey"), std::string::npos) << r.output;
}

// SDL falls back to a driver that draws nowhere: the game would run unseen for ever.
TEST(Program, WindowWithoutADisplayExitsOneSayingWhy) {
    TempDir dir;
    const auto r =
        run_quendral("--frames 3 --prefs '" + dir.file("p.db") + "'", "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY");
    // Status 1, not 2: the flags are right and it is the surroundings that fail. A run that never
    // ended would be stopped by timeout with another status.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
}

// Closed by the desktop (or the player) with no set end: the screen as it was is written.
TEST(Program, WindowedScreenshotIsWrittenAtQuit) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none, and the test is then reported as skipped, not passed.
    if (!display || !*display)
        GTEST_SKIP() << "no display to open a window on (run under scripts/test, which starts Xvfb)";
    TempDir dir;
    const std::string shot = dir.file("quit.png");
    // Started as a child that can be signalled while it runs; run_quendral hands back a result
    // only when the program has ended.
    ChildProcess game(
        ChildProcess::exec(ChildProcess::program_argv({"--trace", "--prefs", dir.file("p.db"), "--screenshot", shot})));
    // The close comes once the window has shown its first frame, however long a loaded machine
    // takes to get there: a signal before the window is up would end the program unasked.
    bool shown = false;
    // The assignment inside the return is meant: shown keeps the answer after the read, which
    // tells the line being found from the 600 s running out.
    game.read_for(
        600.0, [&](const std::string& line) { return shown = line.find("render first frame") != std::string::npos; });
    ASSERT_TRUE(shown) << game.output();
    game.send(SIGTERM);
    // Status 0 shows that the signal was handled as an ordinary close, as death by the signal
    // would not give it.
    EXPECT_EQ(game.wait(600.0), 0) << game.output();
    ASSERT_TRUE(std::filesystem::exists(shot)) << game.output();
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(Program, TheWindowReadsTheAdaptiveQualitySwitchAtStartAndTheFlagOverridesIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display to open a window on (run under scripts/test, which starts Xvfb)";
    TempDir dir;
    const std::string prefs = "--prefs " + dir.file("p.db");
    struct Case {
        const char* stored;  // the switch as the store holds it, or nullptr: never switched
        const char* flags;
        const char* says;
    };
    // The order matters, because all cases share one store and nothing removes a key: the case
    // with nothing stored has to run first. The last case stores 1 again, so the flag is seen to
    // win over a switch that is on.
    const Case cases[] = {
        {nullptr, "", "adaptive quality on"},
        {"0", "", "adaptive quality off (the settings)"},
        {"1", "", "adaptive quality on"},
        {"1", "--no-adaptive-quality", "adaptive quality off (--no-adaptive-quality)"},
    };
    for (const Case& c : cases) {
        if (c.stored) {
            // An assert, since a failed write would leave the previous case's value in place and
            // test the wrong thing.
            ASSERT_EQ(run_quendral(prefs + " prefs set AdaptiveQuality int " + c.stored).status, 0);
        }
        // --scene GamePlay: the settings panel never sets up, the window's own read is what counts.
        const ProgramResult r =
            run_quendral("--frames 2 --frame-stats --scene GamePlay " + std::string(c.flags) + " " + prefs);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << (c.stored ? c.stored : "-") << " " << c.flags << "\n"
                                                            << r.output;
    }
}

// At start the window measures what a frame costs on this machine and says what it chose; with
// the governor off it measures nothing and keeps the quality's own picture.
TEST(Program, TheWindowMeasuresTheMachineAtStartOnlyWithTheGovernorOn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display to open a window on (run under scripts/test, which starts Xvfb)";
    TempDir dir;
    const std::string run = "--frames 45 --frame-stats --keep-playing-unfocused --prefs '" + dir.file("p.db") + "' ";
    const ProgramResult on = run_quendral(run);
    ASSERT_EQ(on.status, 0) << on.output;
    const std::size_t at = on.output.find("frame-stats: measured at start, quality 1: 3D view ");
    ASSERT_NE(at, std::string::npos) << on.output;
    // Cuts out the one line from the match to its end. If no newline follows, the count is still
    // larger than what is left, and substr stops at the end of the text.
    const std::string line = on.output.substr(at, on.output.find('\n', at) - at);
    EXPECT_NE(line.find("; present "), std::string::npos) << line;
    // A machine busy enough to blur the figures keeps the quality's own picture, and says so.
    const bool chose = line.find(" ms a million pixels | ") != std::string::npos;
    // Either outcome passes, so the test does not hang on the machine's speed, but the line must
    // give the reason that belongs to its outcome.
    EXPECT_NE(line.find(chose ? " a 60 Hz frame leaves it" : "figures that make no sense"), std::string::npos) << line;
    const ProgramResult off = run_quendral(run + "--no-adaptive-quality");
    ASSERT_EQ(off.status, 0) << off.output;
    EXPECT_EQ(off.output.find("measured at start"), std::string::npos) << off.output;
}

// The benchmarks' frame log: one line a drawn frame, its game time rising, written when the
// run ends; a log that cannot be written fails the run.
TEST(Program, TheWindowWritesEveryFramesTimeIntoTheFrameLog) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display to open a window on (run under scripts/test, which starts Xvfb)";
    TempDir dir;
    const std::string log = dir.file("frames.txt");
    // Other windows of a parallel suite may take the focus, which would pause the level.
    const ProgramResult r =
        run_quendral("--frames 5 --uncapped --keep-playing-unfocused --scene GamePlay --frame-times '" + log +
                     "' --prefs '" + dir.file("p.db") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(log);
    std::string header;
    // The header has to be read off first: its # would stop the number reads below at once and
    // leave zero frames counted.
    std::getline(in, header);
    EXPECT_EQ(header, "# game_s frame_ms triangles");
    // last starts below zero so that a first frame at game time 0 passes the strict comparison.
    double game_s = 0, frame_ms = 0, last = -1;
    long triangles = 0;
    int frames = 0;
    // Reading stops at the end of the file or at the first row that is not three numbers, so a
    // damaged row shows up as a count below 5.
    while (in >> game_s >> frame_ms >> triangles) {
        EXPECT_GT(game_s, last);
        EXPECT_GT(frame_ms, 0.0);
        last = game_s;
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_NE(run_quendral("--frames 1 --frame-times '" + dir.file("no-folder/frames.txt") + "'").status, 0)
        << "a log in a folder that does not exist is refused before the window opens";
}

// With no --scene given the run must begin in GameMenu, and the 0.00 in the trace puts that
// scene's start before any game time has passed.
TEST(Program, HeadlessRunTracesTheFirstSceneAndStops) {
    TempDir dir;
    const auto r = run_quendral("--headless --trace --frames 3 --prefs '" + dir.file("p.db") + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("0.00 scene GameMenu"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace nq::test
