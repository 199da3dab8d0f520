// The autopilot end to end: the program plays from the menu, headless, at full speed, through the
// same input a player gives, and the store afterwards holds what the level ends paid and opened.
#include "content/game_data.h"
#include "content/gameplay/level_data.h"
#include "content/planes/plane_record.h"
#include "session/saved_state.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace nq::test {
namespace {

struct Line {
    int mode = 0, level = 0;
    std::string result;
    int time_left = 0, coins = 0;
};

// The program's "MODE:LEVEL won|lost time_left=S coins=N" lines, in order.
std::vector<Line> outcome_lines(const std::string& output) {
    static const std::regex line(R"(^(\d+):(\d+) (won|lost) time_left=(-?\d+) coins=(-?\d+)$)");
    std::vector<Line> out;
    std::istringstream in(output);
    for (std::string s; std::getline(in, s);) {
        std::smatch m;
        if (std::regex_match(s, m, line))
            out.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], std::stoi(m[4]), std::stoi(m[5])});
    }
    return out;
}

int level_score(int mode, int level) { return builtin_level_layouts().level(mode, level).row.score; }
float level_clock(int mode) { return mode == 1 ? mode1_level_time : mode2_level_time; }

struct Stored {
    int cash, highest_m1, highest_m2;
};
Stored stored(const std::string& file) {
    auto store = PrefStore::open(file, {});
    return {saved::read(*store, saved::TotalCash), saved::read(*store, saved::HighestLevelM1),
            saved::read(*store, saved::HighestLevelM2)};
}

// It also times the level (--level-times): its game seconds, which the level's clock bounds, and
// the working seconds they took.
TEST(Autoplay, FirstFlightOfModeTwoWinsOnAFreshStoreAndPaysItsScore) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    const ProgramResult r =
        run_quendral("--headless --autoplay 2:1 --prefs '" + prefs + "' --level-times '" + dir.file("t.txt") + "'");
    const auto lines = outcome_lines(r.output);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_EQ(lines[0].result, "won") << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lines[0].coins, 200);
    EXPECT_GT(lines[0].time_left, 0);
    EXPECT_LE(lines[0].time_left, 160);
    const Stored s = stored(prefs);
    EXPECT_EQ(s.cash, 200);
    EXPECT_EQ(s.highest_m2, 1);

    std::ifstream times(dir.file("t.txt"));
    std::string header, level;
    double game_s = 0.0, wall_s = 0.0;
    std::getline(times, header);
    ASSERT_TRUE(times >> level >> game_s >> wall_s) << header;
    EXPECT_EQ(level, "2:1");
    const double flown = level_clock(2) - lines[0].time_left;
    EXPECT_GE(game_s, flown - 1.0);
    EXPECT_LE(game_s, flown + 20.0);  // the level's load and its start before the clock runs
    EXPECT_GT(wall_s, 0.0);
    EXPECT_LT(wall_s, game_s);
    EXPECT_FALSE(times >> level);
}

// Level 1's cut scene offers its skip from the first viewing: the autopilot skips it through its
// button, as a player would, and wins.
TEST(Autoplay, LevelOneSkipsTheCutSceneThroughItsButtonFromTheFirstViewingAndStillWins) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    // The first viewing and a retry on the same store alike.
    for (int viewing = 1; viewing <= 2; ++viewing) {
        SCOPED_TRACE("viewing " + std::to_string(viewing));
        const ProgramResult r = run_quendral("--headless --autoplay 1:1 --trace --prefs '" + prefs + "'");
        const auto lines = outcome_lines(r.output);
        ASSERT_EQ(lines.size(), 1u) << r.output;
        EXPECT_EQ(lines[0].result, "won") << r.output;
        EXPECT_NE(r.output.find("autopilot tap SkipCutScene"), std::string::npos) << r.output;
        EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(\n\d+\.\d\d skip\n)"))) << r.output;
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

// Every level of both modes in order on one store: each won with a fifth of its clock to spare, each
// paying its score once, both modes opened up to their last level.
TEST(Autoplay, EveryLevelOfBothModesWinsInOrderOnOneStore) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    const ProgramResult r = run_quendral("--headless --autoplay all --prefs '" + prefs + "'");
    const auto lines = outcome_lines(r.output);
    const int m1 = saved::levels_in(1), m2 = saved::levels_in(2);
    ASSERT_GT(m1, 1);
    ASSERT_GT(m2, 1);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(m1 + m2)) << r.output;
    int paid = 0;
    for (int i = 0; i < m1 + m2; ++i) {
        const Line& l = lines[static_cast<std::size_t>(i)];
        const int mode = i < m1 ? 1 : 2, level = i < m1 ? i + 1 : i - m1 + 1;
        ASSERT_EQ(l.mode, mode);
        ASSERT_EQ(l.level, level);
        EXPECT_EQ(l.result, "won") << mode << ":" << level;
        EXPECT_GE(l.time_left, 0.2f * level_clock(mode)) << mode << ":" << level;
        paid += level_score(mode, level);
        EXPECT_EQ(l.coins, paid) << mode << ":" << level << " pays its score once";
    }
    EXPECT_EQ(r.status, 0) << r.output;
    const Stored s = stored(prefs);
    EXPECT_EQ(s.cash, paid) << "the autopilot buys nothing";
    // The last level opens nothing, so each mode's highest completed level stops one short of it.
    EXPECT_EQ(s.highest_m1, m1 - 1);
    EXPECT_EQ(s.highest_m2, m2 - 1);
}

// Every plane of the hangar, owned on a fresh store, wins every level with a fifth of its clock left
// (the trainer's run is the test above).
class AutoplayEveryPlane : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayEveryPlane, EveryLevelWinsWithAFifthOfTheClockLeft) {
#if defined(__SANITIZE_ADDRESS__)
    // A question of the planes' figures, not of memory: the sanitizer build flies the trainer's
    // tour above, the same code, and nine more tours would cost it ten minutes on a small machine.
    GTEST_SKIP() << "the planes' margins are measured by the normal build";
#endif
    const int plane = GetParam();
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    {
        count_game_data();
        auto store = PrefStore::open(prefs, {});
        saved::write(*store, *saved::plane_key(plane), 1);
    }
    const ProgramResult r =
        run_quendral("--headless --autoplay all --plane " + std::to_string(plane) + " --prefs '" + prefs + "'");
    const auto lines = outcome_lines(r.output);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(saved::levels_in(1) + saved::levels_in(2))) << r.output;
    for (const Line& l : lines) {
        EXPECT_EQ(l.result, "won") << "plane " << plane << ", " << l.mode << ":" << l.level;
        EXPECT_GE(l.time_left, 0.2f * level_clock(l.mode)) << "plane " << plane << ", " << l.mode << ":" << l.level;
    }
    auto store = PrefStore::open(prefs, {});
    EXPECT_EQ(saved::read(*store, saved::SelectIem), plane) << "flew the plane asked for";
}

INSTANTIATE_TEST_SUITE_P(Planes, AutoplayEveryPlane, ::testing::Range(1, static_cast<int>(builtin_planes().size())));

}  // namespace
}  // namespace nq::test
