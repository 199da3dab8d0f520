// The daily-reward calendar: one claim per calendar day, the seven-day run, a missed day, the
// clock moved back, damaged state, a refused disk, and the prize messages.
#include "platform/rewards/daily_reward_calendar.h"

#include "platform/store/temp_folder.h"
#include "platform/store/write_faults.h"

#include <gtest/gtest.h>

#include <vector>

namespace nq {
namespace {

using namespace std::chrono;

// Drives DailyRewardCalendar with made-up days counted from day0, so the results do not depend on
// the system clock. The calendar keeps its last claim in a PrefStore; claim hands the prize to a
// callback and returns it, or returns nothing when the day cannot be claimed. Most tests go
// through the Calendar helper and its in-memory store. The disk test opens a real file whose
// writes can be made to fail, and the parameterised test covers the prize text alone.
constexpr sys_days day0 = sys_days(2026y / December / 22d);

// The seven amounts all differ, so an amount tells which day was paid. A prize with amount 0 is
// named by its unit alone.
DailyRewardCalendar::Prizes prizes() {
    return {{{100, "Coins"},
             {150, "Coins"},
             {200, "Coins"},
             {300, "Coins"},
             {400, "Coins"},
             {0, "a golden badge"},
             {1000, "Coins"}}};
}

struct Calendar {
    // Must stay above calendar: members are initialised in order of declaration, and calendar is
    // built from *store.
    std::unique_ptr<PrefStore> store = PrefStore::in_memory();
    DailyRewardCalendar calendar{*store, prizes()};
    std::vector<int> paid;

