#pragma once
// A seven-day calendar of prizes with one claim per calendar day (the player's local date).
// Claims on consecutive days walk through the seven prizes and start over after the seventh; a
// missed day starts over at the first. Its state is two entries of its own in the preference
// store. A date earlier than the last claim (the clock was moved back) can claim nothing until
// the calendar passes the day of that claim again, so no day is paid twice.
#include "platform/store/pref_store.h"

#include <array>
#include <cstdint>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nq {

struct DailyPrize {
    int amount = 0;    // coins (or units) paid; below 1 the prize is its unit text alone
    std::string unit;  // "Coins", or the prize's own text
};

// Seconds the local time zone is ahead of UTC at `moment`.
std::int32_t local_utc_offset(std::chrono::system_clock::time_point moment);
// The date at a moment (unix milliseconds) in a zone `utc_offset` seconds ahead of UTC.
std::chrono::sys_days date_at_offset(std::int64_t unix_ms, std::int32_t utc_offset);

class DailyRewardCalendar {
public:
    static constexpr int days = 7;
    // Local date of the last claim, as days since 1970-01-01; absent until the first claim.
    static constexpr std::string_view last_day_key = "DailyRewardLastDay";
    // The calendar day (0..6) the last claim paid; another value counts as "start over".
    static constexpr std::string_view last_prize_key = "DailyRewardLastPrize";

    using Prizes = std::array<DailyPrize, days>;
    using Credit = std::function<void(const DailyPrize&)>;

    DailyRewardCalendar(PrefStore& store, Prizes prizes) : store_(store), prizes_(std::move(prizes)) {}

    const Prizes& prizes() const { return prizes_; }
    // The calendar day (0..6) that `today` belongs to: the one a claim today pays, or the one
    // already claimed today (or, with the clock moved back, the last one claimed).
    int day_of(std::chrono::sys_days today) const;
    bool can_claim(std::chrono::sys_days today) const;
    // Days of the current run already claimed, up to and including today's when claimed.
    int claimed_in_run(std::chrono::sys_days today) const;
    // Pays today's prize: `credit` runs inside the same store transaction as the calendar's own
    // writes, so the claim and the payment land together or not at all. nullopt when today has
    // no claim left (or the disk refused, in which case nothing changed).
    std::optional<DailyPrize> claim(std::chrono::sys_days today, const Credit& credit);

private:
    struct State {
        std::optional<int> last_day;
        int last_prize = -1;
    };
    State read() const;

    PrefStore& store_;
    Prizes prizes_;
};

// The prize's message: "Congrates You have got {0} {1}!" with the amount and unit for a prize of
// 1 or more, else "You got {0}!" with the unit. The templates are the widget's texts.
std::string prize_message(const DailyPrize& prize, std::string_view amount_template, std::string_view unit_template);
// `text` with every "{0}" replaced by `a` and every "{1}" by `b`.
std::string fill_template(std::string_view text, std::string_view a, std::string_view b = {});

}  // namespace nq
