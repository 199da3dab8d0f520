#pragma once
// The chase camera behind the shown vehicle. It swings smoothly after the vehicle's heading (and part
// of its pitch, never its bank, so the horizon stays level), keeps its distance at any speed, looks at
// a point ahead of the vehicle, and never sinks below the ground. Smoothing is exponential in time,
// so it looks the same at any frame rate.
#include "platform/vehicles/ground_query.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace nq {

struct FollowCameraParams {
    glm::vec3 offset{0.0f, 4.0f, -14.0f};  // m in the vehicle's heading frame: +y up, +z ahead, +x left
    float look_ahead = 12.0f;              // m ahead of the vehicle the camera looks at
    float look_height = 1.5f;              // m above the vehicle's origin
    float position_time = 0.35f;           // s: time constant of the swing after the vehicle
    float look_time = 0.15f;               // s: time constant of the aim
    float pitch_follow = 0.5f;             // share of the vehicle's pitch the camera swings with
    float ground_margin = 1.5f;            // m kept between the camera and the ground
};

class FollowCamera {
public:
    explicit FollowCamera(const FollowCameraParams& params = {});

    // Jumps straight to the resting place behind the target (when the session places the vehicle).
    void snap(const glm::vec3& target_position, const glm::quat& target_orientation, const GroundQuery& ground);
    // Follows the target for dt seconds.
    void update(const glm::vec3& target_position, const glm::quat& target_orientation, float dt,
                const GroundQuery& ground);

    const glm::vec3& position() const { return position_; }
    const glm::vec3& look_at() const { return look_at_; }
    glm::vec3 forward() const;      // unit view direction
    glm::quat orientation() const;  // +z along the view, +y up, like every object in the world
    glm::mat4 view_matrix() const;  // for the renderer (looks along its -z)
    const FollowCameraParams& params() const { return p_; }

private:
    void place(const glm::vec3& target_position, const GroundQuery& ground);

    FollowCameraParams p_;
    float heading_ = 0.0f;                     // rad: the smoothed heading the offset hangs from
    float pitch_ = 0.0f;                       // rad: the smoothed share of the target's pitch
    glm::vec3 look_offset_{0.0f, 0.0f, 1.0f};  // smoothed aim point, relative to the target
    glm::vec3 position_{0.0f, 0.0f, -1.0f};
    glm::vec3 look_at_{0.0f};
};

}  // namespace nq
