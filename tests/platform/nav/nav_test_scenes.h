#pragma once
// Small levels for the navigation tests: a flat 100 m x 100 m field, cut by a wall along
// z = 50 from x = 0 to x = 80, so walks from the south half to the north half go round its east end.
#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <memory>

namespace nq::test {

inline constexpr float wall_z = 50.0f;
inline constexpr float wall_end_x = 80.0f;
inline constexpr float wall_half_thickness = 0.5f;

inline NavGeometry walled_field() {
    NavGeometry g;
    g.add_ground_rect({0.0f, 0.0f}, {100.0f, 100.0f}, 0.0f);
    g.add_box({wall_end_x / 2, 1.5f, wall_z}, {wall_end_x / 2, 1.5f, wall_half_thickness});
    return g;
}

inline std::unique_ptr<NavMesh> build_or_fail(const NavGeometry& g, const NavBuildSettings& s = {}) {
    std::string error;
    auto mesh = NavMesh::build(g, s, &error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// True when the segment a-b passes through the wall (or within margin of it).
inline bool crosses_wall(glm::vec3 a, glm::vec3 b, float margin = 0.0f) {
    const float lo = wall_z - wall_half_thickness - margin, hi = wall_z + wall_half_thickness + margin;
    if ((a.z < lo && b.z < lo) || (a.z > hi && b.z > hi)) return false;
    // Where the segment is in the wall's band, its x must lie beyond the wall's end.
    const float dz = b.z - a.z;
    auto x_at = [&](float z) { return dz == 0.0f ? a.x : a.x + (b.x - a.x) * (z - a.z) / dz; };
    const float band_lo = std::max(std::min(a.z, b.z), lo), band_hi = std::min(std::max(a.z, b.z), hi);
    return std::min(x_at(band_lo), x_at(band_hi)) < wall_end_x + margin;
}

}  // namespace nq::test
