// The autopilot end to end: the program plays from the menu, headless, at full speed, through the
// same input a player gives, and the store afterwards holds what the level ends paid and opened.
#include "content/gameplay/level_data.h"
#include "session/saved_state.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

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

TEST(Autoplay, FirstFlightOfModeTwoWinsOnAFreshStoreAndPaysItsScore) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    const ProgramResult r = run_quendral("--headless --autoplay 2:1 --prefs '" + prefs + "'");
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
}

// On a retry of level 1 the autopilot skips the cut scene through its button, as a player would,
// and wins with the cut scene's time still on the clock.
TEST(Autoplay, LevelOneRetrySkipsTheCutSceneThroughItsButtonAndStillWins) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    const ProgramResult first = run_quendral("--headless --autoplay 1:1 --trace --prefs '" + prefs + "'");
    const ProgramResult retry = run_quendral("--headless --autoplay 1:1 --trace --prefs '" + prefs + "'");
    const auto first_lines = outcome_lines(first.output), retry_lines = outcome_lines(retry.output);
    ASSERT_EQ(first_lines.size(), 1u) << first.output;
    ASSERT_EQ(retry_lines.size(), 1u) << retry.output;
    EXPECT_EQ(first.output.find("tap SkipCutScene"), std::string::npos) << "no skip on the first viewing";
    EXPECT_EQ(retry_lines[0].result, "won") << retry.output;
    EXPECT_NE(retry.output.find("autopilot tap SkipCutScene"), std::string::npos) << retry.output;
    EXPECT_TRUE(std::regex_search(retry.output, std::regex(R"(\n\d+\.\d\d skip\n)"))) << retry.output;
    EXPECT_GE(retry_lines[0].time_left, first_lines[0].time_left + 30) << "the 38 s cut scene was skipped";
    EXPECT_EQ(retry.status, 0) << retry.output;
}

// Every level of both modes in order on one store: each won with a fifth of its clock to spare, each
// paying its score once, both modes opened up to their last level.
TEST(Autoplay, AllTwentyLevelsWinInOrderOnOneStore) {
    TempDir dir;
    const std::string prefs = dir.file("p.db");
    const ProgramResult r = run_quendral("--headless --autoplay all --prefs '" + prefs + "'");
    const auto lines = outcome_lines(r.output);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(saved::levels_in(1) + saved::levels_in(2))) << r.output;
    int paid = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const int mode = i < 10 ? 1 : 2, level = static_cast<int>(i % 10) + 1;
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
    EXPECT_EQ(s.highest_m1, 9);
    EXPECT_EQ(s.highest_m2, 9);
}

}  // namespace
}  // namespace nq::test
