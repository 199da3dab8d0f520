#pragma once
// The daily-bonus clock: survives scene loads, and each time it is enabled works out how long ago
// the stored last daily bonus was. At quit it records that the game was left.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace nq {

// The packed date-time the store keeps: a signed 64-bit count of whole seconds since
// 1970-01-01 00:00:00 UTC, as decimal text ("1767225600" is 2026-01-01 00:00:00 UTC). Only the
// moments of the years 1 to 9999 are dates; anything else does not unpack.
inline constexpr std::int64_t packed_time_min = -62135596800;  // 0001-01-01 00:00:00
inline constexpr std::int64_t packed_time_max = 253402300799;  // 9999-12-31 23:59:59
std::int64_t pack_time(std::chrono::system_clock::time_point moment);
// The whole text must be the decimal number (an optional '-', digits, nothing else) of a date.
std::optional<std::int64_t> unpack_time(std::string_view text);

class TimeManagement final : public Behaviour {
public:
    std::chrono::seconds bonusTimeDifference{0};  // since the stored last daily bonus
    static Ref<TimeManagement> instance;          // the clock most recently enabled
    static constexpr std::string_view DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";
    static constexpr std::string_view DONT_SHOW_AGAIN = "DONT_SHOW_AGAIN_";

    // Where the current date and time come from (tests set their own). Empty: the engine's
    // device clock, which the program sets (and a replay brings back).
    std::function<std::chrono::system_clock::time_point()> clock;

    void GetTheTimeDifference();

private:
    void on_create() override;
    void on_enable() override;
    void on_app_quit() override;
};

}  // namespace nq
