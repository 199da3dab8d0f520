#include "platform/render/detail_level.h"

#include "platform/core/components.h"
#include "platform/core/mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace nq {

ViewedBounds view_bounds(glm::vec3 camera, float pixels_per_radian, glm::vec3 centre, float radius) {
    const float to_centre = glm::length(centre - camera);
    ViewedBounds v;
    v.distance = std::max(to_centre - radius, 0.0f);
    // Inside its own bounds an object covers the whole view.
    v.screen_px = to_centre > radius ? radius / to_centre * pixels_per_radian : 1e9f;
    return v;
}

int choose_detail(const MeshRenderer& renderer, const ViewedBounds& seen, const DetailLevel& detail) {
    if (renderer.scenery && (seen.distance > detail.draw_distance || seen.screen_px < detail.min_screen_px)) return -1;
    int chosen = 0;
    for (std::size_t k = 0; k < renderer.lods.size(); ++k)
        if (renderer.lods[k].mesh && seen.distance >= renderer.lods[k].distance * detail.lod_scale)
            chosen = static_cast<int>(k) + 1;
    return chosen;
}

int shadow_detail(const MeshRenderer& renderer, int chosen) {
    if (chosen != 0 || !renderer.scenery || renderer.lods.empty()) return chosen;
    const auto& coarser = renderer.lods.front().mesh;
    // An empty coarser mesh means "nothing drawn from there on", not an outline.
    return coarser && !coarser->indices.empty() ? 1 : 0;
}

}  // namespace nq
