#pragma once
// A chase camera rig: while enabled it follows its target from behind and above, swinging smoothly
// after its heading (never its bank), and never sinks below the ground plus a margin. The session
// enables it when it hands the player a plane; enabling, or the target jumping (a start pose copied
// onto it), puts the camera straight behind the target. The fields below are read when it does.
#include "platform/core/behaviour.h"
#include "platform/vehicles/follow_camera.h"

#include <glm/vec3.hpp>

namespace nq {

class ChaseCamera final : public Behaviour {
public:
    ObjectHandle target;
    glm::vec3 offset{0.0f, 6.0f, -18.0f};  // in the target's heading frame: +y up, +z ahead, +x left
    float look_ahead = 20.0f;              // metres ahead of the target the camera looks at
    float look_height = 1.5f;              // metres above the target's origin
    float follow_time = 0.25f;             // seconds: smoothing of the swing after the target
    float look_time = 0.15f;               // seconds: smoothing of the aim
    float pitch_follow = 0.5f;             // share of the target's pitch the camera swings with
    float ground_margin = 1.5f;            // metres above the ground, at least
    float ground_height = 0.0f;            // the ground under the camera when the scene has no ground service
    float jump_distance = 60.0f;           // metres: a target that moves farther in one frame was placed
    // Riding fixed in the target's frame at `offset` (a seat on board), banking and pitching with it
    // and looking along its nose, with no swing, no aim ahead and no ground margin.
    bool mounted = false;

    // Puts the camera straight behind the target now.
    void snap();

private:
    void on_enable() override { snap_ = true; }
    void on_frame(float dt) override;
    FollowCameraParams rig_params() const;
    GroundQuery ground() const;
    void apply();
    void ride(const SceneObject& target);

    FollowCamera rig_;
    bool snap_ = true;
    glm::vec3 last_target_{0.0f};
};

}  // namespace nq
