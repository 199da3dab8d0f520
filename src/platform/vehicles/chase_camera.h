#pragma once
// A chase camera rig: while enabled it follows its target from behind and above, smoothly, and
// never sinks below the ground. The session enables it when it hands the player a plane.
#include "platform/core/behaviour.h"

#include <glm/vec3.hpp>

namespace nq {

class ChaseCamera final : public Behaviour {
public:
    ObjectHandle target;
    glm::vec3 offset{0.0f, 6.0f, -18.0f};   // in the target's frame: above and behind (nose is +z)
    float look_ahead = 20.0f;              // metres ahead of the target the camera looks at
    float follow_time = 0.25f;             // seconds: smoothing of the position
    float ground_margin = 1.5f;            // metres above the ground, at least
    float ground_height = 0.0f;            // the ground under the camera, when no better query is set

    void on_enable() override { snap_ = true; }
    void on_late(float dt);                 // called by the frame step
    void on_frame(float dt) override { on_late(dt); }

private:
    bool snap_ = true;
};

}  // namespace nq
