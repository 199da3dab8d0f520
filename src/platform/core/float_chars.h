#pragma once
// Floating-point numbers to and from text, exactly as std::to_chars / std::from_chars do them
// (shortest text that reads back to the same value; no leading space, no '+', no "0x"; the locale
// never matters). Where the standard library lacks their floating-point forms (the page's libc++),
// the same results come from printf/strtod under the same rules.
#include <charconv>
#include <system_error>
#include <type_traits>

namespace nq {

std::to_chars_result float_to_chars(char* first, char* last, float value);
std::to_chars_result float_to_chars(char* first, char* last, double value);
std::from_chars_result float_from_chars(const char* first, const char* last, float& value);
std::from_chars_result float_from_chars(const char* first, const char* last, double& value);

// Any number, whole or not: whole ones go to std::from_chars as they are.
template <class T>
std::from_chars_result number_from_chars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return float_from_chars(first, last, value);
    else
        return std::from_chars(first, last, value);
}

// The printf/strtod forms themselves, on every build, so that they are tested where the standard
// forms exist to compare them with.
namespace portable {
std::to_chars_result float_to_chars(char* first, char* last, float value);
std::to_chars_result float_to_chars(char* first, char* last, double value);
std::from_chars_result float_from_chars(const char* first, const char* last, float& value);
std::from_chars_result float_from_chars(const char* first, const char* last, double& value);
}  // namespace portable

}  // namespace nq
