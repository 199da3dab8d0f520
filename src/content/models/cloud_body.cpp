/*
 * Thickens a flat cloud by scaling its children in y, once.
 */
#include "content/models/cloud_body.h"

#include "platform/core/scene_object.h"

#include <algorithm>

namespace nq {

void CloudBody::on_frame(float) {
    const glm::vec3 scale = object().local_scale();
    if (scale.y > 0.0f)
        for (SceneObject* body : object().children()) {
            // A scale of (10, 2, 6) gives 0.32 * 10 / 2 = 1.6.
            const float stretch = std::max(1.0f, height_share * std::max(scale.x, scale.z) / scale.y);
            body->set_local_scale({1.0f, stretch, 1.0f});
        }
    set_enabled(false);
}

}  // namespace nq
