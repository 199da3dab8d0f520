// The program's command line: wrong flags exit 2 naming the flag; the prefs command round-trips.
#include "support/run_program.h"

#include <gtest/gtest.h>

namespace nq::test {
namespace {

TEST(Program, WrongFlagsExitTwoNamingTheFlag) {
    struct Case { const char* args; const char* names; };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames", "--frames"},
        {"--frames -3", "--frames"},
        {"--frames 12x", "--frames"},
        {"--seconds nan", "--seconds"},
        {"--seconds -1", "--seconds"},
        {"--scene Hangar", "--scene"},
        {"--scene 3", "--scene"},
        {"--quality 9", "--quality"},
        {"--size 100", "--size"},
        {"--autoplay 3:1", "--autoplay"},
        {"--autoplay 1:11", "--autoplay"},
        {"--screenshot out.txt", "--screenshot"},
        {"--monkey abc", "--monkey"},
        {"--prefs", "--prefs"},
    };
    for (const auto& c : cases) {
        const auto r = run_quendral(std::string("--headless ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.names), std::string::npos) << c.args << " said: " << r.output;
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
