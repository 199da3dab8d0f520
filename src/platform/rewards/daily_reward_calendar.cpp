/*
 * Works out which prize of a run a date belongs to, and pays it once. The last claim's day and
 * prize live in the preference store and are read afresh for each question, so nothing here goes
 * stale. A claim first checks that the date is past the last one, then picks the prize, then
 * records both and credits within one transaction. The helpers at the end build the text that
 * announces a prize.
 */
#include "platform/rewards/daily_reward_calendar.h"

#include <ctime>

namespace nq {

std::int32_t local_utc_offset(std::chrono::system_clock::time_point moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

// Rounding down, not toward zero, keeps moments before 1970 on their own date: -1 ms at offset 0
// is 1969-12-31.
std::chrono::sys_days date_at_offset(std::int64_t unix_ms, std::int32_t utc_offset) {
    const std::chrono::milliseconds local(unix_ms + static_cast<std::int64_t>(utc_offset) * 1000);
    return std::chrono::floor<std::chrono::days>(std::chrono::sys_time<std::chrono::milliseconds>(local));
}

namespace {

int day_number(std::chrono::sys_days d) { return static_cast<int>(d.time_since_epoch().count()); }

}  // namespace

DailyRewardCalendar::State DailyRewardCalendar::read() const {
    State s;
    // Day 0 is a real date, so a missing key stays an empty optional.
    if (store_.has_key(last_day_key)) s.last_day = store_.get_int(last_day_key, 0);
    s.last_prize = store_.get_int(last_prize_key, -1);
    if (s.last_prize < 0 || s.last_prize >= days) s.last_prize = -1;
    return s;
}

int DailyRewardCalendar::day_of(std::chrono::sys_days today) const {
    const State s = read();
    if (!s.last_day) return 0;
    const long long gap = static_cast<long long>(day_number(today)) - *s.last_day;
    if (gap <= 0) return s.last_prize < 0 ? 0 : s.last_prize;  // claimed today, or the clock went back
    // An unusable stored prize was read as -1 and gives 0 here; after the seventh day, 7 % 7 gives
    // 0 too.
    if (gap == 1) return (s.last_prize + 1) % days;            // the next day of the run
    return 0;                                                  // a missed day: start over
}

bool DailyRewardCalendar::can_claim(std::chrono::sys_days today) const {
    const State s = read();
    return !s.last_day || day_number(today) > *s.last_day;
}

int DailyRewardCalendar::claimed_in_run(std::chrono::sys_days today) const {
    const int day = day_of(today);
    // Days count from 0: with day 3 still unclaimed three are paid, once claimed four.
    return can_claim(today) ? day : day + 1;
}

std::optional<DailyPrize> DailyRewardCalendar::claim(std::chrono::sys_days today, const Credit& credit) {
    if (!can_claim(today)) return std::nullopt;
    const int day = day_of(today);
    const DailyPrize& prize = prizes_[static_cast<std::size_t>(day)];
    // The claimed day and its prize are one change; a store that refuses it now holds it whole.
    store_.transaction([&] {
        store_.set_int(last_day_key, day_number(today));
        store_.set_int(last_prize_key, day);
        if (credit) credit(prize);
    });
    return prize;
}

// A single pass, so a "{1}" inside `a` is not expanded; other braces, such as "{2}", are copied as
// they stand.
std::string fill_template(std::string_view text, std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(text.size() + a.size() + b.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && (text[i + 1] == '0' || text[i + 1] == '1')) {
            out += text[i + 1] == '0' ? a : b;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string prize_message(const DailyPrize& prize, std::string_view amount_template, std::string_view unit_template) {
    if (prize.amount >= 1) return fill_template(amount_template, std::to_string(prize.amount), prize.unit);
    return fill_template(unit_template, prize.unit);
}

}  // namespace nq
