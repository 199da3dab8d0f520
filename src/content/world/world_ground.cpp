/*
 * Finds the height under a point as the highest of the paving and the grids that cover it, so the
 * order in which surfaces are added does not matter.
 */
#include "content/world/world_ground.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <limits>

namespace nq {

void WorldGround::add_surface(std::shared_ptr<const HeightGrid> grid, const glm::mat4& to_world) {
    surfaces_.push_back({std::move(grid), to_world, glm::inverse(to_world)});
}

bool WorldGround::on_paving(float x, float z) const {
    for (const glm::vec4& r : paved_)
        if (x >= r.x && x <= r.z && z >= r.y && z <= r.w) return true;
    return false;
}

float WorldGround::height(float x, float z) const {
    // Stays minus infinity when neither paving nor a grid lies under the point, so callers must
    // expect that value.
    float best = -std::numeric_limits<float>::infinity();
    if (on_paving(x, z)) best = 0.0f;
    for (const Surface& s : surfaces_) {
        // The y of 0 is a placeholder: with only a move, a turn about y and a scale, it cannot
        // change local x and z.
        const glm::vec4 local = s.to_local * glm::vec4(x, 0.0f, z, 1.0f);
        if (!s.grid->covers(local.x, local.z)) continue;
        const float h = s.grid->at(local.x, local.z);
        best = std::max(best, (s.to_world * glm::vec4(local.x, h, local.z, 1.0f)).y);
    }
    return best;
}

}  // namespace nq
