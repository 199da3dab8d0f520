#pragma once
// One set of control axes from every way a player can steer: keys, a gamepad and the on-screen
// joystick, throttle bar and buttons. On each axis the source pushed furthest wins. The throttle is
// a lever that stays where it was left: keys and triggers move it at a rate, the bar sets it.
//
// Keys: arrows or WASD steer (left/right) and climb/dive (up/down), Q/E rudder, shift/ctrl move the
// throttle up/down, space brakes. Gamepad: left stick steers and climbs, right stick's x is the
// rudder, right/left trigger move the throttle up/down, B brakes.
#include "platform/core/input_events.h"
#include "platform/vehicles/flight_model.h"
#include "platform/vehicles/ground_vehicle_model.h"

#include <array>
#include <cstddef>
#include <optional>

namespace nq {

// Which keys are held, kept up to date from the window's key events.
struct KeyStates {
    std::array<bool, static_cast<std::size_t>(Key::count)> held{};

    void apply(const KeyEvent& event);
    bool operator[](Key key) const;
};

struct TouchControls {
    glm::vec2 joystick{0.0f};           // on-screen stick, x right, y up, inside the unit circle (its corner
                                        // counts as full on both axes, as with the gamepad)
    std::optional<float> throttle_bar;  // 0..1 while a finger holds the throttle bar, else empty
    float rudder = 0.0f;                // on-screen rudder buttons, -1..1
    bool brake = false;                 // on-screen brake button held
};

struct ControlSettings {
    float throttle_rate = 0.5f;    // throttle per second with a key held or a trigger fully pulled
    float stick_deadzone = 0.15f;  // gamepad sticks: nothing inside this radius, full range outside
    bool invert_pitch = false;     // false: up (key, stick, joystick) raises the nose
    // How far a full push of a key, a stick or the on-screen stick moves the control surfaces
    // (pitch, roll, yaw), 0.25..1.5 of their travel, the surfaces never past full.
    float sensitivity = 1.0f;
};

struct ControlAxes {
    float throttle = 0.0f;  // 0..1, the lever
    float pitch = 0.0f;     // -1..1, + nose up
    float roll = 0.0f;      // -1..1, + right
    float yaw = 0.0f;       // -1..1, + right
    float forward = 0.0f;   // -1..1: up/down as pushed, before any pitch inversion
    float drive = 0.0f;     // -1..1: what a car's pedals get: forward, or the triggers
    bool brake = false;
};

// `throttle` is the lever's value from the previous frame.
ControlAxes merge_controls(float throttle, const KeyStates& keys, const GamepadState& pad, const TouchControls& touch,
                           float dt, const ControlSettings& settings = {});

FlightInput to_flight_input(const ControlAxes& axes);
// Steering is the stronger of roll and rudder, so either pair of keys steers a car.
GroundVehicleInput to_drive_input(const ControlAxes& axes);

}  // namespace nq
