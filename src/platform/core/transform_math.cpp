/*
 * Converts between Euler degrees and quaternions, builds facing rotations and steps points toward
 * a target. The two Euler functions share one rotation order and must change together, or angles
 * will not survive a round trip.
 */
#include "platform/core/transform_math.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace nq {

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which this brings back to
    // 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

glm::quat quat_from_euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 euler_from_quat(const glm::quat& qin) {
    // Inverse of R = Ry * Rx * Rz. Matrix element m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    // R[1][2] (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    // Near straight up or down, yaw and roll turn about the same axis and only their combination
    // can be read. Roll is set to 0 and yaw takes it all: pitch 90, yaw 50, roll 20 reads back as
    // 90, 30, 0.
    if (sx > 0.99999f || sx < -0.99999f) {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

glm::quat look_rotation(const glm::vec3& direction, const glm::vec3& up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = direction / len;
    glm::vec3 r = glm::cross(up, f);
    // With up parallel to the direction the cross product vanishes, so world z stands in, then a
    // fixed x axis if that is parallel too.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

glm::vec3 move_towards(const glm::vec3& from, const glm::vec3& to, float max_distance) {
    const glm::vec3 d = to - from;
    const float dist = glm::length(d);
    if (dist <= max_distance || dist < 1e-9f) return to;
    return from + d / dist * max_distance;
}

}  // namespace nq
