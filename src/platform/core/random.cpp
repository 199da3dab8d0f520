#include "platform/core/random.h"

#include <cmath>
#include <limits>

namespace nq {

float Random::range(float a, float b) {
    if (!(b > a)) return a;
    // Draw on a closed grid of 2^24 + 1 points so that b itself can come out.
    constexpr std::uint32_t steps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> d(0, steps);
    const double t = static_cast<double>(d(gen_)) / steps;
    return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

}  // namespace nq
