#pragma once
// The height of the ground (runway, grass or sea surface) under a point, as the vehicles see it.
// The scene supplies it; an empty query means flat ground at height 0.
#include <cmath>
#include <functional>

namespace nq {

using GroundQuery = std::function<float(float x, float z)>;  // metres, world y

// Never returns a non-finite height: a query that has nothing to say (NaN or infinity) counts as sea level.
inline float ground_height(const GroundQuery& ground, float x, float z) {
    if (!ground) return 0.0f;
    const float h = ground(x, z);
    return std::isfinite(h) ? h : 0.0f;
}

}  // namespace nq
