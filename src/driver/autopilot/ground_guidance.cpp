#include "driver/autopilot/ground_guidance.h"

#include "platform/vehicles/attitude.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

PadCommand GroundGuidance::towards(const GroundVehicleState& s, glm::vec2 target, float radius, bool hold_short) const {
    const GroundVehicleParams& p = model_.params();
    PadCommand c;
    const glm::vec2 to = target - glm::vec2(s.position.x, s.position.z);
    const float distance = glm::length(to);
    // Waiting: stop where braking from this speed ends, well clear of the pad's edge.
    const float stopping = s.speed * s.speed / (2.0f * std::max(p.brake_decel, 0.5f));
    if (hold_short && distance < radius + stopping + p.wheelbase * 2.0f + 4.0f) {
        c.brake = true;
        return c;
    }
    // The driving model's own plan steers, and backs up when the point lies inside its turns.
    const GroundVehicleInput in = model_.drive_towards(s, target, std::max(radius * 0.3f, 0.5f));
    c.roll = in.steer;
    if (in.throttle < 0.0f || in.brake) {
        c.forward = in.throttle;
        c.brake = in.brake;
        return c;
    }
    // Nothing to stop for: a pad counts from its edge. Full on, slower only for a turn still to make.
    const float error = std::abs(wrap_angle(std::atan2(to.x, to.y) - s.heading));
    const float wanted = p.max_speed * std::max(0.3f, std::cos(std::min(error, 1.5f)));
    if (s.speed > wanted + 1.0f)
        c.brake = true;
    else
        c.forward = 1.0f;
    return c;
}

}  // namespace nq
