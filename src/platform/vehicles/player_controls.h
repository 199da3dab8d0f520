#pragma once
// Where the vehicle components read the player: the engine's keys and gamepad, and on-screen hold
// buttons. Everything ends in control_axes.h's merge_controls, so every source gives the same axes.
#include "platform/core/handle.h"
#include "platform/core/input.h"
#include "platform/vehicles/control_axes.h"

namespace nq {

// Four on-screen hold buttons (objects carrying a Button). For a vehicle, forward accelerates and back
// brakes (then reverses once stopped); for the robot they walk. They act as the stick pushed that way,
// so a button gives exactly what the matching arrow key gives.
struct DirectionButtons {
    ObjectHandle left, right, forward, back;
};

// The keys held in this frame.
KeyStates held_keys(const Input& input);

// True while a finger that went down on the button is still down, and the button can take input now:
// it is alive, shown, enabled and interactable, and the canvas it sits on is enabled.
bool button_held(const ObjectHandle& button);

// The buttons held, as the on-screen stick. A go or brake button held by a pointer dragged sideways
// steers as well (one pointer, a mouse, can drive and steer); the steering buttons come first.
TouchControls touch_from_buttons(const DirectionButtons& buttons);

// The axes from keys and gamepad only, from touch only, or from both (throttle: the lever's last value).
enum class ControlSources {
    physical,
    touch,
    both
};
ControlAxes read_controls(const Input& input, const TouchControls& touch, ControlSources sources, float throttle,
                          float dt, const ControlSettings& settings);

}  // namespace nq
