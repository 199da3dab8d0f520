// Every saved key out of range, of the wrong type or garbled: the game starts on each screen with
// it, every screen still offers a control, and random play finds nothing broken. Under the
// sanitizer build this also shows that no stored index reads outside a list.
#include "driver/autopilot/autoplay_plan.h"
#include "driver/autopilot/autoplay_run.h"
#include "driver/game_app.h"
#include "driver/monkey.h"
#include "platform/rewards/daily_reward_calendar.h"
#include "session/game_manager.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace nq::test {
namespace {

constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The alternative the variant holds picks the setter in put(), so the way a literal is written in
// the table decides the stored type: 57 goes in as an int, 7.5f as a float.
struct BadValue {
    std::string key;
    std::variant<int, float, std::string> value;
};

// The name becomes the last part of the gtest test name, so it must be unique and hold only
// letters, digits and underscores, which is why 7.5 is spelled volume_7_5.
struct BadCase {
    const char* name;
    std::vector<BadValue> values;
};

// Builds the single cases first, then appends one that merges a selection of them. The autopilot
// test takes that merged case with back(), so it must stay the last entry.
std::vector<BadCase> bad_cases() {
    using namespace std::string_literals;
    // Numbers sit just outside a range, far outside it, or at the ends of int, where adding or
    // subtracting one would overflow. The 23-digit daily bonus text does not fit a 64-bit integer,
    // whose largest value has 19 digits. wrong_types keeps some values plausible, such as the text
    // "3" for SelectIem, so that only the type is wrong.
    std::vector<BadCase> cases = {
        {"plane_57", {{"SelectIem", 57}}},
        {"plane_minus_1", {{"SelectIem", -1}}},
        {"plane_int_min", {{"SelectIem", int_min}}},
        {"level_11", {{"SelectMode", 1}, {"SelectLevel", 11}}},
        {"level_minus_3", {{"SelectMode", 2}, {"SelectLevel", -3}}},
        {"level_0", {{"SelectMode", 1}, {"SelectLevel", 0}}},
        {"level_int_max", {{"SelectMode", 2}, {"SelectLevel", int_max}}},
        {"mode_0", {{"SelectMode", 0}, {"SelectLevel", 3}}},
        {"mode_7", {{"SelectMode", 7}, {"SelectLevel", 3}}},
        {"mode_minus_3", {{"SelectMode", -3}, {"SelectLevel", 3}}},
        {"weather_99", {{"GameType", 99}}},
        {"weather_minus_1", {{"GameType", -1}}},
        {"highest_minus_5", {{"HighestLevelM1", -5}, {"HighestLevelM2", -5}}},
        {"highest_11", {{"HighestLevelM1", 11}, {"HighestLevelM2", 11}}},
        {"highest_extremes", {{"HighestLevelM1", int_max}, {"HighestLevelM2", int_min}}},
        {"cash_negative", {{"TotalCash", -100}}},
        {"cash_int_max", {{"TotalCash", int_max}}},
        {"cash_int_min", {{"TotalCash", int_min}}},
        {"coins_int_max", {{"TotalCoins", int_max}}},
        {"planes_owned_2_and_minus_1", {{"UnlockItem1", 2}, {"UnlockItem2", -1}, {"UnlockItem10", int_max}}},
        {"sound_5", {{"Sound", 5}}},
        {"volume_7_5", {{"Volume", 7.5f}, {"FirstVolume", 1.0f}}},
        {"volume_minus_1", {{"Volume", -1.0f}, {"FirstVolume", 1.0f}}},
        {"volume_nan", {{"Volume", nan}, {"FirstVolume", nan}}},
        {"volume_infinite", {{"Volume", inf}, {"FirstVolume", -inf}}},
        {"quality_9", {{"QualitySet", 9}}},
        {"quality_minus_1", {{"QualitySet", -1}}},
        {"quality_int_min", {{"QualitySet", int_min}}},
        {"ads_status_3", {{"AdsStatus", 3}}},
        {"ads_status_minus_1", {{"AdsStatus", -1}}},
        {"consent_garbled", {{"Gdpr", "\xff\xfe Show\nRelevant\x01"s}}},
        {"daily_bonus_garbled", {{"DAILY_BONUS_LAST_TIME_", "yesterday at noon"s}}},
        {"daily_bonus_empty", {{"DAILY_BONUS_LAST_TIME_", ""s}}},
        {"daily_bonus_overflow", {{"DAILY_BONUS_LAST_TIME_", "99999999999999999999999"s}}},
        {"daily_bonus_int64_min", {{"DAILY_BONUS_LAST_TIME_", "-9223372036854775808"s}}},
        {"daily_bonus_past_year_9999", {{"DAILY_BONUS_LAST_TIME_", "253402300800"s}}},
        {"daily_bonus_spaced", {{"DAILY_BONUS_LAST_TIME_", " 1767225600"s}}},
        {"daily_calendar_extremes",
         {{std::string(DailyRewardCalendar::last_day_key), int_max},
          {std::string(DailyRewardCalendar::last_prize_key), int_min}}},
        {"daily_calendar_negative",
         {{std::string(DailyRewardCalendar::last_day_key), -100000},
          {std::string(DailyRewardCalendar::last_prize_key), 99}}},
        {"wrong_types",
         {{"SelectMode", "one"s},
          {"SelectLevel", 2.5f},
          {"SelectIem", "3"s},
          {"TotalCash", 1.5f},
          {"Volume", "loud"s},
          {"QualitySet", 1.0f},
          {"Gdpr", 1},
          {"DAILY_BONUS_LAST_TIME_", 1767225600},
          {"HighestLevelM1", "9"s},
          {"UnlockItem2", 1.0f}}},
    };
    // Everything wrong at once.
    BadCase all{"everything_at_once", {}};
    // Cases are picked by name, and a name that matches nothing is skipped without a word, so
    // renaming a case above means renaming it here too. No two picks set the same key: level_11 is
    // in, so level_0 and mode_7, which also set SelectLevel or SelectMode, are not. The picks add
    // up to 19 values.
    for (const char* pick : {"plane_57", "level_11", "highest_extremes", "cash_int_max", "coins_int_max",
                             "planes_owned_2_and_minus_1", "sound_5", "volume_nan", "quality_9", "ads_status_3",
                             "consent_garbled", "daily_bonus_garbled", "daily_calendar_extremes"})
        for (const auto& c : cases)
            if (std::string(c.name) == pick) all.values.insert(all.values.end(), c.values.begin(), c.values.end());
    // Appended only after the loop, which iterates over this same vector; growing it inside would
    // invalidate the iterators.
    cases.push_back(all);
    return cases;
}

// Exactly one get_if returns a pointer, so one setter runs for each value and nothing is
// converted: TotalCash 1.5f is stored as a float under a key that other cases write as an int.
void put(PrefStore& store, const BadValue& v) {
    if (const int* i = std::get_if<int>(&v.value)) store.set_int(v.key, *i);
    if (const float* f = std::get_if<float>(&v.value)) store.set_float(v.key, *f);
    if (const std::string* s = std::get_if<std::string>(&v.value)) store.set_string(v.key, *s);
}

bool a_control_takes_input(GameApp& game) {
    // Laid out anew before each probe, so the rectangles belong to the state the last monkey step
    // left.
    game.ui().layout(game.engine());
    // Any hit at a widget's centre counts, even when another widget drawn there takes it. With
    // nothing to draw the answer is false.
    for (const Widget* w : game.ui().draw_order())
        if (game.ui().hit(w->rect.centre()) != nullptr) return true;
    return false;
}

class BadStoredValues : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadStoredValues, EveryScreenStartsAndPlays) {
    const char* scenes[] = {"GameMenu", "GamePlay", "GameEnd"};
    for (const char* scene : scenes) {
        // The menu and the flight run once, with won false; GameEnd runs for a loss and for a win.
        // That makes four runs for each case.
        for (bool won : {false, true}) {
            if (won && std::string(scene) != "GameEnd") continue;
            SCOPED_TRACE(std::string(scene) + (won ? " after a win" : ""));
            GameApp game(GameConfig{});
            // The bad values must be in the store before start(), so that the first screen already
            // starts with them.
            for (const auto& v : GetParam().values) put(game.store(), v);
            GameManager::LevelCompleted = won;  // the level end pays what the session left
            GameManager::LevelScore = won ? 1500 : 0;
            game.start(scene);
            Monkey monkey(game, 5);
            bool offered_input = false;
            // 720 frames, which is 12 s at 60 frames a second.
            for (int frame = 0; frame < 60 * 12; ++frame) {
                monkey.step();
                // The short circuit ends the probing, and its extra layout() calls, at the first
                // frame where a control answers.
                offered_input = offered_input || a_control_takes_input(game);
            }
            EXPECT_TRUE(offered_input) << "no control took input in 12 s";
            // ADD_FAILURE does not leave the test, so each violation is listed and shutdown() is
            // still reached.
            for (const auto& v : monkey.violations()) ADD_FAILURE() << v;
            game.shutdown();
        }
    }
    // These are static and outlive each GameApp; without the reset, later tests in the same
    // process would begin with the last run's win and its score of 1500.
    GameManager::LevelCompleted = false;
    GameManager::LevelScore = 0;
}

