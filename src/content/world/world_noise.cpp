/*
 * Hashes lattice points to repeatable values, blends the four around a point into smooth noise,
 * and sums octaves of that, each with its own seed.
 */
#include "content/world/world_noise.h"

#include <cmath>

namespace nq {

float lattice_hash(int x, int z, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, so negative coordinates and large seeds are well
    // defined.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h) / 4294967295.0f;
}

float value_noise(float x, float z, std::uint32_t seed) {
    // Floor, not truncation: -0.3 lies in cell -1 with u = 0.7, so cells join evenly across zero.
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float u = x - fx, v = z - fz;
    const float su = u * u * (3.0f - 2.0f * u), sv = v * v * (3.0f - 2.0f * v);
    const float a = lattice_hash(ix, iz, seed), b = lattice_hash(ix + 1, iz, seed);
    const float c = lattice_hash(ix, iz + 1, seed), d = lattice_hash(ix + 1, iz + 1, seed);
    return (a + (b - a) * su) + ((c + (d - c) * su) - (a + (b - a) * su)) * sv;
}

float fractal_noise(float x, float z, std::uint32_t seed, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * (value_noise(x, z, seed + static_cast<std::uint32_t>(i) * 101u) * 2.0f - 1.0f);
        norm += amp;
        x = x * 2.03f + 17.1f;
        z = z * 2.03f - 9.7f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the range the same for any octave count.
    return norm > 0.0f ? sum / norm : 0.0f;
}

}  // namespace nq
