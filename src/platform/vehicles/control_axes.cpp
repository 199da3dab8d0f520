#include "platform/vehicles/control_axes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace nq {
namespace {

float unit(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// The value pushed furthest from zero; on a tie the earlier source wins.
float strongest(float a, float b, float c) {
    float best = unit(a);
    if (std::abs(unit(b)) > std::abs(best)) best = unit(b);
    if (std::abs(unit(c)) > std::abs(best)) best = unit(c);
    return best;
}

float key_axis(const KeyStates& keys, Key minus_a, Key minus_b, Key plus_a, Key plus_b) {
    return (keys[plus_a] || keys[plus_b] ? 1.0f : 0.0f) - (keys[minus_a] || keys[minus_b] ? 1.0f : 0.0f);
}

// Radial deadzone, rescaled so the stick still reaches full deflection, and the round gate mapped
// onto the square: a stick pushed into a corner gives full on both axes, as two keys held together do.
glm::vec2 shaped(glm::vec2 stick, float deadzone) {
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return glm::vec2(0.0f);
    const float len = glm::length(stick);
    deadzone = std::clamp(deadzone, 0.0f, 0.95f);
    if (len <= deadzone) return glm::vec2(0.0f);
    const float reach = (len - deadzone) / (1.0f - deadzone);
    const glm::vec2 out = stick * (reach / std::max(std::abs(stick.x), std::abs(stick.y)));
    return glm::clamp(out, glm::vec2(-1.0f), glm::vec2(1.0f));
}

}  // namespace

void KeyStates::apply(const KeyEvent& event) {
    const auto i = static_cast<std::size_t>(event.key);
    if (i < held.size()) held[i] = event.down;
}

bool KeyStates::operator[](Key key) const {
    const auto i = static_cast<std::size_t>(key);
    return i < held.size() && held[i];
}

ControlAxes merge_controls(float throttle, const KeyStates& keys, const GamepadState& pad, const TouchControls& touch,
                           float dt, const ControlSettings& settings) {
    const glm::vec2 left = pad.connected ? shaped(pad.left_stick, settings.stick_deadzone) : glm::vec2(0.0f);
    const glm::vec2 right = pad.connected ? shaped(pad.right_stick, settings.stick_deadzone) : glm::vec2(0.0f);
    const float triggers = pad.connected
        ? std::clamp(unit(pad.right_trigger), 0.0f, 1.0f) - std::clamp(unit(pad.left_trigger), 0.0f, 1.0f)
        : 0.0f;

    // The on-screen stick has a round gate too (its knob stops on a circle): pushed into a corner it
    // must give what two keys give. Its own widget applies the deadzone.
    const glm::vec2 screen = shaped(touch.joystick, 0.0f);

    ControlAxes axes;
    axes.roll = strongest(key_axis(keys, Key::left, Key::a, Key::right, Key::d), left.x, screen.x);
    axes.forward = strongest(key_axis(keys, Key::down, Key::s, Key::up, Key::w), left.y, screen.y);
    axes.pitch = settings.invert_pitch ? -axes.forward : axes.forward;
    axes.yaw = strongest(key_axis(keys, Key::q, Key::q, Key::e, Key::e), right.x, touch.rudder);
    const float gain = std::isfinite(settings.sensitivity) ? std::clamp(settings.sensitivity, 0.25f, 1.5f) : 1.0f;
    axes.roll = std::clamp(axes.roll * gain, -1.0f, 1.0f);
    axes.pitch = std::clamp(axes.pitch * gain, -1.0f, 1.0f);
    axes.yaw = std::clamp(axes.yaw * gain, -1.0f, 1.0f);
    axes.drive = strongest(axes.forward, triggers, 0.0f);
    axes.brake = keys[Key::space] || (pad.connected && pad.b) || touch.brake;

    float lever = std::isfinite(throttle) ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
    if (touch.throttle_bar && std::isfinite(*touch.throttle_bar)) {
        lever = std::clamp(*touch.throttle_bar, 0.0f, 1.0f);  // the finger on the bar holds the lever
    } else if (dt > 0.0f && std::isfinite(dt)) {
        const float keys_push = (keys[Key::shift] ? 1.0f : 0.0f) - (keys[Key::ctrl] ? 1.0f : 0.0f);
        const float push = std::clamp(keys_push + triggers, -1.0f, 1.0f);
        lever = std::clamp(lever + push * settings.throttle_rate * std::min(dt, 0.25f), 0.0f, 1.0f);
    }
    axes.throttle = lever;
    return axes;
}

FlightInput to_flight_input(const ControlAxes& axes) {
    FlightInput in;
    in.throttle = axes.throttle;
    in.pitch = axes.pitch;
    in.roll = axes.roll;
    in.yaw = axes.yaw;
    in.brake = axes.brake;
    return in;
}

GroundVehicleInput to_drive_input(const ControlAxes& axes) {
    GroundVehicleInput in;
    in.throttle = axes.drive;
    in.steer = std::abs(axes.yaw) > std::abs(axes.roll) ? axes.yaw : axes.roll;
    in.brake = axes.brake;
    return in;
}

}  // namespace nq
