#include "driver/autopilot/pad_commands.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace nq {

glm::vec2 stick_for(glm::vec2 axes, float deadzone) {
    if (!std::isfinite(axes.x) || !std::isfinite(axes.y)) return glm::vec2(0.0f);
    axes = glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f));
    const float reach = std::max(std::abs(axes.x), std::abs(axes.y));
    if (reach < 1e-4f) return glm::vec2(0.0f);
    deadzone = std::clamp(deadzone, 0.0f, 0.95f);
    // The game scales the stick's direction so its larger component is the reach past the deadzone:
    // keep the direction, and push the stick as far out as that reach needs.
    const float length = deadzone + reach * (1.0f - deadzone);
    return glm::normalize(axes) * length;
}

GamepadState pad_for(const PadCommand& c, float lever_now, float dt, const ControlSettings& settings) {
    GamepadState pad;
    pad.connected = true;
    pad.left_stick = stick_for({c.roll, c.forward}, settings.stick_deadzone);
    pad.right_stick = stick_for({c.yaw, 0.0f}, settings.stick_deadzone);
    pad.b = c.brake;
    if (c.lever >= 0.0f && dt > 0.0f && settings.throttle_rate > 0.0f) {
        const float wanted = std::min(c.lever, 1.0f);
        const float push = std::clamp((wanted - lever_now) / (settings.throttle_rate * dt), -1.0f, 1.0f);
        pad.right_trigger = std::max(push, 0.0f);
        pad.left_trigger = std::max(-push, 0.0f);
    }
    return pad;
}

}  // namespace nq
