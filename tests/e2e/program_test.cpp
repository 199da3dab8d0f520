// The program's command line: wrong flags exit 2 naming the flag; the prefs command round-trips.
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nq::test {
namespace {

TEST(Program, WrongFlagsExitTwoNamingTheFlag) {
    // Every flag that takes a value: missing (last, or followed by a flag), malformed, out of range.
    struct Case { const char* args; const char* names; };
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
        const auto r = run_quendral(std::string("--headless ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.names), std::string::npos) << c.args << " said: " << r.output;
    }
    // A screenshot into a folder that is not there would be lost at the end of the run.
    TempDir dir;
    const auto r = run_quendral("--headless --frames 1 --screenshot '" + dir.file("missing/out.png") + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST(Program, EdgeValuesOfEveryFlagAreAccepted) {
    TempDir dir;
    const std::string prefs = " --prefs '" + dir.file("p.db") + "'";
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

TEST(Program, PrefsSetThenGetRoundTripsThroughTheFile) {
    TempDir dir;
    const std::string prefs = " --prefs '" + dir.file("p.db") + "'";
    EXPECT_EQ(run_quendral("prefs set TotalCash int 1234" + prefs).status, 0);
    EXPECT_EQ(run_quendral("prefs set Volume float 0.5" + prefs).status, 0);
    auto got = run_quendral("prefs get TotalCash" + prefs);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.output, "1234\n");
    EXPECT_EQ(run_quendral("prefs set TotalCash int lots" + prefs).status, 2);
    EXPECT_EQ(run_quendral("prefs get Nothing" + prefs).status, 1);
    auto list = run_quendral("prefs list" + prefs);
    EXPECT_NE(list.output.find("Volume float 0.5"), std::string::npos) << list.output;
}

TEST(Program, HeadlessRunTracesTheFirstSceneAndStops) {
    TempDir dir;
    const auto r = run_quendral("--headless --trace --frames 3 --prefs '" + dir.file("p.db") + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("0.00 scene GameMenu"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace nq::test
