#pragma once
// Smooth, repeatable noise for shaping the island: the same seed and point always give the same value.
#include <cstdint>

namespace nq {

// Value noise on a unit lattice, in 0..1.
float value_noise(float x, float z, std::uint32_t seed);
// Octaves of value noise, each twice as fine and half as strong, in about -1..1.
float fractal_noise(float x, float z, std::uint32_t seed, int octaves = 4);
// A hash of a lattice point in 0..1.
float lattice_hash(int x, int z, std::uint32_t seed);

}  // namespace nq
