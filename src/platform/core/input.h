#pragma once
// The input of one frame: pointer events as they came, key and gamepad state. The window backend
// (or a test, or the autopilot) feeds it before the frame; the UI and the vehicles read it.
#include "platform/core/input_events.h"

#include <array>
#include <cstddef>
#include <vector>

namespace nq {

class Input {
public:
    // Feeding (before a frame).
    void push_pointer(const PointerEvent& e) { pointer_events_.push_back(e); }
    void push_key(const KeyEvent& e);
    void set_gamepad(const GamepadState& g);

    // The player's key bindings: which key of the game each key on the keyboard stands for (the
    // identity until set). Every reader below sees the game's keys; key_events() keeps the keys as
    // pressed, so a replay that plays them back under the same bindings plays the same. Setting a
    // new map carries over what is held.
    using KeyMap = std::array<Key, static_cast<std::size_t>(Key::count)>;
    static KeyMap identity_map();
    void set_key_map(const KeyMap& map);
    const KeyMap& key_map() const { return map_; }
    // A key of the keyboard held, before the bindings (what a tester that toggles keys asks).
    bool physical_key_down(Key k) const { return physical_[static_cast<int>(k)]; }
    // A key of the keyboard that went down this frame, before the bindings: the menus' focus keeps to
    // the arrows and Tab whatever the controls were moved to.
    bool physical_key_pressed(Key k) const { return physical_pressed_[static_cast<int>(k)]; }

    // Reading (during the frame).
    const std::vector<PointerEvent>& pointer_events() const { return pointer_events_; }
    bool key_down(Key k) const { return keys_[static_cast<int>(k)]; }
    bool key_pressed(Key k) const { return pressed_[static_cast<int>(k)]; }  // went down this frame
    const GamepadState& gamepad() const { return gamepad_; }
    bool pad_pressed(PadButton b) const { return pad_pressed_[static_cast<int>(b)]; }  // went down this frame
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
    std::array<bool, static_cast<int>(Key::count)> physical_{};
    std::array<bool, static_cast<int>(Key::count)> physical_pressed_{};
    KeyMap map_ = identity_map();
    GamepadState gamepad_;
    std::array<bool, static_cast<int>(PadButton::count)> pad_pressed_{};
};

}  // namespace nq
