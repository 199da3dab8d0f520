/*
 * Keeps a smoothed heading, pitch and aim offset for the camera and derives its position and
 * look-at point from them. Both snap() and update() finish in place(), which applies the offset
 * and the ground limit; the view functions then read the placed points. Since only angles and a
 * relative offset are smoothed, the target's speed adds no lag to the distance.
 */
#include "platform/vehicles/follow_camera.h"

#include "platform/vehicles/attitude.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace nq {
namespace {

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Share of the way to the target covered in dt with time constant tau (1 when tau is zero).
float blend(float dt, float tau) { return tau > 1e-4f ? 1.0f - std::exp(-dt / tau) : 1.0f; }

}  // namespace

FollowCamera::FollowCamera(const FollowCameraParams& params) : p_(params) {
    p_.position_time = std::max(p_.position_time, 0.0f);
    p_.look_time = std::max(p_.look_time, 0.0f);
    p_.pitch_follow = std::clamp(p_.pitch_follow, 0.0f, 1.0f);
}

void FollowCamera::snap(const glm::vec3& target, const glm::quat& orientation, const GroundQuery& ground) {
    if (!finite(target)) return;
    const Attitude a = attitude_of(glm::normalize(orientation));
    heading_ = a.heading;
    pitch_ = a.pitch * p_.pitch_follow;
    look_offset_ = orientation_from(a.heading, a.pitch) * glm::vec3(0.0f, 0.0f, p_.look_ahead) + kUp * p_.look_height;
    place(target, ground);
}

void FollowCamera::update(const glm::vec3& target, const glm::quat& orientation, float dt, const GroundQuery& ground) {
    // The negated test also turns away a NaN dt; the camera then keeps its last placement.
    if (!finite(target) || !(dt > 0.0f)) return;
    dt = std::min(dt, 1.0f);
    const float len = glm::length(orientation);
    // With an unusable orientation the camera holds its heading and eases back to level.
    const Attitude a =
        std::isfinite(len) && len > 1e-6f ? attitude_of(orientation / len) : Attitude{heading_, 0.0f, 0.0f};

    const float swing = blend(dt, p_.position_time);
    // Wrapping the difference first takes the short way round: from 3.0 to -3.0 rad the raw -6.0
    // becomes about +0.28.
    heading_ = wrap_angle(heading_ + wrap_angle(a.heading - heading_) * swing);
    pitch_ += (a.pitch * p_.pitch_follow - pitch_) * swing;

    // The aim leads with the target's own heading and pitch, so the view turns into a turn.
    const glm::vec3 aim =
        orientation_from(a.heading, a.pitch) * glm::vec3(0.0f, 0.0f, p_.look_ahead) + kUp * p_.look_height;
    look_offset_ += (aim - look_offset_) * blend(dt, p_.look_time);
    place(target, ground);
}

void FollowCamera::place(const glm::vec3& target, const GroundQuery& ground) {
    position_ = target + orientation_from(heading_, pitch_) * p_.offset;
    // The lift is not fed back into the smoothed pitch, so it ends as soon as the ground drops
    // away.
    position_.y = std::max(position_.y, ground_height(ground, position_.x, position_.z) + p_.ground_margin);
    look_at_ = target + look_offset_;
}

glm::vec3 FollowCamera::forward() const {
    const glm::vec3 d = look_at_ - position_;
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : heading_direction(heading_);
}

glm::quat FollowCamera::orientation() const {
    const glm::vec3 z = forward();
    // Looking straight up or down, the heading gives the picture's "up".
    const glm::vec3 up_hint = std::abs(z.y) < 0.999f ? kUp : heading_direction(heading_) * (z.y > 0.0f ? -1.0f : 1.0f);
    // The hint must not be parallel to z, or the cross product has no length to normalize.
    const glm::vec3 x = glm::normalize(glm::cross(up_hint, z));
    const glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

glm::mat4 FollowCamera::view_matrix() const {
    const glm::quat q = orientation();
    // Taking up from orientation() keeps lookAt valid in a vertical view, where world up would be
    // parallel to it.
    return glm::lookAt(position_, position_ + forward(), q * kUp);
}

}  // namespace nq
