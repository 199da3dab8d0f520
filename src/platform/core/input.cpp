/*
 * Keeps two views of the keyboard, the keys as pressed and the game keys they are mapped to, and
 * turns changes of state into press flags. The feeding calls come before the frame's readers;
 * end_frame() then drops events and press flags, while held keys and the gamepad snapshot carry
 * over.
 */
#include "platform/core/input.h"

namespace nq {

Input::KeyMap Input::identity_map() {
    KeyMap m{};
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = Key(i);
    return m;
}

void Input::push_key(const KeyEvent& e) {
    const int p = static_cast<int>(e.key);
    if (p <= 0 || p >= static_cast<int>(Key::count)) return;
    key_events_.push_back(e);
    // A repeated down event finds the key already held, so it is no new press.
    if (e.down && !physical_[p]) physical_pressed_[p] = true;
    physical_[p] = e.down;
    const int i = static_cast<int>(map_[p]);
    if (i <= 0 || i >= static_cast<int>(Key::count)) return;
    if (e.down && !keys_[i]) pressed_[i] = true;
    keys_[i] = e.down;
}

void Input::set_key_map(const KeyMap& map) {
    // Rebuilds only the held state, so a rebinding alone sets no press flag.
    map_ = map;
    keys_.fill(false);
    for (std::size_t p = 1; p < map_.size(); ++p) {
        const auto i = static_cast<std::size_t>(map_[p]);
        if (physical_[p] && i > 0 && i < keys_.size()) keys_[i] = true;
    }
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
    physical_pressed_.fill(false);
    pad_pressed_.fill(false);
}

void Input::clear() {
    end_frame();
    keys_.fill(false);
    physical_.fill(false);
    gamepad_ = {};
}

}  // namespace nq
