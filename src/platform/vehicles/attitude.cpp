#include "platform/vehicles/attitude.h"

#include <algorithm>
#include <cmath>

namespace nq {

Attitude attitude_of(const glm::quat& q) {
    const glm::vec3 fwd = q * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = q * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = q * glm::vec3(-1.0f, 0.0f, 0.0f);
    Attitude a;
    // With the nose straight up or down, the heading is the one the belly (or the back) faces.
    a.heading = std::abs(fwd.y) < 0.999f ? std::atan2(fwd.x, fwd.z) : std::atan2(-fwd.y * up.x, -fwd.y * up.z);
    a.pitch = std::asin(std::clamp(fwd.y, -1.0f, 1.0f));
    a.bank = std::atan2(-right.y, up.y);
    return a;
}

glm::quat orientation_from(float heading, float pitch, float bank) {
    return glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)) * glm::angleAxis(pitch, glm::vec3(-1.0f, 0.0f, 0.0f)) *
        glm::angleAxis(bank, glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::vec3 heading_direction(float heading) { return {std::sin(heading), 0.0f, std::cos(heading)}; }

float wrap_angle(float radians) { return std::remainder(radians, 6.28318530717958f); }

}  // namespace nq
