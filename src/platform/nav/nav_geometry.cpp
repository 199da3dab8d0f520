#include "platform/nav/nav_geometry.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace nq {

void NavGeometry::add_ground_rect(glm::vec2 min_xz, glm::vec2 max_xz, float y) {
    const auto base = static_cast<std::uint32_t>(verts.size());
    verts.push_back({min_xz.x, y, min_xz.y});
    verts.push_back({min_xz.x, y, max_xz.y});
    verts.push_back({max_xz.x, y, max_xz.y});
    verts.push_back({max_xz.x, y, min_xz.y});
    // Counter-clockwise seen from above, so the face points up for the slope test.
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavGeometry::add_box(glm::vec3 center, glm::vec3 half_extents, float yaw_degrees) {
    const float c = std::cos(glm::radians(yaw_degrees));
    const float s = std::sin(glm::radians(yaw_degrees));
    NavObstacle box;
    box.bottom = center.y - half_extents.y;
    box.top = center.y + half_extents.y;
    const glm::vec2 corners[] = {{-half_extents.x, -half_extents.z},
                                 {half_extents.x, -half_extents.z},
                                 {half_extents.x, half_extents.z},
                                 {-half_extents.x, half_extents.z}};
    for (const glm::vec2 k : corners) {
        // Same sense as a yaw about +y applied to (x, z).
        box.footprint.push_back({center.x + c * k.x + s * k.y, center.z - s * k.x + c * k.y});
    }
    obstacles.push_back(std::move(box));
}

}  // namespace nq
