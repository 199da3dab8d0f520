/*
 * Checks how a won level is rated: first the arithmetic that turns time left into one to three
 * stars, then the best result kept per mode and level. The storage tests each make their own
 * in-memory store, so nothing carries over from one to the next. They write through keep_best and
 * read back both through best and by the raw key, such as "BestStarsM1L4". The last test ties
 * those key names to the saved-state list, so a level without a listed key fails here.
 */
#include "session/level_stars.h"

#include "session/saved_state.h"

#include <gtest/gtest.h>

namespace nq::stars {
namespace {

TEST(LevelStars, TimeLeftOnTheClockGivesTheStars) {
    struct Case {
        float time_left, clock;
        int stars;
    };
    // Both bounds are inclusive: of 150 s, exactly 50 left still gives three stars and 49.9 gives
    // two. Of 160 s a third is 53.33, so 54 gives three and 53 two; a sixth is 26.67, so 26 gives
    // one.
    const Case cases[] = {
        {150.0f, 150.0f, 3}, {50.0f, 150.0f, 3}, {49.9f, 150.0f, 2},  // a third of 150 s is 50 s
        {25.0f, 150.0f, 2},  {24.9f, 150.0f, 1}, {0.0f, 150.0f, 1},   // a sixth is 25 s
        {-0.5f, 150.0f, 1},                                           // won as the clock ran out
        {54.0f, 160.0f, 3},  {53.0f, 160.0f, 2}, {26.0f, 160.0f, 1},  // mode 2's longer clock
        {10.0f, 0.0f, 1},    {10.0f, -5.0f, 1},                       // no clock: any win is one star
    };
    for (const Case& c : cases)
        EXPECT_EQ(for_time_left(c.time_left, c.clock), c.stars) << c.time_left << " s of " << c.clock;
}

TEST(LevelStars, BestIsKeptPerLevelAndModeAndNeverLowered) {
    auto store = PrefStore::in_memory();
    EXPECT_EQ(best(*store, 1, 4), 0) << "never won";
    EXPECT_EQ(keep_best(*store, 1, 4, 2), 2);
    EXPECT_EQ(keep_best(*store, 1, 4, 1), 2) << "a worse run keeps the best";
    EXPECT_EQ(keep_best(*store, 1, 4, 3), 3);
    EXPECT_EQ(store->get_int("BestStarsM1L4", -1), 3);
    EXPECT_EQ(best(*store, 2, 4), 0) << "mode 2 keeps its own";
    EXPECT_EQ(best(*store, 1, 5), 0);
    EXPECT_EQ(keep_best(*store, 2, 10, 9), 3) << "clamped to three";
    EXPECT_EQ(store->get_int("BestStarsM2L10", -1), 3);

    // Levels that are not there keep nothing.
    for (auto [mode, level] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 11}, {2, -1}}) {
        EXPECT_EQ(keep_best(*store, mode, level, 3), 0) << mode << ":" << level;
        EXPECT_EQ(best(*store, mode, level), 0);
    }
    // The two entries are M1L4 and M2L10: neither the reads nor the refused levels may leave a key
    // behind.
    EXPECT_EQ(store->entries().size(), 2u);
}

TEST(LevelStars, StoredValuesOutsideTheRangeReadAsNoBestAndAreReplacedByAWin) {
    auto store = PrefStore::in_memory();
    for (int bad : {-1, 4, 1000}) {
        store->set_int("BestStarsM1L2", bad);
        EXPECT_EQ(best(*store, 1, 2), 0) << bad;
    }
    store->set_float("BestStarsM1L3", 2.0f);  // kept with the wrong type
    EXPECT_EQ(best(*store, 1, 3), 0);
    // The key still holds 1000 here, so a plain maximum of old and new would keep the bad value
    // over a real win.
    EXPECT_EQ(keep_best(*store, 1, 2, 1), 1);
    EXPECT_EQ(best(*store, 1, 2), 1);
}

TEST(LevelStars, EveryLevelHasItsOwnListedKey) {
    for (int mode = 1; mode <= 2; ++mode)
        for (int level = 1; level <= saved::levels_in(mode); ++level) {
            const auto key = saved::stars_key(mode, level);
            ASSERT_TRUE(key);
            EXPECT_EQ(key->name, "BestStarsM" + std::to_string(mode) + "L" + std::to_string(level));
            EXPECT_EQ(saved::key_type(key->name), PrefType::Int);
        }
}

}  // namespace
}  // namespace nq::stars
