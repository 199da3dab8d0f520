// What the autopilot is asked to play: the command line's MODE:LEVEL or "all", the levels a store
// makes it play first to open a locked level, and the line it prints for each.
#include "driver/autopilot/autoplay_plan.h"

#include "session/saved_state.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

TEST(AutoplayPlan, ParsesOneLevelOrAllAndRefusesTheRest) {
    const auto one = parse_autoplay("2:7");
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, (std::vector<LevelPick>{{2, 7}}));
    const auto all = parse_autoplay("all");
    ASSERT_TRUE(all);
    const int m1 = saved::levels_in(1), m2 = saved::levels_in(2);
    ASSERT_EQ(all->size(), static_cast<std::size_t>(m1 + m2));
    EXPECT_EQ(all->front(), (LevelPick{1, 1}));
    EXPECT_EQ((*all)[static_cast<std::size_t>(m1 - 1)], (LevelPick{1, m1}));
    EXPECT_EQ((*all)[static_cast<std::size_t>(m1)], (LevelPick{2, 1}));
    EXPECT_EQ(all->back(), (LevelPick{2, m2}));
    for (const char* bad : {"", "1", "1:", ":1", "3:1", "0:1", "1:0", "1:11", "1:-1", "1:2:3", "a:b", " 1:1", "ALL"})
        EXPECT_FALSE(parse_autoplay(bad)) << "'" << bad << "'";
}

TEST(AutoplayPlan, ALockedLevelIsReachedByPlayingTheLevelsThatOpenIt) {
    struct Case {
        int highest_m1;
        std::vector<LevelPick> wanted, played;
    };
    const Case cases[] = {
        {0, {{1, 1}}, {{1, 1}}},
        {0, {{1, 3}}, {{1, 1}, {1, 2}, {1, 3}}},
        {2, {{1, 3}}, {{1, 3}}},  // 2 completed: 3 is open
        {2, {{1, 5}}, {{1, 3}, {1, 4}, {1, 5}}},
        {9, {{1, 10}}, {{1, 10}}},
        {57, {{1, 10}}, {{1, 10}}},       // out of range: everything is open
        {0, {{2, 2}}, {{2, 1}, {2, 2}}},  // mode 2 has its own highest level
    };
    for (const Case& c : cases) {
        auto store = PrefStore::in_memory();
        saved::write(*store, saved::HighestLevelM1, c.highest_m1);
        EXPECT_EQ(reachable_plan(c.wanted, *store), c.played) << c.highest_m1;
    }
    auto fresh = PrefStore::in_memory();
    EXPECT_EQ(reachable_plan(*parse_autoplay("all"), *fresh), *parse_autoplay("all")) << "all opens itself in order";
}

TEST(AutoplayPlan, OutcomeLines) {
    EXPECT_EQ(outcome_line({{2, 1}, LevelResult::won, 131, 200}), "2:1 won time_left=131 coins=200");
    EXPECT_EQ(outcome_line({{1, 10}, LevelResult::lost, 0, 4300}), "1:10 lost time_left=0 coins=4300");
    EXPECT_EQ(outcome_line({{1, 4}, LevelResult::locked, 0, 0}), "1:4 locked coins=0");
}

}  // namespace
}  // namespace nq
