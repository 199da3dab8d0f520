#include "platform/vehicles/chase_camera.h"

#include "platform/core/scene_object.h"

#include <cmath>

namespace nq {

void ChaseCamera::on_late(float dt) {
    SceneObject* t = target.get();
    if (!t) return;
    SceneObject& self = object();
    // Follow the heading only, so a banked plane does not roll the view.
    glm::vec3 fwd = t->forward();
    fwd.y = 0.0f;
    if (glm::length(fwd) < 1e-4f) fwd = {0, 0, 1};
    fwd = glm::normalize(fwd);
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), fwd);
    const glm::vec3 goal = t->position() + side * offset.x + glm::vec3(0, offset.y, 0) + fwd * offset.z;
    glm::vec3 p = goal;
    if (!snap_ && dt > 0.0f) {
        const float k = 1.0f - std::exp(-dt / std::max(follow_time, 1e-3f));
        p = self.position() + (goal - self.position()) * k;
    }
    snap_ = false;
    if (p.y < ground_height + ground_margin) p.y = ground_height + ground_margin;
    self.set_position(p);
    self.look_at(t->position() + t->forward() * look_ahead);
}

}  // namespace nq