INSTANTIATE_TEST_SUITE_P(Reliability, BadStoredValues, ::testing::ValuesIn(bad_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With every key wrong at once, the autopilot still gets from the menu through the hangar, the
// selections and the flight to the level end, as a player would.
TEST(BadStoredValuesThroughEveryScreen, AutopilotWinsALevelOnAStoreWithEverythingWrong) {
    // Kept in a local because the loop below walks a vector inside it; calling bad_cases().back()
    // in the loop header would leave a reference into a destroyed temporary.
    const auto cases = bad_cases();
    GameApp game(GameConfig{});
    for (const auto& v : cases.back().values) put(game.store(), v);
    game.start("GameMenu");
    std::vector<std::string> lines;
    const AutoplayReport report = run_autoplay_headless(
        game, {{1, 1}}, [&](const std::string& l) { lines.push_back(l); }, 60 * 60 * 10);
    // The autopilot's last line is added to the failure text, and the empty check guards back(),
    // which is undefined on an empty vector.
    EXPECT_TRUE(report.all_won) << report.failure << (lines.empty() ? "" : "\n" + lines.back());
    game.shutdown();
}

// Levels open one past the highest completed level, whatever the store holds.
TEST(BadStoredValuesThroughEveryScreen, AutopilotPlanReadsAnyHighestLevel) {
    struct Case {
        int highest;
        std::vector<LevelPick> plan;
    };
    // Each row asks for level 5 and expects the levels from the first open one up to it. Highest 3
    // opens level 4, so the plan is 4, 5; negative values begin at 1, and 11 or int_max leave only
    // 5.
    const Case cases[] = {
        {int_max, {{1, 5}}},
        {int_min, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
        {-5, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
        {3, {{1, 4}, {1, 5}}},
        {11, {{1, 5}}},
    };
    for (const auto& c : cases) {
        // A new store for each row, so no earlier highest level carries over.
        auto store = PrefStore::in_memory();
        saved::write(*store, saved::HighestLevelM1, c.highest);
        EXPECT_EQ(reachable_plan({{1, 5}}, *store), c.plan) << "highest " << c.highest;
    }
}

}  // namespace
}  // namespace nq::test
