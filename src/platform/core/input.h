#pragma once
// The input of one frame: pointer events as they came, key and gamepad state. The window backend
// (or a test, or the autopilot) feeds it before the frame; the UI and the vehicles read it.
#include "platform/core/input_events.h"

#include <array>
#include <vector>

namespace nq {

class Input {
public:
    // Feeding (before a frame).
    void push_pointer(const PointerEvent& e) { pointer_events_.push_back(e); }
    void push_key(const KeyEvent& e);
    void set_gamepad(const GamepadState& g);

    // Reading (during the frame).
    const std::vector<PointerEvent>& pointer_events() const { return pointer_events_; }
    bool key_down(Key k) const { return keys_[static_cast<int>(k)]; }
    bool key_pressed(Key k) const { return pressed_[static_cast<int>(k)]; }   // went down this frame
    const GamepadState& gamepad() const { return gamepad_; }
    bool pad_pressed(PadButton b) const { return pad_pressed_[static_cast<int>(b)]; }   // went down this frame
    // The key events pushed since the last frame, as they came (what a recording keeps).
    const std::vector<KeyEvent>& key_events() const { return key_events_; }

    // Frame boundary: the engine calls this after the frame; events are consumed once.
    void end_frame();
    void clear();

private:
    std::vector<PointerEvent> pointer_events_;
    std::vector<KeyEvent> key_events_;
    std::array<bool, static_cast<int>(Key::count)> keys_{};
    std::array<bool, static_cast<int>(Key::count)> pressed_{};
    GamepadState gamepad_;
    std::array<bool, static_cast<int>(PadButton::count)> pad_pressed_{};
};

}  // namespace nq
