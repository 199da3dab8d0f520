/*
 * Keeps what is held down across frames, and what was newly pressed until the frame ends.
 */
#include "platform/core/input.h"

namespace nq {

void Input::push_key(const KeyEvent& e) {
    const int i = static_cast<int>(e.key);
    // Index 0 and values outside the arrays are dropped here.
    if (i <= 0 || i >= static_cast<int>(Key::count)) return;
    key_events_.push_back(e);
    // A repeated down is no new press, while a press released within the same frame still counts.
    if (e.down && !keys_[i]) pressed_[i] = true;
    keys_[i] = e.down;
}

void Input::set_gamepad(const GamepadState& g) {
    for (int i = 0; i < static_cast<int>(PadButton::count); ++i)
        if (pad_down(g, PadButton(i)) && !pad_down(gamepad_, PadButton(i))) pad_pressed_[i] = true;
    gamepad_ = g;
}

void Input::end_frame() {
    pointer_events_.clear();
    key_events_.clear();
    pressed_.fill(false);
    pad_pressed_.fill(false);
}

void Input::clear() {
    end_frame();
    keys_.fill(false);
    gamepad_ = {};
}

}  // namespace nq
