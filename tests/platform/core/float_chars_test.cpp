// The printf/strtod forms of float to and from text, used where the standard library has no
// floating-point to_chars/from_chars (the page's), give what the standard forms give.
#include "platform/core/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace nq {
namespace {

// Formats v into a 64-byte stack buffer and returns only the characters before the end pointer,
// since neither writer adds a terminating null. This helper and portable_text differ just in the
// writer they call, so the first test can compare their strings directly, while the second runs
// both readers over the same text.
template <class T>
std::string standard_text(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc{});
    return std::string(buf, end);
}

template <class T>
std::string portable_text(T v) {
    char buf[64];
    auto [end, ec] = portable::float_to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc{});
    return std::string(buf, end);
}

TEST(FloatChars, WritesTheSameShortestTextAsTheStandardForm) {
    const float fixed[] = {
        0.0f,    -0.0f,        1.0f,          -1.5f,  0.1f,         100.0f, 1e7f,
        1.5e-7f, 123456789.0f, 3.4028235e38f, 1e-45f, 0.016666668f, 640.0f, std::numeric_limits<float>::infinity()};
    for (float v : fixed) EXPECT_EQ(portable_text(v), standard_text(v)) << v;
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t b = bits(rng);
        float v;
        // Copying the bits gives a uniform spread over exponents, subnormals and infinities, which
        // drawing float values would not.
        std::memcpy(&v, &b, sizeof v);
        if (std::isnan(v)) continue;
        ASSERT_EQ(portable_text(v), standard_text(v)) << "bits " << b;
    }
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, 5e-324, 60.0};
    for (double v : doubles) EXPECT_EQ(portable_text(v), standard_text(v)) << v;
}

TEST(FloatChars, ReadsWhatTheStandardFormReadsAndRefusesWhatItRefuses) {
    const char* texts[] = {"1",  "-2.5", "0.016666668", "1e10", "1.5e-07", "inf", "-inf",  ".5",      "5.", "1e",
                           "+1", " 1",   "0x10",        "-",    "",        "abc", "12abc", "1e99999", "-0"};
    for (const char* t : texts) {
        const char* end = t + std::strlen(t);
        // Both start from the same value because a refused parse leaves its target untouched; the
        // values are compared only on success.
        float a = 42.0f, b = 42.0f;
        const auto sa = std::from_chars(t, end, a);
        const auto sb = portable::float_from_chars(t, end, b);
        EXPECT_EQ(sa.ec, sb.ec) << '"' << t << '"';
        // The stopping point matters as much as the value: "12abc" must stop after 2 characters,
        // "1e" and "0x10" after 1.
        EXPECT_EQ(sa.ptr - t, sb.ptr - t) << '"' << t << '"';
        if (sa.ec == std::errc{}) {
            EXPECT_EQ(a, b) << '"' << t << '"';
        }
    }
}

}  // namespace
}  // namespace nq
