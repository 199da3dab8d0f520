#pragma once
// How the flight screen writes numbers: at least two digits, zero-padded, a minus sign before
// the padded digits of a negative number (7 -> "07", 123 -> "123", -1 -> "-01").
#include <cstdint>
#include <string>

namespace nq {

inline std::string two_digits(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1u : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// The level clock as minutes ":" seconds of its whole seconds, both truncated toward zero.
inline std::string clock_text(float seconds_left) {
    // Clamped before the conversion: a float beyond the integer range has no whole value.
    const float clamped = !(seconds_left > -1e9f) ? -1e9f : (seconds_left > 1e9f ? 1e9f : seconds_left);
    const std::int64_t whole = static_cast<std::int64_t>(clamped);
    return two_digits(whole / 60) + ":" + two_digits(whole % 60);
}

}  // namespace nq
