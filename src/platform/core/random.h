#pragma once
// Seedable random numbers with the two ranges the game uses.
#include <cstdint>
#include <random>

namespace nq {

class Random {
public:
    explicit Random(std::uint64_t seed = 20261222) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // Uniform in [a, b], both ends included. Returns a when b <= a.
    float range(float a, float b);
    // Uniform in [a, b), upper end excluded. Returns a when b <= a.
    int range(int a, int b);

    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

}  // namespace nq
