#pragma once
// What the autopilot wants from the controls, turned into the game controller's state: the sticks
// and triggers a player would hold to get exactly those axes out of the game's control merging
// (its stick deadzone and square gate, its throttle lever that moves at a rate).
#include "platform/core/input_events.h"
#include "platform/vehicles/control_axes.h"

namespace nq {

struct PadCommand {
    float roll = 0.0f;     // -1..1, + right (steers cars too)
    float forward = 0.0f;  // -1..1, + stick pushed up: nose up in flight, accelerate on the ground
    float yaw = 0.0f;      // -1..1, + right rudder
    float lever = -1.0f;   // 0..1: the throttle lever wanted; below 0 leaves the lever alone
    bool brake = false;
};

// The stick position (before the deadzone and gate) that gives `axes` after them.
glm::vec2 stick_for(glm::vec2 axes, float deadzone);

// The controller state for `command`. `lever_now` is the lever as the vehicle last showed it; the
// triggers move it towards the wanted value at `settings.throttle_rate`, never past it in `dt`.
GamepadState pad_for(const PadCommand& command, float lever_now, float dt, const ControlSettings& settings = {});

}  // namespace nq
