#include "content/autopilot/ground_guidance.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace nq {

PadCommand GroundGuidance::towards(const GroundVehicleState& s, glm::vec2 target, float radius,
                                   bool hold_short) const {
    PadCommand c;
    const float distance = glm::length(target - glm::vec2(s.position.x, s.position.z));
    // Waiting: stop where braking from this speed ends, well clear of the pad's edge.
    const float stopping = s.speed * s.speed / (2.0f * std::max(model_.params().brake_decel, 0.5f));
    if (hold_short && distance < radius + stopping + model_.params().wheelbase * 2.0f + 4.0f) {
        c.brake = true;
        return c;
    }
    // Aim for its middle: the trigger counts from its edge, so the vehicle is in well before it stops.
    const GroundVehicleInput in = model_.drive_towards(s, target, std::max(radius * 0.3f, 0.5f));
    c.roll = in.steer;
    c.forward = in.throttle;
    c.brake = in.brake;
    return c;
}

}  // namespace nq
