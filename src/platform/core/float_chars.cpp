/*
 * Converts floating-point numbers to and from text. The portable calls rest on printf and strtod:
 * shortest tries growing digit counts and then picks the shorter notation, while parse turns away
 * what strtod would take but from_chars would not. The public calls forward to these or to the
 * standard library, as chosen when compiling. Nothing is kept between calls.
 */
#include "platform/core/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <algorithm>

// libstdc++ 11 and later have the floating-point forms; libc++ gained them after version 13.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define NQ_FLOAT_CHARS_FALLBACK 1
#endif

namespace nq {

namespace {

// The shortest of %.1g .. %.Ng that reads back to the same value.
template <class T>
std::to_chars_result shortest(char* first, char* last, T value, int max_digits) {
    char buf[64];
    int n = 0;
    // NaN is settled first: it equals nothing, itself included, so the digit search below could
    // never succeed on it.
    if (std::isnan(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        // Infinity has no exponent part for the code below to split off.
        n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
    } else {
        // The precision of %e counts digits after the point, hence digits - 1: 1200 fails as
        // "1e+03" and stops at "1.2e+03" with digits 2.
        int digits = 1;
        for (; digits <= max_digits; ++digits) {
            n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
            if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
        }
        // Scientific as to_chars writes it ("1e+20", "1.5e-07"), or plain when that is no longer.
        char* e = std::strchr(buf, 'e');
        const int exponent = std::atoi(e + 1);
        char mantissa[32];
        std::snprintf(mantissa, sizeof mantissa, "%.*s", static_cast<int>(e - buf), buf);
        char sci[64];
        std::snprintf(sci, sizeof sci, "%se%c%02d", mantissa, exponent < 0 ? '-' : '+', std::abs(exponent));
        char plain[400];
        // Decimals that keep the same significant digits. 1234.5 has 5 digits and exponent 3, so 1
        // decimal: 6 characters against 10 for "1.2345e+03", and plain wins. 1e20 takes 21 against
        // 5 and stays scientific.
        const int decimals = std::max(0, digits - 1 - exponent);
        const int np = std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(value));
        const int ns = static_cast<int>(std::strlen(sci));
        if (np <= ns) {
            std::memcpy(buf, plain, static_cast<std::size_t>(np) + 1);
            n = np;
        } else {
            std::memcpy(buf, sci, static_cast<std::size_t>(ns) + 1);
            n = ns;
        }
    }
    // The output gets no terminator; the returned pointer marks its end. When the text does not
    // fit, nothing is written.
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, std::errc{}};
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    // from_chars accepts an optional '-', then digits, a point, "inf" or "nan": nothing strtod
    // would skip or take besides (space, '+', a hex prefix).
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == '+' || *p == ' ') return {first, std::errc::invalid_argument};
    // "0x1p3" is hex to strtod but a plain 0 followed by other text to from_chars.
    if (*p == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
    if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' ||
          *p == 'N'))
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);  // strtod needs its end marked
    char* end = nullptr;
    errno = 0;
    // strtof rounds straight to float; going through double could round twice.
    const T d = std::is_same_v<T, float> ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Maps the stop in the copy back to the caller's text: "1.5abc" gives first + 3.
    const char* stop = first + (end - text.c_str());
    // value stays untouched, but the pointer is already past the number, so a caller can skip it.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = d;
    return {stop, std::errc{}};
}

}  // namespace

namespace portable {
// 9 significant digits are enough to get any float back, and 17 any double.
std::to_chars_result float_to_chars(char* first, char* last, float value) { return shortest(first, last, value, 9); }
std::to_chars_result float_to_chars(char* first, char* last, double value) { return shortest(first, last, value, 17); }
std::from_chars_result float_from_chars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
std::from_chars_result float_from_chars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}
}  // namespace portable

#if NQ_FLOAT_CHARS_FALLBACK
std::to_chars_result float_to_chars(char* first, char* last, float value) {
    return portable::float_to_chars(first, last, value);
}
std::to_chars_result float_to_chars(char* first, char* last, double value) {
    return portable::float_to_chars(first, last, value);
}
std::from_chars_result float_from_chars(const char* first, const char* last, float& value) {
    return portable::float_from_chars(first, last, value);
}
std::from_chars_result float_from_chars(const char* first, const char* last, double& value) {
    return portable::float_from_chars(first, last, value);
}
#else
std::to_chars_result float_to_chars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result float_to_chars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::from_chars_result float_from_chars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result float_from_chars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif

}  // namespace nq