    // The amount paid on `day`, or -1 when nothing could be claimed.
    int claim(sys_days day) {
        const auto prize = calendar.claim(day, [&](const DailyPrize& p) { paid.push_back(p.amount); });
        // -1 cannot be mistaken for the badge, whose amount is 0.
        return prize ? prize->amount : -1;
    }
};

TEST(DailyRewardCalendar, ClaimedTwiceOnOneDayPaysOnce) {
    Calendar c;
    EXPECT_TRUE(c.calendar.can_claim(day0));
    EXPECT_EQ(c.claim(day0), 100);
    EXPECT_FALSE(c.calendar.can_claim(day0));
    EXPECT_EQ(c.claim(day0), -1);
    EXPECT_EQ(c.paid, std::vector<int>{100});
    // Once today is claimed, day_of still gives today's place in the run, counted from 0, and not
    // tomorrow's.
    EXPECT_EQ(c.calendar.day_of(day0), 0);
    EXPECT_EQ(c.calendar.claimed_in_run(day0), 1);
}

TEST(DailyRewardCalendar, ConsecutiveDaysWalkTheSevenPrizesThenStartOver) {
    Calendar c;
    std::vector<int> amounts;
    // Eight claims for seven prizes: the one on day0 + 7 wraps round to 100.
    for (int d = 0; d < 8; ++d) amounts.push_back(c.claim(day0 + days(d)));
    EXPECT_EQ(amounts, (std::vector<int>{100, 150, 200, 300, 400, 0, 1000, 100}));
}

TEST(DailyRewardCalendar, AMissedDayStartsTheRunOver) {
    Calendar c;
    c.claim(day0);
    c.claim(day0 + days(1));
    // Days 0 and 1 are claimed, so day 2 would carry on at index 2. Asking does not claim it, so
    // by day 3 a day has been missed and the index is 0.
    EXPECT_EQ(c.calendar.day_of(day0 + days(2)), 2);
    EXPECT_EQ(c.calendar.day_of(day0 + days(3)), 0);
    EXPECT_EQ(c.claim(day0 + days(3)), 100);
}

TEST(DailyRewardCalendar, ClockMovedBackClaimsNothingUntilTheCalendarPassesTheLastClaim) {
    Calendar c;
    c.claim(day0 + days(10));
    for (int d : {0, 9, 10}) {
        EXPECT_FALSE(c.calendar.can_claim(day0 + days(d))) << d;
        EXPECT_EQ(c.claim(day0 + days(d)), -1) << d;
    }
    EXPECT_EQ(c.calendar.claimed_in_run(day0), 1);
    // The refused claims left the saved run alone, so day 11 follows day 10 and pays the second
    // prize.
    EXPECT_EQ(c.claim(day0 + days(11)), 150) << "the next day carries the run on";
    EXPECT_EQ(c.paid, (std::vector<int>{100, 150}));
}

TEST(DailyRewardCalendar, DamagedPrizeIndexStartsTheRunOver) {
    Calendar c;
    c.claim(day0);
    // 42 lies outside the indexes 0..6. The next day does follow the last claim, so the bad index
    // alone is what restarts the run.
    c.store->set_int(DailyRewardCalendar::last_prize_key, 42);
    EXPECT_EQ(c.calendar.day_of(day0 + days(1)), 0);
    EXPECT_EQ(c.claim(day0 + days(1)), 100);
    c.store->set_string(DailyRewardCalendar::last_prize_key, "x");
    EXPECT_EQ(c.calendar.day_of(day0 + days(2)), 0);
}

// The claimed day and its prize stay one change: held whole while the disk refuses it, so the
// day cannot be claimed twice, and saved whole once the disk takes it.
TEST(DailyRewardCalendar, DiskRefusingTheClaimHoldsItWholeUntilTheDiskTakesIt) {
    test::TempFolder folder;
    const auto file = folder / "prefs.db";
    auto faults = std::make_shared<WriteFaults>();
    auto store = PrefStore::open(file, {}, {faults});
    store->set_int("TotalCash", 40);
    DailyRewardCalendar calendar(*store, prizes());
    // Set after the 40 is saved, so the file keeps that value while later writes are refused.
    faults->fail_after(0);
    // The callback pays into the same store the calendar writes to, which lets the cash and the
    // claimed day form one change.
    const auto prize = calendar.claim(day0, [&](const DailyPrize& p) { store->add_int("TotalCash", p.amount); });
    ASSERT_TRUE(prize.has_value());
    EXPECT_EQ(store->get_int("TotalCash"), 40 + prize->amount);
    EXPECT_FALSE(calendar.can_claim(day0));
    // A second store on the same file sees just what reached the disk. The temporary store lives
    // until the end of the full expression, long enough for the calendar that refers to it.
    EXPECT_TRUE(DailyRewardCalendar(*PrefStore::open(file, {}), prizes()).can_claim(day0))
        << "the file holds no claim yet";
    EXPECT_EQ(PrefStore::open(file, {})->get_int("TotalCash"), 40);
    faults->heal();
    EXPECT_TRUE(store->retry());
    auto reopened = PrefStore::open(file, {});
    EXPECT_EQ(reopened->get_int("TotalCash"), 40 + prize->amount);
    EXPECT_FALSE(DailyRewardCalendar(*reopened, prizes()).can_claim(day0));
}

struct MessageCase {
    DailyPrize prize;
    const char* shown;
};

class PrizeMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PrizeMessage, NamesTheAmountAndUnitOrTheUnitAlone) {
    const MessageCase& c = GetParam();
    // An amount above zero uses the first template, with {0} as the amount and {1} as the unit.
    // Zero or less uses the second, where {0} is the unit.
    EXPECT_EQ(prize_message(c.prize, "Congrates You have got {0} {1}!", "You got {0}!"), c.shown);
}

// In the last case the unit itself contains placeholders, and they must come out as plain text:
// inserted text is not searched again.
INSTANTIATE_TEST_SUITE_P(Prizes, PrizeMessage,
                         ::testing::Values(MessageCase{{50, "Coins"}, "Congrates You have got 50 Coins!"},
                                           MessageCase{{1, "Star"}, "Congrates You have got 1 Star!"},
                                           MessageCase{{0, "a golden badge"}, "You got a golden badge!"},
                                           MessageCase{{-5, "a hat"}, "You got a hat!"},
                                           MessageCase{{7, "{1} {0}"}, "Congrates You have got 7 {1} {0}!"}));

}  // namespace
}  // namespace nq
