#pragma once
// What a navigation mesh is built from: the ground the crew and vehicles walk on (triangles,
// walkable wherever their slope allows) and solid obstacles standing on it (buildings, parked
// trucks) that cut holes into it. Obstacles are prisms, so their roofs never become walkable islands.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace nq {

// A solid prism: a convex footprint in the (x, z) plane extruded from bottom to top (world y).
// Never walked on, however low; ground under it is walkable only where it stands higher than an
// agent above the ground (a wing, a raised walkway).
struct NavObstacle {
    std::vector<glm::vec2> footprint;  // convex polygon, (x, z) world units, either winding
    float bottom = 0.0f;
    float top = 0.0f;
};

struct NavGeometry {
    std::vector<glm::vec3> verts;
    std::vector<std::uint32_t> tris;  // ground triangles: index triples into verts
    std::vector<NavObstacle> obstacles;

    // A flat rectangle of ground at height y, corners given as (x, z).
    void add_ground_rect(glm::vec2 min_xz, glm::vec2 max_xz, float y);
    // A box obstacle: centre and half extents in world units, turned yaw_degrees about world up.
    void add_box(glm::vec3 center, glm::vec3 half_extents, float yaw_degrees = 0.0f);
};

}  // namespace nq
