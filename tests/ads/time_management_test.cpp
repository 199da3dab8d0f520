// The daily-bonus clock: the time since the stored last bonus, the packed date form it reads,
// the quit flag, and one clock for the run.
#include "ads/time_management.h"

#include "ads/ads_world.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

using Clock = std::chrono::system_clock;
// Tests the clock that measures how long ago the last daily bonus was taken. The stored moment is
// text holding whole seconds since 1970, which unpack_time turns into a number or refuses.
// TimeManagement reads it when enabled and keeps the difference from its replaceable clock
// function. The difference tests use a bare engine with a fixed clock, and the lifetime test runs
// the whole game to cover scene loads and shutdown.
constexpr std::int64_t new_year_2026 = 1767225600;  // 2026-01-01 00:00:00 UTC

Clock::time_point at(std::int64_t packed) { return Clock::time_point(std::chrono::seconds(packed)); }

TEST(TimeManagementPackedForm, RoundTripsAndRejectsWhatIsNotADate) {
    EXPECT_EQ(pack_time(at(new_year_2026)), new_year_2026);
    EXPECT_EQ(pack_time(at(new_year_2026) + std::chrono::milliseconds(999)), new_year_2026) << "whole seconds";
    // One millisecond before 1970 must give -1; cutting off the fraction would give 0.
    EXPECT_EQ(pack_time(at(0) - std::chrono::milliseconds(1)), -1) << "before 1970 rounds down too";

    // Both ends of the range are accepted and one second beyond either is refused. The text must
    // be digits with at most a leading minus: a space, a plus sign or a trailing letter rejects
    // all of it.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"1767225600", new_year_2026},
        {"-86400", -86400},
        {"0", 0},
        {"-62135596800", packed_time_min},
        {"253402300799", packed_time_max},
        {"253402300800", std::nullopt},  // the year 10000
        {"-62135596801", std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12x", std::nullopt},
        {" 12", std::nullopt},
        {"+12", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& [text, packed] : cases) EXPECT_EQ(unpack_time(text), packed) << '"' << text << '"';
}

struct DifferenceCase {
    const char* stored;  // nullptr: no key
    std::int64_t now;
    std::int64_t expected_seconds;
};

TEST(TimeManagementDifference, TimeSinceTheStoredBonusAndZeroWhenThereIsNoneToRead) {
    // 90061 is 86400 + 3600 + 60 + 1. A stored moment in the future gives a negative difference
    // instead of being held at zero.
    const DifferenceCase cases[] = {
        {nullptr, new_year_2026, 0},
        {"1767225600", new_year_2026 + 90061, 90061},  // one day, one hour, one minute, one second
        {"1767225600", new_year_2026 - 60, -60},       // a stored moment ahead of the clock
        {"-62135596800", new_year_2026, new_year_2026 - packed_time_min},
        {"garbled", new_year_2026, 0},
        {"", new_year_2026, 0},
        {"99999999999999999999", new_year_2026, 0},
    };
    for (const DifferenceCase& c : cases) {
        Engine engine;
        auto store = PrefStore::in_memory();
        engine.set_prefs(store.get());
        // A null leaves the key absent, which is a different case from the empty text written
        // further down the table.
        if (c.stored) saved::write(*store, saved::DAILY_BONUS_LAST_TIME_, c.stored);
        auto& clock = engine.create("TimeManagement").add<TimeManagement>();
        // The clock must be replaced before the first frame, because that is when the component is
        // enabled and takes its reading.
        clock.clock = [&c] { return at(c.now); };
        engine.frame(1.0f / 60.0f);
        EXPECT_EQ(TimeManagement::instance.get(), &clock);
        EXPECT_EQ(clock.bonusTimeDifference.count(), c.expected_seconds) << (c.stored ? c.stored : "(absent)");
    }
}

TEST(TimeManagementDifference, ReenablingReadsAgain) {
    Engine engine;
    auto store = PrefStore::in_memory();
    engine.set_prefs(store.get());
    saved::write(*store, saved::DAILY_BONUS_LAST_TIME_, std::to_string(new_year_2026));
    std::int64_t now = new_year_2026 + 10;
    auto& clock = engine.create("TimeManagement").add<TimeManagement>();
    // Captured by reference, so raising now below moves the component's clock on.
    clock.clock = [&now] { return at(now); };
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(clock.bonusTimeDifference.count(), 10);
    now += 3600;
    clock.set_enabled(false);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(clock.bonusTimeDifference.count(), 10) << "read when enabled, not every frame";
    clock.set_enabled(true);
    // Enabling reads at once, with no frame in between: 10 + 3600 = 3610.
    EXPECT_EQ(clock.bonusTimeDifference.count(), 3610);
}

TEST(TimeManagementLifetime, KeptAcrossLoadsOneForTheRunAndWritesTheQuitFlag) {
    test::AdsWorld w;
    w.game.start("GameMenu");
    TimeManagement* first = TimeManagement::instance.get();
    ASSERT_NE(first, nullptr);
    w.load("GamePlay");
    // The second menu visit builds another TimeManagement, which must give way to the first one.
    w.load("GameMenu");
    EXPECT_EQ(TimeManagement::instance.get(), first);
    EXPECT_EQ(w.engine().find_all<TimeManagement>().size(), 1u) << "each menu visit would add one otherwise";
    // The flag must be absent until shutdown, so that the 1 read afterwards can come from nothing
    // else.
    EXPECT_FALSE(w.store().has_key(saved::DONT_SHOW_AGAIN_.name));
    w.game.shutdown();
    EXPECT_EQ(saved::read(w.store(), saved::DONT_SHOW_AGAIN_), 1);
}

}  // namespace
}  // namespace nq
