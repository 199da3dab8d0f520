/*
 * Brings widget input into range before storing it. The slider and scroll bar return early when
 * the clamped value is unchanged, so on_change runs only after a new value has been stored.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

namespace nq {

void Button::press() {
    ++presses_;
    if (on_press) on_press();
}

void Slider::set_value(float v) {
    if (!(v == v)) v = min;  // NaN
    // std::clamp needs ordered bounds, and min may be the larger.
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    if (v == value_) return;
    value_ = v;
    if (on_change) on_change(value_);
}

void ScrollBar::set_value(float v) {
    if (!(v == v)) v = 0.0f;
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    if (on_change) on_change(value_);
}

void Joystick::set_axes(glm::vec2 a) {
    const float len = std::sqrt(a.x * a.x + a.y * a.y);
    if (len > 1.0f) a /= len;
    // len is still the length before scaling: {3, 4} has 5 and is stored as {0.6, 0.8}.
    if (len < dead_zone) a = {0.0f, 0.0f};
    axes_ = a;
}

void Joystick::show_knob(glm::vec2 a) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) a = {0.0f, 0.0f};
    const float len = std::sqrt(a.x * a.x + a.y * a.y);
    shown_ = len > 1.0f ? a / len : a;  // both keys held: the corner a finger would push to
}

}  // namespace nq
